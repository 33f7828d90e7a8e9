// Checks the asset manifest against the game: every content name the game's code loads must be a
// frame or a file that the generator makes (or committed content), so a typo or a forgotten frame
// fails here and not on the player's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/tools/assetgen/name_scan.h"
#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::manifest;
using assetgen::Manifest;
using namespace assetgen_test;

namespace {

// Names that end like content but are files the game writes, not loads.
const std::set<std::string> kWrittenFiles = {"user_data.plist"};

// Looks for the name as a frame first, then as a file below each search folder. Both lists are
// copied once, from the manifest of the first call, and binary search needs them sorted.
bool isMade(const Manifest& m, const std::string& name) {
    static const std::vector<std::string> frames = m.frameNames();
    static const std::vector<std::string> files = m.files();
    if (std::binary_search(frames.begin(), frames.end(), name)) return true;
    for (const std::string& folder : assetgen::searchFolders()) {
        // An empty folder entry stands for the root, so the name is used alone and gets no leading
        // slash, which would match no listed file.
        std::string path = folder.empty() ? name : folder + "/" + name;
        if (std::binary_search(files.begin(), files.end(), path)) return true;
    }
    return false;
}

// Asks the disk and not the manifest: the name counts as soon as one search folder below content/
// holds it.
bool isCommittedContent(const std::string& name) {
    for (const std::string& folder : assetgen::searchFolders()) {
        fs::path p = fs::path(PELMORA_SOURCE_DIR) / "content" / folder / name;
        if (fs::exists(p)) return true;
    }
    return false;
}

// Compares the pattern text exactly, so "%d" and "%02d" are different patterns. The pointer goes
// into m.patterns and is valid only as long as that vector is unchanged.
const assetgen::NamePattern* findPattern(const Manifest& m, const std::string& pattern) {
    for (const assetgen::NamePattern& p : m.patterns)
        if (p.pattern == pattern) return &p;
    return nullptr;
}

// Why `found` cannot be loaded, or empty when it can.
std::string problemWith(const Manifest& m, const FoundName& found) {
    const std::string& name = found.name;
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    const bool isMap = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmx") == 0;
    if (kWrittenFiles.count(name)) return "";
    // A fixed name has one place to be: maps must lie in content/, and everything else must come
    // from the generator.
    if (!hasConversion(name)) {
        if (isMap) return isCommittedContent(name) ? "" : "not in content/";
        return isMade(m, name) ? "" : "not made by the asset generator";
    }
    if (!isIntegerPattern(name)) return "";  // built from text at run time; nothing to expand
    const assetgen::NamePattern* pattern = findPattern(m, name);
    if (!pattern) return "numbered name without a range in the manifest";
    // This exit must stay ahead of the expansion below, which would report committed files as not
    // made.
    if (!pattern->generated) return "";  // committed content; its owner checks the files
    // Stops at the first number that is missing, so one message stands for the whole range.
    for (const std::string& each : expand(name, pattern->first, pattern->last))
        if (!isMade(m, each)) return each + " is not made";
    return "";
}

}  // namespace

