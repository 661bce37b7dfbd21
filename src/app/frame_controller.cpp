/*
 * Serves the root view's QML with filter values, screen URLs and overlay events. Changes in the
 * filter source are recomputed into a matrix and offset and announced by one signal, while toasts
 * and reminders are passed on as signals. setOverlaysShown() switches both overlay sources, and
 * the destructor goes through it too. Filters, toasts and reminders may each be null, which leaves
 * that part idle.
 */
#include "app/frame_controller.h"

#include "app/wiring/settings_wiring.h"
#include "core/frame/achievement_toast_chain.h"
#include "core/di/service_locator.h"
#include "core/frame/color_filter_source.h"
#include "core/router/app_router.h"
#include "features/settings/presentation/parental_gate.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QFile>

namespace {
const QString kModuleRoot = QStringLiteral(":/qt/qml/Korvalune/");

// signOut() does not await the task, so a std::exception has to be logged here. The action is
// taken by value to stay alive in the coroutine across its suspension.
QCoro::Task<> runSignOut(SignOutAction action) {
    try {
        co_await SignOutAction::run(std::move(action));
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[APP] Sign-out failed: %1").arg(QString::fromUtf8(e.what())));
    }
}

QUrl moduleFile(const QString& relative) {
    // QFile needs the ":/" form of a resource path and QML the "qrc:/" form, so both prefixes must
    // name the same folder.
    if (!QFile::exists(kModuleRoot + relative)) return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/") + relative);
}
} // namespace

FrameFilter frameFilterFor(const ColorFilterSource* source) {
    FrameFilter f;
    if (!source) return f;
    const auto daltonian = source->daltonianFilter();
    const bool night = source->nightVisionEnabled();
    if (!daltonian && !night) return f;
    ColorMatrix m = daltonian ? *daltonian : ColorMatrices::identity();
    if (night) m = ColorMatrices::compose(ColorMatrices::nightVision(), m);
    f.active = true;
    // The colour matrix has four rows of five: four factors and an offset. Entries 4, 9, 14 and 19
    // are the offsets, left out here and scaled below from 0..255 to 0..1, so 51 becomes 0.2.
    f.matrix = QMatrix4x4(m[0], m[1], m[2], m[3], m[5], m[6], m[7], m[8], m[10], m[11], m[12], m[13], m[15], m[16],
                          m[17], m[18]);
    f.offset = QVector4D(m[4] / 255.0, m[9] / 255.0, m[14] / 255.0, m[19] / 255.0);
    return f;
}

FrameController::FrameController(AppRouter* router, std::shared_ptr<ColorFilterSource> filters,
                                 std::shared_ptr<AchievementToastChain> toasts,
                                 std::shared_ptr<EpgReminderSource> reminders, std::shared_ptr<Clock> clock,
                                 QObject* parent)
    : QObject(parent),
      router_(router),
      filters_(std::move(filters)),
      toasts_(std::move(toasts)),
      reminders_(std::move(reminders)),
      clock_(clock ? std::move(clock) : Clock::system()) {
    reminderTimer_ = clock_->createTimer();
    connect(reminderTimer_.get(), &ClockTimer::timeout, this, &FrameController::reminderExpired);
    if (filters_) connect(filters_.get(), &ColorFilterSource::filtersChanged, this, &FrameController::updateFilters);
    if (toasts_) connect(toasts_.get(), &AchievementToastChain::showToast, this, &FrameController::toastRequested);
    // The signal reports later changes only, so the starting state is read here.
    updateFilters();
}

// The sources are shared and can outlive the frame, so they are told to stop.
FrameController::~FrameController() { setOverlaysShown(false); }

void FrameController::updateFilters() {
    const FrameFilter f = frameFilterFor(filters_.get());
    filterActive_ = f.active;
    matrix_ = f.matrix;
    offset_ = f.offset;
    Q_EMIT filtersChanged();
}

QUrl FrameController::screenUrl(const RouteMatch& match) const {
    if (match.screenFile.isEmpty()) return {};
    return moduleFile(match.screenFile);
}

void FrameController::signOut() {
    if (!serviceLocator().isRegistered<PreferencesStore>()) return;
    runSignOut(wiredSignOut(nullptr));
}

QUrl FrameController::shellUrl() const { return moduleFile(QStringLiteral("shared/layouts/ShellLayout.qml")); }

void FrameController::setOverlaysShown(bool shown) {
    if (toasts_) toasts_->setShown(shown);
    // Toasts get each call, but reminders are started or stopped only on a real change, so a
    // repeated call does not start them twice.
    if (!reminders_ || shown == remindersStarted_) return;
    // Set before start(), so a notice delivered during that call passes the flag check in the
    // callback.
    remindersStarted_ = shown;
    try {
        if (shown) {
            // The source may still hold the callback once the frame is gone; the QPointer is then
            // null and the notice is dropped.
            QPointer<FrameController> self(this);
            reminders_->start([self](const EpgReminderNotice& notice) {
                if (!self || !self->remindersStarted_) return;
                Q_EMIT self->reminderDue(notice.headline(), notice.detail());
                self->reminderTimer_->start(kReminderNoticeTime, false);
            });
        } else {
            reminders_->stop();
        }
    } catch (const std::exception& e) {
        // The frame works on without reminders.
        klog::line(QStringLiteral("[APP] Reminder service unavailable: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {}
}
