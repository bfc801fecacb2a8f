// Device services: the language from the locale, opening a URL without a shell, and the
// clipboard without a video system.
#include "engine/platform/Device.h"

#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using engine::Device;
using engine::LanguageType;

// Feeds locale names straight into the device and checks the language chosen for each.
TEST(Device, LanguageFromLocale)
{
    auto& device = Device::getInstance();
    // Both "_" and "-" separate the region, and a codeset after "." or a modifier after "@" has no
    // effect. For Chinese the region decides: TW, HK, MO and SG give Traditional, CN or no region
    // gives the plain type. Unknown languages, "C", "POSIX" and an empty name fall back to
    // English.
    const std::pair<const char*, LanguageType> cases[] = {
        {"zh_TW.UTF-8", LanguageType::ChineseTraditional},
        {"zh_HK", LanguageType::ChineseTraditional},
        {"zh-MO", LanguageType::ChineseTraditional},
        {"zh_SG.GB2312", LanguageType::ChineseTraditional},
        {"zh_CN.UTF-8", LanguageType::Chinese},
        {"zh", LanguageType::Chinese},
        {"ja_JP.UTF-8", LanguageType::Japanese},
        {"pt_BR", LanguageType::Portuguese},
        {"ko", LanguageType::Korean},
        {"th_TH.UTF-8", LanguageType::Thai},
        {"vi_VN", LanguageType::Vietnamese},
        {"ru_RU.KOI8-R", LanguageType::Russian},
        {"id_ID.UTF-8", LanguageType::Indonesian},
        {"de_DE@euro", LanguageType::German},
        {"en_GB.UTF-8", LanguageType::English},
        {"C", LanguageType::English},
        {"POSIX", LanguageType::English},
        {"sw_KE", LanguageType::English},
        {"", LanguageType::English},
    };
    for (const auto& [locale, expected] : cases) {
        device.setLocale(locale);
        EXPECT_EQ(device.getCurrentLanguage(), expected) << locale;
    }
    // The country code comes back in upper case even when the locale has it in lower case, and the
    // codeset is cut off.
    device.setLocale("zh_tw.utf8");
    EXPECT_EQ(device.getLanguageCode(), "zh");
    EXPECT_EQ(device.getCountryCode(), "TW");
    // The device is shared by the whole process, so the forced locale is undone for later tests.
    device.setLocaleFromEnvironment();
}

TEST(Device, OpenUrlPassesOneArgumentWithoutAShell)
{
    // A stand-in opener first on PATH records the argument it was given.
    tests::TempDir dir;
    const std::string record = dir.path() + "/args";
    {
        // The script writes to a temporary name and then renames it, so once the record file
        // exists it is complete. The inner scope closes the script before it is run, as Linux
        // refuses to execute a file still open for writing.
        std::ofstream script(dir.path() + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record << ".tmp'\nmv '" << record << ".tmp' '" << record
               << "'\n";
    }
    std::filesystem::permissions(dir.path() + "/xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because setenv() may invalidate the pointer getenv() returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);

    // A shell would split this at the space and the semicolon, run the touch and expand $(id).
    const std::string url = "https://melodrift.example/a b?x=1;touch '" + dir.path() + "/pwned'&y=$(id)";
    const bool opened = Device::getInstance().openURL(url);
    // A text starting with a dash would reach the opener as an option, so it must be refused.
    EXPECT_FALSE(Device::getInstance().openURL("--help"));
    // PATH is put back before the assertion, which may leave the test early.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);

    // Waits up to 200 times 10 ms, about two seconds, as the opener may finish after openURL() has
    // returned.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count, so the URL arrived whole and unchanged.
    EXPECT_EQ(tests::readFile(record), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned"));
}

// Nothing here sets up video, yet the text must still read back through the same device.
TEST(Device, ClipboardWithoutVideoStaysInProcess)
{
    auto& device = Device::getInstance();
    device.setClipboardText("I scored 9001 in Melodrift");
    EXPECT_EQ(device.getClipboardText(), "I scored 9001 in Melodrift");
}

} // namespace
