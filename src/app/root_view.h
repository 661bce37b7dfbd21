#pragma once

class QQmlApplicationEngine;
class UnreadableDatabaseException;

// Hands the root view to the QML engine (the last start-up step). With a database that cannot be read,
// the window shows the page that says so in place of the app, and nothing that reads the database starts.
bool loadRootView(QQmlApplicationEngine& engine, const UnreadableDatabaseException* unreadableDatabase = nullptr);
