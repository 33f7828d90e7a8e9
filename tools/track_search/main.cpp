// track_search: finds an input track that clears a stage, played from the same start as
// `pelmora --headless --stage N --input TRACK`, and writes it in the --input format.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/obstacles/enemy_sprite.h"
#include "game/play/game_world.h"
#include "game/play/goal_point.h"
#include "game/play/player_sprite.h"
#include "tools/track_search/course_field.h"
#include "tools/track_search/play_driver.h"
#include "tools/track_search/track_search.h"

namespace {

// The command line of the search: it starts the stage with a temporary folder for the game's saved
// data, plays up to the moment the world runs, builds the course grid from that live world and
// searches from there. One list of lines passes through the whole run: the opening taps are
// recorded in it first, and the search is handed the list with them in it. The exit status is 0
// when a track was found, 1 when the set-up, the search or opening the output failed, and 2 for a
// bad command line.
int usage() {
    std::fputs(
        "usage: track_search --stage N --out FILE [--resources DIR] [--budget STATES] [--chunk FRAMES]\n"
        "                    [--tries N] [--progress]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int stage = 0;
    std::string out;
    std::string resources = PELMORA_RESOURCE_DIR;
    track_search::SearchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails each test that needs one and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--stage" && hasValue) {
            stage = std::atoi(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--budget" && hasValue) {
            options.budget = std::atoll(argv[++i]);
        } else if (arg == "--chunk" && hasValue) {
            // atoi gives 0 for text that is no number; the floor of 1 keeps a chunk from having no
            // frames.
            options.chunkFrames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--progress") {
            options.progress = true;
        } else if (arg == "--tries" && hasValue) {
            options.triesPerState = std::max(1, std::atoi(argv[++i]));
        } else {
            return usage();
        }
    }
    // A missing or unreadable stage number leaves `stage` at 0, so the range test catches that
    // too.
    if (stage < 1 || stage > 50 || out.empty()) return usage();

    // mkdtemp writes the folder's real name over the X's, so this has to be an array of its own
    // and not a pointer to a literal.
    char folder[] = "/tmp/track_search_XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("track_search: mkdtemp");
        return 1;
    }
    const auto begin = std::chrono::steady_clock::now();
    track_search::PlayDriver driver;
    std::string error;
    std::vector<track_search::TrackLine> lines;
    // The order matters: playPrefix runs frames on the loop that open creates, and the || skips it
    // when open fails. Whichever fails leaves its reason in `error`.
    if (!driver.open(resources, folder, stage, error) || !driver.playPrefix(lines, error)) {
        std::fprintf(stderr, "track_search: stage %d: %s\n", stage, error.c_str());
        std::filesystem::remove_all(folder);
        return 1;
    }

    pelmora::GameWorld* world = driver.getWorld();
    std::vector<track_search::Circle> obstacles;
    for (auto* list : {&world->getMineEnemies(), &world->getJustRotateEnemies()}) {
        for (pelmora::EnemySprite* enemy : *list) {
            // Each enemy becomes a circle around its position with half the longer side of its box
            // as radius: a box of 40 by 24 gives 20. The position is the one it has on this frame.
            const engine::Rect box = enemy->getBoundingBox();
            obstacles.push_back({enemy->getPosition(), 0.5f * std::max(box.size.width, box.size.height)});
        }
    }
    const pelmora::PlayerSprite* stick = world->getPlayer();
    const float halfStick = stick->getContentSize().width * stick->getScaleX() / 2.0f;
    track_search::CourseField field;
    const engine::Size size = world->getContentSize();
    // The room is half the stick's scaled length plus 6, so a way starts to cost more slightly
    // before the stick is too long to turn there: a width of 120 at scale 0.5 gives 30, and a room
    // of 36.
    field.build(size.width, size.height, world->getVertex(), obstacles, world->getGoal()->getPointA(),
                world->getGoal()->getPointB(), halfStick + 6.0f);

    track_search::TrackSearch search(driver, field, options);
    const track_search::SearchResult result = search.run(lines);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Removed before the result is looked at, so that neither outcome leaves the folder behind.
    std::filesystem::remove_all(folder);
    if (!result.found) {
        std::fprintf(stderr,
                     "track_search: stage %d: no track after %lld states in %.1f s (nearest %.0f to the goal, at "
                     "(%.0f, %.0f) on frame %d)\n",
                     stage, result.statesFollowed, seconds, static_cast<double>(result.nearestToGoal),
                     static_cast<double>(result.nearestAt.x), static_cast<double>(result.nearestAt.y),
                     result.nearestFrame);
        return 1;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << "# Stage " << stage << ": tap to start, the item pop-up's play button, the stick's way to the goal.\n";
    file << result.track;
    if (!file) {
        std::fprintf(stderr, "track_search: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("stage %d: track found, %lld states, %.1f s\n", stage, result.statesFollowed, seconds);
    return 0;
}
