// How the drawing modules find content files: through the file search paths, falling back to the
// name as given (an absolute or working-directory path).
#pragma once

#include <string>

namespace engine {

// The full path for `name`, or an empty text when no such file exists.
std::string resolveAssetPath(const std::string& name);
// Whole file as bytes; false with "<name>: <problem>" in `error` when it cannot be read.
bool readAssetBytes(const std::string& name, std::string& out, std::string* error = nullptr);
bool readAssetText(const std::string& name, std::string& out, std::string* error = nullptr);
// The directory part of a path including the trailing slash ("" when there is none).
std::string directoryOf(const std::string& path);

}  // namespace engine
