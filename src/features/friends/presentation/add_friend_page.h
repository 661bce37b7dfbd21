#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>

class FriendRepository;
class SubProfileService;

// The add-friend screen's state: the viewer's own code, loaded when the screen opens, and the submit of
// the form. It lives exactly as long as the screen; an answer that comes after the screen has gone
// changes nothing and shows nothing.
class AddFriendPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // The load of the own code failed: the screen shows this text with a retry.
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed FINAL)
    Q_PROPERTY(QString myCode READ myCode NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed FINAL)
public:
    struct Dependencies {
        std::shared_ptr<FriendRepository> repository;
        std::shared_ptr<SubProfileService> subProfiles;
    };

    explicit AddFriendPage(QObject* parent = nullptr);
    ~AddFriendPage() override;

    // Tests give their own; the screen's page takes the application's when it opens.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    QString loadError() const { return loadError_; }
    QString myCode() const { return myCode_; }
    QString errorText() const { return errorText_; }
    bool submitting() const { return submitting_; }

    // Trimmed and upper-cased, as it is checked and stored.
    static QString normalizedCode(const QString& typed);
    // The text a refused or failed add shows in the form.
    static QString failureText(std::exception_ptr error);

    Q_INVOKABLE void open();
    Q_INVOKABLE void submit(const QString& code, const QString& name);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    // The friend was added: a green snack bar with this text, then the screen closes.
    void added(const QString& text);

private:
    friend class AddFriendPageTasks;
    qint64 activeSubProfileId() const;

    std::shared_ptr<FriendRepository> repository_;
    std::shared_ptr<SubProfileService> subProfiles_;
    bool loading_ = true;
    bool submitting_ = false;
    bool closed_ = false;
    QString loadError_;
    QString myCode_;
    QString errorText_;
};

template <>
AddFriendPage::Dependencies wiredDependencies<AddFriendPage>();
