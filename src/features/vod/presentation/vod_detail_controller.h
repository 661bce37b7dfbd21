#pragma once

#include "core/catalogue/vod_item.h"
#include "core/state/player_args.h"
#include "features/catalogue/presentation/catalogue_detail_binding.h"
#include "features/catalogue/presentation/catalogue_detail_controller.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// What the movie page shows of the movie; a figure the provider did not give is empty.
struct VodDetailItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl CONSTANT FINAL)
    Q_PROPERTY(QString year MEMBER year CONSTANT FINAL)
    Q_PROPERTY(QString duration MEMBER duration CONSTANT FINAL)
    Q_PROPERTY(QString rating MEMBER rating CONSTANT FINAL)
    Q_PROPERTY(QString genre MEMBER genre CONSTANT FINAL)
    Q_PROPERTY(QString plot MEMBER plot CONSTANT FINAL)
    Q_PROPERTY(QString director MEMBER director CONSTANT FINAL)
    Q_PROPERTY(QString cast MEMBER cast CONSTANT FINAL)
public:
    QString id;
    QString name;
    QString coverUrl;
    QString year;
    QString duration;
    QString rating;
    QString genre;
    QString plot;
    QString director;
    QString cast;
    bool operator==(const VodDetailItem&) const = default;
};

struct VodDetailDependencies {
    std::shared_ptr<VodDetailBloc> bloc;
    CatalogueDetailController::InfoLookup movieInfo;
    CatalogueDetailController::Push push;
    // The resume point stored now for a movie id; none leaves the one the page loaded.
    std::function<QCoro::Task<std::optional<qint64>>(QString)> storedPosition;
};

// What the movie page shows besides what every title's page does: the movie and the play rule.
class VodDetailController : public CatalogueDetailController,
                            public CatalogueDetailBinding<VodDetailBloc, VodDetailDependencies> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString vodId READ vodId WRITE setVodId NOTIFY vodIdChanged FINAL)
    Q_PROPERTY(VodDetailItem item READ item NOTIFY changed FINAL)
public:
    explicit VodDetailController(QObject* parent = nullptr);
    ~VodDetailController() override;

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies);
    LoadStatus::Value status() const override { return blocStatus(); }
    QString message() const override { return blocMessage(); }

    QString vodId() const { return vodId_; }
    void setVodId(const QString& id);
    VodDetailItem item() const;
    const std::optional<VodItem>& movie() const { return movie_; }

    // Plays at once, or emits askRestart() and waits for resume() or restart(). The resume point is read
    // afresh first: the player may have moved it since the page loaded.
    Q_INVOKABLE void play();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void vodIdChanged();
    void askRestart();

protected:
    void start() override { askBloc(this, vodId_); }
    void push(const QString& location, const QVariant& extra) override { pushWith(location, extra); }
    void wire() override;

private:
    friend class CatalogueDetailBinding;
    friend class VodDetailTasks;
    void onState(const VodDetailState& state);
    void openPlayer(std::optional<int> startPosition);
    void decidePlay();

    QString vodId_;
    std::optional<VodItem> movie_;
};

template <>
VodDetailController::Dependencies wiredDependencies<VodDetailController>();
