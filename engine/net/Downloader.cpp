// One curl job per file task. The worker writes the temporary file and counts bytes; every
// callback runs in a main-thread closure that first checks the downloader and the task still
// stand, so a destroyed downloader or a replaced task stays silent.
#include "engine/net/Downloader.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/net/CurlWorker.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include <unistd.h>

namespace engine {

// Main-thread state shared by the downloader and the closures its jobs post. Each job and closure
// holds it by shared_ptr, so a closure that runs after the downloader is destroyed still has a
// valid object to ask. Nothing here is locked: the worker may copy the pointer but must not read
// or change the members.
struct Downloader::State {
    // The key is chosen before the job is built and travels in its closures. The worker id is
    // known only once the job has been added, and serves to cancel it.
    struct Current {
        std::uint64_t key;
        std::uint64_t workerId;
    };

    bool alive = true;
    std::uint64_t nextKey = 1;
    std::map<std::string, Current> currentByPath;
    ProgressCallback onProgress;
    SuccessCallback onSuccess;
    ErrorCallback onError;

    // The test a closure makes before it reports: false once the downloader is gone, the task has
    // ended, or a later task has taken over the same path under a new key.
    bool isCurrent(const std::string& path, std::uint64_t key) const
    {
        auto it = currentByPath.find(path);
        return alive && it != currentByPath.end() && it->second.key == key;
    }
    // The key is compared so that a late closure of a replaced task cannot erase the entry of its
    // successor.
    void forget(const std::string& path, std::uint64_t key)
    {
        auto it = currentByPath.find(path);
        if (it != currentByPath.end() && it->second.key == key) currentByPath.erase(it);
    }
};

namespace {

using TaskPtr = std::shared_ptr<const DownloadTask>;

// Counted on the worker, reported on the main thread; one report is queued at a time and
// reads the latest count, so a fast transfer does not flood the queue.
struct ProgressShare {
    std::atomic<std::int64_t> received{0};
    // 0 stands for a length the server did not announce.
    std::atomic<std::int64_t> expected{0};
    std::atomic<bool> queued{false};
    std::int64_t reported = 0; // main thread only
};

// Runs on the main thread and passes on what arrived since the last report. With 4096 bytes
// reported and 10240 received, the callback gets 6144 as the new part and 10240 as the total.
void reportProgress(Downloader::State& state, std::uint64_t key, const TaskPtr& task, ProgressShare& progress)
{
    // Cleared before the count is read: bytes added after that read then find the flag down and
    // queue another report. Clearing it afterwards could leave them unreported until more data
    // comes.
    progress.queued = false;
    if (!state.isCurrent(task->storagePath, key)) return;
    const std::int64_t received = progress.received;
    // Nothing new to tell, as when the closing report follows one that already covered the last
    // bytes.
    if (received <= progress.reported) return;
    const std::int64_t now = received - progress.reported;
    progress.reported = received;
    // A copy: the callback may replace or destroy the downloader that holds it.
    Downloader::ProgressCallback callback = state.onProgress;
    if (callback) callback(*task, now, received, progress.expected);
}

// The worker calls start, then curl feeds write and watchStall, and finish or abandon ends the
// job. The two curl callbacks only set flags and stop the transfer; finish turns those flags into
// one error. Closures capture shared pointers and copies, not the job, because the worker destroys
// it soon after finish.
class DownloadJob final : public CurlJob {
public:
    // The temporary path is built from m_task because the task parameter has already been moved
    // from. This relies on m_task being declared before m_tempPath, as members are initialised in
    // declaration order.
    DownloadJob(TaskPtr task, std::shared_ptr<Downloader::State> state, std::uint64_t key, const DownloaderSettings& settings)
        : m_task(std::move(task)), m_state(std::move(state)), m_key(key), m_timeout(settings.timeoutSeconds),
          m_maxBytes(settings.maxBytes), m_check(settings.checkBeforeRename),
          m_tempPath(m_task->storagePath + settings.tempFileSuffix), m_progress(std::make_shared<ProgressShare>())
    {
    }
    ~DownloadJob() override
    {
        if (m_file) std::fclose(m_file);
    }
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;

