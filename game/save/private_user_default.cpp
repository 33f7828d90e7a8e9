// PrivateUserDefault: key names and the write-then-flush wrappers.
#include "game/save/private_user_default.h"


#include "engine/prefs/preference_store.h"

namespace pelmora {
namespace {

// Keeps the game's settings in the engine's preference store. The named getters and setters build
// a prefixed key with getKeyName, then call the getValue or setValue overload picked by the type
// of the default or value passed. Those overloads add no prefix, so a direct caller must use
// getKeyName to reach the same entries. Each setValue call ends in a flush, so a run of writes
// flushes once per value.
engine::PreferenceStore& store() { return *engine::PreferenceStore::getInstance(); }

}  // namespace

std::string PrivateUserDefault::getKeyName(const std::string& key) { return std::string(kKeyPrefix) + "_" + key; }

std::string PrivateUserDefault::getKeyName(const std::string& format, int number) {
    // Fills "%d" (and "%%") as printf would, without handing a runtime text to printf.
    std::string filled;
    // Scans left to right, and a matched pair skips its second character. So "%%d" gives "%d", not
    // a number, and a lone '%' is copied as it is.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            filled += std::to_string(number);
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            filled += '%';
            ++i;
        } else {
            filled += format[i];
        }
    }
    // The prefix is added after filling, so it is not scanned for '%'. "BestScore_Point_%d" with
    // 12 ends as "Pelmora_BestScore_Point_12".
    return getKeyName(filled);
}

bool PrivateUserDefault::getValue(const std::string& key, bool defaultValue) {
    return store().getBoolForKey(key, defaultValue);
}
int PrivateUserDefault::getValue(const std::string& key, int defaultValue) {
    return store().getIntegerForKey(key, defaultValue);
}
float PrivateUserDefault::getValue(const std::string& key, float defaultValue) {
    return store().getFloatForKey(key, defaultValue);
}
std::string PrivateUserDefault::getValue(const std::string& key, const std::string& defaultValue) {
    return store().getStringForKey(key, defaultValue);
}
// Without this overload a string literal as default would pick the bool version, because pointer
// to bool is a built-in conversion and ranks above building a std::string.
std::string PrivateUserDefault::getValue(const std::string& key, const char* defaultValue) {
    return store().getStringForKey(key, defaultValue ? defaultValue : "");
}

void PrivateUserDefault::setValue(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}
void PrivateUserDefault::setValue(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}
void PrivateUserDefault::setValue(const std::string& key, float value) {
    store().setFloatForKey(key, value);
    store().flush();
}
void PrivateUserDefault::setValue(const std::string& key, const std::string& value) {
    // Rebuilding the text from c_str() is what cuts it at the first NUL.
    store().setStringForKey(key, std::string(value.c_str()));
    store().flush();
}
void PrivateUserDefault::setValue(const std::string& key, const char* value) {
    // The explicit std::string selects the text overload, which writes and flushes; passing the
    // pointer would call this function again. Null is stored as an empty text.
    setValue(key, std::string(value ? value : ""));
}

// Sound counts as on until a setting has been stored.
bool PrivateUserDefault::getSound() { return getValue(getKeyName("Sound"), true); }
void PrivateUserDefault::setSound(bool on) { setValue(getKeyName("Sound"), on); }
int PrivateUserDefault::getPlayCount() { return getValue(getKeyName("playCount"), 0); }
void PrivateUserDefault::setPlayCount(int count) { setValue(getKeyName("playCount"), count); }
int PrivateUserDefault::getLastViewDateMoreApps() { return getValue(getKeyName("LastViewDateMoreApps"), 0); }
void PrivateUserDefault::setLastViewDateMoreApps(int seconds) { setValue(getKeyName("LastViewDateMoreApps"), seconds); }
int PrivateUserDefault::getCurrentStage() { return getValue(getKeyName("CurrentStageNumber"), 0); }
void PrivateUserDefault::setCurrentStage(int stage) { setValue(getKeyName("CurrentStageNumber"), stage); }
// A stage never stored reads as 0, the same as a stored 0.
int PrivateUserDefault::getUnlockedStage() { return getValue(getKeyName("UnlockedStageNumber"), 0); }
void PrivateUserDefault::setUnlockedStage(int stage) { setValue(getKeyName("UnlockedStageNumber"), stage); }
int PrivateUserDefault::getSelectionMode() { return getValue(getKeyName("SelectionSceneMode"), 0); }
void PrivateUserDefault::setSelectionMode(int mode) { setValue(getKeyName("SelectionSceneMode"), mode); }
float PrivateUserDefault::getNormalBestScore(int stage) {
    // The default must be a float: a plain 0 would pick the int overload, and 0.0 would be
    // ambiguous.
    return getValue(getKeyName("BestScore_Point_%d", stage), 0.0f);
}
void PrivateUserDefault::setNormalBestScore(int stage, float score) {
    // Stores the score without comparing it to the old one, so the caller must decide whether it
    // is a new best.
    setValue(getKeyName("BestScore_Point_%d", stage), score);
}
float PrivateUserDefault::getPremiumBestScore(int stage) {
    // Premium scores have their own key text, so stage 3 keeps its normal and premium bests apart.
    return getValue(getKeyName("BestScore_Premium_Point_%d", stage), 0.0f);
}
void PrivateUserDefault::setPremiumBestScore(int stage, float score) {
    setValue(getKeyName("BestScore_Premium_Point_%d", stage), score);
}

}  // namespace pelmora
