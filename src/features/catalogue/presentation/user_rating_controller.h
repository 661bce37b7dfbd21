#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class PreferencesStore;

// The user's own thumbs rating of a movie ("vod") or series: one integer preference
// "user_rating_<type>_<id>" holding -2, -1, 1 or 2; an unrated title has no key. The rating is read
// once, when the control is made. Choosing the current value removes it; another value replaces it.
// A title's first rating counts towards the "rate_10" achievement; changes and removals do not.
class UserRatingController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString contentId READ contentId WRITE setContentId NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY contentChanged FINAL)
    // 0 when there is no valid rating.
    Q_PROPERTY(int rating READ rating NOTIFY ratingChanged FINAL)
public:
    static constexpr auto kFirstRatingEvent = "rate_10";

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        // Counts an achievement event; may be empty.
        std::function<void(const QString&)> reportAchievement;
    };

    explicit UserRatingController(QObject* parent = nullptr);

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies);

    static QString key(const QString& contentType, const QString& contentId);
    // The stored rating when it is one of the four values; anything else reads as none.
    static std::optional<int> stored(const PreferencesStore& preferences, const QString& key);

    QString contentId() const { return contentId_; }
    void setContentId(const QString& id);
    QString contentType() const { return contentType_; }
    void setContentType(const QString& type);
    int rating() const { return rating_.value_or(0); }

    Q_INVOKABLE void choose(int value);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void contentChanged();
    void ratingChanged();

private:
    void read();

    Dependencies services_;
    QString contentId_;
    QString contentType_;
    std::optional<int> rating_;
    bool complete_ = false;
};

template <>
UserRatingController::Dependencies wiredDependencies<UserRatingController>();
