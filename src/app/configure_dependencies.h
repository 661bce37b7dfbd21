#pragma once

#include <QCoro/QCoroTask>

class ServiceLocator;
struct StartupHooks;

// Registers every service of the program (building none but the preferences store, which it awaits)
// and binds the start-up steps that those services carry out.
QCoro::Task<> configureDependencies();
QCoro::Task<> configureDependencies(ServiceLocator& locator, StartupHooks& hooks);
