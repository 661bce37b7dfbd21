#pragma once

struct mpv_handle;

// Owns one libmpv core. Shared between the engine and the video renderer: the renderer frees its render
// context before it lets go, and the last owner shuts libmpv's threads down (mpv_terminate_destroy).
class MpvHandle {
public:
    explicit MpvHandle(mpv_handle* handle) : handle_(handle) {}
    ~MpvHandle();
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return handle_; }

private:
    mpv_handle* handle_;
};
