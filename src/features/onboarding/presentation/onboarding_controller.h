#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The introduction's page logic: three pages, the main button moves on or finishes on the last page;
// finishing or skipping stores "onboarding_seen" and then, if the screen is still there, opens "/login".
class OnboardingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool onLastPage READ onLastPage NOTIFY currentPageChanged)
    // The trophies the third page promises: as many as the achievement catalogue holds.
    Q_PROPERTY(int trophyCount READ trophyCount CONSTANT)
public:
    static int trophyCount();
    static constexpr int kPageCount = 3;
    static constexpr double compactBelowHeight = 600;

    explicit OnboardingController(QObject* parent = nullptr);
    ~OnboardingController() override;

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    // Tests hand in their own; otherwise the application's are taken when the introduction finishes.
    void setDependencies(Dependencies dependencies);

    int currentPage() const { return page_; }
    // The page view reports the page it shows (swipe or animation end).
    void setCurrentPage(int page);
    int pageCount() const { return kPageCount; }
    bool onLastPage() const { return page_ >= kPageCount - 1; }

    Q_INVOKABLE static bool isCompact(double windowHeight) { return windowHeight < compactBelowHeight; }

    // Main button: asks the view to move to the next page, or finishes on the last one.
    Q_INVOKABLE void next();
    // Skip, and the main button on the last page.
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void currentPageChanged();
    void moveToPage(int page);
    void navigate(const QString& route);

private:
    std::shared_ptr<PreferencesStore> preferences_;
    bool hasDependencies_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int page_ = 0;
    bool finishing_ = false;
};

template <>
OnboardingController::Dependencies wiredDependencies<OnboardingController>();
