// The map file of each stage, and the designer's stand-ins.
#include "game/stage/stage_map_file.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace pelmora {

namespace {

std::mutex standInMutex;

// Takes no lock itself: the caller must hold standInMutex.
std::map<int, std::string>& standIns() {
    static std::map<int, std::string> files;
    return files;
}

}  // namespace

std::string StageMapFile::committedNameFor(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
    return name;
}

std::string StageMapFile::nameFor(int stage) {
    {
        std::lock_guard<std::mutex> lock(standInMutex);
        auto it = standIns().find(stage);
        // The name is copied out while the lock is still held, so a later change to the table
        // cannot affect it.
        if (it != standIns().end()) return it->second;
    }
    return committedNameFor(stage);
}

void StageMapFile::standIn(int stage, const std::string& file) {
    std::lock_guard<std::mutex> lock(standInMutex);
    if (file.empty()) {
        standIns().erase(stage);
    } else {
        standIns()[stage] = file;
    }
}

void StageMapFile::clearStandIns() {
    std::lock_guard<std::mutex> lock(standInMutex);
    standIns().clear();
}

int StageMapFile::stageInFileName(const std::string& file) {
    // The last path part, "stage_" then digits then ".tmx".
    const size_t slash = file.find_last_of('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string prefix = "stage_", suffix = ".tmx";
    // The length test demands at least one digit: "stage_.tmx" gives 0.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most six digits, so the number stays within 999999 and cannot overflow.
    if (digits.size() > 6) return 0;
    int stage = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // Leading zeros add nothing: "07" goes 0, then 7.
        stage = stage * 10 + (c - '0');
    }
    return stage;
}

}  // namespace pelmora
