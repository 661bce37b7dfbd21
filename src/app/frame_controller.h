#pragma once

#include "core/frame/epg_reminder_source.h"
#include "core/router/app_router.h"
#include "core/router/route_match.h"

#include <QMatrix4x4>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVector4D>

#include <chrono>

#include <memory>

class AchievementToastChain;
class AppRouter;
class Clock;
class ClockTimer;
class ColorFilterSource;

// What the root view's QML needs beyond the theme: the router, the screen file of a route, the colour
// filters over the whole window and the two overlays' events (achievement toasts, reminder notices).
class FrameController : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppRouter* router READ router CONSTANT)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY filtersChanged)
    Q_PROPERTY(QMatrix4x4 colorMatrix READ colorMatrix NOTIFY filtersChanged)
    Q_PROPERTY(QVector4D colorOffset READ colorOffset NOTIFY filtersChanged)

public:
    FrameController(AppRouter* router, std::shared_ptr<ColorFilterSource> filters,
                    std::shared_ptr<AchievementToastChain> toasts, std::shared_ptr<EpgReminderSource> reminders,
                    std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~FrameController() override;

    AppRouter* router() const { return router_; }
    bool filterActive() const { return filterActive_; }
    QMatrix4x4 colorMatrix() const { return matrix_; }
    QVector4D colorOffset() const { return offset_; }

    // The shell's confirmed sign-out: the parental PIN when it is needed, then the sign-in controller
    // forgets the active profile and the router follows.
    Q_INVOKABLE void signOut();

    // The screen's QML file when it exists in the module, else an empty URL (the placeholder page).
    Q_INVOKABLE QUrl screenUrl(const RouteMatch& match) const;
    // The navigation shell's QML file, or an empty URL while there is none.
    Q_INVOKABLE QUrl shellUrl() const;
    // Called by the overlays when they appear and go.
    Q_INVOKABLE void setOverlaysShown(bool shown);

    static constexpr std::chrono::seconds kReminderNoticeTime{8};

Q_SIGNALS:
    void filtersChanged();
    void toastRequested(const QVariant& achievement);
    void reminderDue(const QString& headline, const QString& detail);
    // The notice of the latest due reminder has been shown for its 8 s.
    void reminderExpired();

private:
    void updateFilters();

    AppRouter* router_;
    std::shared_ptr<ColorFilterSource> filters_;
    std::shared_ptr<AchievementToastChain> toasts_;
    std::shared_ptr<EpgReminderSource> reminders_;
    // The clock outlives its timer (a test's clock may have no other owner left when the frame goes).
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> reminderTimer_;
    bool remindersStarted_ = false;
    bool filterActive_ = false;
    QMatrix4x4 matrix_;
    QVector4D offset_;
};

// The matrix and offset (0..1 units) of the frame's colour filter: the colour-blind matrix first, then
// night vision on its result; none when neither is on.
struct FrameFilter {
    bool active = false;
    QMatrix4x4 matrix;
    QVector4D offset;
};
FrameFilter frameFilterFor(const ColorFilterSource* source);
