// The downloader against the real content server: complete files with rising progress, no
// file after a failure, timeouts and stalls, the queue, replaced and cancelled tasks.
#include "engine/net/Downloader.h"

#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/FreePort.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace {

using tests::readFile;
using tests::writeFile;

namespace fs = std::filesystem;
using engine::Downloader;
using engine::DownloadError;
using engine::DownloaderSettings;
using engine::DownloadTask;

// Downloads files from a local content server process whose flags make it slow, stall, cut off or
// answer with a chosen status, then checks the callbacks and what is left on disk. A test starts a
// server, sets up a Downloader, attaches its callbacks and only then creates tasks. Callbacks
// arrive while pumpMainThreadUntil runs, so nothing is recorded until the test pumps. The served
// bodies are generated from a seed, which makes them repeatable and lets files be told apart byte
// by byte.
std::string patternBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (auto& byte : bytes) {
        // Unsigned arithmetic wraps by definition, so the growing product is harmless. The byte is
        // taken from bits 16 to 23 because the lowest bits of such a generator repeat after a few
        // steps. With seed 1 the first state is 1103527590, which gives the byte 0xC6.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Everything one downloader reported, in order.
struct Record {
    // now is the step since the last report, total the sum so far and expected the full length. A
    // body of 5000 bytes arriving as 1000 and 4000 gives {1000, 1000, 5000} and {4000, 5000,
    // 5000}.
    struct Progress {
        std::int64_t now, total, expected;
    };
    std::vector<Progress> progress;
    std::vector<std::string> succeeded; // request URLs
    int errors = 0;
    // The code, the internal code and the text are those of the latest error; earlier ones are
    // overwritten and only counted.
    int errorCode = 0;
    int errorInternal = 0;
    std::string errorText;
    bool offMainThread = false;

    // Call this on the main thread, since the current thread is taken as the one callbacks must
    // arrive on. The callbacks keep a pointer to this record, so it must not be moved afterwards.
    void attach(Downloader& downloader)
    {
        const auto mainThread = std::this_thread::get_id();
        // The flag is only ever switched on, so one callback on a wrong thread stays visible until
        // the test checks it.
        auto check = [this, mainThread] { offMainThread |= std::this_thread::get_id() != mainThread; };
        downloader.setOnTaskProgress(
            [this, check](const DownloadTask&, std::int64_t now, std::int64_t total, std::int64_t expected) {
                check();
                progress.push_back({now, total, expected});
            });
        downloader.setOnFileTaskSuccess([this, check](const DownloadTask& task) {
            check();
            succeeded.push_back(task.requestURL);
        });
        downloader.setOnTaskError([this, check](const DownloadTask&, int code, int internal, const std::string& text) {
            check();
            ++errors;
            errorCode = code;
            errorInternal = internal;
            errorText = text;
        });
    }
    // Enough for a test with one task. With several, this turns true at the first result, so those
    // tests wait for a count instead.
    bool ended() const { return !succeeded.empty() || errors > 0; }
};

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other tests reckon with these 5000 bytes: they limit the rate to get a known duration,
        // or cut and stall at a byte count below or above it.
        m_small = patternBytes(5000, 1);
        m_large = patternBytes(300 * 1024, 2);
        writeFile(served("Songs/small.mp3"), m_small);
        writeFile(served("Tiles/large.csv"), m_large);
    }
    fs::path served(const std::string& name) const { return fs::path(m_served.path()) / name; }
    // Under a folder that does not exist yet: the downloader has to make it.
    std::string target(const std::string& name = "Songs/song.mp3") const
    {
        return (fs::path(m_storage.path()) / "new" / name).string();
    }

    // One slot makes the order of tasks predictable, and the short timeout keeps the stalling
    // tests brief.
    static DownloaderSettings quick(int timeoutSeconds = 1)
    {
        DownloaderSettings settings;
        settings.tasksAtATime = 1;
        settings.timeoutSeconds = timeoutSeconds;
        return settings;
    }

    // Data is collected under the storage path plus ".tmp" and renamed when complete, so a clean
    // failure means that neither name exists.
    void expectNothingAt(const std::string& path) const
    {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << path << ".tmp";
    }

    tests::TempDir m_served;
    tests::TempDir m_storage;
    std::string m_small;
    std::string m_large;
};

