// Device services: the user's language (from the locale), vibration, opening a URL in the
// desktop's browser, and the clipboard.
#pragma once

#include <string>

namespace engine {

// Ids as the game's language settings store them.
enum class LanguageType : int {
    English = 0,
    Chinese = 1,
    ChineseTraditional = 2,
    French = 3,
    Italian = 4,
    German = 5,
    Spanish = 6,
    Dutch = 7,
    Russian = 8,
    Korean = 9,
    Japanese = 10,
    Hungarian = 11,
    Portuguese = 12,
    Arabic = 13,
    Norwegian = 14,
    Polish = 15,
    Turkish = 16,
    Ukrainian = 17,
    Romanian = 18,
    Bulgarian = 19,
    Belarusian = 20,
    Vietnamese = 21,
    Thai = 22,
    Indonesian = 23,
    Persian = 24,
    Finnish = 25,
    Hindi = 26,
    Malay = 27,
};

class Device {
public:
    static Device& getInstance();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // A locale such as "zh_TW.UTF-8", "pt-BR" or "ko"; "C" and "POSIX" mean English.
    void setLocale(const std::string& locale);
    // LC_ALL, else LANG; what the device starts with.
    void setLocaleFromEnvironment();
    const std::string& getLanguageCode() const { return m_language; }
    const std::string& getCountryCode() const { return m_country; }
    LanguageType getCurrentLanguage() const { return languageFor(m_language, m_country); }
    static LanguageType languageFor(const std::string& language, const std::string& country);

    // No motor on a desktop: logged so runs can see it.
    void vibrate(float seconds);
    // Hands the URL to xdg-open as one argument, without a shell; false when it cannot start.
    // While opening is off (headless runs) the URL is only logged.
    bool openURL(const std::string& url);
    void setOpensUrls(bool opens) { m_opensUrls = opens; }
    // The system clipboard once SDL video runs, else kept in the process.
    void setClipboardText(const std::string& text);
    std::string getClipboardText() const;

private:
    Device();

    std::string m_language;
    std::string m_country;
    std::string m_clipboard;
    bool m_opensUrls = true;
};

} // namespace engine
