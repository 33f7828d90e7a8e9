// Writes every file of the manifest below a resource root, and draws the contact sheet.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

struct GenerateOptions {
    std::string root;                            // the resource root to fill
    std::map<std::string, std::string> sources;  // command-line option → file, for copied files
};

// Writes everything; returns false and lists what failed in `errors`.
bool generateAll(const Manifest& manifest, const GenerateOptions& options, std::vector<std::string>& errors);

// One PNG showing every frame and loose picture with its name. `filter`, when not empty, keeps only
// names containing it.
bool writeContactSheet(const Manifest& manifest, const std::string& path, const std::string& filter,
                       std::string& error);

}  // namespace assetgen
