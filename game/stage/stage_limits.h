// What a stage map can hold at most, and the least a value of it can be. A map beyond these is no
// stage (a designer's slip or a hostile download) and is refused before it can hang the game or
// exhaust its memory. Each bound leaves ten times the room of the largest shipped stage or more.
#pragma once

namespace pelmora::stage_limits {

// Points of one outline or path (shipped stages: under a hundred).
inline constexpr int kMostPolylinePoints = 2000;
// The extent of one outline or path in the map's own units (pixels of its tile grid): across
// (shipped stages: under 700) and along (shipped stages: under 8,000). The floor is cut into
// tiles over the outline's extent, so this bounds the work of building it.
inline constexpr float kMostCourseWidth = 10000.0f;
inline constexpr float kMostCourseHeight = 100000.0f;
// Objects in the whole map (shipped stages: under fifty).
inline constexpr int kMostObjects = 1000;
// The shortest pause between a generator's enemies, in seconds (shipped stages: 1.9 and more).
// A shorter one is read as this.
inline constexpr float kLeastGeneratorInterval = 0.1f;

}  // namespace pelmora::stage_limits