    bool start(CURL* easy) override
    {
        // Failures in start go through postError rather than fail, as no temporary file has been
        // opened yet.
        if (m_task->storagePath.empty()) {
            postError(DownloadError::FileOperation, 0, "no storage path");
            return false;
        }
        auto& files = FileUtils::getInstance();
        const std::string folder = std::filesystem::path(m_task->storagePath).parent_path().string();
        // A bare file name has no parent folder, so there is nothing to create.
        if (!folder.empty() && !files.createDirectory(folder)) {
            postError(DownloadError::FileOperation, errno, "cannot create folder " + folder);
            return false;
        }
        // Mode "wb" truncates leftovers of an earlier attempt; a transfer begins at byte 0 and is
        // not resumed.
        m_file = std::fopen(m_tempPath.c_str(), "wb");
        if (!m_file) {
            // Saved at once, since building the message may change errno.
            const int error = errno;
            postError(DownloadError::FileOperation, error, "cannot write " + m_tempPath + ": " + std::strerror(error));
            return false;
        }
        m_error[0] = '\0';
        curl_easy_setopt(easy, CURLOPT_URL, m_task->requestURL.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadJob::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Kept for write and watchStall, which curl calls with the job but without the handle.
        m_easy = easy;
        m_started = std::chrono::steady_clock::now();
        if (m_timeout > 0) {
            // Connecting and stalls are bounded, the whole transfer is not: a large file on a
            // slow link must still arrive. curl's low-speed limit averages over several
            // seconds, so a stall is watched here instead, from the progress calls.
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_timeout));
            // curl leaves progress calls off by default; without this line the stall watch would
            // not run.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &DownloadJob::onProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        }
        return true;
    }

    // Decides the outcome, then either discards the temporary file and posts an error or moves the
    // file into place. The rename comes only after the status, the byte count and the closing of
    // the file have all passed.
    void finish(CURL* easy, CURLcode result) override
    {
        long status = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const bool statusOk = status >= 200 && status < 300;
        curl_off_t length = -1;
        if (easy) curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const std::int64_t received = m_progress->received;
        // Zero and unknown lengths both become 0, which skips the completeness test below.
        const std::int64_t expected = length > 0 ? static_cast<std::int64_t>(length) : 0;

        // The job's own reasons are tested before curl's result: when a callback stops the
        // transfer, curl reports just a write error or an abort, which would hide the cause.
        if (m_tooLarge) {
            // Clamped to fit the int: 3000000000 bytes are reported as 2147483647.
            fail(DownloadError::TooLarge, static_cast<int>(std::min<std::int64_t>(m_tooLargeAt, INT32_MAX)),
                 "more than " + std::to_string(m_maxBytes) + " bytes");
        } else if (m_fileErrno != 0) {
            fail(DownloadError::FileOperation, m_fileErrno, "cannot write " + m_tempPath + ": " + std::strerror(m_fileErrno));
        } else if (!statusOk && (result == CURLE_OK || m_refusedStatus)) {
            // Reached in two ways: an error response without a body ends with CURLE_OK, and one
            // with a body was stopped by write. A failed connection has status 0 but neither mark,
            // so it falls through to the network errors.
            fail(DownloadError::HttpStatus, static_cast<int>(status), "HTTP status " + std::to_string(status));
        } else if (m_stalled) {
            fail(DownloadError::Network, CURLE_OPERATION_TIMEDOUT, "no data for " + std::to_string(m_timeout) + " seconds");
        } else if (result != CURLE_OK) {
            fail(DownloadError::Network, static_cast<int>(result), m_error[0] ? m_error : curl_easy_strerror(result));
        } else if (expected > 0 && received != expected) {
            fail(DownloadError::Incomplete, static_cast<int>(received),
                 "received " + std::to_string(received) + " of " + std::to_string(expected) + " bytes");
        } else if (!closeFile()) {
            fail(DownloadError::FileOperation, m_fileErrno, "cannot write " + m_tempPath + ": " + std::strerror(m_fileErrno));
        } else if (m_check) {
            postCheckThenRename();
        } else if (!FileUtils::getInstance().renameFile(m_tempPath, m_task->storagePath)) {
            // Read before fail, whose file removal could overwrite errno.
            const int error = errno;
            fail(DownloadError::FileOperation, error, "cannot rename onto " + m_task->storagePath + ": " + std::strerror(error));
        } else {
            postSuccess();
        }
    }

    void abandon() override { discardFile(); }

private:
    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        return static_cast<DownloadJob*>(user)->write(data, size * count);
    }

    // Sent bytes count as activity too, and a non-zero return makes curl abort the transfer.
    static int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
    {
        return static_cast<DownloadJob*>(user)->watchStall(received + sent) ? 1 : 0;
    }

    // True once the request is on its way and no byte has moved for the timeout: that aborts
    // the transfer. Before that the connect timeout rules; the pre-transfer time is set on a
    // reused connection too, where no connect happens.
    bool watchStall(curl_off_t moved)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!m_connected) {
            curl_off_t pretransfer = 0;
            curl_easy_getinfo(m_easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            // While the request is not yet on its way, nothing is judged until the timeout has
            // passed since start. After that the stall clock starts regardless.
            if (pretransfer <= 0 && now - m_started < std::chrono::seconds(m_timeout)) return false;
            m_connected = true;
            m_lastActivity = now;
        }
        // Tests for a difference, not growth, so a counter that restarts lower also counts as
        // activity.
        if (moved != m_moved) {
            m_moved = moved;
            m_lastActivity = now;
            return false;
        }
        // With a timeout of 10 seconds and the last byte seen at second 12, the first call at or
        // after second 22 aborts.
        m_stalled = now - m_lastActivity >= std::chrono::seconds(m_timeout);
        return m_stalled;
    }

