#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/channel.h"
#include "features/epg/domain/epg_program.h"
#include "features/epg/presentation/epg_guide_rows.h"
#include "shared/widgets/category_chip_model.h"
#include "shared/wiring.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ParentalControl;
class Clock;
class EpgReminderService;
class EpgRepository;
class GetLiveCategoriesUseCase;
class GetLiveChannelsUseCase;
class PreferencesStore;

// The programme guide screen's state, made with the screen and gone with it: six hours from the start
// of the current hour for the first 100 allowed channels of the chosen category, their programmes as
// they arrive, and the reminder toggles. The lists are read from the stored catalogue with the hidden
// and (while locked) parental-locked categories left out before the limit, and read again at once when
// the lock changes; programmes already loaded stay. Guide requests wait in a queue with at most six in
// flight; a channel queued, in flight or answered is not asked again, and nothing queued is sent once
// the screen has gone.
class EpgGuidePage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // False once loaded without any allowed channel at all.
    Q_PROPERTY(bool hasChannels READ hasChannels NOTIFY changed FINAL)
    // True once every displayed channel was asked and none has a programme (the demo catalogue has no
    // guide): an empty grid would say nothing.
    Q_PROPERTY(bool guideEmpty READ guideEmpty NOTIFY changed FINAL)
    Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY changed FINAL)
    Q_PROPERTY(int nowX READ nowX NOTIFY changed FINAL)
    // The all-categories chip, then the categories in display order.
    Q_PROPERTY(CategoryChipModel* categories READ categories CONSTANT FINAL)
    // "" for all categories.
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY changed FINAL)
    Q_PROPERTY(EpgGuideRows* rows READ rows CONSTANT FINAL)
public:
    static constexpr int kMaxChannels = 100;
    static constexpr int kProgrammesPerChannel = 10;
    static constexpr int kMaxInFlight = 6;

    struct Dependencies {
        std::shared_ptr<EpgRepository> guide;
        std::shared_ptr<EpgReminderService> reminders;
        std::shared_ptr<GetLiveCategoriesUseCase> categories;
        std::shared_ptr<GetLiveChannelsUseCase> channels;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<Clock> clock;
        // Counts an achievement event (the guide's opening); may be empty.
        std::function<void(const QString&)> reportAchievement;
        std::shared_ptr<ParentalControl> parental; // none: nothing locked
    };

    explicit EpgGuidePage(QObject* parent = nullptr);
    ~EpgGuidePage() override;

    // Tests hand in their own; a page made by QML asks for them when complete.
    void setDependencies(Dependencies dependencies);
    // Fixes the window, counts the opening and loads the lists, then the guides.
    void start();

    bool loading() const { return loading_; }
    bool hasChannels() const { return hasChannels_; }
    bool guideEmpty() const;
    QStringList hourLabels() const;
    int nowX() const;
    CategoryChipModel* categories() { return &chips_; }
    QString selectedCategoryId() const { return selected_.value_or(QString()); }
    EpgGuideRows* rows() { return &rows_; }

    const QDateTime& windowStart() const { return windowStart_; }
    const QList<Channel>& displayed() const { return displayed_; }
    const QList<Category>& categoryList() const { return categories_; }
    const QHash<QString, QList<EpgProgram>>& programmes() const { return programmes_; }
    int inFlight() const { return int(inFlight_.size()); }
    int queued() const { return int(queue_.size()); }

    // "" selects all; the selected category again selects all as well.
    Q_INVOKABLE void selectCategory(const QString& id);
    // A programme not started yet gains or loses its reminder; others do nothing.
    Q_INVOKABLE void toggleReminder(int row, int block);
    Q_INVOKABLE int goToNowOffset(int maxOffset) const;
    // [{id, title, channelName, startText}], read now.
    Q_INVOKABLE QVariantList activeReminders() const;
    Q_INVOKABLE void deleteReminder(const QString& id);
    // Reads the clock again: the present-time lines and what can be tapped.
    Q_INVOKABLE void redraw();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    // The 2 s notice: `added` for a new reminder (drawn on the reminder colour).
    void notice(const QString& text, bool added);
    // A reminder was deleted from the dialog: it opens again with the new list.
    void reminderDeleted();

private:
    QCoro::Task<> load();
    QCoro::Task<> reloadChannels();
    QCoro::Task<> fetch(QString channelId);
    QCoro::Task<> toggle(QString channelId, QString channelName, EpgProgram programme);
    QCoro::Task<> removeFromDialog(QString id);
    void showChannels(QList<Channel> channels);
    void askGuides();
    void pump();
    void drawRow(int row);
    void drawAll();
    QSet<QString> excluded() const;
    void showChips();

    Dependencies services_;
    bool hasDependencies_ = false;
    EpgGuideRows rows_;
    bool started_ = false;
    bool loading_ = true;
    bool hasChannels_ = false;
    QDateTime windowStart_;
    QList<Category> allCategories_;
    QList<Category> categories_;
    CategoryChipModel chips_;
    QList<Channel> displayed_;
    std::optional<QString> selected_;
    QHash<QString, QList<EpgProgram>> programmes_;
    QStringList queue_;
    QSet<QString> inFlight_;
    // Each list read carries a number; an answer older than the last read started is dropped.
    quint64 readNumber_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
EpgGuidePage::Dependencies wiredDependencies<EpgGuidePage>();
