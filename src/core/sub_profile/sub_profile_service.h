#pragma once

#include "core/sub_profile/sub_profile.h"

#include <QObject>

#include <optional>

// Who is watching, for the rest of the run. Choosing a child viewer forces the parental lock;
// choosing an adult one or clearing releases the forcing.
class SubProfileService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setActive(const SubProfile& profile);
    void clear();

    const std::optional<SubProfile>& activeSubProfile() const { return active_; }
    std::optional<qint64> activeSubProfileId() const;
    QStringList genrePreferences() const;

Q_SIGNALS:
    void changed();

private:
    std::optional<SubProfile> active_;
};
