// The clear-kill case: the game's own log lines mark the clear (written when the world reports it)
// and the end of the count-up; the kill comes at a random instant between the two.
#include "tools/save_crash/clear_kills.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "game/save/data_converter.h"
#include "game/save/private_user_default.h"
#include "game/save/save_load_component.h"
#include "game/save/user_data.h"

// Runs the game as a child process, follows its log through a pipe and checks what a killed run
// left on disk. runClearKills first plays one game through to learn two things the rest depends
// on: the points the clear gives and how long the count-up lasts. Worker threads then take kill
// numbers from a shared counter, play each one in a folder of its own, kill the game after a
// random part of that time and compare what readSaves finds with the expected values.
extern char** environ;

namespace save_crash {
namespace {

using Clock = std::chrono::steady_clock;

// Matched against the start of a line once its level is cut off, so the wording must stay equal to
// what the game logs.
constexpr const char* kClearedLine = "play: stage ";
constexpr const char* kClearedWord = " cleared, ";
constexpr const char* kCountUpOverLine = "play: the end-of-play count-up is over";
// Stands for the coins when no save can be parsed, and is the sum the clear's points are added to:
// a clear worth 250 must leave 1250.
constexpr int kDefaultCoins = 1000;

// A running game whose log (standard error) is read line by line.
class Game {
public:
    // Starts the game with its standard error on the pipe. A failure leaves pid_ or fd_ at -1,
    // which started() reports, so callers can ask before they wait for lines.
    Game(const ClearKillOptions& options, const std::string& writable) {
        int fds[2];
        // Close-on-exec matters because several workers spawn at once: a write end inherited by
        // another worker's game would hold this pipe open after its own game had died.
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> args = {options.game, "--headless", "--resources", options.resources,
                                         "--writable", writable, "--stage", "1", "--input", options.track};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change or go away before
        // the spawn returns.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy made on descriptor 2 does not carry the close-on-exec flag, so it stays open in
        // the game while the pipe's own two descriptors close.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, options.game.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end is closed by now, so the game holds the last one and its death
        // shows up here as end of file.
        fd_ = fds[0];
    }
    ~Game() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // The next line that starts with `prefix` (up to 20 s), or nothing when the game ended first.
    std::optional<std::string> waitForLine(const std::string& prefix) {
        // One deadline for the whole call: the time left is worked out anew before each wait, so a
        // game that logs without pause cannot stretch it.
        const Clock::time_point give_up = Clock::now() + std::chrono::seconds(20);
        for (;;) {
            // Lines already buffered are used up before the next read. Lines that do not match are
            // dropped, while those after a match stay in pending_ for the next call, so prefixes
            // must be asked for in the order they are logged.
            for (std::size_t newline; (newline = pending_.find('\n')) != std::string::npos;) {
                std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                const std::size_t start = line.find("] ");  // after the "[info]" level
                // "[info] play: stage 1 cleared" has "] " at 5, so 7 characters go and "play:
                // stage 1 cleared" is left. A line without the mark is compared as it is.
                if (start != std::string::npos) line.erase(0, start + 2);
                if (line.rfind(prefix, 0) == 0) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            // Zero is end of file, which means the game has gone; a last line without its newline
            // is not returned.
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Once reaped, the number may be given to another process, so it is forgotten here and the
        // destructor does not signal it again.
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string pending_;
};

// The points of a "play: stage N cleared, P points recorded" line.
int pointsOf(const std::string& line) {
    const std::size_t at = line.find(kClearedWord);
    // In "play: stage 1 cleared, 250 points recorded" the word is found at 13 and is 10 long, so
    // atoi reads from 23 and stops at the space after 250.
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::char_traits<char>::length(kClearedWord));
}

// What the next launch finds in `writable`, read through the same stores the game reads.
struct Saved {
    int coins = 0;
    int unlocked = 0;
    float best = 0.0f;
};
// Call this only after the game has been killed and reaped, so that nothing is still writing to
// the folder. Each value that was not saved falls back to that of a game with no clear: stage 1,
// best score 0 and the default coins.
Saved readSaves(const std::string& writable) {
    Saved saved;
    {
        const engine::PreferenceStore prefs(writable + "/preferences.txt");
        saved.unlocked = prefs.getIntegerForKey(pelmora::PrivateUserDefault::getKeyName("UnlockedStageNumber"), 1);
        saved.best = prefs.getFloatForKey(pelmora::PrivateUserDefault::getKeyName("BestScore_Point_%d", 1), 0.0f);
    }
    pelmora::SaveLoadComponent component(writable + "/" + pelmora::SaveLoadComponent::kFileName);
    pelmora::UserData data;
    saved.coins = pelmora::data_converter::parse(component.load(), &data) ? data.coin : kDefaultCoins;
    return saved;
}

}  // namespace

int runClearKills(const ClearKillOptions& options) {
    std::filesystem::create_directories(options.dir);
    // One whole play: how long the count-up takes here, and what the clear is worth.
    const std::string timing = options.dir + "/timing";
    std::filesystem::create_directories(timing);
    int points = -1;
    long long windowMicroseconds = 0;
    {
        Game game(options, timing);
        if (!game.started()) {
            std::fprintf(stderr, "save_crash: cannot start %s\n", options.game.c_str());
            return 2;
        }
        const std::optional<std::string> cleared = game.waitForLine(kClearedLine);
        // The clock starts when the line is read here, as it does for the later kills, so both
        // measure from the same point.
        const Clock::time_point clearedAt = Clock::now();
        const std::optional<std::string> over = cleared ? game.waitForLine(kCountUpOverLine) : std::nullopt;
        if (!cleared || !over) {
            std::fprintf(stderr, "save_crash: the track %s does not clear stage 1 with a count-up\n", options.track.c_str());
            return 2;
        }
        windowMicroseconds =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - clearedAt).count();
        points = pointsOf(*cleared);
    }
    std::printf("save_crash: the clear is worth %d points; its count-up takes %lld ms here\n", points,
                windowMicroseconds / 1000);

