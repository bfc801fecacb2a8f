// The damaged file is read through a private copy whose header is mended first: a file cut short
// (its last pages lost) still says how long it was, and SQLite then refuses to read any of it.
// Rows are copied in rowid order; where a page cannot be read, the copy steps over ever larger
// stretches of rowids until it finds rows again.
#include "game/storage/DatabaseSalvage.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace melodrift {

namespace {

constexpr int kHeaderSize = 100;
// Beyond this many rowids without a readable row the rest of a table is given up.
constexpr int64_t kLargestStep = int64_t{1} << 24;

// A copy of the damaged file whose header page count matches its length and whose free-page
// list is dropped (pages past the end are often its own); false when it cannot be read.
bool writeMendedCopy(const std::string& damagedPath, const std::string& copyPath)
{
    std::ifstream in(damagedPath, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() >= kHeaderSize && bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) {
        auto byteAt = [&bytes](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
        uint32_t pageSize = byteAt(16) << 8 | byteAt(17);
        if (pageSize == 1) pageSize = 65536;
        if (pageSize >= 512) {
            const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
            for (int i = 0; i < 4; ++i) bytes[28 + static_cast<size_t>(i)] = static_cast<char>(pages >> (24 - 8 * i));
            for (size_t i = 32; i < 40; ++i) bytes[i] = 0;
        }
    }
    std::ofstream out(copyPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The tables the damaged file still names, with their statements; whatever cannot be read is skipped.
KnownTables readSchema(sqlite3* db)
{
    KnownTables tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "select name, sql from sqlite_master where type='table' and name not like 'sqlite_%'", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return tables;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (name && sql) tables.emplace_back(name, sql);
    }
    sqlite3_finalize(stmt);
    return tables;
}

// Copies the rows of table from `from` into `to`, stepping over what cannot be read.
void copyRows(sqlite3* from, sqlite3* to, const std::string& table, SalvageReport& report)
{
    const std::string select = "select rowid, * from " + quoted(table) + " where rowid > ? order by rowid";
    int64_t after = INT64_MIN;
    int64_t step = 1;
    while (step <= kLargestStep) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(from, select.c_str(), -1, &read, nullptr) != SQLITE_OK) {
            sqlite3_finalize(read);
            return;
        }
        sqlite3_bind_int64(read, 1, after);
        sqlite3_stmt* write = nullptr;
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(read);
            if (!write) {
                std::string names;
                std::string marks;
                for (int i = 1; i < columns; ++i) {
                    names += (i > 1 ? ", " : "") + quoted(sqlite3_column_name(read, i));
                    marks += i > 1 ? ", ?" : "?";
                }
                const std::string insert =
                    "insert or ignore into " + quoted(table) + " (rowid, " + names + ") values (?, " + marks + ")";
                if (sqlite3_prepare_v2(to, insert.c_str(), -1, &write, nullptr) != SQLITE_OK) break;
            }
            for (int i = 0; i < columns; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            if (sqlite3_step(write) == SQLITE_DONE) ++report.rows;
            sqlite3_reset(write);
            after = sqlite3_column_int64(read, 0);
            step = 1;
        }
        sqlite3_finalize(write);
        sqlite3_finalize(read);
        if (rc == SQLITE_DONE) return;
        // Unreadable from here: look further on.
        if (step == 1) ++report.unreadable;
        if (after > INT64_MAX - step) return;
        after = after == INT64_MIN ? step : after + step;
        step *= 2;
    }
}

} // namespace

bool salvageDatabase(const std::string& damagedPath, const std::string& freshPath, const KnownTables& known,
                     SalvageReport& report)
{
    report = SalvageReport();
    const std::string copyPath = freshPath + "-read";
    std::remove(freshPath.c_str());
    std::remove((freshPath + "-journal").c_str());
    sqlite3* from = nullptr;
    if (writeMendedCopy(damagedPath, copyPath)) sqlite3_open_v2(copyPath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    sqlite3* to = nullptr;
    if (sqlite3_open(freshPath.c_str(), &to) != SQLITE_OK) {
        sqlite3_close(to);
        sqlite3_close(from);
        std::remove(copyPath.c_str());
        return false;
    }
    KnownTables tables = from ? readSchema(from) : KnownTables();
    std::set<std::string> named;
    for (const auto& table : tables) named.insert(table.first);
    for (const auto& table : known)
        if (!named.count(table.first)) tables.push_back(table);

    sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [name, sql] : tables) {
        if (sqlite3_exec(to, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) continue;
        ++report.tables;
        if (from) copyRows(from, to, name, report);
    }
    const bool written = sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(to);
    sqlite3_close(from);
    std::remove(copyPath.c_str());
    if (!written) std::remove(freshPath.c_str());
    return written;
}

} // namespace melodrift
