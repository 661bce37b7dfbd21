#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QQuickItem;

// Return, keypad Enter and a remote's Select press the focused button, switch, check box, menu item,
// tab or chip exactly as Space does (pressed look on the way down, click on the way up), for every
// window of the application and every control made later: the keys become Space before the window
// delivers them. Qt Quick's buttons answer Space alone, while desktop users press Enter and remotes
// send Select. Text inputs keep Enter; cards and tiles keep their own held-key rules (KeyActivation).
class SelectKeys : public QObject {
    Q_OBJECT
public:
    // Once per process, on the application object.
    static void install();

    // Whether the select keys press `item` as Space would: every AbstractButton (Button, ToolButton,
    // ItemDelegate, MenuItem, TabButton, Switch, CheckBox, RadioButton and buttons drawn our own way).
    static bool pressesLikeSpace(const QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    // Select key -> the button that saw it go down; a held key clicks once, on release, and only
    // the button that saw the press (as KeyHold rules for cards).
    QHash<int, QPointer<QQuickItem>> down_;
};