    // Hands out kill numbers from 1. Each worker adds one even when it finds no work left, so the
    // counter ends above the number of kills.
    std::atomic<int> next{1};
    std::atomic<int> passed{0};
    std::mutex report;
    std::vector<std::thread> workers;
    for (int job = 0; job < std::max(1, options.jobs); ++job) {
        workers.emplace_back([&, job] {
            // A generator for each worker, as one could not be shared without a lock. Which worker
            // gets which kill depends on timing, so the same seed does not tie a delay to a kill
            // number.
            std::mt19937 random(options.seed + static_cast<unsigned>(job));
            std::uniform_int_distribution<long long> delay(0, windowMicroseconds);
            for (int kill; (kill = next++) <= options.kills;) {
                const std::string writable = options.dir + "/kill_" + std::to_string(kill);
                std::filesystem::create_directories(writable);
                std::string problem;
                {
                    Game game(options, writable);
                    if (!game.waitForLine(kClearedLine)) problem = "the game never cleared";
                    // With a window of 1,500,000 microseconds the wait is from 0 to 1.5 s, both
                    // ends included.
                    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
                    game.kill();
                }
                if (problem.empty()) {
                    const Saved saved = readSaves(writable);
                    // Clearing stage 1 must have opened stage 2, and in a fresh folder the best
                    // score is that of this single play.
                    if (saved.coins != kDefaultCoins + points || saved.unlocked != 2 ||
                        saved.best != static_cast<float>(points)) {
                        problem = "on relaunch: " + std::to_string(saved.coins) + " coins, stage " +
                                  std::to_string(saved.unlocked) + " unlocked, best " +
                                  std::to_string(static_cast<int>(saved.best));
                    }
                }
                std::error_code ignored;
                std::filesystem::remove_all(writable, ignored);
                if (problem.empty()) {
                    ++passed;
                } else {
                    std::lock_guard<std::mutex> lock(report);
                    std::fprintf(stderr, "save_crash: clear kill %d: %s\n", kill, problem.c_str());
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::printf("save_crash: %d of %d games killed between the clear and the end of its count-up kept the clear\n",
                passed.load(), options.kills);
    // Games that did not reach the clear count as failed kills too; 2 is kept for a timing run
    // that could not be used.
    return passed == options.kills ? 0 : 1;
}

}  // namespace save_crash
