// Language choice and localised strings: the language configuration "LanConfig.json", the
// current language's string file, key lookups; and JSON parsing for server answers.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace melodrift {

class JsonManager {
public:
    static JsonManager& getInstance();
    JsonManager(const JsonManager&) = delete;
    JsonManager& operator=(const JsonManager&) = delete;

    void loadLanguageConfig();
    // The player's choice, else the device language when the configuration lists it, else 0.
    int getCurLanguageId() const;
    // The string file of the current user's language, "Strings_en.json" by default.
    std::string getCurStringFileName() const;
    // Loads the file session state names; a missing or broken file keeps the previous strings.
    void loadLanguageStrings();
    // "" for a missing key.
    std::string getMultyLanString(const std::string& key) const;
    // The text of key for a count, with the count in place of its "%d": a language with plural
    // forms keeps them as "key_one", "key_few", "key_many" (the base key is the rest).
    std::string getCountString(const std::string& key, int count) const;
    // The player's choice of language: saved in the user record and the preferences, made the
    // session's, its strings loaded and its script's system font used from now on.
    void changeLanguage(int languageId);
    // Labels in the system font draw with a face that covers this language's script.
    static void useSystemFontOf(int languageId);

    rapidjson::Document readJsonString(const std::string& text) const;
    // "" unless object has a text member key.
    std::string getStringValue(const rapidjson::Value& object, const std::string& key) const;

private:
    JsonManager() = default;
    // Replaces document only when file exists and parses; false when it does not exist.
    static bool loadInto(rapidjson::Document& document, const std::string& file);

    rapidjson::Document m_config;
    rapidjson::Document m_strings;
};

} // namespace melodrift
