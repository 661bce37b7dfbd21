#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class ParentalControl;

// The state and rules of one open PIN pad: four digits, a validator chosen by the caller, and the
// parental lockout, which holds whatever the validator (none without parental control).
class PinDialogController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PinDialog::show")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(int entryLength READ entryLength NOTIFY changed)
    Q_PROPERTY(bool errorFlag READ errorFlag NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Read when the dialog goes away, to cancel only an entry still open.
    Q_PROPERTY(bool closed READ isClosed)
public:
    using Validator = std::function<QCoro::Task<bool>(QString)>;

    PinDialogController(Validator validator, std::shared_ptr<ParentalControl> parental, QString subtitle, QString title,
                        std::shared_ptr<Clock> clock = {}, QObject* parent = nullptr);
    ~PinDialogController() override;

    QString title() const { return title_; }
    QString subtitle() const { return subtitle_; }
    int entryLength() const { return int(entry_.size()); }
    bool errorFlag() const { return errorFlag_; }
    // The error line: the message, or "PIN incorrect" when the flag is set without one.
    QString errorText() const;
    bool isClosed() const { return closed_; }
    bool isCountingDown() const;
    bool isValidating() const { return validating_; }

    Q_INVOKABLE void pressDigit(int digit);
    Q_INVOKABLE void pressDelete();
    Q_INVOKABLE void cancel() { close(false); }

Q_SIGNALS:
    void changed();
    void finished(bool accepted);

private:
    QCoro::Task<> validate();
    std::optional<std::chrono::milliseconds> lockoutRemaining() const;
    void showLockout();
    void tick();
    void close(bool accepted);

    Validator validator_;
    std::shared_ptr<ParentalControl> parental_;
    QString subtitle_;
    QString title_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> countdown_;
    QString entry_;
    bool errorFlag_ = false;
    QString message_;
    bool validating_ = false;
    bool closed_ = false;
};