TEST_F(DownloaderTest, LandsCompleteWithMonotonicProgressAndNoTempFile)
{
    tests::ContentServerProcess server(m_served.path());
    // A port of 0 means the server did not come up; going on would only produce misleading network
    // errors.
    ASSERT_NE(server.port(), 0);
    Downloader downloader(quick());
    Record record;
    record.attach(downloader);
    const std::string path = target("Tiles/large.csv");
    downloader.createDownloadFileTask(server.url("Tiles/large.csv"), path, "");

    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.ended(); }));
    ASSERT_EQ(record.errors, 0) << record.errorText;
    ASSERT_EQ(record.succeeded.size(), 1u);
    EXPECT_FALSE(record.offMainThread);
    EXPECT_EQ(readFile(path), m_large);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    ASSERT_FALSE(record.progress.empty());
    std::int64_t sum = 0, last = 0;
    for (const auto& p : record.progress) {
        EXPECT_GT(p.now, 0);
        // Strictly greater, so a report that adds nothing also fails.
        EXPECT_GT(p.total, last);
        EXPECT_EQ(p.expected, static_cast<std::int64_t>(m_large.size()));
        sum += p.now;
        last = p.total;
    }
    // The steps must add up to the final total, which shows that no report was lost or counted
    // twice.
    EXPECT_EQ(sum, last);
    EXPECT_EQ(last, static_cast<std::int64_t>(m_large.size()));
}

// A failed download leaves neither a file nor a temporary one, and an older complete file at
// the storage path survives.
TEST_F(DownloaderTest, FailuresLeaveNoFile)
{
    // Nothing listens on this port, which gives the "refused" case its refused connection.
    const int closedPort = tests::freePort();
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        // Null means the closed port is used instead of the running server.
        const char* file;
        DownloadError code;
        // The HTTP status for HttpStatus errors, and curl's own result code for Network errors.
        int internal;
    };
    // The cut and the stall both come after 1000 of 5000 bytes, so a partial body already exists
    // when the failure hits. The 3000 ms delay is well over the timeout of one second set below.
    const Case cases[] = {
        {"missing file", {}, "Songs/none.mp3", DownloadError::HttpStatus, 404},
        {"status 404", {"--status", "404"}, "Songs/small.mp3", DownloadError::HttpStatus, 404},
        {"status 500", {"--status", "500"}, "Songs/small.mp3", DownloadError::HttpStatus, 500},
        {"cut short", {"--close-after", "1000"}, "Songs/small.mp3", DownloadError::Network, CURLE_PARTIAL_FILE},
        {"stall", {"--stall-after", "1000"}, "Songs/small.mp3", DownloadError::Network, CURLE_OPERATION_TIMEDOUT},
        {"no answer", {"--delay-ms", "3000"}, "Songs/small.mp3", DownloadError::Network, CURLE_OPERATION_TIMEDOUT},
        {"refused", {}, nullptr, DownloadError::Network, CURLE_COULDNT_CONNECT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ContentServerProcess server(m_served.path(), c.flags);
        ASSERT_NE(server.port(), 0);
        const std::string url =
            c.file ? server.url(c.file) : "http://127.0.0.1:" + std::to_string(closedPort) + "/Songs/small.mp3";
        const std::string path = target();
        const std::string pristine = (fs::path(m_storage.path()) / "kept.mp3").string();
        writeFile(pristine, "complete old file");

        DownloaderSettings settings;
        // Both tasks run side by side, so a case that has to time out waits about one second
        // instead of two.
        settings.tasksAtATime = 2;
        settings.timeoutSeconds = 1;
        Downloader downloader(settings);
        Record record;
        record.attach(downloader);
        downloader.createDownloadFileTask(url, path);
        downloader.createDownloadFileTask(url, pristine);
        // Two tasks were created, so waiting for the first result would check the files while the
        // other is still running.
        ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.errors == 2; }));
        EXPECT_TRUE(record.succeeded.empty());
        EXPECT_EQ(record.errorCode, static_cast<int>(c.code));
        EXPECT_EQ(record.errorInternal, c.internal);
        EXPECT_FALSE(record.errorText.empty());
        expectNothingAt(path);
        EXPECT_EQ(readFile(pristine), "complete old file");
        EXPECT_FALSE(fs::exists(pristine + ".tmp"));
    }
}

