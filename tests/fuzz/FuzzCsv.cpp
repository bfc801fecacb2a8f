// The CSV reader, plain and base64-encoded, and the program's own base64.
#include "game/storage/CsvHelper.h"
#include "game/storage/DataDecode.h"
#include "tests/fuzz/FuzzInput.h"

// Loads the input from table.csv twice, plain then encoded, reads its cells, then gives the raw
// bytes to himiParseData.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "table.csv");
    for (bool encoded : {false, true}) {
        melodrift::CsvHelper csv;
        csv.loadCsvFile(path.c_str(), encoded);
        // The column bound is inclusive, so getMaxColumns() itself is also asked for as an index.
        for (unsigned row = 0; row < csv.getRowCount(); ++row)
            for (int col = 0; col <= csv.getMaxColumns(); ++col) csv.getData(row, static_cast<unsigned>(col));
    }
    melodrift::himiParseData(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
