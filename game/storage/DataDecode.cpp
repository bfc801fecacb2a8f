// Image trailer decoding and chart base64 decoding.
#include "game/storage/DataDecode.h"

#include "engine/platform/FileUtils.h"
#include "game/storage/EncodingKeys.h"

#include <array>
#include <cstring>

namespace melodrift {

namespace {

// Undoes the two content encodings on the reading side. installDataDecodeHook gives the engine
// DataDecodeFunc along with the extensions and the key to use, and the hook then works in place on
// the buffer it is handed, shortening the count. himiParseData stands apart from the hook and
// turns chart text into bytes through a lookup table built once.
constexpr std::size_t kTrailerSize = 12;

// Index of each character in the alphabet, -1 for characters outside it.
const std::array<int, 256>& alphabetIndex()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t;
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kChartBase64Alphabet[i])] = i;
        return t;
    }();
    return table;
}

} // namespace

void DataDecodeFunc(const std::string& /*name*/, unsigned char* bytes, std::size_t* count, int key)
{
    // The length test comes first, since a shorter buffer would put the compared address before
    // its start.
    if (*count < kTrailerSize || std::memcmp(bytes + *count - kTrailerSize, kImageTrailer, kTrailerSize) != 0) return;
    *count -= kTrailerSize;
    const auto mask = static_cast<unsigned char>(key & 0xff);
    // The count is already reduced, so the trailer bytes are not XORed.
    for (std::size_t i = 0; i < *count; ++i) bytes[i] ^= mask;
}

void installDataDecodeHook()
{
    auto& files = engine::FileUtils::getInstance();
    files.setDecodeFunc(DataDecodeFunc);
    files.registerDecodeExtension("png", kImageDecodeKey);
    files.registerDecodeExtension("jpg", kImageDecodeKey);
}

std::string himiParseData(const std::string& text)
{
    const auto& index = alphabetIndex();
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    int group[4];
    int collected = 0;
    for (const char c : text) {
        const int i = index[static_cast<unsigned char>(c)];
        if (i < 0) break; // "=", a line break or anything else ends the text
        group[collected++] = i;
        // Four indices of 6 bits make three bytes: 1, 2, 3, 0 gives 4, 32, 192.
        if (collected == 4) {
            out.push_back(static_cast<char>((group[0] * 4 + group[1] / 16) & 0xff));
            out.push_back(static_cast<char>(((group[1] % 16) * 16 + group[2] / 4) & 0xff));
            out.push_back(static_cast<char>(((group[2] % 4) * 64 + group[3]) & 0xff));
            collected = 0;
        }
    }
    // Two leftover characters yield one byte and three yield two; a single one holds just 6 bits
    // and is dropped.
    if (collected >= 2) out.push_back(static_cast<char>((group[0] * 4 + group[1] / 16) & 0xff));
    if (collected == 3) out.push_back(static_cast<char>(((group[1] % 16) * 16 + group[2] / 4) & 0xff));
    return out;
}

} // namespace melodrift
