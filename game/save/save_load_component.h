// SaveLoadComponent: the save file's path and key, the snapshot waiting to be written and the
// save thread that writes it, at most one write every 2 seconds. A newer snapshot replaces the
// one waiting, so the next write is always the newest state. One mutex guards the queue and
// every read or write of the file.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/atomic_file.h"
#include "engine/base/value.h"
#include "game/save/save_thread_clock.h"

namespace pelmora {

class SaveLoadComponent {
public:
    // The key text the shipped game enciphers its save file with. Files written with one key
    // text can only be read with the same one.
    static constexpr const char* kDefaultKeyText = "plomvext_quirbs";
    static constexpr const char* kFileName = "user_data.plist" "." "bin";
    // The save thread's pause after each pass.
    static constexpr std::chrono::nanoseconds kSaveInterval{2'000'000'000};

    // The writable directory followed by kFileName.
    static std::string defaultFilePath();

    // A clock of nullptr means the real steady clock.
    explicit SaveLoadComponent(std::string filePath = defaultFilePath(), std::string keyText = kDefaultKeyText,
                               std::unique_ptr<SaveThreadClock> clock = nullptr);
    // Writes the newest queued snapshot and stops the save thread (flushPendingSaves).
    ~SaveLoadComponent();
    SaveLoadComponent(const SaveLoadComponent&) = delete;
    SaveLoadComponent& operator=(const SaveLoadComponent&) = delete;

    const std::string& getFilePath() const { return filePath_; }
    const std::string& getKeyText() const { return keyText_; }

    // Queues a snapshot in place of any waiting one and starts the save thread on first use.
    // After flushPendingSaves the thread is gone and the snapshot is written at once instead.
    void enqueue(engine::ValueMap snapshot);
    // Writes the snapshot now, on the caller's thread, waiting for a write in progress; the
    // queued (older) snapshot is dropped. A failed write is left to the save thread to retry.
    bool writeNow(const engine::ValueMap& snapshot);
    // The saved snapshot, or an empty map when there is no file or it cannot be read. An
    // unreadable file is logged and set aside as "<file>.damaged" before the next write.
    engine::ValueMap load();

    // For the app's quit: stops the save thread (waiting for a write in progress) and writes the
    // newest queued snapshot, which holds the latest state; older ones are superseded. Later
    // saves are written at once. Safe to call more than once.
    void flushPendingSaves();

    std::size_t getQueueSize() const;
    bool isSaveThreadStarted() const;

    // The save thread's body: write the waiting snapshot, sleep, repeat until stopped.
    void runSaveThread();

private:
    bool writeLocked(const engine::ValueMap& snapshot);
    void setDamagedFileAsideLocked();

    const std::string filePath_;
    const std::string keyText_;
    std::unique_ptr<SaveThreadClock> clock_;

    mutable std::mutex mutex_;
    std::vector<engine::ValueMap> queue_;
    std::thread saveThread_;
    bool threadStarted_ = false;
    bool stopped_ = false;
    bool damagedFilePending_ = false;
    bool damagedFileLogged_ = false;
    engine::WriteFailureLog writeFailures_{"save file not written"};
};

}  // namespace pelmora
