// Getting a player's rows out of a damaged SQLite file: every row that can still be read, of
// every table, goes into a fresh file with the same schema. The damaged file is only read.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace melodrift {

struct SalvageReport {
    int tables = 0;
    int rows = 0;
    // Stretches of rows that could not be read and were stepped over.
    int unreadable = 0;
};

// name and create statement of each table the game expects, made in the fresh file when the
// damaged one no longer names it.
using KnownTables = std::vector<std::pair<std::string, std::string>>;

// Writes freshPath (replacing it) from what damagedPath still holds; false when the fresh file
// could not be written at all.
bool salvageDatabase(const std::string& damagedPath, const std::string& freshPath, const KnownTables& known,
                     SalvageReport& report);

} // namespace melodrift