// A size limit at the body's length lets it through, one byte below refuses it; a check run
// before the rename sees the whole file and may turn it down. Neither leaves a file behind,
// nor touches an older one at the storage path.
TEST_F(DownloaderTest, SizeLimitAndCheckDecideBeforeTheRename)
{
    tests::ContentServerProcess server(m_served.path());
    ASSERT_NE(server.port(), 0);
    const std::int64_t size = static_cast<std::int64_t>(m_large.size());
    struct Case {
        const char* name;
        std::int64_t maxBytes;
        bool refuse;
        int code; // 0: lands
    };
    // The body has 307200 bytes: a limit of 307200 lets it land and 307199 refuses it. In the last
    // case the limit is 0, which sets no limit, or the check would never be reached.
    const Case cases[] = {
        {"at the limit", size, false, 0},
        {"one byte over", size - 1, false, static_cast<int>(DownloadError::TooLarge)},
        {"refused by the check", 0, true, static_cast<int>(DownloadError::Refused)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = target("Tiles/large.csv");
        // The old file lies at the very path being downloaded to, so a success has to replace it
        // and a refusal has to leave it as it was.
        writeFile(path, "complete old file");
        DownloaderSettings settings = quick();
        settings.maxBytes = c.maxBytes;
        std::string checked;
        // Receives the path of the temporary file. An empty string accepts it; anything else
        // refuses it and becomes the error text.
        settings.checkBeforeRename = [&](const std::string& temporary) {
            checked = readFile(temporary);
            return c.refuse ? std::string("not a chart") : std::string();
        };
        Downloader downloader(settings);
        Record record;
        record.attach(downloader);
        downloader.createDownloadFileTask(server.url("Tiles/large.csv"), path);
        ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.ended(); }));
        EXPECT_FALSE(record.offMainThread);
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        if (c.code == 0) {
            EXPECT_EQ(record.errors, 0) << record.errorText;
            EXPECT_EQ(checked, m_large);
            EXPECT_EQ(readFile(path), m_large);
        } else {
            EXPECT_EQ(record.errorCode, c.code);
            EXPECT_EQ(readFile(path), "complete old file");
        }
        if (c.refuse) {
            EXPECT_EQ(record.errorText, "not a chart");
        }
    }
}

// Only a success status's body is the file: an error page's bytes never reach the progress,
// which the download screen's bar shows.
TEST_F(DownloaderTest, ProgressCountsOnlyTheBodyOfASuccess)
{
    // 299 and 300 sit on either side of the boundary between success and failure.
    const int statuses[] = {200, 299, 300, 404, 500};
    for (const int status : statuses) {
        SCOPED_TRACE(status);
        tests::ContentServerProcess server(m_served.path(), {"--status", std::to_string(status)});
        ASSERT_NE(server.port(), 0);
        Downloader downloader(quick());
        Record record;
        record.attach(downloader);
        const std::string path = target("Songs/" + std::to_string(status) + ".mp3");
        downloader.createDownloadFileTask(server.url("Songs/small.mp3"), path);
        ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.ended(); }));
        const bool success = status >= 200 && status < 300;
        EXPECT_EQ(record.succeeded.size(), success ? 1u : 0u);
        std::int64_t counted = 0;
        for (const auto& p : record.progress) counted += p.now;
        // With a forced status the server sends this short line instead of the file, so a 200
        // counts the 11 bytes of "status 200" and its newline, not 5000.
        const std::string page = "status " + std::to_string(status) + "\n";
        EXPECT_EQ(counted, success ? static_cast<std::int64_t>(page.size()) : 0);
        if (!success) expectNothingAt(path);
    }
}

// The timeout bounds silence, not the transfer: 5000 bytes at 2500 bytes a second take twice
// the timeout and still arrive.
TEST_F(DownloaderTest, SlowSteadyTransferOutlivesTheTimeout)
{
    tests::ContentServerProcess server(m_served.path(), {"--rate", "2500"});
    ASSERT_NE(server.port(), 0);
    Downloader downloader(quick(1));
    Record record;
    record.attach(downloader);
    const std::string path = target();
    const auto started = std::chrono::steady_clock::now();
    downloader.createDownloadFileTask(server.url("Songs/small.mp3"), path);
    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.ended(); }));
    // The lower bound proves that the transfer really ran longer than the one-second timeout. It
    // stays under the nominal two seconds to allow for a server that is slightly ahead of its
    // rate.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    ASSERT_EQ(record.errors, 0) << record.errorText;
    EXPECT_EQ(readFile(path), m_small);
    EXPECT_GT(record.progress.size(), 2u);
}

