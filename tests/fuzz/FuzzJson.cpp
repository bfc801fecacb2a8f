// JSON as the strings, the language configuration and the preference store read it; a damaged
// preference file goes through the salvage of its readable keys.
#include "engine/platform/Preferences.h"
#include "game/core/JsonManager.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    melodrift::JsonManager& json = melodrift::JsonManager::getInstance();
    const rapidjson::Document document = json.readJsonString(text);
    if (document.IsObject())
        for (const auto& member : document.GetObject()) json.getStringValue(document, member.name.GetString());
    engine::Preferences& preferences = engine::Preferences::getInstance();
    preferences.open(fuzz::writeInput(data, size, "preferences.json"));
    preferences.getIntegerForKey("novice_step", 1);
    preferences.getStringForKey("star_box_progress", "");
    return 0;
}
