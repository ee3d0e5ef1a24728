#pragma once

#include <QString>

namespace vintra {

// The scripts through which the auto-clone runner tells the clone page how its run goes. Texts
// are placed as JSON string literals in pure ASCII, so a name cannot end its literal and run as
// script.

// One finished account: logResult("name", "server", true|false);
QString AutoResultScript(const QString& username, const QString& server, bool success);
// The account now playing and its attempt, from 1: autoProgress("name", "server", 2);
QString AutoProgressScript(const QString& username, const QString& server, int attempt);
// A message the player must see: autoMessage("text");
QString AutoMessageScript(const QString& text);
// The run is over: autoFinished();
QString AutoFinishedScript();

}  // namespace vintra
