// The difficulty figure, its table and the curve rule.
#include "tools/stage_difficulty/difficulty_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

namespace stage_difficulty {

namespace {

// Turns measured stages into a markdown table and back, and judges whether the difficulty rises
// from stage to stage. formatTable writes one line of pipe-separated cells per row under kHeader,
// and parseTable accepts only a table with exactly that heading, so the two must change together
// when a column is added or moved. curveProblems needs nothing but the rows and answers in plain
// text, which leaves the exit status to its caller. Nothing is kept between calls.
constexpr const char* kHeader =
    "| stage | route | turns | narrowest / stick | obstacles | bot's clear (s) | perturbed clears | difficulty | "
    "sources |";

// Cuts one table line at its pipes and trims the spaces round each cell. Index 0 is skipped as the
// leading pipe, and a cell is stored only when its closing pipe comes, so "| 7 | - |" gives "7"
// and "-", and text after the last pipe is dropped. A pipe cannot be escaped, so no cell may
// contain one.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            const size_t a = cell.find_first_not_of(' ');
            const size_t b = cell.find_last_not_of(' ');
            // A blank cell has no first non-space character; it is stored as an empty string so
            // that later cells keep their index.
            out.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return out;
}

// True only when the whole text is one finite number. strtof stops at the first character it
// cannot use, so "12x" leaves end short of the text's end; "inf" and "nan" are read but fail
// isfinite. out is written on failure too, so test the result first.
bool number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

std::string sourceFingerprint(const std::string& mapBytes, const std::string& trackBytes) {
    // FNV-1a over both files, the map's length first so that bytes cannot slide between them.
    std::uint32_t hash = 2166136261u;
    // Bytes go in as unsigned char: a negative plain char would be sign-extended and disturb the
    // upper bits of the hash.
    const auto mix = [&hash](const std::string& bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    };
    // Map "ab" with track "c" is hashed as "2:abc", map "a" with track "bc" as "1:abc"; without
    // the length both would be "abc".
    mix(std::to_string(mapBytes.size()) + ":");
    mix(mapBytes);
    mix(trackBytes);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
    return text;
}

// For 30 s, 39 clears of 78 and a ratio of 0.5, share is 40/80 = 0.5 and timing is 2, giving 120.
// A ratio of zero or less gets the factor 1, so it is never divided by.
float difficultyFigure(float clearSeconds, int clears, int versions, float narrowestOverStick) {
    const float share = static_cast<float>(clears + 1) / static_cast<float>(versions + 2);
    const float timing = narrowestOverStick > 0.0f && narrowestOverStick < 1.0f ? 1.0f / narrowestOverStick : 1.0f;
    return clearSeconds / share * timing;
}

std::string formatTable(const std::vector<DifficultyRow>& rows) {
    // No line of this introduction may start with a pipe, because parseTable takes the first such
    // line for the heading.
    std::string text =
        "# Stage difficulty\n\n"
        "Written by `stage_difficulty` (tools/stage_difficulty) from the maps and the committed tracks; do not\n"
        "edit by hand. *route*: the roomiest route's length in points; *turns*: changes of direction of\n"
        "the committed track's route; *narrowest / stick*: the narrowest passage of that route over the\n"
        "stick's length; *perturbed clears*: versions of the track with one joystick change a few frames\n"
        "early or late, or all of them late, that still clear. *difficulty*: the bot's clear time over the\n"
        "share of perturbed clears ((clears + 1) / (versions + 2)), times stick / narrowest where the\n"
        "passage is narrower than the stick: seconds of play per clear for a slightly sloppy player.\n"
        "*sources*: a fingerprint of the map and the track measured; when either changes, measure again.\n\n";
    text += std::string(kHeader) + "\n|---:|---:|---:|---:|---|---:|---:|---:|---|\n";
    for (const DifficultyRow& row : rows) {
        char line[256];
        // Figures are rounded here, so a row read back from the file is judged by its one-decimal
        // difficulty, a freshly measured one by its full value.
        std::snprintf(line, sizeof line, "| %d | %d | %d | %.2f | %s | %.1f | %d/%d | %.1f | %s |\n", row.stage,
                      row.route, row.turns, static_cast<double>(row.narrowest), row.obstacles.c_str(),
                      static_cast<double>(row.clearSeconds), row.clears, row.versions,
                      static_cast<double>(row.difficulty), row.sources.c_str());
        text += line;
    }
    return text;
}

// rows is emptied first and filled as lines are read, so after a failure it may hold the rows
// before the bad line; use it only when the result is true.
bool parseTable(const std::string& text, std::vector<DifficultyRow>& rows, std::string& error) {
    rows.clear();
    std::istringstream in(text);
    std::string line;
    // Counts prose lines too, so that an error names the line's place in the file. The underscore
    // keeps it from hiding the function number, which is called below.
    int number_ = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number_;
        if (line.rfind("|", 0) != 0) continue;
        if (!header) {
            if (line != kHeader) {
                error = "line " + std::to_string(number_) + ": not the difficulty table's heading";
                return false;
            }
            header = true;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        const std::vector<std::string> c = cells(line);
        DifficultyRow row;
        float stage = 0, route = 0, turns = 0, clears = 0, versions = 0;
        // With any count but nine cells slash stays npos, and the chain of tests below stops at
        // once, before a missing cell could be indexed. A cell such as "61/80" splits into 61
        // clears and 80 versions.
        const size_t slash = c.size() == 9 ? c[6].find('/') : std::string::npos;
        if (slash == std::string::npos || !number(c[0], stage) || !number(c[1], route) || !number(c[2], turns) ||
            !number(c[3], row.narrowest) || !number(c[5], row.clearSeconds) ||
            !number(c[6].substr(0, slash), clears) || !number(c[6].substr(slash + 1), versions) ||
            !number(c[7], row.difficulty)) {
            error = "line " + std::to_string(number_) + ": not a row of the difficulty table";
            return false;
        }
        row.stage = static_cast<int>(stage);
        row.route = static_cast<int>(route);
        row.turns = static_cast<int>(turns);
        row.obstacles = c[4];
        row.sources = c[8];
        row.clears = static_cast<int>(clears);
        row.versions = static_cast<int>(versions);
        rows.push_back(row);
    }
    if (!header) {
        error = "no difficulty table";
        return false;
    }
    return true;
}

std::vector<std::string> curveProblems(const std::vector<DifficultyRow>& rows, float dip, float last) {
    std::map<int, float> figure;
    // Keying by stage puts the rows in order; of two rows for one stage the later one counts.
    for (const DifficultyRow& row : rows) figure[row.stage] = row.difficulty;
    std::vector<std::string> problems;
    char text[200];
    for (const auto& [stage, value] : figure) {
        if ((stage - 1) % 5 == 0) continue;  // the first of a group may start lower
        auto before = figure.find(stage - 1);
        // Only the stage directly before is compared: if stage 3 is absent, stage 4 is not checked
        // against stage 2.
        if (before == figure.end()) continue;
        // With dip at 0.9 and 20.0 for the stage before, the limit is 18: a score of 19.0 passes
        // and 17.0 is reported.
        if (value < dip * before->second) {
            std::snprintf(text, sizeof text, "stage %d scores %.1f, below %.0f %% of stage %d's %.1f", stage,
                          static_cast<double>(value), static_cast<double>(dip * 100.0f), stage - 1,
                          static_cast<double>(before->second));
            problems.push_back(text);
        }
    }
    // The overall rise cannot be tested without both ends, so a missing one is itself a problem.
    // With last at 3 and stage 10 at 15.0, stage 50 needs 45.
    auto tenth = figure.find(10), fiftieth = figure.find(50);
    if (tenth == figure.end() || fiftieth == figure.end()) {
        problems.push_back("the table lacks stage 10 or stage 50");
    } else if (fiftieth->second < last * tenth->second) {
        std::snprintf(text, sizeof text, "stage 50 scores %.1f, less than %.0f times stage 10's %.1f",
                      static_cast<double>(fiftieth->second), static_cast<double>(last),
                      static_cast<double>(tenth->second));
        problems.push_back(text);
    }
    return problems;
}

}  // namespace stage_difficulty
