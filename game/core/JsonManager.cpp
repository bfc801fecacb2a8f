// Language selection and string lookups.
#include "game/core/JsonManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/FontLibrary.h"
#include "game/core/GDataManager.h"
#include "game/core/Helpers.h"
#include "game/storage/LocalDataManager.h"

#include <rapidjson/error/en.h>

namespace melodrift {

namespace {

// The configuration entry for a language id, or null.
const rapidjson::Value* configEntry(const rapidjson::Document& config, int languageId)
{
    // FindMember may only be asked of an object, and a configuration that was never loaded is
    // null. The pointer returned leads into config, so it holds only until that document is next
    // replaced.
    if (!config.IsObject()) return nullptr;
    const auto member = config.FindMember(std::to_string(languageId).c_str());
    return member == config.MemberEnd() ? nullptr : &member->value;
}

} // namespace

JsonManager& JsonManager::getInstance()
{
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static JsonManager* instance = new JsonManager();
    return *instance;
}

bool JsonManager::loadInto(rapidjson::Document& document, const std::string& file)
{
    auto& files = engine::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        engine::logWarning("Vantor json file not found: %s", file.c_str());
        return false;
    }
    // Parsed into a document of its own and swapped in only when whole, so a parse error leaves
    // the caller's document as it was.
    rapidjson::Document parsed;
    parsed.Parse(files.getStringFromFile(path).c_str());
    if (parsed.HasParseError()) {
        engine::logWarning("Vantor json parse error in %s at %zu: %s", file.c_str(), parsed.GetErrorOffset(),
                           rapidjson::GetParseError_En(parsed.GetParseError()));
        // True says that the file was found, not that it was read. loadLanguageConfig clears the
        // configuration only on false, so a broken file keeps the one loaded before.
        return true;
    }
    document.Swap(parsed);
    return true;
}

void JsonManager::loadLanguageConfig()
{
    // Without a configuration the device language is never used.
    if (!loadInto(m_config, "LanConfig.json")) m_config.SetNull();
}

int JsonManager::getCurLanguageId() const
{
    // Id 0 is a real choice, so -1 stands for "nothing chosen" and the test below lets 0 through.
    const int chosen = LocalDataManager::getInstance().getUserIntValue("user_select_lan_id", -1);
    if (chosen >= 0) return chosen;
    const int device = static_cast<int>(engine::Device::getInstance().getCurrentLanguage());
    return configEntry(m_config, device) ? device : 0;
}

std::string JsonManager::getCurStringFileName() const
{
    // Goes by the language in the user record, not by getCurLanguageId, so the record must be up
    // to date before this is called.
    const auto* entry = configEntry(m_config, LocalDataManager::getInstance().getCurUserData().LanguageId);
    const std::string file = entry ? getStringValue(*entry, "LanFile") : std::string();
    return file.empty() ? "Strings_en.json" : file;
}

// The session's file name has to be set before this call, since it is the only thing that says
// which file to load.
void JsonManager::loadLanguageStrings() { loadInto(m_strings, GDataManager::getInstance().getStringFile()); }

std::string JsonManager::getMultyLanString(const std::string& key) const
{
    return m_strings.IsObject() ? getStringValue(m_strings, key) : std::string();
}

namespace {

// The plural category of a count in a language, as the string files name it.
const char* pluralCategory(int languageId, int count)
{
    const int n = count < 0 ? -count : count;
    switch (languageId) {
    case 8: // Russian
        // The last digit decides except in the teens: 21 is "_one" but 11 is "_many".
        if (n % 10 == 1 && n % 100 != 11) return "_one";
        // 22 ends in 2 and lies outside 12 to 14, so it is "_few"; 12 lies inside and falls
        // through to "_many".
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "_few";
        return "_many";
    case 0:
    case 6:
    case 12: // English, Spanish, Portuguese
        // An empty suffix makes getCountString look up the base key itself.
        return n == 1 ? "_one" : "";
    default: return "";
    }
}

} // namespace

std::string JsonManager::getCountString(const std::string& key, int count) const
{
    const int language = LocalDataManager::getInstance().getCurUserData().LanguageId;
    std::string text = getMultyLanString(key + pluralCategory(language, count));
    // A string file that lacks the plural form still gives a text, through the base key.
    if (text.empty()) text = getMultyLanString(key);
    const auto at = text.find("%d");
    // Only the first "%d" is replaced, and the text is never used as a format, so other percent
    // signs stay as they are: "%d stars" with 5 becomes "5 stars".
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

void JsonManager::changeLanguage(int languageId)
{
    // The order matters. The user record is saved first because getCurStringFileName reads the
    // language from it, and the session gets the file name before loadLanguageStrings, which loads
    // whatever file the session names.
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    user.LanguageId = languageId;
    local.updateUserData(user);
    local.setUserIntValue("user_select_lan_id", languageId);
    GDataManager& session = GDataManager::getInstance();
    session.setCurLanguageType(languageId);
    session.setStringFile(getCurStringFileName());
    loadLanguageStrings();
    useSystemFontOf(languageId);
}

void JsonManager::useSystemFontOf(int languageId)
{
    // Font look-up spells traditional Chinese as a region.
    const std::string code = GetLanguageShortString(languageId);
    engine::FontLibrary::getInstance().setSystemFontLanguage(code == "zht" ? "zh-tw" : code);
}

rapidjson::Document JsonManager::readJsonString(const std::string& text) const
{
    rapidjson::Document document;
    // A parse error is neither logged nor turned into a return value here; the caller has to ask
    // the document for it before reading members.
    document.Parse(text.c_str(), text.size());
    return document;
}

std::string JsonManager::getStringValue(const rapidjson::Value& object, const std::string& key) const
{
    if (!object.IsObject()) return {};
    const auto member = object.FindMember(key.c_str());
    if (member == object.MemberEnd() || !member->value.IsString()) return {};
    // Built with the stored length, so a text with a zero character inside is not cut short there.
    return {member->value.GetString(), member->value.GetStringLength()};
}

} // namespace melodrift
