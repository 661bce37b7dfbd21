#pragma once

#include "features/auth/domain/profile.h"
#include "shared/wiring.h"

#include <QAbstractListModel>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class Clock;
class NetworkEnvironment;

// The five checks of the network diagnostic with their state, as the screen lists them.
class DiagnosticCheckModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { NameRole = Qt::UserRole + 1, IconRole, StatusRole, DetailRole };

    struct Row {
        QString name;
        QString icon;
        int status = 0;
        QString detail;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<Row> rows);
    void update(int index, int status, const QString& detail);
    const Row& at(int index) const { return rows_[index]; }

private:
    QList<Row> rows_;
};

// Runs the network checks one after another (connectivity, name resolution, VPN, the provider's server,
// the provider's API with the signed-in profile) and says in plain French what failed and what to try.
// The texts are the screen's own fixed French texts. Nothing is stored; the results live as long as the page.
//
// Check 4 sends the signed-in profile's user name and password to that profile's own server, as the
// provider's API requires; neither the address nor the answer is ever logged, and the details carry only
// a status or a kind of failure.
class NetworkDiagnosticPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* tests READ tests CONSTANT)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QStringList tips READ tips NOTIFY changed)
public:
    // A leading underscore before a capital letter is reserved in C++, hence the plain names.
    enum class TestStatus { idle, running, pass, fail, warning };
    Q_ENUM(TestStatus)

    struct DiagResult {
        QString name;
        QString icon;
        TestStatus status = TestStatus::idle;
        QString detail;
    };

    struct Dependencies {
        std::shared_ptr<NetworkEnvironment> network;
        std::function<QCoro::Task<bool>()> vpnActive;
        // The profile of the sign-in controller's state when it is authenticated.
        std::function<std::optional<Profile>()> signedInProfile;
        std::shared_ptr<Clock> clock;
        QString lookupHost;
        QList<QSslCertificate> extraCaCertificates; // trusted besides the system's (tests)
    };

    static constexpr int kCheckCount = 5;

    explicit NetworkDiagnosticPage(QObject* parent = nullptr);
    ~NetworkDiagnosticPage() override;

    // Tests and the gallery hand in their own; otherwise the application's are taken at the first run.
    void setDependencies(Dependencies dependencies);

    QAbstractItemModel* tests() const { return model_; }
    bool running() const { return isRunning_; }
    QStringList tips() const;
    const QList<DiagResult>& results() const { return _tests; }
    const std::set<int>& failedTests() const { return failedTests_; }

    Q_INVOKABLE void runAll();
    QCoro::Task<> _runAll();

    // The address check 3 probes: scheme, host and a port other than 80 or 443; unchanged when it does not parse.
    static QString probeTarget(const QString& address);
    // The API address check 4 asks, credentials percent-encoded.
    static QUrl apiAddress(const Profile& profile);

private:
    struct Outcome {
        TestStatus status;
        QString detail;
    };
    using Check = std::function<QCoro::Task<Outcome>()>;

    void ensureTests();
    QCoro::Task<> _runTest(int index, Check check);
    void _setResult(int index, TestStatus status, const QString& detail);

    QCoro::Task<Outcome> _checkInternet();
    QCoro::Task<Outcome> _checkDns();
    QCoro::Task<Outcome> _checkVpn();
    // Both read their argument before their first wait (it is the run's profile, held by the page).
    QCoro::Task<Outcome> _checkServer(const std::optional<QString>& address);
    QCoro::Task<Outcome> _checkStream(const std::optional<Profile>& profile);

    std::shared_ptr<Dependencies> services_;
    QList<DiagResult> _tests;
    DiagnosticCheckModel* model_;
    bool isRunning_ = false;
    std::set<int> failedTests_;
    std::optional<Profile> runProfile_; // read once when a run starts
    std::optional<QString> runAddress_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

Q_SIGNALS:
    void changed();
};

template <>
NetworkDiagnosticPage::Dependencies wiredDependencies<NetworkDiagnosticPage>();
