// Depth-first track search with forked game processes.
#include "tools/track_search/track_search.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "game/play/game_world.h"
#include "game/play/player_sprite.h"
#include "tools/track_search/forked_copy.h"

namespace track_search {

namespace {

// Must stay a power of two, since markVisited() wraps with `& (kVisitedSlots - 1)`, and its shift
// by 42 leaves exactly these 22 bits of the hash; change both together. At 8 bytes a slot the
// table takes 32 MiB.
constexpr std::size_t kVisitedSlots = std::size_t{1} << 22;
// Side in points of the square within which two positions on the same frame count as one state.
constexpr float kVisitedCell = 6.0f;

}  // namespace

// Lives in the mapping that run() makes, so every forked copy counts in the same memory, while all
// other members are private to each process. Keep it to plain atomics: a pointer to heap memory
// stored here would mean nothing in another copy.
struct TrackSearch::Shared {
    std::atomic<long long> followed{0};
    std::atomic<bool> done{false};
    std::atomic<int> nearest{1 << 30};
    // Where the nearest state was (in points) and on which frame: written without a lock, so only a
    // hint for the one who reads why a stage has no track.
    std::atomic<int> nearestX{0}, nearestY{0}, nearestFrame{0};
    // 0 marks a free slot. Slots are filled once and never cleared, so a probe that reaches a 0
    // proves the key is absent.
    std::atomic<std::uint64_t> visited[kVisitedSlots];
};

// Keeps references to `driver` and `field`, so both must outlive the search. The 25 velocities go
// through asWritten() so that the value tried here is the one a replay reads back from the track's
// text.
TrackSearch::TrackSearch(PlayDriver& driver, const CourseField& field, SearchOptions options)
    : driver_(driver), field_(field), options_(options) {
    // Full speed in sixteen directions, half speed in eight, and standing still (the stick keeps
    // spinning, so waiting is a move of its own).
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / 16.0f;
        candidates_.emplace_back(asWritten(std::cos(a)), asWritten(std::sin(a)));
    }
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / 8.0f;
        candidates_.emplace_back(asWritten(0.5f * std::cos(a)), asWritten(0.5f * std::sin(a)));
    }
    candidates_.emplace_back(0.0f, 0.0f);
}

// Smallest clearance at 13 evenly spaced points of the stick, both ends included. Needs a running
// world.
float TrackSearch::stickRoom() const {
    const pelmora::GameWorld* world = driver_.getWorld();
    const engine::Vec2 a = world->getStickEndA();
    const engine::Vec2 b = world->getStickEndB();
    float room = CourseField::kFar;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        room = std::min(room, field_.clearance(a + (b - a) * t));
    }
    return room;
}

// Moves the game of the calling process forward for good, so it is called only inside forked
// copies. The trial starts out dead, and the early returns for a lost world or a crash hand it
// back that way.
TrackSearch::Trial TrackSearch::playChunk(const engine::Vec2& velocity, std::vector<TrackLine>& lines) {
    Trial trial;
    // `joy_` mirrors the velocity the game already holds, so a track line is written only on a
    // change. The frame run in the other branch counts towards the chunk: with 10 chunk frames the
    // loop below adds 9.
    if (!(velocity == joy_)) {
        driver_.setJoy(velocity, lines);
        joy_ = velocity;
    } else {
        driver_.runFrame({});
    }
    float worstRoom = CourseField::kFar;
    for (int i = 0;; ++i) {
        const pelmora::GameWorld* world = driver_.getWorld();
        if (!world) return trial;
        const pelmora::WorldStatus status = world->getStatus();
        if (status == pelmora::WorldStatus::Failed ||
            world->getPlayer()->getStatus() == pelmora::PlayerSprite::Status::Crashed) {
            return trial;
        }
        if (status == pelmora::WorldStatus::GoalRun || status == pelmora::WorldStatus::Cleared) {
            trial.alive = true;
            trial.goal = true;
            // Far below any ordinary score, so a chunk that reaches the goal sorts first.
            trial.score = -1.0e6f;
            return trial;
        }
        // Measured after every frame, so a narrow squeeze in mid-chunk counts even when the chunk
        // ends in the open.
        worstRoom = std::min(worstRoom, stickRoom());
        if (i + 1 >= options_.chunkFrames) break;
        driver_.runFrame({});
    }
    const engine::Vec2 p = driver_.getWorld()->getPlayer()->getPosition();
    trial.alive = true;
    trial.toGoal = field_.toGoal(p);
    // Near misses are worth avoiding: the stick keeps turning and the next frames may not forgive.
    const float tight = std::max(0.0f, 8.0f - worstRoom);
    // At 300 points from the goal with a worst room of 5, the score is 300 + 40 * 3 = 420; a room
    // of 8 or more costs nothing. `toGoal` stays free of the penalty because expand() judges
    // progress by it.
    trial.score = trial.toGoal + 40.0f * tight;
    // Floor, not a bare cast, keeps the cells on both sides of zero apart: x = -1 falls in cell -1
    // and x = 1 in cell 0.
    trial.x = static_cast<int>(std::floor(p.x / kVisitedCell));
    trial.y = static_cast<int>(std::floor(p.y / kVisitedCell));
    return trial;
}

