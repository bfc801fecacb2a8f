// The shared helpers.
#include "game/core/Helpers.h"

#include "engine/base/Log.h"
#include "game/sdk/PlatformFunc.h"

#include <cstdio>
#include <cstdlib>

namespace melodrift {

void LogErrorMsg(const std::string& message) { engine::logError("Vantor Error: %s", message.c_str()); }

int RandomValue(int count, int base)
{
    if (count < 1) {
        LogErrorMsg("RandomValue needs a count of at least 1");
        return base;
    }
    // Reseeding from the microsecond clock on every call is the game's own rule: two draws in
    // the same microsecond are equal.
    std::srand(static_cast<unsigned>(PlatformFunc::getUnixTimeMicroSeconds()));
    // The product with 1/2^31 turns a draw into a fraction of one, and the million turns that into
    // a v: a draw of 2^30 gives 0.5 and so 500000.
    const float scaled = static_cast<float>(std::rand()) * (1.0f / 2147483648.0f) * 1000000.0f;
    // Float rounding can land exactly on 1e6 for the largest draws; keep v below it.
    int v = static_cast<int>(scaled);
    if (v > 999999) v = 999999;
    // With count 3 and base 10, v = 500000 leaves 2 and gives 12, so results run from base to base
    // + count - 1.
    return v % count + base;
}

void Split2Int(const std::string& text, std::vector<int>& out, const std::string& delimiter)
{
    if (text.empty() || delimiter.empty()) return;
    // Leading delimiters are skipped here and later empty pieces by the token check: "&&3&&4"
    // split at "&" appends 3 and 4. Text made only of delimiters gives npos and appends nothing.
    std::string::size_type pos = text.find_first_not_of(delimiter);
    while (pos != std::string::npos && pos < text.size()) {
        const std::string::size_type next = text.find(delimiter, pos);
        const std::string token = text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        // A piece without leading digits still counts and appends 0; what out held before stays in
        // front.
        if (!token.empty()) out.push_back(std::atoi(token.c_str()));
        if (next == std::string::npos) break;
        pos = next + delimiter.size();
    }
}

std::string Int2String(int value)
{
    // The longest int text, "-2147483648", takes 11 characters and the terminator, so it fits.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

engine::Color4B Hex2Color4B(const std::string& hex)
{
    auto pair = [&hex](std::string::size_type at) -> uint8_t {
        // Past the end of hex only "0x" is left, which strtol reads as 0; a lone last digit "F"
        // reads as 15.
        const std::string digits = "0x" + (at < hex.size() ? hex.substr(at, 2) : std::string());
        return static_cast<uint8_t>(std::strtol(digits.c_str(), nullptr, 16));
    };
    return {pair(0), pair(2), pair(4), 255};
}

std::string GetLanguageShortString(int languageId)
{
    switch (languageId) {
    case 2: return "zht";
    case 6: return "es";
    case 8: return "ru";
    case 9: return "ko";
    case 10: return "ja";
    case 12: return "pt";
    case 21: return "vi";
    case 22: return "th";
    default: return "en";
    }
}

} // namespace melodrift
