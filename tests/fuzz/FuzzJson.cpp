// JSON as the strings, the language configuration and the preference store read it; a damaged
// preference file goes through the salvage of its readable keys.
#include "engine/platform/Preferences.h"
#include "game/core/JsonManager.h"
#include "tests/fuzz/FuzzInput.h"

#include <filesystem>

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
    // Each damaged input is kept aside under the next free name: a million of them would make
    // finding that name the whole run.
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::folder()))
        if (entry.path().filename().string().rfind("preferences.json.damaged", 0) == 0) std::filesystem::remove(entry.path());
    return 0;
}