// True when this process is the first to claim the cell on this frame. With the frame in the key,
// waiting in one place still gives new states. The held velocity is not in it, so paths that meet
// in a cell on the same frame merge. The top bit keeps cell (0, 0) on frame 0 from giving the
// free-slot value 0.
bool TrackSearch::markVisited(const Trial& trial) {
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(trial.x)) << 40) ^
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(trial.y)) << 20) ^
                              static_cast<std::uint64_t>(driver_.getFrame()) ^ (std::uint64_t{1} << 63);
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 42) & (kVisitedSlots - 1);
    for (int probe = 0; probe < 64; ++probe) {
        std::uint64_t seen = shared_->visited[slot].load();
        if (seen == key) return false;
        if (seen == 0) {
            // A failed exchange loads the winner's key into `seen`: the same key means another
            // process holds this state, a different one sends the probe on to the next slot.
            if (shared_->visited[slot].compare_exchange_strong(seen, key)) return true;
            if (seen == key) return false;
        }
        slot = (slot + 1) & (kVisitedSlots - 1);
    }
    // With 64 taken slots in a row the state goes unrecorded but is still followed: repeated work
    // is preferred to losing a path.
    return true;
}

bool TrackSearch::finish(std::vector<TrackLine>& lines, std::string& out) {
    if (!driver_.runToResult(60 * 600)) {
        if (options_.progress) {
            std::fprintf(stderr, "  goal at frame %d, but no result screen (showing %s)\n", driver_.getFrame(),
                         driver_.sceneName().c_str());
        }
        return false;
    }
    // A few frames on the result screen, so that a report shows it settled.
    driver_.runFrames(10);
    // Quits on the first frame not yet run: after frame 1500 the line is for 1501.
    lines.push_back(TrackLine{driver_.getFrame() + 1, TrackLine::Kind::Quit});
    out = formatTrack(lines);
    return true;
}