    // Takes one chunk of the body. Returning fewer bytes than were given makes curl stop with a
    // write error, so each refusal first records its reason for finish.
    size_t write(const char* data, size_t bytes)
    {
        // Status and length are known by the first chunk of the body and are looked at just once.
        if (!m_checkedStatus) {
            m_checkedStatus = true;
            long status = 0;
            curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
            // An error page is never written, not even to the temporary file.
            if (status < 200 || status >= 300) {
                m_refusedStatus = true;
                return 0;
            }
            curl_off_t length = -1;
            curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            m_progress->expected = length > 0 ? static_cast<std::int64_t>(length) : 0;
            // A limit of 0 or less means no limit.
            if (m_maxBytes > 0 && m_progress->expected > m_maxBytes) return refuseAsTooLarge(m_progress->expected);
        }
        // Without an announced length the limit is watched as the bytes come.
        if (m_maxBytes > 0 && m_progress->received + static_cast<std::int64_t>(bytes) > m_maxBytes)
            return refuseAsTooLarge(m_progress->received + static_cast<std::int64_t>(bytes));
        if (std::fwrite(data, 1, bytes, m_file) != bytes) {
            // finish takes a non-zero m_fileErrno as the sign of a failed write, so a failure that
            // left errno at 0 becomes EIO.
            m_fileErrno = errno ? errno : EIO;
            return 0;
        }
        m_progress->received += static_cast<std::int64_t>(bytes);
        // exchange returns the old value: only the chunk that finds no report waiting posts one.
        // The count is raised first, so a waiting report will include this chunk.
        if (!m_progress->queued.exchange(true)) {
            MainThreadQueue::getInstance().post([state = m_state, key = m_key, task = m_task, progress = m_progress] {
                reportProgress(*state, key, task, *progress);
            });
        }
        return bytes;
    }

    // The size is either the announced length or the total this chunk would have reached: with a
    // limit of 1000, 900 received and a chunk of 200, it is 1100, and the chunk is not written.
    size_t refuseAsTooLarge(std::int64_t bytes)
    {
        m_tooLarge = true;
        m_tooLargeAt = bytes;
        return 0;
    }

    // The check runs where game code runs; the rename follows it there, and nothing of this job
    // is touched (it may be gone by then).
    void postCheckThenRename()
    {
        MainThreadQueue::getInstance().post(
            [state = m_state, key = m_key, task = m_task, progress = m_progress, check = m_check, temp = m_tempPath] {
                reportProgress(*state, key, task, *progress);
                if (!state->isCurrent(task->storagePath, key)) {
                    FileUtils::getInstance().removeFile(temp);
                    return;
                }
                // Forgotten before the callbacks, so one that asks for the same path again starts
                // a fresh task instead of cancelling this one.
                state->forget(task->storagePath, key);
                // An empty answer accepts the file; any other text refuses it and becomes the
                // error message.
                const std::string refusal = check(temp);
                int code = 0;
                int internal = 0;
                std::string message;
                if (!refusal.empty()) {
                    code = static_cast<int>(DownloadError::Refused);
                    message = refusal;
                } else if (!FileUtils::getInstance().renameFile(temp, task->storagePath)) {
                    code = static_cast<int>(DownloadError::FileOperation);
                    internal = errno;
                    message = "cannot rename onto " + task->storagePath + ": " + std::strerror(internal);
                }
                if (code != 0) {
                    FileUtils::getInstance().removeFile(temp);
                    Downloader::ErrorCallback callback = state->onError;
                    if (callback) callback(*task, code, internal, message);
                    return;
                }
                Downloader::SuccessCallback callback = state->onSuccess;
                if (callback) callback(*task);
            });
    }

    // Flushed to the disk before the rename, so the name never points at a partial file.
    bool closeFile()
    {
        if (!m_file) return true;
        // fflush hands the stdio buffer to the system and fsync then forces it to the disk; the
        // other order would miss bytes still in the buffer.
        bool ok = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
        if (!ok) m_fileErrno = errno;
        // fclose runs even after a failed flush, so the handle is released, but the first error is
        // the one kept.
        if (std::fclose(m_file) != 0 && ok) {
            ok = false;
            m_fileErrno = errno;
        }
        // Cleared on failure too, as fclose must not be called twice on the same file.
        m_file = nullptr;
        if (!ok && m_fileErrno == 0) m_fileErrno = EIO;
        return ok;
    }

