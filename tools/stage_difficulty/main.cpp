// stage_difficulty: measures how hard each stage is, from its map and from perturbed replays of its
// committed track through the real game, and writes the table tools/stagegen/difficulty.md.
//   stage_difficulty [--stages A-B] [--jobs N] [--versions N] [--out FILE] [--check-only]
//                    [--resources DIR] [--tracks DIR] [--maps DIR]
// Each stage is measured in a process of its own, N at a time. The rows of stages not measured
// this run are kept from the table already there. Status 1 when a stage could not be measured or
// the curve does not rise as it must (each fault on stderr).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/atomic_file.h"
#include "tools/pelmora_stage/design_checks.h"
#include "tools/stage_difficulty/difficulty_table.h"
#include "tools/stage_difficulty/stage_measure.h"

namespace {

using stage_difficulty::DifficultyRow;
using stage_difficulty::StageMeasure;

// Loads the rows already in the output table, measures the chosen stages and writes the merged
// table, then checks the curve over all rows. Facts about the map come from DesignChecks and facts
// about the play from measureStages; main joins them per stage into a DifficultyRow in one map
// keyed by stage. With --check-only the middle step is skipped and nothing is written. Bad
// arguments return 2; a table that does not parse, a failed measure or write, and a fault in the
// curve return 1.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "stage_difficulty: %s\n", problem);
    std::fputs(
        "usage: stage_difficulty [--stages A-B] [--jobs N] [--versions N] [--out FILE] [--check-only]\n"
        "                        [--resources DIR] [--tracks DIR] [--maps DIR]\n",
        stderr);
    return 2;
}

// A file that cannot be opened gives an empty string, the same as an empty file. main relies on
// this for a first run, where no table exists yet. Binary mode keeps the bytes as they are on
// disk, which the fingerprint needs.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 50, jobs = 4, versions = 80;
    bool checkOnly = false;
    std::string resources = PELMORA_RESOURCE_DIR;
    std::string tracks = std::string(PELMORA_SOURCE_DIR) + "/content/tracks";
    std::string maps = std::string(PELMORA_SOURCE_DIR) + "/content/data";
    std::string out = std::string(PELMORA_SOURCE_DIR) + "/tools/stagegen/difficulty.md";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value fails this test and ends in the last branch, reported as
        // an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--stages" && hasValue) {
            const std::string range = argv[++i];
            const size_t dash = range.find('-');
            // "3-9" gives 3 and 9. "7" has no dash, so substr takes the whole text and last
            // repeats first. atoi yields 0 for text without a number, which the range test
            // refuses, as it does "3-".
            first = std::atoi(range.substr(0, dash).c_str());
            last = dash == std::string::npos ? first : std::atoi(range.substr(dash + 1).c_str());
            if (first < 1 || last > 50 || first > last) return usage("--stages needs A-B within 1-50");
        } else if (arg == "--jobs" && hasValue) {
            // Text that is no number becomes 0 and is raised to 1, so at least one process runs.
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--versions" && hasValue) {
            versions = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--tracks" && hasValue) {
            tracks = argv[++i];
        } else if (arg == "--maps" && hasValue) {
            maps = argv[++i];
        } else if (arg == "--check-only") {
            checkOnly = true;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }

    // The rows already there stay for the stages not measured now.
    std::map<int, DifficultyRow> rows;
    const std::string before = readFile(out);
    if (!before.empty()) {
        std::vector<DifficultyRow> kept;
        std::string error;
        // A non-empty file that is not this table ends the run before anything is written, so a
        // mistyped --out does not overwrite some other file.
        if (!stage_difficulty::parseTable(before, kept, error)) {
            std::fprintf(stderr, "stage_difficulty: %s: %s\n", out.c_str(), error.c_str());
            return 1;
        }
        for (const DifficultyRow& row : kept) rows[row.stage] = row;
    }

    int status = 0;
    if (!checkOnly) {
        std::vector<int> stages;
        std::vector<std::string> mapFiles;
        for (int s = first; s <= last; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "/stage_%02d.tmx", s);
            stages.push_back(s);
            mapFiles.push_back(maps + name);
        }
        std::string why;
        const std::string checker = pelmora_stage::DesignChecks::findChecker("");
        const pelmora_stage::DesignChecks::Facts facts =
            checker.empty() ? pelmora_stage::DesignChecks::Facts{}
                            : pelmora_stage::DesignChecks::measure(checker, mapFiles, jobs, why);
        // No checker and a failed measure both leave facts empty. Stopping here comes before the
        // slow replays and leaves the old table untouched.
        if (facts.empty()) {
            std::fprintf(stderr, "stage_difficulty: the maps could not be measured: %s\n",
                         checker.empty() ? "no tools/stagegen/check.py" : why.c_str());
            return 1;
        }
        // The result has an entry for each stage asked for, with error set where it failed, so
        // each stage's old row is either replaced or removed.
        for (const auto& [stage, measure] : stage_difficulty::measureStages(stages, jobs, versions, resources, tracks)) {
            char name[32];
            std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
            auto fact = facts.find(name);
            // Both keys are checked because at() below throws on a missing one, and the stick's
            // length must be above zero because the bottleneck is divided by it.
            const bool measured = fact != facts.end() && fact->second.count("route") && fact->second.count("bottleneck");
            if (!measure.error.empty() || !measured || measure.stickLength <= 0.0f) {
                std::fprintf(stderr, "stage_difficulty: stage %d: %s\n", stage,
                             !measure.error.empty() ? measure.error.c_str() : "the checker has no route for its map");
                // The old row goes as well, or the table would still show a figure for a stage
                // that could not be measured. The other stages carry on.
                rows.erase(stage);
                status = 1;
                continue;
            }
            DifficultyRow row;
            row.stage = stage;
            row.route = std::atoi(fact->second.at("route").c_str());
            row.turns = measure.route.turns();
            // A bottleneck of 60 and a stick of 120 give 0.5, which difficultyFigure turns into a
            // factor of 2.
            row.narrowest = std::strtof(fact->second.at("bottleneck").c_str(), nullptr) / measure.stickLength;
            row.obstacles = measure.obstacles;
            row.clearSeconds = measure.clearSeconds;
            row.clears = measure.clears;
            row.versions = measure.versions;
            row.difficulty = stage_difficulty::difficultyFigure(row.clearSeconds, row.clears, row.versions, row.narrowest);
            char track[32];
            std::snprintf(track, sizeof track, "/stage_%02d.input", stage);
            // mapFiles begins at the first chosen stage: with --stages 11-20, stage 13 is at index
            // 2.
            row.sources = stage_difficulty::sourceFingerprint(readFile(mapFiles[static_cast<size_t>(stage - first)]),
                                                              readFile(tracks + track));
            rows[stage] = row;
        }
        // The table is written even if some stages failed, so the good measures are not lost.
        // Walking the map puts the rows in ascending order of stage.
        std::vector<DifficultyRow> all;
        for (const auto& [stage, row] : rows) all.push_back(row);
        std::string error;
        if (!engine::writeOutputFile(out, stage_difficulty::formatTable(all), 0644, &error)) {
            std::fprintf(stderr, "stage_difficulty: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu stages\n", out.c_str(), all.size());
    }

    // Built again because the block above does not run with --check-only. Kept rows are judged
    // too, so a fault outside the --stages range also gives status 1.
    std::vector<DifficultyRow> all;
    for (const auto& [stage, row] : rows) all.push_back(row);
    for (const std::string& problem : stage_difficulty::curveProblems(all)) {
        std::fprintf(stderr, "stage_difficulty: %s\n", problem.c_str());
        status = 1;
    }
    return status;
}