// Starts all copies before reading from the first, so they run side by side. The caller's own game
// does not move.
std::vector<std::pair<TrackSearch::Trial, std::size_t>> TrackSearch::tryAll(const std::vector<std::size_t>& which) {
    // Every candidate is played in a copy of this process at once.
    std::vector<std::pair<ForkedCopy, std::size_t>> children;
    for (std::size_t c : which) {
        std::optional<ForkedCopy> copy = startCopy([&] {
            std::vector<TrackLine> scratch;
            Trial trial = playChunk(candidates_[c], scratch);
            if (trial.alive && !trial.goal && options_.lookaheadFrames > 0) {
                // A state from which even standing still crashes soon is a poor one to be in: a
                // gate or an obstacle is already on its way.
                if (!(joy_ == engine::Vec2{})) driver_.setJoy(engine::Vec2{}, scratch);
                for (int i = 0; i < options_.lookaheadFrames; ++i) {
                    const pelmora::GameWorld* world = driver_.getWorld();
                    if (!world || world->getStatus() == pelmora::WorldStatus::Failed ||
                        world->getPlayer()->getStatus() == pelmora::PlayerSprite::Status::Crashed) {
                        // Ranks the candidate as if it were 400 points farther away, but leaves it
                        // alive for when nothing better is left.
                        trial.score += 400.0f;
                        break;
                    }
                    driver_.runFrame({});
                }
            }
            // The trial travels as raw bytes, so Trial must stay trivially copyable, without
            // strings or pointers.
            return std::string(reinterpret_cast<const char*>(&trial), sizeof trial);
        });
        if (copy) children.emplace_back(*copy, c);
    }
    std::vector<std::pair<Trial, std::size_t>> trials;
    for (const auto& [copy, candidate] : children) {
        const std::string data = finishCopy(copy);
        // A reply of the wrong size is dropped, and the candidate with it.
        if (data.size() != sizeof(Trial)) continue;
        Trial trial;
        std::memcpy(&trial, data.data(), sizeof trial);
        if (trial.alive) trials.emplace_back(trial, candidate);
    }
    // Stable, so equal scores keep the order of `which`, which expand() has sorted by direction.
    std::stable_sort(trials.begin(), trials.end(),
                     [](const auto& a, const auto& b) { return a.first.score < b.first.score; });
    return trials;
}

