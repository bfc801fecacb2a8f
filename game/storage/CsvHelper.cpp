// CSV parsing: fields split at separators, a quoted field may hold separators and doubled
// quotes. Files without quotes read as they always did.
#include "game/storage/CsvHelper.h"

#include "engine/platform/FileUtils.h"
#include "game/storage/DataDecode.h"

namespace melodrift {

bool CsvHelper::loadCsvFile(const char* path, bool encoded)
{
    auto& files = engine::FileUtils::getInstance();
    if (!path || !files.isFileExist(path)) return false;
    std::string text = files.getStringFromFile(files.fullPathForFilename(path));
    if (encoded) text = himiParseData(text);
    std::vector<std::string> lines;
    rowSplit(lines, text, '\n');
    for (const auto& line : lines) {
        std::vector<std::string> fields;
        fieldSplit(fields, line);
        // A line of only a carriage return is blank too, so CRLF files number rows like LF ones.
        if (fields.empty()) continue;
        if (static_cast<int>(fields.size()) > m_max) m_max = static_cast<int>(fields.size());
        m_data.push_back(std::move(fields));
    }
    return true;
}

const char* CsvHelper::getData(unsigned row, unsigned col) const
{
    if (row >= m_data.size() || static_cast<int>(col) >= m_max || col >= m_data[row].size()) return "";
    return m_data[row][col].c_str();
}

void CsvHelper::rowSplit(std::vector<std::string>& rows, const std::string& text, char delimiter) const
{
    std::string::size_type pos = 0;
    while (true) {
        pos = text.find_first_not_of(delimiter, pos);
        if (pos == std::string::npos) return;
        const std::string::size_type end = text.find(delimiter, pos);
        rows.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) return;
        pos = end;
    }
}

void CsvHelper::fieldSplit(std::vector<std::string>& fields, std::string line) const
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    std::string::size_type i = 0;
    std::string::size_type c = 0;
    while (c < line.size()) {
        std::string field;
        if (i < line.size() && line[i] == '"') c = getFieldWithQuoted(line, field, i);
        else c = getFieldNoQuoted(line, field, i);
        fields.push_back(std::move(field));
        i = c + 1;
    }
}

std::string::size_type CsvHelper::getFieldWithQuoted(const std::string& line, std::string& field, std::string::size_type i) const
{
    // A doubled quote inside stands for one quote; the field runs on to the next separator, so a
    // quoted title with commas stays one column.
    std::string::size_type j = i + 1;
    for (; j < line.size(); ++j) {
        if (line[j] != '"') {
            field.push_back(line[j]);
        } else if (j + 1 < line.size() && line[j + 1] == '"') {
            field.push_back('"');
            ++j;
        } else {
            ++j;
            break;
        }
    }
    if (j >= line.size()) return line.size();
    std::string rest;
    const std::string::size_type c = getFieldNoQuoted(line, rest, j);
    field += rest;
    return c;
}

std::string::size_type CsvHelper::getFieldNoQuoted(const std::string& line, std::string& field, std::string::size_type i) const
{
    if (i >= line.size()) return line.size();
    const std::string::size_type end = line.find_first_of(m_separator, i);
    const std::string::size_type c = end == std::string::npos ? line.size() : end;
    field = line.substr(i, c - i);
    return c;
}

} // namespace melodrift
