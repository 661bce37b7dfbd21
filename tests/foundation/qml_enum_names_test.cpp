// QML reads a screen's status through enum names (`LoadStatus.Success`). A misspelt name is no error
// there: it reads as undefined, every comparison with it is false and the view it guards never shows,
// without a warning. Every such name in the QML under src/ must be a key of the C++ enum it names.

#include "features/auth/presentation/login_controller.h"
#include "features/player/presentation/multi_screen_controller.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"
#include "shared/load_status.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

bool hasKey(const QMetaObject& type, const QByteArray& key) {
    for (int i = type.enumeratorOffset(); i < type.enumeratorCount(); ++i) {
        bool ok = false;
        type.enumerator(i).keyToValue(key.constData(), &ok);
        if (ok) return true;
    }
    return false;
}

TEST(QmlEnumNames, EveryStatusNameInTheQmlIsAKeyOfItsEnum) {
    const QList<const QMetaObject*> types{&LoadStatus::staticMetaObject, &LoginController::staticMetaObject,
                                          &MultiScreenController::staticMetaObject,
                                          &SubProfilePickerController::staticMetaObject};
    int seen = 0;
    QDirIterator files(qEnvironmentVariable("KRV_SOURCE_DIR") + "/src", {"*.qml"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QMetaObject* type : types) {
            const QRegularExpression use(QStringLiteral("\\b%1\\.([A-Z]\\w*)").arg(QLatin1String(type->className())));
            for (auto match = use.globalMatch(text); match.hasNext(); ++seen) {
                const QString key = match.next().captured(1);
                EXPECT_TRUE(hasKey(*type, key.toLatin1()))
                    << path.toStdString() << ": " << type->className() << "." << key.toStdString();
            }
        }
    }
    // The scan found the screens' comparisons at all (a moved source tree would pass with none).
    EXPECT_GT(seen, 20);
}

} // namespace
