#pragma once

#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "platform/folders.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

// A container of its own wired by the composition root, as the start-up wires the app's, over an empty data
// root of its own. The services go before the root is given back, so none touches its files afterwards.
// Links the interface library (the composition root lives with the app).
class ConfiguredContainer {
public:
    ConfiguredContainer() {
        EXPECT_TRUE(root_.isValid());
        Folders::setRoot(root_.path());
        runTask(configureDependencies(*locator_, hooks));
    }
    ~ConfiguredContainer() {
        hooks = {};
        locator_.reset();
        Folders::setRoot({});
    }
    ConfiguredContainer(const ConfiguredContainer&) = delete;
    ConfiguredContainer& operator=(const ConfiguredContainer&) = delete;

    ServiceLocator& locator() { return *locator_; }
    QString rootPath() const { return root_.path(); }

    StartupHooks hooks;

private:
    QTemporaryDir root_;
    std::unique_ptr<ServiceLocator> locator_ = std::make_unique<ServiceLocator>();
};
