// The sqlite3 command-line shell run on a database file, as a second process would see it.
#pragma once

#include <string>

namespace tests {

// Runs command (SQL or a dot-command) and returns what the shell prints, errors included.
std::string sqliteShell(const std::string& db, const std::string& command);

} // namespace tests
