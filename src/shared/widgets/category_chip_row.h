#pragma once

#include "core/catalogue/category.h"
#include "shared/widgets/category_chip_model.h"
#include "shared/wiring.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ParentalControl;
class PreferencesStore;

// The rules of a row of category chips, shared by the live, movie and series screens: which categories
// get a chip (not hidden in the settings, not locked while parental control is locked), their order by
// the preferred regions, the selected chip, the counts, the first choice made for an owner without an
// all-categories chip, and where wheel and focus scroll the row. The row itself only lays the chips out.
class CategoryChipRow : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QList<Category> categories READ categories WRITE setCategories NOTIFY inputChanged FINAL)
    // A category id, or null for all categories (or nothing selected yet without the all-categories chip).
    Q_PROPERTY(QVariant selectedId READ selectedId WRITE setSelectedId NOTIFY inputChanged)
    Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY inputChanged)
    // Category id to number of items; undefined: no counts.
    Q_PROPERTY(QVariant counts READ counts WRITE setCounts NOTIFY inputChanged)
    Q_PROPERTY(CategoryChipModel* chips READ chips CONSTANT FINAL)
    // How many of the given categories are left out because they are hidden (by the user or by the
    // first-run filter); locked ones are not counted, the lock speaks for itself.
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenCountChanged FINAL)
public:
    static constexpr auto kRegionsKey = "preferred_regions";
    static constexpr double kFocusPlacement = 0.3;

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences; // none: no hidden categories, French first
        std::shared_ptr<ParentalControl> parental;     // none: nothing locked
    };

    explicit CategoryChipRow(QObject* parent = nullptr);
    ~CategoryChipRow() override;

    void setDependencies(Dependencies dependencies);

    QList<Category> categories() const { return categories_; }
    void setCategories(const QList<Category>& value);
    QVariant selectedId() const { return selectedId_; }
    void setSelectedId(const QVariant& value);
    bool showAll() const { return showAll_; }
    void setShowAll(bool value);
    QVariant counts() const { return counts_; }
    void setCounts(const QVariant& value);
    CategoryChipModel* chips() { return &chips_; }
    int hiddenCount() const { return hiddenCount_; }

    // The row's new scroll position for a wheel turn of `delta` pixels (positive: toward the end), or
    // the current one when the row already touches that end or cannot scroll.
    Q_INVOKABLE static double wheelTarget(double contentX, double delta, double minX, double maxX);
    // Where the row scrolls to show a focused chip that spans `chipX` to `chipX + chipWidth`: 30 % of the row's
    // width in from the side the row starts on. A row laid right to left places its chips at negative positions,
    // from `originX` up to 0, and rests at its end, the chips' start.
    Q_INVOKABLE static double focusTarget(double chipX, double chipWidth, double rowWidth, double originX,
                                          double contentWidth, bool rightToLeft);

    // Reads the settings and the lock again and rebuilds the chips.
    Q_INVOKABLE void rebuild();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void hiddenCountChanged();
    // The owner without an all-categories chip and nothing selected is given the first category.
    void selectFirst(const QVariant& id);

private:
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_;
    QList<Category> categories_;
    QVariant selectedId_;
    bool showAll_ = true;
    QVariant counts_;
    CategoryChipModel chips_;
    int hiddenCount_ = 0;
    bool complete_ = false;
    bool wired_ = false;
    bool firstAsked_ = false;
};

template <>
CategoryChipRow::Dependencies wiredDependencies<CategoryChipRow>();
