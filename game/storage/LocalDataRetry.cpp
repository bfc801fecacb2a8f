// Writes that failed (a full or read-only disk, a lock held too long) wait here and are tried
// again on a timer, newest value per row, so a player who plays on loses nothing once the disk
// recovers; the running screen is told when saving starts failing and when it works again.
#include "game/storage/LocalDataManager.h"

#include "engine/base/Log.h"
#include "engine/input/NotificationCenter.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <string>

namespace melodrift {

namespace {

constexpr const char* kRetryKey = "LocalDataManager::retryPendingWrites";

engine::Scheduler& scheduler() { return engine::Director::getInstance().getScheduler(); }

} // namespace

bool LocalDataManager::hasUnsavedWrites() const { return !m_pendingWrites.empty() && m_pendingPath == getDatabasePath(); }

bool LocalDataManager::trackWrite(const std::string& key, bool stored, std::function<void()> retry)
{
    // A transaction's writes land or fail together; its caller decides.
    if (m_transactionDepth > 0) return stored;
    return keepForRetry(key, stored, std::move(retry));
}

void LocalDataManager::notePreferencesSaved()
{
    keepForRetry("preferences", engine::Preferences::getInstance().isSaved(), [this] { retryPreferences(); });
}

void LocalDataManager::retryPreferences()
{
    keepForRetry("preferences", engine::Preferences::getInstance().flush(), [this] { retryPreferences(); });
}

bool LocalDataManager::keepForRetry(const std::string& key, bool stored, std::function<void()> retry)
{
    auto waiting = std::find_if(m_pendingWrites.begin(), m_pendingWrites.end(),
                                [&key](const PendingWrite& write) { return write.key == key; });
    if (stored) {
        if (waiting == m_pendingWrites.end()) return true;
        m_pendingWrites.erase(waiting);
        if (m_pendingWrites.empty() && !m_retrying) announceSaved();
        return true;
    }
    const bool first = m_pendingWrites.empty() && !m_retrying;
    if (first) m_pendingPath = getDatabasePath();
    if (waiting != m_pendingWrites.end()) waiting->retry = std::move(retry);
    else m_pendingWrites.push_back({key, std::move(retry)});
    if (!scheduler().isScheduled(kRetryKey, this))
        scheduler().schedule([this](float) { retryPendingWrites(); }, this, kRetryInterval, false, kRetryKey);
    if (first) {
        engine::logError("Vantor a save failed (%s); it is tried again every %.0f s", key.c_str(),
                         static_cast<double>(kRetryInterval));
        engine::NotificationCenter::getInstance().postNotification(kSaveFailedEvent);
    }
    return false;
}

void LocalDataManager::retryPendingWrites()
{
    if (m_transactionDepth > 0) return;
    std::vector<PendingWrite> pending = std::move(m_pendingWrites);
    m_pendingWrites.clear();
    // Another data folder (a test's, a switched profile): what waited belongs to the old one.
    if (pending.empty() || m_pendingPath != getDatabasePath()) {
        scheduler().unschedule(kRetryKey, this);
        return;
    }
    m_retrying = true;
    // Oldest first: a row written again meanwhile has replaced its own entry.
    for (PendingWrite& write : pending) write.retry();
    m_retrying = false;
    if (m_pendingWrites.empty()) announceSaved();
}

void LocalDataManager::announceSaved()
{
    scheduler().unschedule(kRetryKey, this);
    engine::log("Vantor every waiting save is stored");
    engine::NotificationCenter::getInstance().postNotification(kSavedEvent);
}

bool LocalDataManager::runTransactionOrRetry(std::function<bool()> body)
{
    if (runTransaction(body)) return true;
    if (!m_transactionBrokeDown) return false;
    const std::string key = "transaction " + std::to_string(++m_retriedTransactions);
    trackWrite(key, false, [this, key, body] { retryTransaction(key, body); });
    return false;
}

void LocalDataManager::retryTransaction(const std::string& key, const std::function<bool()>& body)
{
    const bool done = runTransaction(body) || !m_transactionBrokeDown;
    trackWrite(key, done, [this, key, body] { retryTransaction(key, body); });
}

} // namespace melodrift
