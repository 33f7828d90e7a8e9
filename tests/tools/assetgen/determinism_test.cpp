// Runs the asset generator twice into fresh folders: both runs must write exactly the manifest's
// files, byte for byte the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;

namespace {
// A path that cannot be opened gives an empty string, so contents are compared only once both runs
// are known to list the same files.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order; sorting makes the lists comparable with each other
    // and with the manifest's.
    std::sort(out.begin(), out.end());
    return out;
}

int generate(const fs::path& out) {
    // The command goes through a shell, so the quotes keep a path with spaces in one argument.
    std::string command = std::string("\"") + PELMORA_ASSETGEN_EXE + "\" --out \"" + out.string() + "\" --ttf \"" +
                          PELMORA_ROUNDED_TTF + "\"";
    return std::system(command.c_str());
}
}  // namespace

TEST(Generation, IsDeterministicAndWritesExactlyTheManifest) {
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("assetgen_twice_" + std::to_string(::getpid()));
    fs::remove_all(base);
    ASSERT_EQ(generate(base / "a"), 0);
    ASSERT_EQ(generate(base / "b"), 0);
    std::vector<std::string> a = listFiles(base / "a"), b = listFiles(base / "b");
    EXPECT_EQ(a, assetgen::manifest().files());
    // This stops the test on a mismatch, because the loop below looks up the first run's names in
    // both folders.
    ASSERT_EQ(a, b);
    for (const std::string& f : a) EXPECT_TRUE(readAll(base / "a" / f) == readAll(base / "b" / f)) << f << " differs";
    fs::remove_all(base);
}
