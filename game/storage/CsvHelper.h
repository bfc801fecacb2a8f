// Reads a whole comma-separated file (plain or base64-encoded) into a table of strings that
// callers read cell by cell; row 0 is the file's first non-empty line.
#pragma once

#include <string>
#include <vector>

namespace melodrift {

class CsvHelper {
public:
    CsvHelper() = default;

    // False only when the file does not exist; a second call appends its rows.
    bool loadCsvFile(const char* path, bool encoded);
    // Never fails: "" outside the table. The text lives as long as this object.
    const char* getData(unsigned row, unsigned col) const;
    unsigned getRowCount() const { return static_cast<unsigned>(m_data.size()); }
    int getMaxColumns() const { return m_max; }

    void rowSplit(std::vector<std::string>& rows, const std::string& text, char delimiter) const;
    void fieldSplit(std::vector<std::string>& fields, std::string line) const;
    // Each reads one field starting at i into field and returns where that field ended.
    std::string::size_type getFieldWithQuoted(const std::string& line, std::string& field, std::string::size_type i) const;
    std::string::size_type getFieldNoQuoted(const std::string& line, std::string& field, std::string::size_type i) const;

private:
    std::string m_separator = ",";
    std::vector<std::vector<std::string>> m_data;
    int m_max = 0;
};

} // namespace melodrift
