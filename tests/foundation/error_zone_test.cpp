/*
 * Checks the last net for errors that no caller handles, whether they come from a coroutine nobody
 * awaits or from an event handler. Each must be logged once with a stack of at most ten lines, and
 * the program must go on afterwards. Time is moved by a fake clock and events are drained by hand,
 * so the moment of each error is known. The shortening of messages for the overlay is tested at
 * the end.
 */
#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/short_error_message.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Frames count from 1 and there is no line break at the end, so lines(10) is exactly the head of
// lines(40).
QString lines(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QString("frame %1").arg(i);
    return out.join('\n');
}
} // namespace

TEST(ErrorZone, StackIsCutToTenLines) {
    EXPECT_EQ(stackHead(lines(3)), lines(3));
    EXPECT_EQ(stackHead(lines(40)), lines(10));
    // Exactly ten lines is the edge: nothing is cut.
    EXPECT_EQ(stackHead(lines(10)), lines(10));
}

TEST(ErrorZone, ErrorOfAnUnawaitedCoroutineIsLoggedOnceWithItsStack) {
    FakeClock clock;
    LogCapture log;
    // The clock is passed as a parameter so that the reference lives in the coroutine frame. The
    // error is thrown after launchGuarded has returned, when no caller is left to catch it.
    launchGuarded([](FakeClock& c) -> QCoro::Task<int> {
        co_await c.delay(1s);
        throw ServerException("Panne", 503);
    }(clock));
    // The coroutine is still waiting on the clock, so nothing has been thrown yet.
    EXPECT_EQ(log.count("[Korvalune ZONE ERROR] "), 0);
    clock.advance(1s);
    drainEvents();
    ASSERT_EQ(log.count("[Korvalune ZONE ERROR] "), 1);
    const int at = log.lines().indexOf("[Korvalune ZONE ERROR] ServerException[503]: Panne");
    // These checks stop the test before the entry after the error is read; without them a missing
    // line would be an index out of range.
    ASSERT_GE(at, 0);
    ASSERT_GT(log.lines().size(), at + 1);
    const auto stack = log.lines().at(at + 1).split('\n');
    EXPECT_GE(stack.size(), 1);
    EXPECT_LE(stack.size(), 10);

    // The program carries on: the loop still runs later work.
    bool later = false;
    launchGuarded([](FakeClock& c, bool& ran) -> QCoro::Task<> {
        co_await c.delay(1s);
        ran = true;
    }(clock, later));
    clock.advance(1s);
    EXPECT_TRUE(later);
    // The later coroutine ended normally and added no second error.
    EXPECT_EQ(log.count("[Korvalune ZONE ERROR] "), 1);
}

namespace {
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        // Throws for the one event the test posts; other events go to QObject as usual.
        if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};
} // namespace

TEST(ErrorZone, ErrorOfAnEventHandlerIsLoggedAndTheLoopGoesOn) {
    LogCapture log;
    ThrowingObject object;
    // The event must be on the heap, because postEvent takes ownership and the event queue deletes
    // it.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    drainEvents();
    EXPECT_EQ(log.count("[Korvalune ZONE ERROR] handler failed"), 1);
    // Stack of the place that caught it, cut to 10 lines.
    const int at = log.lines().indexOf("[Korvalune ZONE ERROR] handler failed");
    ASSERT_GT(log.lines().size(), at + 1);
    EXPECT_LE(log.lines().at(at + 1).split('\n').size(), 10);
}

TEST(ErrorOverlay, ShortMessage) {
    const QString text250 = QString(250, 'x');
    struct Case {
        QString text;
        QString shown;
    };
    // The part up to the first colon is dropped and the rest trimmed, so a text that ends with its
    // colon leaves nothing. The length is judged after that: 200 characters pass whole, while "E:
    // " and 250 characters become 200 and "...".
    const Case cases[] = {
        {"TypeError: null is not an object", "null is not an object"},
        {"Error: a: b", "a: b"},
        {"no colon here", "no colon here"},
        {"ends with colon:", ""},
        {"  spaced  :  message  ", "message"},
        {text250, QString(200, 'x') + "..."},
        {QString(200, 'y'), QString(200, 'y')},
        {"E: " + text250, QString(200, 'x') + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(shortErrorMessage(c.text), c.shown) << c.text.toStdString();
}
