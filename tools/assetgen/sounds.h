// The game's music loops and sound effects, synthesised from notes (mono, 44100 Hz).
#pragma once

#include <vector>

namespace assetgen::sounds {

std::vector<float> titleMusic();
std::vector<float> inGameMusic();
std::vector<float> resultMusic();

std::vector<float> button();
std::vector<float> enter();
std::vector<float> start();
std::vector<float> shot();
std::vector<float> gameOver();
std::vector<float> goal();
std::vector<float> spin();
std::vector<float> drumRoll();
std::vector<float> getPoint();
std::vector<float> jump();
std::vector<float> coin();

// Length in seconds of each piece as synthesised (the manifest lists these).
constexpr double kTitleSeconds = 16.0;    // 8 bars at 120 bpm
constexpr double kInGameSeconds = 14.545454545454545;  // 8 bars at 132 bpm
constexpr double kResultSeconds = 9.6;    // 4 bars at 100 bpm
constexpr double kDrumRollSeconds = 1.0;  // 24 even strokes, a whole number of them per loop
constexpr int kDrumRollStrokes = 24;

}  // namespace assetgen::sounds
