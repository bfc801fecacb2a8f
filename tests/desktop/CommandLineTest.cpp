// The desktop flags: --lang takes a locale name or one of the game's own language codes.
#include "desktop/CommandLine.h"

#include "engine/platform/Device.h"

#include <gtest/gtest.h>

namespace {

using engine::LanguageType;

// Sends each code through parseCommandLine() and on to the device, and judges the language the
// device settles on, so both steps are covered.
TEST(CommandLine, LangTakesLocalesAndTheGamesCodes)
{
    const std::pair<const char*, LanguageType> cases[] = {
        {"zht", LanguageType::ChineseTraditional},
        {"zh_TW.UTF-8", LanguageType::ChineseTraditional},
        {"zh-TW", LanguageType::ChineseTraditional},
        {"ja", LanguageType::Japanese},
        {"th_TH", LanguageType::Thai},
        {"pt", LanguageType::Portuguese},
        {"en", LanguageType::English},
    };
    engine::Device& device = engine::Device::getInstance();
    for (const auto& [code, expected] : cases) {
        const desktop::ParsedCommandLine parsed = desktop::parseCommandLine({"--lang", code});
        device.setLocale(parsed.options.lang);
        EXPECT_EQ(device.getCurrentLanguage(), expected) << code;
    }
    // The device is shared by the whole process, so the locale of the environment is put back for
    // the tests that follow.
    device.setLocaleFromEnvironment();
}

} // namespace
