// The difficulty figure, its table written and read back, and the rule that the curve rises: a
// stage that dips more than allowed within its group, or a last stage not hard enough, is named.
#include "tools/stage_difficulty/difficulty_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage_difficulty {
namespace {

TEST(DifficultyFigure, SecondsPerClearOfASloppyPlayer) {
    struct Case {
        float seconds;
        int clears, versions;
        float narrowest;
        float figure;
    };
    const Case cases[] = {
        {10.0f, 40, 40, 1.5f, 10.0f * 42 / 41},   // every version clears: barely above the clear time
        {10.0f, 0, 40, 1.5f, 10.0f * 42},         // none does: never a division by nothing
        {20.0f, 20, 40, 2.0f, 20.0f * 42 / 21},   // half of them
        {20.0f, 20, 40, 0.5f, 20.0f * 42 / 21 * 2},  // a slot half the stick: twice as hard
        {20.0f, 20, 40, 1.0f, 20.0f * 42 / 21},   // a passage the stick's length needs no timing
        {12.0f, 0, 0, 1.2f, 24.0f},               // no versions: half a chance
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(difficultyFigure(c.seconds, c.clears, c.versions, c.narrowest), c.figure, 1e-3f)
            << c.seconds << " s, " << c.clears << "/" << c.versions << ", " << c.narrowest;
    }
}

std::vector<DifficultyRow> curve(const std::vector<float>& figures) {
    std::vector<DifficultyRow> rows;
    for (size_t i = 0; i < figures.size(); ++i) {
        DifficultyRow row;
        row.stage = static_cast<int>(i) + 1;
        row.route = 1000 + 10 * row.stage;
        row.turns = row.stage / 3;
        row.narrowest = 1.25f;
        row.obstacles = row.stage < 6 ? "-" : "mine+gate";
        row.clearSeconds = 10.0f + row.stage * 0.5f;
        row.clears = 30;
        row.versions = 40;
        row.difficulty = figures[i];
        row.sources = sourceFingerprint("map " + std::to_string(row.stage), "track");
        rows.push_back(row);
    }
    return rows;
}

std::vector<float> rising() {
    std::vector<float> figures;
    for (int stage = 1; stage <= 50; ++stage) figures.push_back(10.0f + 2.0f * static_cast<float>(stage));
    return figures;
}

TEST(DifficultyTable, WrittenAndReadBack) {
    const std::vector<DifficultyRow> rows = curve(rising());
    const std::string text = formatTable(rows);
    std::vector<DifficultyRow> read;
    std::string error;
    ASSERT_TRUE(parseTable(text, read, error)) << error;
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].stage, rows[i].stage);
        EXPECT_EQ(read[i].route, rows[i].route);
        EXPECT_EQ(read[i].turns, rows[i].turns);
        EXPECT_NEAR(read[i].narrowest, rows[i].narrowest, 0.005f);
        EXPECT_EQ(read[i].obstacles, rows[i].obstacles);
        EXPECT_NEAR(read[i].clearSeconds, rows[i].clearSeconds, 0.05f);
        EXPECT_EQ(read[i].clears, 30);
        EXPECT_EQ(read[i].versions, 40);
        EXPECT_NEAR(read[i].difficulty, rows[i].difficulty, 0.05f);
        EXPECT_EQ(read[i].sources, rows[i].sources);
    }
}

TEST(DifficultyTable, TheFingerprintFollowsBothFiles) {
    const std::string base = sourceFingerprint("<map/>", "80 tap 1 1\n");
    EXPECT_EQ(base.size(), 8u);
    EXPECT_EQ(sourceFingerprint("<map/>", "80 tap 1 1\n"), base);
    EXPECT_NE(sourceFingerprint("<map />", "80 tap 1 1\n"), base);
    EXPECT_NE(sourceFingerprint("<map/>", "81 tap 1 1\n"), base);
    EXPECT_NE(sourceFingerprint("<map/>8", "0 tap 1 1\n"), base) << "a byte moved from the track to the map";
}

TEST(DifficultyTable, AForeignOrDamagedTableIsRefused) {
    std::vector<DifficultyRow> rows;
    std::string error;
    const std::string good = formatTable(curve({10, 11}));
    const std::string cases[] = {
        "",
        "| stage | score |\n|---|---|\n| 1 | 2 |\n",
        good + "| 3 | 1000 | 2 | 1.1 | mine | 9.0 | 3 of 40 | 12.0 | 0a1b2c3d |\n",
        good + "| 3 | 1000 | 2 | wide | mine | 9.0 | 3/40 | 12.0 | 0a1b2c3d |\n",
        good + "| 3 | 1000 | 2 | 1.1 | mine | 9.0 | 3/40 | 12.0 |\n",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(parseTable(text, rows, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DifficultyCurve, ARisingCurvePasses) {
    EXPECT_TRUE(curveProblems(curve(rising())).empty());
    // Dips are allowed down to 90 % within a group, and anywhere at a group's first stage.
    std::vector<float> figures = rising();
    figures[6] = 0.9f * figures[5];           // stage 7: exactly 90 % of stage 6
    figures[10] = 0.5f * figures[9];          // stage 11 starts a group
    figures[11] = std::max(figures[11], figures[10]);
    EXPECT_TRUE(curveProblems(curve(figures)).empty());
}

TEST(DifficultyCurve, AStageOutOfItsPlaceIsNamed) {
    struct Case {
        int stage;
        float factor;  // of the stage before it
        const char* problem;
    };
    const Case cases[] = {
        {7, 0.85f, "stage 7 scores"},
        {25, 0.5f, "stage 25 scores"},
        {50, 0.89f, "stage 50 scores"},
    };
    for (const Case& c : cases) {
        std::vector<float> figures = rising();
        figures[static_cast<size_t>(c.stage - 1)] = c.factor * figures[static_cast<size_t>(c.stage - 2)];
        const std::vector<std::string> problems = curveProblems(curve(figures));
        ASSERT_EQ(problems.size(), 1u) << c.stage;
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

TEST(DifficultyCurve, TheLastStageMustBeThreeTimesTheTenth) {
    std::vector<float> figures = rising();  // stage 10: 30, stage 50: 110
    ASSERT_TRUE(curveProblems(curve(figures)).empty());
    for (float& f : figures) f = f < 30.0f ? f : 30.0f + (f - 30.0f) * 0.5f;  // stage 50: 70
    const std::vector<std::string> problems = curveProblems(curve(figures));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("less than 3 times stage 10"), std::string::npos) << problems[0];
    EXPECT_FALSE(curveProblems(curve({1, 2, 3})).empty()) << "a table without stages 10 and 50 cannot pass";
}

}  // namespace
}  // namespace stage_difficulty