    void discardFile()
    {
        if (m_file) {
            std::fclose(m_file);
            m_file = nullptr;
        }
        // Also reached with the file already closed, when closing or renaming failed.
        FileUtils::getInstance().removeFile(m_tempPath);
    }

    // Runs on the worker and removes the file before posting, so it is gone by the time the error
    // callback runs.
    void fail(DownloadError code, int internal, const std::string& message)
    {
        discardFile();
        postError(code, internal, message);
    }

    void postError(DownloadError code, int internal, std::string message)
    {
        MainThreadQueue::getInstance().post(
            [state = m_state, key = m_key, task = m_task, code, internal, message = std::move(message)] {
                if (!state->isCurrent(task->storagePath, key)) return;
                state->forget(task->storagePath, key);
                Downloader::ErrorCallback callback = state->onError;
                if (callback) callback(*task, static_cast<int>(code), internal, message);
            });
    }

    void postSuccess()
    {
        MainThreadQueue::getInstance().post([state = m_state, key = m_key, task = m_task, progress = m_progress] {
            // The last bytes are reported before the success, so progress ends at the total.
            reportProgress(*state, key, task, *progress);
            // Asked again because the progress callback just above may have replaced the task or
            // destroyed the downloader.
            if (!state->isCurrent(task->storagePath, key)) return;
            state->forget(task->storagePath, key);
            Downloader::SuccessCallback callback = state->onSuccess;
            if (callback) callback(*task);
        });
    }

    TaskPtr m_task;
    std::shared_ptr<Downloader::State> m_state;
    std::uint64_t m_key;
    // In seconds; 0 or less leaves out both the connect timeout and the stall watch.
    int m_timeout;
    std::int64_t m_maxBytes;
    std::function<std::string(const std::string&)> m_check;
    std::string m_tempPath;
    std::shared_ptr<ProgressShare> m_progress;
    CURL* m_easy = nullptr;
    std::FILE* m_file = nullptr;
    // Non-zero also serves as the flag for a failed write.
    int m_fileErrno = 0;
    bool m_checkedStatus = false;
    bool m_connected = false;
    bool m_stalled = false;
    curl_off_t m_moved = 0;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastActivity;
    bool m_refusedStatus = false;
    bool m_tooLarge = false;
    std::int64_t m_tooLargeAt = 0;
    // curl writes its error text here, so the buffer must live as long as the handle.
    char m_error[CURL_ERROR_SIZE];
};

} // namespace

Downloader::Downloader(DownloaderSettings settings) : m_settings(std::move(settings)), m_state(std::make_shared<State>())
{
    // Without a suffix a failed download would delete or truncate the very file it replaces.
    if (m_settings.tempFileSuffix.empty()) m_settings.tempFileSuffix = ".tmp";
    MainThreadQueue::getInstance();
    // At least one slot: a negative setting cast straight to size_t would become a huge number.
    m_worker = std::make_unique<CurlWorker>(static_cast<std::size_t>(std::max(1, m_settings.tasksAtATime)));
}

Downloader::~Downloader()
{
    // Set before the join, so closures already queued, or posted while the worker winds down, find
    // no current task.
    m_state->alive = false;
    // Joins the worker; every temporary file is gone afterwards.
    m_worker.reset();
    // Closures still waiting in the queue keep the state alive; clearing the callbacks releases
    // whatever they captured.
    m_state->onProgress = nullptr;
    m_state->onSuccess = nullptr;
    m_state->onError = nullptr;
}

// Closures read the callbacks when they run, so a new one also applies to tasks already under way.
void Downloader::setOnTaskProgress(ProgressCallback callback) { m_state->onProgress = std::move(callback); }
void Downloader::setOnFileTaskSuccess(SuccessCallback callback) { m_state->onSuccess = std::move(callback); }
void Downloader::setOnTaskError(ErrorCallback callback) { m_state->onError = std::move(callback); }

// A path has one current task: asking for it again cancels the earlier task, which then reports
// nothing more.
void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath, const std::string& identifier)
{
    auto old = m_state->currentByPath.find(storagePath);
    // The old transfer may have ended with its closure still waiting; the cancel then does
    // nothing, and the new key silences that closure.
    if (old != m_state->currentByPath.end()) m_worker->cancel(old->second.workerId);
    const std::uint64_t key = m_state->nextKey++;
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    const std::uint64_t workerId = m_worker->add(std::make_unique<DownloadJob>(std::move(task), m_state, key, m_settings));
    // Set after add, since the worker id comes from there. Even a job that fails at once finds its
    // entry, because its closure waits for the main thread, where this call must run too.
    m_state->currentByPath[storagePath] = State::Current{key, workerId};
}

} // namespace engine