// Recurses through processes: each child plays one chunk and expands from there while its parent
// waits in finishCopy(), its own game still at the state to branch from. `best` is the least
// distance on this branch and `stall` the chunks since it last fell clearly.
bool TrackSearch::expand(std::vector<TrackLine>& lines, float best, int stall, std::string& out) {
    if (shared_->done.load()) return false;
    // Counts before checking, so calls turned away by the budget are also in `statesFollowed`.
    const long long followed = shared_->followed.fetch_add(1);
    if (followed >= options_.budget) return false;
    if (driver_.getFrame() > options_.maxFrames) return false;
    if (options_.progress && followed % 200 == 0) {
        std::fprintf(stderr, "  %lld states, nearest %d to the goal, at (%d, %d) on frame %d\n", followed,
                     shared_->nearest.load(), shared_->nearestX.load(), shared_->nearestY.load(),
                     shared_->nearestFrame.load());
    }

    // The candidates nearest the way down to the goal first; the others only when those fail.
    const engine::Vec2 p = driver_.getWorld()->getPlayer()->getPosition();
    const engine::Vec2 down = field_.downhill(p);
    std::vector<std::size_t> order(candidates_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Cosine of the angle to the way down, plus a small bonus for full speed. With `down` at (1,
    // 0), full speed straight along it ranks 1.05, half speed 1.00, full speed 22.5 degrees off
    // about 0.97, and standing still 0.5.
    auto rank = [&](std::size_t i) {
        const engine::Vec2& v = candidates_[i];
        if (v == engine::Vec2{}) return 0.5f;  // standing still comes early: it lets a gate pass
        const float len = v.length();
        return (v.x * down.x + v.y * down.y) / len + (len > 0.75f ? 0.05f : 0.0f);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) > rank(b); });
    // Capped at the number of candidates, so the iterators below stay in range; the second batch
    // may then be empty.
    const std::size_t firstBatch = std::min<std::size_t>(order.size(), options_.firstBatch);
    const std::vector<std::vector<std::size_t>> batches = {
        std::vector<std::size_t>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(firstBatch)),
        std::vector<std::size_t>(order.begin() + static_cast<std::ptrdiff_t>(firstBatch), order.end())};

    int tried = 0;
    bool waited = false;
    for (const std::vector<std::size_t>& batch : batches) {
        if (batch.empty()) continue;
        std::vector<std::pair<Trial, std::size_t>> trials = tryAll(batch);
        // Standing still is always among the tries (last, unless it ranks higher): most dead ends
        // are a gate or an obstacle that was met too early.
        for (std::size_t i = 0; i < trials.size(); ++i) {
            if (candidates_[trials[i].second] == engine::Vec2{} &&
                i >= static_cast<std::size_t>(options_.triesPerState)) {
                // Copied before the erase, which would invalidate a reference. With 3 tries, a
                // wait found at index 6 moves to index 3, just behind the regular ones.
                auto wait = trials[i];
                trials.erase(trials.begin() + static_cast<std::ptrdiff_t>(i));
                trials.insert(trials.begin() + options_.triesPerState, wait);
                break;
            }
        }
        for (const auto& [trial, candidate] : trials) {
            const bool isWait = candidates_[candidate] == engine::Vec2{};
            // Once the tries are used up, only a wait that has not had its turn gets past; any
            // other trial ends this state.
            if ((tried >= options_.triesPerState && (waited || !isWait)) || shared_->done.load()) return false;
            if (isWait) waited = true;
            if (!trial.goal && trial.toGoal >= CourseField::kFar) continue;
            const float nextBest = std::min(best, trial.toGoal);
            // Only a gain of more than 4 points resets the count. From a best of 300, reaching 297
            // adds a stalled chunk yet lowers the best to 297, so creeping on by 3 a chunk runs
            // into the limit too.
            const int nextStall = trial.toGoal < best - 4.0f ? 0 : stall + 1;
            if (!trial.goal && nextStall > options_.stallChunks) continue;
            ++tried;
            // Plays the chunk again from the parent's state, because the copy that tried it is
            // gone and had run on into the look-ahead. This time the real `lines` are passed, so
            // the move is recorded.
            std::optional<ForkedCopy> copy = startCopy([&] {
                const Trial again = playChunk(candidates_[candidate], lines);
                std::string found;
                bool ok = false;
                if (again.goal) {
                    ok = finish(lines, found);
                } else if (again.alive && markVisited(again)) {
                    int nearest = shared_->nearest.load();
                    const int here = static_cast<int>(again.toGoal);
                    while (here < nearest && !shared_->nearest.compare_exchange_weak(nearest, here)) {
                    }
                    // `nearest` still holds the old, larger value only if this process won the
                    // exchange; a loser leaves the loop with a value no greater than `here`.
                    if (here < nearest) {
                        const engine::Vec2 at = driver_.getWorld()->getPlayer()->getPosition();
                        shared_->nearestX.store(static_cast<int>(at.x));
                        shared_->nearestY.store(static_cast<int>(at.y));
                        shared_->nearestFrame.store(driver_.getFrame());
                    }
                    ok = expand(lines, nextBest, nextStall, found);
                }
                // An empty string means no track, and any other text is taken as the finished
                // file.
                return ok ? found : std::string();
            });
            if (!copy) return false;
            std::string found = finishCopy(*copy);
            if (!found.empty()) {
                out = std::move(found);
                // Stops the other states at their next check, while each waiting parent hands the
                // text up to its own caller.
                shared_->done.store(true);
                return true;
            }
        }
    }
    return false;
}

// Needs a running world. The caller's game stays on its starting frame, since frames are played
// only in copies.
SearchResult TrackSearch::run(const std::vector<TrackLine>& lines) {
    SearchResult result;
    // Must be mapped as shared before the first fork; in private memory each copy would keep its
    // own counts and visited table.
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return result;
    shared_ = new (memory) Shared();
    std::vector<TrackLine> track = lines;
    std::string out;
    const engine::Vec2 start = driver_.getWorld()->getPlayer()->getPosition();
    result.found = expand(track, field_.toGoal(start), 0, out);
    result.track = out;
    // The counters are read before the mapping goes away below.
    result.statesFollowed = shared_->followed.load();
    result.nearestToGoal = static_cast<float>(shared_->nearest.load());
    result.nearestAt = engine::Vec2(static_cast<float>(shared_->nearestX.load()),
                                    static_cast<float>(shared_->nearestY.load()));
    result.nearestFrame = shared_->nearestFrame.load();
    ::munmap(memory, sizeof(Shared));
    shared_ = nullptr;
    return result;
}

}  // namespace track_search
