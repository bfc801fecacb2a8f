// Desktop device services.
#include "engine/platform/Device.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; openURL() passes it on so that the opener inherits
// the environment of this process.
extern char** environ;

namespace engine {

namespace {

std::string lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// A URL starts with a scheme, so it can never be mistaken for an option of the opener.
bool hasScheme(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

} // namespace

Device& Device::getInstance()
{
    static Device instance;
    return instance;
}

Device::Device() { setLocaleFromEnvironment(); }

void Device::setLocale(const std::string& locale)
{
    // language[_COUNTRY][.charset][@modifier]
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    // "zh_TW.UTF-8" has been cut to "zh_TW", which splits at 2 into "zh" and "TW". "ko" has no
    // separator, so the whole text is the language and the country is left empty.
    const auto split = base.find_first_of("_-");
    m_language = lower(base.substr(0, split));
    m_country = split == std::string::npos ? std::string() : upper(base.substr(split + 1));
    // Compared after lowering and after the charset is cut off, so "C.UTF-8" also ends up as "en".
    if (m_language == "c" || m_language == "posix") m_language = "en";
}

void Device::setLocaleFromEnvironment()
{
    // A variable that is set but empty counts as unset: an empty LC_ALL with LANG "de_DE.UTF-8"
    // gives "de" and "DE". The first one with text decides, even if its language is unknown.
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            setLocale(value);
            return;
        }
    }
    setLocale("en");
}

// Expects a lower-case language and an upper-case country, as setLocale() stores them. The country
// matters only for "zh": "TW" gives ChineseTraditional, "CN" or no country gives Chinese. A code
// not in the table falls back to English.
LanguageType Device::languageFor(const std::string& language, const std::string& country)
{
    if (language == "zh") {
        const bool traditional = country == "TW" || country == "HK" || country == "MO" || country == "SG";
        return traditional ? LanguageType::ChineseTraditional : LanguageType::Chinese;
    }
    static const std::map<std::string, LanguageType> codes = {
        {"fr", LanguageType::French},
        {"it", LanguageType::Italian},
        {"de", LanguageType::German},
        {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},
        {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},
        {"hu", LanguageType::Hungarian},
        {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},
        {"nb", LanguageType::Norwegian},
        {"pl", LanguageType::Polish},
        {"tr", LanguageType::Turkish},
        {"uk", LanguageType::Ukrainian},
        {"ro", LanguageType::Romanian},
        {"bg", LanguageType::Bulgarian},
        {"be", LanguageType::Belarusian},
        {"vi", LanguageType::Vietnamese},
        {"th", LanguageType::Thai},
        {"in", LanguageType::Indonesian},
        // Desktop locales spell Indonesian with today's ISO code.
        {"id", LanguageType::Indonesian},
        {"fa", LanguageType::Persian},
        {"fi", LanguageType::Finnish},
        {"hi", LanguageType::Hindi},
        {"ms", LanguageType::Malay},
    };
    const auto found = codes.find(language);
    return found == codes.end() ? LanguageType::English : found->second;
}

void Device::vibrate(float seconds) { log("vibrate %.2f s", static_cast<double>(seconds)); }

bool Device::openURL(const std::string& url)
{
    // Checked before the opening switch, so a headless run refuses the same texts a desktop run
    // would.
    if (!hasScheme(url)) {
        logWarning("not opening \"%s\": not a URL", url.c_str());
        return false;
    }
    if (!m_opensUrls) {
        log("URL not opened: %s", url.c_str());
        // Reported as success, so callers follow the same path as when the opener starts.
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument array takes non-const pointers, which is why both texts are held in local
    // strings; the null entry ends the list.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. Zero means only that the process
    // was started; whether a browser then showed the page is not known here.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logWarning("cannot start xdg-open for %s (error %d)", url.c_str(), rc);
        return false;
    }
    // Reaped in the background so the frame loop never waits on the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void Device::setClipboardText(const std::string& text)
{
    // Kept in every case, so the text can be read back while SDL video is not running. If SDL
    // refuses it, the failure is only logged.
    m_clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) logWarning("clipboard: %s", SDL_GetError());
}

std::string Device::getClipboardText() const
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return m_clipboard;
    char* text = SDL_GetClipboardText();
    // SDL may return null, from which a std::string must not be built. The text belongs to the
    // caller, so it is copied and then released with SDL_free.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

} // namespace engine
