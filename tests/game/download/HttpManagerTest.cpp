// The game's download manager against the real content server: progress, the retry behind the
// time probe, the codes it reports, and the content base URL.
#include "game/download/HttpManager.h"

#include "engine/base/Log.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tests::writeFile;

namespace fs = std::filesystem;
using melodrift::DownFileData;
using melodrift::DownFileMusic;
using melodrift::HttpManager;

// What the manager reported, as the download screen would see it.
class HttpManagerTest : public ::testing::Test {
protected:
    // The manager is a singleton shared by the whole test binary, so each test starts by resetting
    // it. The callbacks only append to the fixture's vectors, and the tests then compare those
    // vectors in order.
    void SetUp() override
    {
        writeFile(m_root.path() + "/Songs/song.mp3", std::string(300000, 'm'));
        HttpManager& http = manager();
        // This has to come before the setters, because init() drops installed callbacks, as
        // TearDown relies on.
        http.init();
        http.setDownProgressCallback([this](int percent) { m_percents.push_back(percent); });
        http.setDownCompleteCallback([this](const std::string& path) { m_completed.push_back(path); });
        http.setDownErrorCallback([this](int code, const std::string& message) { m_errors.emplace_back(code, message); });
        // Counts the log lines that mark a probe answer. A rejected answer and an accepted one
        // both bump the counter, which gives one condition to wait on whatever the outcome.
        engine::Log::setObserver([this](engine::LogLevel, const std::string& line) {
            if (line.find("Vantor buffstring") != std::string::npos) ++m_probeAnswers;
        });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::setObserver(nullptr);
        // Drops the callbacks into this fixture and any download still running.
        manager().init();
    }

    static HttpManager& manager() { return HttpManager::getInstance(); }

    DownFileData song(const tests::ContentServerProcess& server) const
    {
        return {server.url("Songs/song.mp3"), m_out.path() + "/Songs/song.mp3", "", DownFileMusic};
    }
    // Installs a time-check callback that retries `item` as the download screen does.
    void retryOnTimeCheck(const DownFileData& item)
    {
        // The item is captured by value because the callback runs later, from the main thread
        // pump, when the caller's argument may be gone. Calling downloadFile from inside the
        // callback also checks that the manager accepts a new download at that moment.
        manager().setUnixCheckCallback([this, item](int64_t seconds) {
            m_timeChecks.push_back(seconds);
            manager().downloadFile(item);
        });
    }
    // A port with nothing listening: connections are refused at once.
    static std::string deadUrl() { return "http://127.0.0.1:1/time"; }

    // Served files and downloaded files live in separate directories, so a file found under m_out
    // can only have arrived through a download.
    tests::TempDir m_root;
    tests::TempDir m_out;
    std::vector<int> m_percents;
    std::vector<std::string> m_completed;
    std::vector<std::tuple<int, std::string>> m_errors;
    std::vector<int64_t> m_timeChecks;
    int m_probeAnswers = 0;
};

TEST_F(HttpManagerTest, DownloadReportsRisingPercentsThenTheStoragePath)
{
    tests::ContentServerProcess server(m_root.path(), {"--rate", "1000000"});
    ASSERT_GT(server.port(), 0);
    const DownFileData item = song(server);
    manager().downloadFile(item);
    // Waits for either outcome, so a failed download ends the wait at once and shows up in the
    // checks below instead of as a timeout.
    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return !m_completed.empty() || !m_errors.empty(); }));

    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_completed, std::vector<std::string>{item.storagePath});
    EXPECT_EQ(fs::file_size(item.storagePath), 300000u);
    ASSERT_FALSE(m_percents.empty());
    // Equal neighbours count as sorted: a percent may be reported twice but may not fall.
    EXPECT_TRUE(std::is_sorted(m_percents.begin(), m_percents.end()));
    EXPECT_EQ(m_percents.back(), 100);
}

TEST_F(HttpManagerTest, FirstFailureWithTheProbeUpRetriesOnceSilentlyThenTheSecondReports)
{
    // Files fail with a server error while the time service answers.
    tests::ContentServerProcess server(m_root.path(), {"--status", "503"});
    ASSERT_GT(server.port(), 0);
    manager().setTimeStampUrl(server.url("time"));
    // Arms the one silent retry. The first failure uses up the flag and asks the time URL; a
    // failure with the flag already down is reported directly.
    manager().setIsFirstDownError(true);
    const DownFileData item = song(server);
    retryOnTimeCheck(item);
    manager().downloadFile(item);

    // The first 503 leaves no entry here, so the wait runs through the probe, the time callback,
    // the second downloadFile and its 503.
    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return !m_errors.empty(); }));
    // Exactly one entry proves that the second failure did not start another probe, which would
    // otherwise loop for as long as the server kept failing.
    ASSERT_EQ(m_timeChecks.size(), 1u);
    // The content server's own clock, shifted by eight hours.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // 28800 is 8 * 3600 seconds. The tolerance of 5 covers the time between the server's answer
    // and the clock reading here.
    EXPECT_NEAR(static_cast<double>(m_timeChecks[0]), static_cast<double>(now + 28800), 5.0);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(std::get<0>(m_errors[0]), 3);
    EXPECT_FALSE(std::get<1>(m_errors[0]).empty());
    EXPECT_FALSE(manager().getIsFirstDownError());
    EXPECT_FALSE(fs::exists(item.storagePath));
}

