// Mock screens (title, a course in play, the result) composed from the generated frames, to judge
// at a glance whether everything reads as one game. Not used by the game itself.
#pragma once

#include <string>

namespace assetgen {

bool writePreview(const std::string& path, std::string& error);

}  // namespace assetgen
