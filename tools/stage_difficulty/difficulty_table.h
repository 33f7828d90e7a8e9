// The difficulty table of the fifty stages (tools/stagegen/difficulty.md): the figure, how it is
// written and read back, and the rule that the curve rises.
//
// The figure is what a player feels: seconds of play per clear for a player who is a few frames
// off now and then. The committed track's clear time is divided by the share of its perturbed
// versions that still clear (counted as (clears + 1) / (versions + 2), so it never divides by
// nothing), then multiplied by stick length / narrowest passage where the passage is narrower
// than the stick (the spin must be timed there).
#pragma once

#include <string>
#include <vector>

namespace stage_difficulty {

struct DifficultyRow {
    int stage = 0;
    int route = 0;             // the roomiest route's length, points (from the map)
    int turns = 0;             // of the committed track's route
    float narrowest = 0;       // narrowest passage on the roomiest route / stick length
    std::string obstacles;     // kinds, "+"-joined, "-" for none
    float clearSeconds = 0;    // the committed track's clear time
    int clears = 0;            // perturbed versions that cleared ...
    int versions = 0;          // ... of this many
    float difficulty = 0;
    std::string sources;       // fingerprint of the map and the track measured (sourceFingerprint)
};

// Eight hex digits that change whenever the map or the track does: a row whose fingerprint no
// longer matches the committed files was measured on other ones.
std::string sourceFingerprint(const std::string& mapBytes, const std::string& trackBytes);

float difficultyFigure(float clearSeconds, int clears, int versions, float narrowestOverStick);

// The markdown table, with a heading that says how the figure is made.
std::string formatTable(const std::vector<DifficultyRow>& rows);
// Reads the rows back; false (with the line) for a table that is not one this tool wrote.
bool parseTable(const std::string& text, std::vector<DifficultyRow>& rows, std::string& error);

// Stages come in groups of five that teach one thing. Within a group no stage may fall below
// `dip` times the one before it, and stage 50 must score `last` times stage 10. One line a fault.
std::vector<std::string> curveProblems(const std::vector<DifficultyRow>& rows, float dip = 0.9f, float last = 3.0f);

}  // namespace stage_difficulty
