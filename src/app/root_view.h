#pragma once

class QQmlApplicationEngine;

// Hands the root view to the QML engine (the last start-up step).
bool loadRootView(QQmlApplicationEngine& engine);
