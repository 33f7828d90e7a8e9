// Making the perturbed versions of a track.
#include "tools/stage_difficulty/perturbed_tracks.h"

#include <algorithm>

namespace stage_difficulty {

using track_search::TrackLine;

// Makes each version as a full copy of the track with some frames moved, and notes the first frame
// where it departs, so that a replay can share the play up to there. Late versions come first,
// then single changes: 16 and 64 for a count of 80.
std::vector<PerturbedTrack> perturbTrack(const std::vector<TrackLine>& lines, int count) {
    std::vector<size_t> changes;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == TrackLine::Kind::Joy) changes.push_back(i);
    }
    std::vector<PerturbedTrack> versions;
    if (changes.empty() || count <= 0) return versions;

    const int late = count / 5;
    for (int k = 1; k <= late; ++k) {
        PerturbedTrack version{lines, lines[changes.front()].frame};
        for (size_t i : changes) version.lines[i].frame += k;
        // The quit waits as long, so the play is not cut short.
        for (TrackLine& line : version.lines) {
            if (line.kind == TrackLine::Kind::Quit) line.frame += k;
        }
        versions.push_back(std::move(version));
    }

    static constexpr int kShifts[] = {-3, 3, -2, 2};
    const int single = count - late;
    for (int j = 0; j < single; ++j) {
        // Picks the middle of the j-th equal slice of the changes: 10 changes and 4 versions give
        // 1, 3, 6 and 8.
        const size_t which = static_cast<size_t>((static_cast<double>(j) + 0.5) * static_cast<double>(changes.size()) /
                                                 static_cast<double>(single));
        const size_t index = changes[std::min(which, changes.size() - 1)];
        // Between the lines before and after it: a change never overtakes another.
        const int earliest = index > 0 ? lines[index - 1].frame + 1 : 1;
        const int latest = index + 1 < lines.size() ? lines[index + 1].frame - 1 : lines[index].frame + 3;
        // std::clamp requires its upper bound not to be below its lower, hence the max.
        const int frame = std::clamp(lines[index].frame + kShifts[j % 4], earliest, std::max(earliest, latest));
        // A change moved from 100 to 97 departs at 97; moved to 103 it departs at 100, where the
        // original change fails to come.
        PerturbedTrack version{lines, std::min(frame, lines[index].frame)};
        version.lines[index].frame = frame;
        versions.push_back(std::move(version));
    }
    return versions;
}

}  // namespace stage_difficulty
