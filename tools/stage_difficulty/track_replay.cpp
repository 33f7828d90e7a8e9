// Playing a track on the headless game.
#include "tools/stage_difficulty/track_replay.h"

#include <algorithm>

#include "game/app/input_script.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"

namespace stage_difficulty {

// Turns a script file into a frame-ordered list of track lines and plays such a list on the
// headless game, one frame at a time. The reader folds the down and up of a tap or press into one
// line, because the driver makes the finger's lift itself when it plays that line. The player
// relies on the sort by frame: it finds its place by binary search from the driver's current
// frame, so a driver that has already played part of a track can carry on from there.
bool readTrack(const std::string& path, std::vector<TrackLine>& lines, std::string& error) {
    pelmora::InputScript::Result loaded = pelmora::InputScript::load(path);
    if (!loaded.ok()) {
        error = loaded.errors.front();
        return false;
    }
    const std::vector<pelmora::ScriptEvent>& events = loaded.script.getEvents();
    lines.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        const pelmora::ScriptEvent& e = events[i];
        const engine::Vec2 value(e.x, e.y);
        switch (e.type) {
            case pelmora::ScriptEvent::Type::Joy:
                lines.push_back({e.frame, TrackLine::Kind::Joy, value});
                break;
            case pelmora::ScriptEvent::Type::Quit:
                lines.push_back({e.frame, TrackLine::Kind::Quit});
                break;
            case pelmora::ScriptEvent::Type::Press:
                // The finger of a press lifts in the next frame, where the button was found.
                lines.push_back({e.frame, TrackLine::Kind::Press, {}, e.button});
                // The up is matched by its button and skipped, as the press line stands for both
                // halves; left in the list, it would reach the default case and refuse the whole
                // track.
                if (i + 1 < events.size() && events[i + 1].type == pelmora::ScriptEvent::Type::Up &&
                    events[i + 1].button == e.button) {
                    ++i;
                }
                break;
            case pelmora::ScriptEvent::Type::Down:
                // A tap reads as a down and an up in the next frame at the same place.
                if (i + 1 < events.size() && events[i + 1].type == pelmora::ScriptEvent::Type::Up &&
                    events[i + 1].frame == e.frame + 1 && events[i + 1].x == e.x && events[i + 1].y == e.y) {
                    lines.push_back({e.frame, TrackLine::Kind::Tap, value});
                    ++i;
                    break;
                }
                [[fallthrough]];
            default:
                error = path + ":" + std::to_string(e.line) + ": a track holds taps, presses, joystick lines and quit only";
                return false;
        }
    }
    // Stable, so lines of one frame keep the file's order, which is the order runFrame applies
    // them in.
    std::stable_sort(lines.begin(), lines.end(), [](const TrackLine& a, const TrackLine& b) { return a.frame < b.frame; });
    return true;
}

PlayOutcome playTrack(PlayDriver& driver, const std::vector<TrackLine>& lines, int lastFrame,
                      const std::function<void(int frame)>& beforeFrame) {
    PlayOutcome outcome;
    // With the driver at frame 40, lines up to and including frame 40 count as played and the
    // first one for 41 or later comes next.
    auto next = std::upper_bound(lines.begin(), lines.end(), driver.getFrame(),
                                 [](int frame, const TrackLine& line) { return frame < line.frame; });
    while (driver.getFrame() < lastFrame) {
        const int frame = driver.getFrame() + 1;
        if (beforeFrame) beforeFrame(frame);
        std::vector<TrackLine> events;
        for (; next != lines.end() && next->frame <= frame; ++next) events.push_back(*next);
        driver.runFrame(events);
        const pelmora::GameWorld* world = driver.getWorld();
        if (!world) continue;
        const pelmora::WorldStatus status = world->getStatus();
        // Tested ahead of the goal, so a crash seen in the same frame as the goal counts as a
        // failure.
        if (status == pelmora::WorldStatus::Failed ||
            world->getPlayer()->getStatus() == pelmora::PlayerSprite::Status::Crashed) {
            return outcome;
        }
        if (status == pelmora::WorldStatus::GoalRun || status == pelmora::WorldStatus::Cleared) {
            outcome.cleared = true;
            outcome.goalFrame = frame;
            return outcome;
        }
        if (status == pelmora::WorldStatus::Playing) {
            // The clock starts at the first playing frame: a start at 300 and a goal at 900 make
            // clearSeconds 10.
            if (outcome.startFrame == 0) outcome.startFrame = frame;
            outcome.path.push_back(world->getPlayer()->getPosition());
        }
    }
    return outcome;
}

}  // namespace stage_difficulty
