// PreferenceStore: the engine's persistent key-value store (bool, int, float, text), kept in one
// file in the writable directory. Writes stay in memory until flush(), which replaces the file
// atomically. A damaged file gives up only the lines that cannot be read (logged once), and its
// original is kept as "<file>.damaged" before the first flush replaces it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/base/atomic_file.h"
#include "engine/base/value.h"

namespace engine {

class PreferenceStore {
public:
    // The process-wide store. Its file is the one given to setSharedFilePath() before the first
    // call, else "preferences.txt" in the writable directory.
    static PreferenceStore* getInstance();
    // Chooses the shared store's file; a store already made is replaced (its pending writes are
    // flushed first). Tests use it to point the store at a scratch directory.
    static void setSharedFilePath(const std::string& path);
    static void destroyInstance();

    // A store over `filePath`, read at once. Several stores over one file do not see each
    // other's unflushed writes.
    explicit PreferenceStore(std::string filePath);
    // Flushes pending writes so that nothing set is lost on an orderly shutdown.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The stored value, or `defaultValue` when the key was never written. A key written with
    // another type is converted (an int read as bool is "non-zero", a text read as int takes
    // its leading digits).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string()) const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes every entry to the file (temp file + rename, mode 0600). Returns false and logs when
    // the file cannot be written; the entries stay in memory for the next try.
    bool flush();

    const std::string& getFilePath() const { return filePath_; }

private:
    void load();
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);
    void keepDamagedFileLocked();

    // What the first flush must keep of a file that did not read whole.
    enum class Damaged { None, Copy, Unreadable };

    std::string filePath_;
    ValueMap entries_;
    bool dirty_ = false;
    Damaged damaged_ = Damaged::None;
    std::string damagedBytes_;  // the original, for Copy
    WriteFailureLog writeFailures_{"preferences not saved"};
    mutable std::mutex mutex_;
};

}  // namespace engine
