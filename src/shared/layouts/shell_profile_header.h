#pragma once

#include "shared/layouts/shell_services.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The desktop sidebar's header: the name and avatar shown for the one watching (`ViewerIdentity`: the active
// viewer's, else the user profile's) with the installation's frame (read again at every `reload`, i.e. every
// rebuild, and when the viewer changes or is edited), and the level, title and progress (loaded once per desktop layout and again after
// every unlock, so the sidebar shows the level every other screen reads).
class ShellProfileHeader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY profileChanged)
    Q_PROPERTY(QList<QColor> avatarColors READ avatarColors NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY profileChanged)
    Q_PROPERTY(QList<QColor> frameColors READ frameColors NOTIFY profileChanged FINAL)
    Q_PROPERTY(double frameGlow READ frameGlow NOTIFY profileChanged)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString title READ title NOTIFY levelChanged)
    Q_PROPERTY(double levelProgress READ levelProgress NOTIFY levelChanged)
public:
    using Dependencies = ShellServices;

    explicit ShellProfileHeader(QObject* parent = nullptr);
    ~ShellProfileHeader() override;
    // One made by QML asks for them when complete.
    void setDependencies(Dependencies dependencies);

    QString displayName() const { return displayName_; }
    QString avatarEmoji() const { return avatarEmoji_; }
    QList<QColor> avatarColors() const { return avatarColors_; }
    bool hasFrame() const { return frameId_ != QLatin1String("none"); }
    QList<QColor> frameColors() const { return frameColors_; }
    double frameGlow() const { return frameGlow_; }
    int level() const { return level_; }
    QString title() const { return title_; }
    double levelProgress() const { return levelProgress_; }

    // Reads the user profile again.
    Q_INVOKABLE void reload();
    // Level, title and progress in turn; any failure keeps the defaults silently.
    void loadLevel();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void profileChanged();
    void levelChanged();

private:
    ShellServices services_;
    bool wired_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QString displayName_ = QStringLiteral("Utilisateur");
    QString avatarEmoji_;
    QList<QColor> avatarColors_;
    QString frameId_ = QStringLiteral("none");
    QList<QColor> frameColors_;
    double frameGlow_ = 0;
    int level_ = 1;
    QString title_ = QStringLiteral("Novice");
    double levelProgress_ = 0;
};

template <>
ShellProfileHeader::Dependencies wiredDependencies<ShellProfileHeader>();
