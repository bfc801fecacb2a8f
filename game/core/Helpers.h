// Small free functions the whole game shares: the error log line, random integers, "&" lists,
// integer text, hexadecimal colours and the language code of localised image names.
#pragma once

#include "engine/base/Color.h"

#include <string>
#include <vector>

namespace melodrift {

void LogErrorMsg(const std::string& message);
// base + (v mod count) for a fresh v in 0..999999; count must be at least 1.
int RandomValue(int count, int base);
// Appends every non-empty piece of text between delimiters, converted as atoi does.
void Split2Int(const std::string& text, std::vector<int>& out, const std::string& delimiter);
std::string Int2String(int value);
// "FF8000" -> (255, 128, 0, 255); an unparsable pair reads as 0.
engine::Color4B Hex2Color4B(const std::string& hex);
std::string GetLanguageShortString(int languageId);

} // namespace melodrift
