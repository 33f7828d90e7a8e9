// Measuring one stage in a process of its own (the game's singletons are per process).
#include "tools/stage_difficulty/stage_measure.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <cstdio>
#include <sstream>
#include <vector>

#include "game/obstacles/enemy_sprite.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"
#include "tools/stage_difficulty/perturbed_tracks.h"
#include "tools/stage_difficulty/track_replay.h"

namespace stage_difficulty {

namespace {

// Frames a perturbed play may run past the committed track's goal before it counts as lost.
constexpr int kGraceFrames = 600;

// What stands on the course, in the order a player meets the kinds in the fifty stages.
std::string obstacleKinds(pelmora::GameWorld* world) {
    std::set<int> found;
    enum { Mine, Turner, Traveller, SpinPad, Generator, Disc, Gate, Stamp };
    for (engine::Node* child : world->getChildren()) {
        auto* enemy = dynamic_cast<pelmora::EnemySprite*>(child);
        if (!enemy) continue;
        if (enemy->getType() == pelmora::EnemySprite::Type11) {
            found.insert(Disc);
        } else if (enemy->isFollowPathEnabled()) {
            found.insert(Traveller);
        } else if (std::find(world->getJustRotateEnemies().begin(), world->getJustRotateEnemies().end(), enemy) !=
                   world->getJustRotateEnemies().end()) {
            found.insert(Turner);
        } else if (enemy->getType() != pelmora::EnemySprite::Gate && enemy->getType() != pelmora::EnemySprite::Stamp) {
            found.insert(Mine);
        }
    }
    if (!world->getGimmicks().empty()) found.insert(SpinPad);
    if (!world->getEnemyGenerators().empty()) found.insert(Generator);
    if (!world->getGates().empty()) found.insert(Gate);
    if (!world->getStamps().empty()) found.insert(Stamp);
    static const char* names[] = {"mine", "turner", "traveller", "spin-pad", "generator", "disc", "gate", "stamp"};
    std::string kinds;
    for (int kind : found) kinds += (kinds.empty() ? "" : "+") + std::string(names[kind]);
    return kinds.empty() ? "-" : kinds;
}

// Runs `play` in a copy of this process; its one-byte answer, or false when the copy died.
bool inCopy(const std::function<bool()>& play) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        const char answer = play() ? 1 : 0;
        (void)!::write(fds[1], &answer, 1);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    char answer = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &answer, 1)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return n == 1 && answer == 1;
}

}  // namespace

std::string StageMeasure::serialize() const {
    std::ostringstream out;
    out << stage << ' ';
    if (!error.empty()) {
        out << "error " << error;
        return out.str();
    }
    out << "ok " << clearSeconds << ' ' << route.length << ' ' << obstacles << ' ' << stickLength << ' ' << versions
        << ' ' << clears << ' ' << route.runs.size();
    for (const RouteRun& run : route.runs) out << ' ' << static_cast<int>(run.heading) << ' ' << run.length;
    return out.str();
}

bool StageMeasure::deserialize(const std::string& line, StageMeasure& out) {
    std::istringstream in(line);
    std::string word;
    out = StageMeasure{};
    if (!(in >> out.stage >> word)) return false;
    if (word == "error") {
        std::getline(in >> std::ws, out.error);
        if (out.error.empty()) out.error = "no reason given";
        return true;
    }
    size_t runs = 0;
    if (word != "ok" || !(in >> out.clearSeconds >> out.route.length >> out.obstacles >> out.stickLength >>
                          out.versions >> out.clears >> runs)) {
        return false;
    }
    for (size_t i = 0; i < runs; ++i) {
        int heading = 0;
        RouteRun run;
        if (!(in >> heading >> run.length) || heading < 0 || heading > 3) return false;
        run.heading = static_cast<Heading>(heading);
        out.route.runs.push_back(run);
        float& longest = out.route.longest[static_cast<size_t>(heading)];
        longest = std::max(longest, run.length);
    }
    return true;
}

StageMeasure measureStage(const std::string& resources, const std::string& trackFile, int stage, int versionCount) {
    StageMeasure measure;
    measure.stage = stage;
    std::vector<TrackLine> lines;
    if (!readTrack(trackFile, lines, measure.error)) return measure;

    char folder[] = "/tmp/stage_difficulty_XXXXXX";
    if (!::mkdtemp(folder)) {
        measure.error = "no scratch folder for the saves";
        return measure;
    }
    PlayDriver driver;
    if (!driver.open(resources, folder, stage, measure.error)) {
        std::filesystem::remove_all(folder);
        return measure;
    }

    const std::vector<PerturbedTrack> versions = perturbTrack(lines, versionCount);
    std::multimap<int, const PerturbedTrack*> byFrame;
    for (const PerturbedTrack& version : versions) byFrame.emplace(version.firstChangedFrame, &version);
    // The committed play ends at its goal; a perturbed one may take a while longer (and its lines
    // run up to 16 frames late), so it has the track's last line plus the grace.
    const int lastLine = lines.empty() ? 0 : lines.back().frame;
    const int limit = lastLine + kGraceFrames;

    const PlayOutcome committed = playTrack(driver, lines, limit, [&](int frame) {
        auto [first, last] = byFrame.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            const PerturbedTrack* version = it->second;
            ++measure.versions;
            if (inCopy([&] { return playTrack(driver, version->lines, limit + 16).cleared; })) ++measure.clears;
        }
    });
    if (!committed.cleared) {
        measure.error = "the committed track does not clear the stage";
    } else {
        measure.clearSeconds = committed.clearSeconds();
        measure.route = describeRoute(committed.path);
        pelmora::GameWorld* world = driver.getWorld();
        measure.obstacles = world ? obstacleKinds(world) : "-";
        const pelmora::PlayerSprite* stick = world ? world->getPlayer() : nullptr;
        measure.stickLength = stick ? stick->getContentSize().width * stick->getScaleX() : 0.0f;
    }
    std::filesystem::remove_all(folder);
    return measure;
}

namespace {

struct Worker {
    pid_t pid;
    int fd;
    int stage;
};

}  // namespace

std::map<int, StageMeasure> measureStages(const std::vector<int>& stages, int jobs, int versions,
                                          const std::string& resources, const std::string& tracks) {
    std::map<int, StageMeasure> measures;
    std::vector<Worker> running;
    auto collect = [&](const Worker& worker) {
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        ::close(worker.fd);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        StageMeasure measure;
        if (!StageMeasure::deserialize(text, measure) || measure.stage != worker.stage) {
            measure = StageMeasure{};
            measure.stage = worker.stage;
            measure.error = "the measuring process ended without a measure";
        }
        measures[worker.stage] = measure;
    };
    for (int stage : stages) {
        if (static_cast<int>(running.size()) >= jobs) {
            collect(running.front());
            running.erase(running.begin());
        }
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(fds[0]);
            char name[32];
            std::snprintf(name, sizeof name, "/stage_%02d.input", stage);
            const std::string line =
                measureStage(resources, tracks + name, stage, versions).serialize();
            (void)!::write(fds[1], line.data(), line.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        running.push_back({pid, fds[0], stage});
    }
    for (const Worker& worker : running) collect(worker);
    return measures;
}

}  // namespace stage_difficulty
