// PrivateUserDefault: the game's typed reads and write-then-flush writes over the engine's
// preference store, and the names of the game's own keys ("Pelmora_" + the key's text).
#pragma once

#include <string>

namespace pelmora {

class PrivateUserDefault {
public:
    static constexpr const char* kKeyPrefix = "Pelmora";

    // "Pelmora_" + key.
    static std::string getKeyName(const std::string& key);
    // The format filled with the number as printf's "%d" does, then prefixed like getKeyName.
    static std::string getKeyName(const std::string& format, int number);

    // The value under the key exactly as given (no prefix added), or the default when absent.
    static bool getValue(const std::string& key, bool defaultValue);
    static int getValue(const std::string& key, int defaultValue);
    static float getValue(const std::string& key, float defaultValue);
    static std::string getValue(const std::string& key, const std::string& defaultValue);
    static std::string getValue(const std::string& key, const char* defaultValue);

    // Writes under the key exactly as given, then flushes: durable before returning. Texts are
    // stored up to their first NUL.
    static void setValue(const std::string& key, bool value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, float value);
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, const char* value);

    static bool getSound();
    static void setSound(bool on);
    static int getPlayCount();
    static void setPlayCount(int count);
    // Seconds since the Unix epoch when the maker's app list was last opened.
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int seconds);
    static int getCurrentStage();
    static void setCurrentStage(int stage);
    static int getUnlockedStage();
    static void setUnlockedStage(int stage);
    static int getSelectionMode();
    static void setSelectionMode(int mode);
    static float getNormalBestScore(int stage);
    static void setNormalBestScore(int stage, float score);
    static float getPremiumBestScore(int stage);
    static void setPremiumBestScore(int stage, float score);
};

}  // namespace pelmora
