#pragma once

#include "core/sub_profile/sub_profile.h"

#include <QObject>

#include <memory>
#include <optional>

class ParentalControl;

// Who is watching, for the rest of the run. Choosing a child viewer forces the parental lock;
// choosing an adult one or clearing releases the forcing. Without parental control there is nothing to force.
class SubProfileService : public QObject {
    Q_OBJECT
public:
    explicit SubProfileService(std::shared_ptr<ParentalControl> parental = {}, QObject* parent = nullptr);
    ~SubProfileService() override;

    void setActive(const SubProfile& profile);
    void clear();

    const std::optional<SubProfile>& activeSubProfile() const { return active_; }
    std::optional<qint64> activeSubProfileId() const;
    QStringList genrePreferences() const;

Q_SIGNALS:
    void changed();

private:
    void setChildLock(bool on);

    std::shared_ptr<ParentalControl> parental_;
    std::optional<SubProfile> active_;
};
