// SaveLoadComponent: the queue, the save thread and the guarded reads and writes of the file.
#include "game/save/save_load_component.h"

#include <cstdio>
#include <system_error>

#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "game/save/cryptor.h"
#include "game/save/json_utils.h"

namespace pelmora {

std::string SaveLoadComponent::defaultFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

SaveLoadComponent::SaveLoadComponent(std::string filePath, std::string keyText, std::unique_ptr<SaveThreadClock> clock)
    : filePath_(std::move(filePath)),
      keyText_(std::move(keyText)),
      clock_(clock ? std::move(clock) : std::make_unique<SteadySaveThreadClock>()) {}

SaveLoadComponent::~SaveLoadComponent() { flushPendingSaves(); }

void SaveLoadComponent::enqueue(engine::ValueMap snapshot) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopped_) {
        writeLocked(snapshot);
        return;
    }
    // Each snapshot holds the whole state, so a newer one makes the queued ones worthless:
    // what the thread writes next is always the newest.
    queue_.clear();
    queue_.push_back(std::move(snapshot));
    if (threadStarted_) return;
    try {
        saveThread_ = std::thread([this] { runSaveThread(); });
        threadStarted_ = true;
    } catch (const std::system_error& error) {
        // No thread to be had: write on this thread rather than let the change wait for a
        // writer that never comes. The next save tries to start the thread again.
        ENGINE_LOG_ERROR("save thread not started (%s); saving at once", error.what());
        engine::ValueMap newest = std::move(queue_.back());
        queue_.clear();
        writeLocked(newest);
    }
}

bool SaveLoadComponent::writeNow(const engine::ValueMap& snapshot) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Anything queued is older than this; should the write fail, the thread (if any) tries this one again.
    queue_.clear();
    if (writeLocked(snapshot)) return true;
    if (threadStarted_ && !stopped_) queue_.push_back(snapshot);
    return false;
}

engine::ValueMap SaveLoadComponent::load() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!engine::fileExists(filePath_)) return {};
    const std::string text = Cryptor::decryptAES128FromFile(keyText_.c_str(), filePath_.c_str());
    engine::Value root = JSONUtils::getInstance()->valueFromString(text);
    if (root.getType() == engine::Value::Type::Map) return std::move(root.asValueMap());
    // Unreadable (cut off, damaged, another key): start from the defaults, but keep the bytes,
    // since they may be all that is left of the player's coins.
    damagedFilePending_ = true;
    if (!damagedFileLogged_) {
        ENGINE_LOG_WARN("save file %s cannot be read; starting from defaults and keeping it as %s.damaged",
                        filePath_.c_str(), filePath_.c_str());
        damagedFileLogged_ = true;
    }
    return {};
}

void SaveLoadComponent::setDamagedFileAsideLocked() {
    damagedFilePending_ = false;
    const std::string aside = filePath_ + ".damaged";
    if (std::rename(filePath_.c_str(), aside.c_str()) != 0 && engine::fileExists(filePath_)) {
        ENGINE_LOG_ERROR("could not keep the unreadable save file as %s", aside.c_str());
    }
}

bool SaveLoadComponent::writeLocked(const engine::ValueMap& snapshot) {
    if (damagedFilePending_) setDamagedFileAsideLocked();
    const std::string json = JSONUtils::getInstance()->JSONStringFromDictionary(snapshot);
    std::string error;
    return writeFailures_.record(Cryptor::encryptAES128ToFile(keyText_.c_str(), json.c_str(), filePath_.c_str(), &error),
                                 error);
}

void SaveLoadComponent::flushPendingSaves() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    clock_->stop();
    if (saveThread_.joinable() && saveThread_.get_id() != std::this_thread::get_id()) saveThread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return;
    engine::ValueMap newest = std::move(queue_.back());
    queue_.clear();
    writeLocked(newest);
}

std::size_t SaveLoadComponent::getQueueSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

bool SaveLoadComponent::isSaveThreadStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threadStarted_;
}

void SaveLoadComponent::runSaveThread() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopped_) return;
            if (!queue_.empty()) {
                engine::ValueMap newest = std::move(queue_.back());
                queue_.clear();
                // A failed write is tried again on the next pass unless a newer state is waiting.
                if (!writeLocked(newest) && queue_.empty()) queue_.push_back(std::move(newest));
            }
        }
        if (!clock_->sleepFor(kSaveInterval)) return;
    }
}

}  // namespace pelmora
