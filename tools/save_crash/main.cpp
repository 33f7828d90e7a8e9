// save_crash: the save file against SIGKILL. A writer child saves a new record through the real
// save component as fast as it can and reports each save that returned; the parent kills it at a
// random instant and loads the file. It must hold the last reported record or the one after it
// (being written when the kill came), never a mixture, and never the defaults once a save returned.
//   save_crash --kills N [--dir DIR] [--seed S]     run N kills (default 200); exit 0 when all pass
//   save_crash --writer FILE FD                     the child: save records 1, 2, 3 ... into FILE
//   save_crash --clear-kills N --game BIN --resources DIR --track FILE [--jobs J] [--dir DIR] [--seed S]
//                                                   kill the real game N times between a clear and the
//                                                   end of its count-up (clear_kills.h)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "game/save/data_converter.h"
#include "game/save/save_load_component.h"
#include "game/save/user_data.h"
#include "tools/save_crash/clear_kills.h"

namespace {

using pelmora::ItemType;
using pelmora::SaveLoadComponent;
using pelmora::UserData;

// Record n: coins and item counts all move with n, so a record torn between two saves shows.
UserData recordNumber(long n) {
    UserData data;
    data.coin = static_cast<int>(1000 + n * 7);
    data.item[ItemType::Slow] = static_cast<int>(n % 5);
    data.item[ItemType::Defender] = static_cast<int>((n / 5) % 5);
    data.item[ItemType::Small] = static_cast<int>(n % 3);
    return data;
}

bool sameRecord(const UserData& a, const UserData& b) { return a.coin == b.coin && a.item == b.item; }

int runWriter(const std::string& file, int reportFd) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    SaveLoadComponent component(file);
    for (long n = 1;; ++n) {
        const UserData data = recordNumber(n);
        if (!component.writeNow(pelmora::data_converter::mapFrom(&data))) {
            std::fprintf(stderr, "save_crash: the writer could not save record %ld\n", n);
            return 1;
        }
        // Reported only once the save has returned: from here on the file must never go back.
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 1;
    }
}

// The record the file loads to, and whether the load gave anything at all.
bool loadRecord(const std::string& file, UserData& out) {
    SaveLoadComponent component(file);
    const engine::ValueMap map = component.load();
    out = UserData();
    return pelmora::data_converter::parse(map, &out);
}

int runKills(int kills, const std::string& dir, unsigned seed, const char* self) {
    std::filesystem::create_directories(dir);
    std::mt19937 random(seed);
    // A few kills land before the first save returns; most land in a later save, since each one
    // spends most of its time syncing the new file before it replaces the old one.
    std::uniform_int_distribution<int> delayMicroseconds(2000, 60000);
    int passed = 0;
    long savesSeen = 0;
    int beforeFirstSave = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const std::string file = dir + "/user_data_" + std::to_string(kill) + ".bin";
        std::filesystem::remove(file);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execl(self, self, "--writer", file.c_str(), fd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // Every report the child managed to send before it died.
        long last = 0;
        long n = 0;
        while (::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
        ::close(pipeFds[0]);
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "save_crash: kill %d: the writer stopped by itself (status %d)\n", kill,
                         WEXITSTATUS(status));
            return 1;
        }

        UserData loaded;
        const bool any = loadRecord(file, loaded);
        bool ok = false;
        if (last == 0) {
            // Nothing returned yet: no file, or the first record whole.
            ok = !any || sameRecord(loaded, recordNumber(1));
            ++beforeFirstSave;
        } else {
            ok = any && (sameRecord(loaded, recordNumber(last)) || sameRecord(loaded, recordNumber(last + 1)));
        }
        if (ok) {
            ++passed;
        } else {
            std::fprintf(stderr, "save_crash: kill %d after save %ld: the file loads to %s (coin %d)\n", kill, last,
                         any ? "another record" : "the defaults", loaded.coin);
        }
        savesSeen += last;
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".damaged");
    }
    std::printf("save_crash: %d of %d kills left a record that was saved (%ld saves returned in all, %d kills "
                "before the first)\n",
                passed, kills, savesSeen, beforeFirstSave);
    std::printf("%d passed, %d failed\n", passed, kills - passed);
    return passed == kills ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0) return runWriter(argv[2], std::atoi(argv[3]));
    save_crash::ClearKillOptions clear;
    bool clearKills = false;
    int kills = 200;
    std::string dir = (std::filesystem::temp_directory_path() / ("pelmora_save_crash_" + std::to_string(::getpid()))).string();
    unsigned seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0) kills = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--clear-kills") == 0) {
            clearKills = true;
            clear.kills = std::atoi(argv[i + 1]);
        }
        else if (std::strcmp(argv[i], "--game") == 0) clear.game = argv[i + 1];
        else if (std::strcmp(argv[i], "--resources") == 0) clear.resources = argv[i + 1];
        else if (std::strcmp(argv[i], "--track") == 0) clear.track = argv[i + 1];
        else if (std::strcmp(argv[i], "--jobs") == 0) clear.jobs = std::atoi(argv[i + 1]);
    }
    std::printf("save_crash: seed %u, files in %s\n", seed, dir.c_str());
    const char* self = "/proc/self/exe";
    char path[4096];
    const ssize_t length = ::readlink(self, path, sizeof path - 1);
    if (length <= 0) return 2;
    path[length] = '\0';
    int result = 0;
    if (clearKills) {
        clear.dir = dir;
        clear.seed = seed;
        result = save_crash::runClearKills(clear);
    } else {
        result = runKills(kills, dir, seed, path);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
