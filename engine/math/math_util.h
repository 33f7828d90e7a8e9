// Small numeric helpers shared by the engine (angles, clamping).
#pragma once

#include <algorithm>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;

// Degrees to radians.
constexpr float degreesToRadians(float degrees) { return degrees * (kPi / 180.0f); }
// Radians to degrees.
constexpr float radiansToDegrees(float radians) { return radians * (180.0f / kPi); }
// `value` limited to [low, high].
constexpr float clampf(float value, float low, float high) { return std::clamp(value, low, high); }

}  // namespace engine
