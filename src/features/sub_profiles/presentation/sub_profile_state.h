/*
 * Defines the events that the sub-profile picker sends and the states it gets back, both as plain
 * comparable values. A state is one class with a kind and a field for each possible content; its
 * named factories fill the field that belongs to the kind and leave the others empty.
 */
#pragma once

#include "core/sub_profile/sub_profile.h"

#include <QList>

#include <optional>
#include <variant>

struct SubProfileLoad {
    qint64 profileId = 0;
    bool operator==(const SubProfileLoad&) const = default;
};
struct SubProfileSwitch {
    qint64 profileId = 0;
    qint64 subProfileId = 0;
    bool operator==(const SubProfileSwitch&) const = default;
};
struct SubProfileDelete {
    qint64 profileId = 0;
    qint64 subProfileId = 0;
    bool operator==(const SubProfileDelete&) const = default;
};
using SubProfileEvent = std::variant<SubProfileLoad, SubProfileSwitch, SubProfileDelete>;
QString toString(const SubProfileEvent& event);

// The state of the sub-profile picker's controller.
class SubProfileState {
public:
    enum class Kind { initial, loading, loaded, switched, error };

    static SubProfileState initial() { return SubProfileState(Kind::initial); }
    static SubProfileState loading() { return SubProfileState(Kind::loading); }
    static SubProfileState loaded(QList<SubProfile> profiles) {
        SubProfileState s(Kind::loaded);
        s.profiles_ = std::move(profiles);
        return s;
    }
    static SubProfileState switched(SubProfile profile) {
        SubProfileState s(Kind::switched);
        s.profile_ = std::move(profile);
        return s;
    }
    static SubProfileState error(QString message) {
        SubProfileState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    // Empty for kinds other than loaded, so an empty list alone does not mean that there are no
    // sub-profiles: check kind() first.
    const QList<SubProfile>& profiles() const { return profiles_; }
    const std::optional<SubProfile>& profile() const { return profile_; }
    const QString& message() const { return message_; }

    // Compares the contents as well as the kind: two loaded states are equal only if their lists
    // match in order and values.
    bool operator==(const SubProfileState&) const = default;
    QString toString() const;

private:
    // Private, so that code outside cannot make a switched state without its profile.
    explicit SubProfileState(Kind kind) : kind_(kind) {}
    Kind kind_;
    QList<SubProfile> profiles_;
    std::optional<SubProfile> profile_;
    QString message_;
};
