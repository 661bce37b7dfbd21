/*
 * Checks a list model that takes its roles from the properties of its row type, here
 * ShellNavigationItem. setRows() replaces the content, and the tests compare what data(), at() and
 * the model's signals report afterwards. The refill test runs a table of before and after lists
 * and counts the rows announced as inserted, removed or changed, and the resets.
 */
#include "shared/layouts/shell_navigation.h"
#include "shared/models/gadget_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Item = ShellNavigationItem;

Item item(const QString& route, const QString& icon = QStringLiteral("home")) { return {icon, route, route + "Key"}; }

// Finds the role number from its name. Without the -1 an unknown name would give 0, which is
// Qt::DisplayRole.
QVariant roleValue(const QAbstractItemModel& model, int row, const QByteArray& name) {
    return model.data(model.index(row, 0), model.roleNames().key(name, -1));
}

} // namespace

TEST(GadgetListModel, EachPropertyOfTheRowTypeIsARoleOfTheSameName) {
    std::unique_ptr<GadgetListModel> model(GadgetListModel::of<Item>(nullptr));
    model->setRows(QList<Item>{item("/home"), item("/live", "live_tv")});
    EXPECT_EQ(model->roleNames().size(), 3);
    EXPECT_EQ(roleValue(*model, 1, "materialIcon"), "live_tv");
    EXPECT_EQ(roleValue(*model, 1, "route"), "/live");
    EXPECT_EQ(roleValue(*model, 0, "labelKey"), "/homeKey");
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DisplayRole).isValid());
    EXPECT_EQ(model->at<Item>(1), item("/live", "live_tv"));
}

TEST(GadgetListModel, ARefillTouchesOnlyWhatChanged) {
    struct Case {
        const char* name;
        QList<Item> before, after;
        int inserted, removed, changedRows, resets;
    };
    const QList<Item> two{item("/a"), item("/b")};
    // Each case expects at most one kind of signal. When one list begins with the whole of the
    // other, rows are only added or dropped at the end; when both content and length differ, the
    // model resets instead of mixing signals.
    const Case cases[] = {
        {"first fill", {}, two, 2, 0, 0, 0},
        {"rows added at the end", two, {item("/a"), item("/b"), item("/c")}, 1, 0, 0, 0},
        {"rows dropped at the end", two, {item("/a")}, 0, 1, 0, 0},
        {"emptied", two, {}, 0, 2, 0, 0},
        {"the same rows", two, two, 0, 0, 0, 0},
        {"one row changed", two, {item("/a"), item("/b", "star")}, 0, 0, 1, 0},
        {"other rows, other length", two, {item("/x"), item("/y"), item("/z")}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GadgetListModel> model(GadgetListModel::of<Item>(nullptr));
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->setRows(c.before);
        // The spies are attached after the first setRows(), so they count the refill alone.
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy count(model.get(), &GadgetListModel::countChanged);
        model->setRows(c.after);

        int insertedRows = 0, removedRows = 0;
        // The arguments are parent, first and last row, the last one included: rows 0 to 1 give 1
        // - 0 + 1 = 2. Summing rows leaves open how many signals carry them.
        for (const auto& args : inserted) insertedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
        for (const auto& args : removed) removedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
        EXPECT_EQ(insertedRows, c.inserted);
        EXPECT_EQ(removedRows, c.removed);
        EXPECT_EQ(changed.count(), c.changedRows);
        // Equal corners mean that each signal covers a single row, so the signal count above is
        // also the number of changed rows.
        for (const auto& args : changed) EXPECT_EQ(args.at(0).toModelIndex(), args.at(1).toModelIndex());
        EXPECT_EQ(reset.count(), c.resets);
        // countChanged follows the size, not the content: going from two rows to three by a reset
        // still gives one signal, changing one row gives none.
        EXPECT_EQ(count.count(), c.before.size() == c.after.size() ? 0 : 1);
        ASSERT_EQ(model->count(), c.after.size());
        for (int i = 0; i < c.after.size(); ++i) EXPECT_EQ(model->at<Item>(i), c.after[i]);
    }
}
