// The default resource folder: installed layout first, then the build tree's folder beside the
// executable; only folders count.
#include "game/app/resource_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Builds small folder trees in a scratch directory and checks which resource folder is chosen for
// a given executable folder. Each table row becomes one test: its folders and files are made,
// find() is asked, and the answer is compared with the expected path or with no answer. Separate
// tests check the candidate paths as plain text and the folder of the running program.
struct Layout {
    const char* name;
    std::vector<const char*> folders;  // made below the scratch root
    std::vector<const char*> files;    // plain files made below the scratch root
    const char* executableDir;         // below the scratch root
    const char* expected;              // below the scratch root; nullptr: nothing found
};

class ResourceLocationFind : public ::testing::TestWithParam<Layout> {
protected:
    test_support::ScratchDir scratch;
    // Bound to a member of scratch, so scratch has to be declared first; members are initialised
    // in that order.
    const fs::path& root = scratch.path();
};

TEST_P(ResourceLocationFind, PicksTheFirstFolderThatIsThere) {
    const Layout& layout = GetParam();
    for (const char* folder : layout.folders) fs::create_directories(root / folder);
    for (const char* file : layout.files) {
        // The row lists only the file, so the folders above it are made here.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "not a folder";
    }
    const std::optional<std::string> found = ResourceLocation::find((root / layout.executableDir).string());
    if (layout.expected) {
        ASSERT_TRUE(found.has_value());
        // The expected path is normalised because the result must not keep a ".." step from the
        // executable's folder.
        EXPECT_EQ(fs::path(*found), (root / layout.expected).lexically_normal());
    } else {
        EXPECT_FALSE(found.has_value()) << *found;
    }
}

// The first field becomes part of the test's name, so it may hold only letters, digits and
// underscores. The two rows with a file in place of a folder show that the search passes over it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLocationFind,
    ::testing::Values(
        Layout{"installed", {"usr/games", "usr/share/games/pelmora"}, {}, "usr/games", "usr/share/games/pelmora"},
        Layout{"installedInBin", {"usr/bin", "usr/share/games/pelmora"}, {}, "usr/bin", "usr/share/games/pelmora"},
        Layout{"buildTree", {"build/resources"}, {}, "build", "build/resources"},
        Layout{"bothPrefersInstalled",
               {"usr/games/resources", "usr/share/games/pelmora"}, {}, "usr/games", "usr/share/games/pelmora"},
        Layout{"installedIsAFile", {"usr/games/resources"}, {"usr/share/games/pelmora"}, "usr/games",
               "usr/games/resources"},
        Layout{"neitherIsAFolder", {"usr/games"}, {"usr/games/resources"}, "usr/games", nullptr},
        Layout{"nothing", {"build"}, {}, "build", nullptr}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(ResourceLocation, CandidatesOfARelativeFolderStayRelative) {
    // Nothing is created on disk for this test. The leading "." disappears, giving "resources" and
    // not "./resources".
    EXPECT_EQ(ResourceLocation::candidates("."),
              (std::vector<std::string>{"../share/games/pelmora", "resources"}));
    EXPECT_EQ(ResourceLocation::candidates("/usr/games"),
              (std::vector<std::string>{"/usr/share/games/pelmora", "/usr/games/resources"}));
}

TEST(ResourceLocation, ExecutableDirectoryHoldsThisTestProgram) {
    const fs::path dir = ResourceLocation::executableDirectory();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    char self[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(fs::path(std::string(self, size_t(n))).parent_path(), dir);
}

}  // namespace
}  // namespace pelmora