// Each case sets one kind of quote against another: a quote inside a comment, a double quote as a
// character, an escaped quote in a string and an escaped apostrophe.
TEST(NameScan, FindsStringLiteralsOutsideCommentsAndCharacters) {
    struct Case {
        const char* source;
        std::vector<std::string> literals;
    };
    const Case cases[] = {
        {R"(auto s = Sprite::create("a.png"); // "b.png")", {"a.png"}},
        {"/* \"hidden.png\" */ f(\"shown.png\");", {"shown.png"}},
        {R"(char q = '"'; g("x.mp3", "y\"z.png");)", {"x.mp3", "y\"z.png"}},
        {R"(h('\'', "after.fnt");)", {"after.fnt"}},
        {"no literals here", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(stringLiterals(c.source), c.literals) << c.source;
}

// The two answers are independent: "stage %d" is a pattern but no content, while "main_%d_%s.png"
// is content but no integer pattern.
TEST(NameScan, TellsContentNamesAndPatterns) {
    struct Case {
        const char* literal;
        bool content;
        bool integerPattern;
    };
    const Case cases[] = {
        {"main_enemy_1.png", true, false},   {"main_enemy_%d.png", true, true},
        {"data/stage_%02d.tmx", true, true}, {"new/ending_back.png", true, false},
        {".ttf", false, false},              {"stage %d", false, true},
        {"%s.png", false, false},            {"fonts/Tamelo_Basic.ttf", true, false},
        {"readme.txt", false, false},        {"main_%d_%s.png", true, false},
        {"main_point_%d_%d.png", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isContentName(c.literal), c.content) << c.literal;
        EXPECT_EQ(isIntegerPattern(c.literal), c.integerPattern) << c.literal;
    }
    // The letter after the conversion stays in place, and plain %d adds no zeros when the range
    // goes from one digit to two.
    EXPECT_EQ(expand("main_back_%db.png", 9, 10), (std::vector<std::string>{"main_back_9b.png", "main_back_10b.png"}));
    // Equal bounds give one name, since the last number is included; %02d pads 7 to 07.
    EXPECT_EQ(expand("data/stage_%02d.tmx", 7, 7), (std::vector<std::string>{"data/stage_07.tmx"}));
}

TEST(Manifest, MakesEveryNameTheGameLoads) {
    const Manifest& m = manifest();
    std::vector<FoundName> found = scanTree(std::string(PELMORA_SOURCE_DIR) + "/game");
    std::string problems;
    // Gathers all problems before the single expectation, so one run lists every bad name with its
    // file.
    for (const FoundName& f : found) {
        std::string why = problemWith(m, f);
        if (!why.empty()) problems += "  \"" + f.name + "\" in game/" + f.file + ": " + why + "\n";
    }
    EXPECT_TRUE(problems.empty()) << "content names the game loads but nobody provides:\n" << problems;
}

TEST(Manifest, CatchesANameItDoesNotMake) {
    // The check above must be able to fail: a typo, an unknown pattern and an out-of-range frame.
    const Manifest& m = manifest();
    // The last character before the dot is a letter l, not the digit 1.
    EXPECT_FALSE(problemWith(m, {"main_enemy_l.png", "x.cpp"}).empty());
    // Fails in findPattern: "sparks" has no entry, whereas "spark" in the next line has one.
    EXPECT_FALSE(problemWith(m, {"main_effect_sparks_%d.png", "x.cpp"}).empty());
    EXPECT_TRUE(problemWith(m, {"main_effect_spark_%d.png", "x.cpp"}).empty());
    EXPECT_TRUE(problemWith(m, {"BGM_Title.mp3", "x.cpp"}).empty());
    EXPECT_TRUE(problemWith(m, {"fonts/main_font_time-export.fnt", "x.cpp"}).empty());
    EXPECT_TRUE(problemWith(m, {"sneaky/sneaky_joystick_thumb.png", "x.cpp"}).empty());
    EXPECT_TRUE(problemWith(m, {"loading/main_gameimage_loading.plist", "x.cpp"}).empty());
    EXPECT_FALSE(problemWith(m, {"fonts/main_font_time.fnt", "x.cpp"}).empty());
}

TEST(Manifest, NamesAreUniqueAndPatternsMatchTheirFrames) {
    const Manifest& m = manifest();
    std::vector<std::string> frames = m.frameNames();
    // adjacent_find sees only neighbours, so this finds each duplicate only because equal names
    // stand together in a sorted list.
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end()) << "a frame is on two sheets";
    std::vector<std::string> files = m.files();
    EXPECT_EQ(std::adjacent_find(files.begin(), files.end()), files.end()) << "two entries write one file";
    for (const assetgen::NamePattern& p : m.patterns) {
        // A reversed range would expand to nothing, and both the loop below and problemWith would
        // then pass without checking a single name.
        EXPECT_LE(p.first, p.last) << p.pattern;
        // Only .png patterns are looked up here, because the list searched holds frame names and
        // not file paths.
        if (p.generated && p.pattern.find(".png") != std::string::npos) {
            for (const std::string& each : expand(p.pattern, p.first, p.last))
                EXPECT_TRUE(std::binary_search(frames.begin(), frames.end(), each)) << each;
        }
    }
}

// Compares the manifest with the disk, so the generator's output must be in the resource folder
// before this runs. A folder of the same name does not count.
TEST(Manifest, ResourceRootHoldsEveryFileItLists) {
    for (const std::string& file : manifest().files())
        EXPECT_TRUE(fs::is_regular_file(fs::path(PELMORA_RESOURCE_DIR) / file)) << file;
}
