#pragma once

#include "core/router/auth_state_source.h"
#include "core/router/route_match.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

// Navigation by text paths over one route table: full-page routes at the top level and the rest inside
// the shell route. Every navigation, and every new sign-in state, runs the redirect rules first.
class AppRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(RouteMatch current READ current NOTIFY currentChanged)
    Q_PROPERTY(QString location READ location NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY currentChanged)
    // The signed-in profile's server address, "" when signed out (the shell's demo banner follows it).
    Q_PROPERTY(QString signedInAddress READ signedInAddress NOTIFY signedInAddressChanged)

public:
    static constexpr int kRedirectLimit = 5;
    static constexpr const char* kInitialLocation = "/splash";

    explicit AppRouter(std::shared_ptr<AuthStateSource> auth, QObject* parent = nullptr);

    // The route table in order (top-level routes, then the shell's).
    static const QList<RouteDefinition>& routes();
    // The route a location names, or a match carrying `error` when none does.
    static RouteMatch match(const QString& location);
    // Where the sign-in state sends a location, if anywhere else.
    static std::optional<QString> redirectFor(AuthStatus status, const QString& location);

    // Builds the router on first use: subscribes to the sign-in state, starts the sign-in controller
    // and opens the initial location.
    AppRouter* router();

    RouteMatch current() const { return stack_.isEmpty() ? RouteMatch{} : stack_.last(); }
    QString location() const { return current().location; }
    int depth() const { return static_cast<int>(stack_.size()); }
    bool canPop() const { return stack_.size() > 1; }
    QList<RouteMatch> stack() const { return stack_; }
    QString signedInAddress() const;
    // The page at `index` of the stack (0 is the bottom).
    Q_INVOKABLE RouteMatch entryAt(int index) const {
        return index >= 0 && index < stack_.size() ? stack_[index] : RouteMatch{};
    }

    // Replaces the whole page stack with the location.
    Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
    // Opens the location over the current page.
    Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE void pop();
    // Puts the location in place of the current page (a new page, even for the same location).
    Q_INVOKABLE void replace(const QString& location, const QVariant& extra = {});

    // The initial properties of the screen of a match, or an error text when its arguments are wrong
    // (a missing player argument, an actor id that is not a whole number).
    Q_INVOKABLE QVariantMap screenProperties(const RouteMatch& match) const;

Q_SIGNALS:
    void currentChanged();
    void signedInAddressChanged();

private:
    RouteMatch resolve(const QString& location, const QVariant& extra) const;
    void refresh();

    std::shared_ptr<AuthStateSource> auth_;
    QList<RouteMatch> stack_;
    bool built_ = false;
    int serials_ = 0;
    QString signedInAddress_;
};
