// Where pelmora-stage looks for the design checker: beside the tool, then where the package puts
// it, then the source tree; only files count.
#include "tools/pelmora_stage/design_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct CheckerLayout {
    const char* name;
    std::vector<const char*> files;    // made below the scratch folder
    std::vector<const char*> folders;  // made below the scratch folder
    const char* expected;              // below the scratch folder; nullptr: the source tree's checker
};

class FindChecker : public ::testing::TestWithParam<CheckerLayout> {
protected:
    test_support::ScratchDir scratch;
};

TEST_P(FindChecker, TakesTheFirstPlaceThatHoldsIt) {
    const CheckerLayout& layout = GetParam();
    fs::create_directories(scratch.path() / "usr" / "games");
    for (const char* folder : layout.folders) fs::create_directories(scratch.path() / folder);
    for (const char* file : layout.files) {
        fs::create_directories((scratch.path() / file).parent_path());
        std::ofstream(scratch.path() / file) << "# checker\n";
    }
    const std::string found = pelmora_stage::DesignChecks::findChecker((scratch.path() / "usr" / "games").string());
    if (layout.expected) {
        EXPECT_EQ(fs::path(found), (scratch.path() / layout.expected).lexically_normal());
    } else {
        EXPECT_EQ(fs::path(found).filename(), "check.py");
        EXPECT_NE(found.find("tools/stagegen"), std::string::npos) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindChecker,
    ::testing::Values(
        CheckerLayout{"besideTheTool", {"usr/games/stagegen/check.py", "usr/share/games/pelmora-stage/check.py"}, {},
                      "usr/games/stagegen/check.py"},
        CheckerLayout{"packaged", {"usr/share/games/pelmora-stage/check.py"}, {},
                      "usr/share/games/pelmora-stage/check.py"},
        CheckerLayout{"packagedIsAFolder", {}, {"usr/share/games/pelmora-stage/check.py"}, nullptr},
        CheckerLayout{"nothingInstalled", {}, {}, nullptr}),
    [](const ::testing::TestParamInfo<CheckerLayout>& info) { return std::string(info.param.name); });

}  // namespace