TEST_F(HttpManagerTest, FirstFailureWithTheProbeDownReportsCodeZeroAndNoText)
{
    tests::ContentServerProcess server(m_root.path(), {"--status", "404"});
    ASSERT_GT(server.port(), 0);
    manager().setTimeStampUrl(deadUrl());
    manager().setIsFirstDownError(true);
    const DownFileData item = song(server);
    // Installed although it should not fire: an unwanted retry would leave an entry in
    // m_timeChecks.
    retryOnTimeCheck(item);
    manager().downloadFile(item);

    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return !m_errors.empty(); }));
    // Comparing the whole vector also fixes the number of reports at one.
    EXPECT_EQ(m_errors, (std::vector<std::tuple<int, std::string>>{{0, ""}}));
    EXPECT_TRUE(m_timeChecks.empty());
    EXPECT_FALSE(manager().getIsFirstDownError());
}

TEST_F(HttpManagerTest, ProbeAnswerWithoutATimeCountsAsAFailedProbe)
{
    tests::ContentServerProcess server(m_root.path());
    ASSERT_GT(server.port(), 0);
    // A captive portal's page, a proxy's notice: answered with a 200 by something that is not the
    // time service. Only a real time retries the download; anything else reports (0, "").
    const std::vector<std::tuple<std::string, std::vector<int64_t>>> cases = {
        {"<html><body>Sign in to the hotel network</body></html>", {}},
        {"[1, 2]", {}},
        {R"({"t": "1798761600"})", {}},
        {R"({"data": {}})", {}},
        {R"({"data": {"t": 1798761600}})", {}},
        {R"({"data": {"t": "soon"}})", {}},
        {R"({"data": "1798761600"})", {}},
        // Digits after the tenth are ignored.
        {R"({"data": {"t": "1798761600123"}})", {1798761600 + 28800}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [body, expected] = cases[i];
        SCOPED_TRACE(body);
        // Each body is served as an ordinary file with its own name, so the content server stands
        // in for whatever answered the probe.
        const std::string name = "probe" + std::to_string(i) + ".json";
        writeFile(m_root.path() + "/" + name, body);
        manager().setTimeStampUrl(server.url(name));
        // The previous case used up the flag; without setting it again, this failure would skip
        // the probe.
        manager().setIsFirstDownError(true);
        m_timeChecks.clear();
        m_errors.clear();
        m_probeAnswers = 0;
        // Records the time without retrying. A retry would hit the dead URL again with the flag
        // down and add an error to the case that expects none.
        manager().setUnixCheckCallback([this](int64_t seconds) { m_timeChecks.push_back(seconds); });
        // A download from nowhere fails at once and starts the probe.
        manager().downloadFile({deadUrl(), m_out.path() + "/Tiles/x.csv", "", melodrift::DownFileTile});

        ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return m_probeAnswers > 0; }));
        // The log line may come before the callback it leads to. A condition that is never true
        // keeps the pump going for the full 20 ms, so a late or surplus report is caught too; the
        // result is ignored because running out of time is intended.
        tests::pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(20));
        // For the last case the first ten digits give 1798761600, and the shift makes it
        // 1798790400.
        EXPECT_EQ(m_timeChecks, expected);
        if (expected.empty()) EXPECT_EQ(m_errors, (std::vector<std::tuple<int, std::string>>{{0, ""}}));
        else EXPECT_TRUE(m_errors.empty());
        EXPECT_FALSE(manager().getIsFirstDownError());
    }
}

TEST(HttpManagerProgress, PercentOfKnownAndUnknownTotals)
{
    // With no announced size the figures fit 99 * received / (received + half), rounded down: half
    // gives 49.5, so 49, and 3 * half gives 74.25, so 74. The bar keeps moving but stops at 98 in
    // these cases, leaving 100 to known totals.
    constexpr int64_t half = HttpManager::kUnknownSizeHalfway;
    const std::vector<std::tuple<int64_t, int64_t, int>> cases = {
        {0, 1000, 0}, {999, 1000, 99}, {1000, 1000, 100}, {1500, 1000, 100}, // a server that sends more than it announced
        {0, 0, 0},    {half, 0, 49},   {3 * half, 0, 74}, {1000 * half, 0, 98}, {int64_t(1) << 40, 0, 98},
    };
    for (const auto& [received, expected, percent] : cases) {
        // Known totals round down as well: 999 of 1000 is 99.9 and shows 99, so 100 does not
        // appear before the last byte. 1500 of 1000 is held at 100.
        EXPECT_EQ(HttpManager::progressPercent(received, expected), percent) << received << " of " << expected;
    }
}

TEST(HttpManagerSettings, ContentBaseAlwaysEndsWithASlash)
{
    HttpManager& http = HttpManager::getInstance();
    http.init();
    EXPECT_EQ(http.getContentBaseUrl(), MELODRIFT_CONTENT_URL);
    EXPECT_EQ(http.getTimeStampUrl(), MELODRIFT_TIME_URL);
    http.setContentBaseUrl("http://cdn.example/melodrift");
    EXPECT_EQ(http.getContentBaseUrl(), "http://cdn.example/melodrift/");
    http.setContentBaseUrl("http://cdn.example/m/");
    EXPECT_EQ(http.getContentBaseUrl(), "http://cdn.example/m/");
    // Puts the built-in addresses back, since the singleton would carry the example base into
    // later tests.
    http.init();
}

} // namespace