// With one task at a time the others wait their turn, start as soon as a slot frees, and keep
// their identifiers.
TEST_F(DownloaderTest, QueuedTasksRunOneAtATime)
{
    tests::ContentServerProcess server(m_served.path(), {"--rate", "50000"});
    ASSERT_NE(server.port(), 0);
    Downloader downloader(quick());
    std::vector<std::string> events;
    downloader.setOnTaskProgress([&](const DownloadTask& task, std::int64_t, std::int64_t, std::int64_t) {
        // Repeated reports of one task are folded into one entry, so the number of chunks does not
        // matter. Two tasks running at once would still show up as alternating entries.
        if (events.empty() || events.back() != "progress " + task.identifier) events.push_back("progress " + task.identifier);
    });
    downloader.setOnFileTaskSuccess([&](const DownloadTask& task) { events.push_back("done " + task.identifier); });
    downloader.setOnTaskError([&](const DownloadTask& task, int, int, const std::string& text) {
        events.push_back("error " + task.identifier + " " + text);
    });
    // All three tasks are created before the first pump, so two of them have to wait in the queue.
    for (const char* id : {"a", "b", "c"})
        downloader.createDownloadFileTask(server.url("Songs/small.mp3"), target(std::string(id) + ".mp3"), id);

    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return events.size() >= 6; }));
    const std::vector<std::string> expected = {"progress a", "done a", "progress b", "done b", "progress c", "done c"};
    EXPECT_EQ(events, expected);
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(readFile(target(std::string(id) + ".mp3")), m_small);
}

// The second task goes over the connection the first one left open, and stalls there.
TEST_F(DownloaderTest, StallOnAReusedConnectionFails)
{
    // The first file's 5000 bytes stay below the limit of 6000 and arrive whole; the second file's
    // 307200 do not.
    tests::ContentServerProcess server(m_served.path(), {"--stall-after", "6000"});
    ASSERT_NE(server.port(), 0);
    Downloader downloader(quick());
    Record record;
    record.attach(downloader);
    downloader.createDownloadFileTask(server.url("Songs/small.mp3"), target("small.mp3"));
    downloader.createDownloadFileTask(server.url("Tiles/large.csv"), target("large.csv"));
    // The first task succeeds, so the wait is for an error and not for any result. The four-second
    // cap makes the test fail if the one-second timeout goes unnoticed on the reused connection.
    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.errors > 0; }, std::chrono::seconds(4)));
    EXPECT_EQ(record.succeeded.size(), 1u);
    EXPECT_EQ(record.errorInternal, CURLE_OPERATION_TIMEDOUT);
    expectNothingAt(target("large.csv"));
}

TEST_F(DownloaderTest, NewTaskForTheSamePathReplacesTheOld)
{
    // 4000 bytes against the other file's 5000, so the totals also show which download was
    // reported.
    writeFile(served("Songs/other.mp3"), patternBytes(4000, 3));
    // At this rate the first file needs about 0.2 seconds, so it cannot be finished when the
    // second task replaces it.
    tests::ContentServerProcess server(m_served.path(), {"--rate", "20000"});
    ASSERT_NE(server.port(), 0);
    Downloader downloader(quick());
    Record record;
    record.attach(downloader);
    const std::string path = target();
    downloader.createDownloadFileTask(server.url("Songs/other.mp3"), path);
    downloader.createDownloadFileTask(server.url("Songs/small.mp3"), path);

    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return record.ended(); }));
    // The condition is never true, so this simply pumps for 300 ms, longer than the replaced
    // transfer would have needed. A late callback from it would be recorded and fail the checks
    // below.
    tests::pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(record.errors, 0) << record.errorText;
    ASSERT_EQ(record.succeeded.size(), 1u);
    EXPECT_EQ(record.succeeded[0], server.url("Songs/small.mp3"));
    EXPECT_EQ(readFile(path), m_small);
    EXPECT_EQ(record.progress.back().total, static_cast<std::int64_t>(m_small.size()));
}

// Destroyed mid-transfer, and also from inside its own callback: no callback afterwards, no
// file left behind.
TEST_F(DownloaderTest, DestroyingCancelsSilently)
{
    // 5000 bytes at this rate take 2.5 seconds, so the first progress report comes while most of
    // the body is still missing.
    tests::ContentServerProcess server(m_served.path(), {"--rate", "2000"});
    ASSERT_NE(server.port(), 0);
    const std::string path = target();
    auto downloader = std::make_unique<Downloader>(quick());
    int calls = 0;
    downloader->setOnTaskProgress([&](const DownloadTask&, std::int64_t, std::int64_t, std::int64_t) {
        // Counted before the reset, which destroys the downloader this callback was given to;
        // nothing captured is touched after that.
        ++calls;
        downloader.reset();
    });
    downloader->setOnFileTaskSuccess([&](const DownloadTask&) { ++calls; });
    downloader->setOnTaskError([&](const DownloadTask&, int, int, const std::string&) { ++calls; });
    downloader->createDownloadFileTask(server.url("Songs/small.mp3"), path);

    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return !downloader; }));
    tests::pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(700));
    // The single call is the progress report that destroyed the downloader; a success, an error or
    // further progress would raise the count.
    EXPECT_EQ(calls, 1);
    expectNothingAt(path);
}

} // namespace
