#pragma once

// The preference naming the provider profile in use. Every reader and writer goes through this one name: a reader
// that spelt it differently would find no profile and quietly act as signed out.
inline constexpr char kActiveProfileKey[] = "active_profile_id";
