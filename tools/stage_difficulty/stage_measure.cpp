// Measuring one stage in a process of its own (the game's singletons are per process).
#include "tools/stage_difficulty/stage_measure.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <cstdio>
#include <sstream>
#include <vector>

#include "game/obstacles/enemy_sprite.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"
#include "tools/stage_difficulty/perturbed_tracks.h"
#include "tools/stage_difficulty/track_replay.h"
#include "tools/track_search/forked_copy.h"

namespace stage_difficulty {

namespace {

// Frames a perturbed play may run past the committed track's goal before it counts as lost.
constexpr int kGraceFrames = 600;

// What stands on the course, in the order a player meets the kinds in the fifty stages.
std::string obstacleKinds(pelmora::GameWorld* world) {
    // The set drops repeats and sorts by the enum's values, which are also the indices into names
    // below; enum and names must keep the same order.
    std::set<int> found;
    enum { Mine, Turner, Traveller, SpinPad, Generator, Disc, Gate, Stamp };
    for (engine::Node* child : world->getChildren()) {
        auto* enemy = dynamic_cast<pelmora::EnemySprite*>(child);
        if (!enemy) continue;
        // The first test that fits decides, so a Type11 enemy that also follows a path is a disc
        // only. Gate and Stamp enemies must not fall through to mine; those kinds are read from
        // the world's own lists after the loop.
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
    // The text must be one word without spaces and never empty, because deserialize reads it with
    // >>.
    return kinds.empty() ? "-" : kinds;
}

// Runs `play` in a copy of this process; its answer, or false when the copy died.
bool inCopy(const std::function<bool()>& play) {
    // The play's answer crosses between the processes as the text "1" or "0". A copy that cannot
    // be started counts as a play that did not clear.
    const std::optional<track_search::ForkedCopy> copy =
        track_search::startCopy([&] { return std::string(play() ? "1" : "0"); });
    return copy && track_search::finishCopy(*copy) == "1";
}

}  // namespace

// Writes the measure as space-separated text for deserialize, which must read the fields in this
// same order. An error goes last because it may hold spaces and is read to the end of the line.
// The longest runs are not sent, since the reader works them out from the runs.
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

// False means the text is not a whole measure, and out may then be half filled. A record of an
// error is read successfully: the result is true and out.error is set, with a stock reason if none
// was sent, so that the failure is not lost.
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
        // The heading is checked before it is used, because it becomes an enum value and an index
        // into the four entries of longest.
        if (!(in >> heading >> run.length) || heading < 0 || heading > 3) return false;
        run.heading = static_cast<Heading>(heading);
        out.route.runs.push_back(run);
        float& longest = out.route.longest[static_cast<size_t>(heading)];
        longest = std::max(longest, run.length);
    }
    return true;
}

// Plays the committed track once and, at each frame where a version departs, lets a copy of the
// process play that version from there, so the shared opening is not played again. Failures come
// back in measure.error, with the stage number set in any case.
StageMeasure measureStage(const std::string& resources, const std::string& trackFile, int stage, int versionCount) {
    StageMeasure measure;
    measure.stage = stage;
    std::vector<TrackLine> lines;
    if (!readTrack(trackFile, lines, measure.error)) return measure;

    // mkdtemp writes the new name over the X's, so this must be a writable array. Each call gets a
    // folder of its own, which keeps the saves of stages measured side by side apart.
    char folder[] = "/tmp/stage_difficulty_XXXXXX";
    if (!::mkdtemp(folder)) {
        measure.error = "no scratch folder for the saves";
        return measure;
    }
    PlayDriver driver;
    if (!driver.open(resources, folder, stage, measure.error)) {
        // From here on the scratch folder exists, so each way out has to remove it.
        std::filesystem::remove_all(folder);
        return measure;
    }

    const std::vector<PerturbedTrack> versions = perturbTrack(lines, versionCount);
    // Several versions may depart at one frame, as all the wholly late ones do at the first
    // change, hence a multimap. It points into versions, which must not be altered while the play
    // runs.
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
            // Counted when reached: a version whose frame the committed play does not get to is in
            // neither count, so measure.versions can be lower than the number asked for.
            ++measure.versions;
            // The clear is counted out here because a change made inside the copy would not reach
            // this process.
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
        // The width after scaling. Without a player it stays 0, which main refuses because it
        // divides by this length.
        measure.stickLength = stick ? stick->getContentSize().width * stick->getScaleX() : 0.0f;
    }
    std::filesystem::remove_all(folder);
    return measure;
}

// Runs up to jobs measuring processes at a time. When all places are taken, the oldest is
// collected before the next one starts, and the result has an entry for each stage, failed or not.
std::map<int, StageMeasure> measureStages(const std::vector<int>& stages, int jobs, int versions,
                                          const std::string& resources, const std::string& tracks) {
    std::map<int, StageMeasure> measures;
    std::vector<std::pair<track_search::ForkedCopy, int>> running;
    auto collect = [&](const track_search::ForkedCopy& copy, int stage) {
        StageMeasure measure;
        // A process that died, sent broken text or answered for another stage is replaced by a
        // fresh measure with an error, since a failed read may have left stray values.
        if (!StageMeasure::deserialize(track_search::finishCopy(copy), measure) || measure.stage != stage) {
            measure = StageMeasure{};
            measure.stage = stage;
            measure.error = "the measuring process ended without a measure";
        }
        measures[stage] = measure;
    };
    for (int stage : stages) {
        if (static_cast<int>(running.size()) >= std::max(1, jobs)) {
            collect(running.front().first, running.front().second);
            running.erase(running.begin());
        }
        // This body runs in the copy, whose memory is its own, so the measure has to come back as
        // text.
        const std::optional<track_search::ForkedCopy> copy = track_search::startCopy([&] {
            char name[32];
            std::snprintf(name, sizeof name, "/stage_%02d.input", stage);
            return measureStage(resources, tracks + name, stage, versions).serialize();
        });
        if (!copy) {
            measures[stage].stage = stage;
            measures[stage].error = "no process to measure it in";
            continue;
        }
        running.emplace_back(*copy, stage);
    }
    // Collects what is still running after the last start; without this, up to jobs stages would
    // be absent from the result.
    for (const auto& [copy, stage] : running) collect(copy, stage);
    return measures;
}

}  // namespace stage_difficulty
