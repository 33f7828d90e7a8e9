// Ghosts in whole plays of the corridor stage: a clear leaves a ghost of exactly the stick's path,
// the next play shows it frame by frame under the stick, with splits at each checkpoint and at the
// goal line; only a faster clear replaces it, a bad file is ignored, and ghosts switched off show
// nothing.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "game/app/run_report.h"
#include "game/ghost/ghost_codec.h"
#include "game/ghost/ghost_runner.h"
#include "game/ghost/ghost_settings.h"
#include "game/ghost/ghost_sprite.h"
#include "game/ghost/ghost_split_label.h"
#include "game/ghost/ghost_store.h"
#include "game/stage/stage_map_file.h"
#include "tests/game/play/game_scene_fixture.h"
#include "tests/support/scratch_dir.h"

namespace pelmora::scene_test {
namespace {

struct ShownSplit {
    std::string text;
    engine::Color3B color;
    long long firstFrame = 0;
    long long lastFrame = 0;
};

// What a test saw of one play, frame by frame (keys: the play's frame, 0 for its first).
struct Seen {
    std::map<std::uint32_t, GhostPose> stick;
    std::map<std::uint32_t, GhostPose> ghost;  // while the ghost's stick was shown
    std::vector<float> checkpointTimes;
    float clearTime = 0.0f;
    std::vector<ShownSplit> splits;
    bool ghostPresent = false;
    bool ghostDrawn = false;
    int bodies = 0;  // Box2D bodies when the play started
};

bool sameBits(const GhostPose& a, const GhostPose& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.rotation) == std::bit_cast<std::uint32_t>(b.rotation);
}

class GhostPlayTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        GhostSettings::setDisabledForRun(false);
    }
    void TearDown() override {
        GhostSettings::setDisabledForRun(false);
        PlayFixture::TearDown();
    }

    GhostRunner* runner() const { return layer() ? layer()->getGhostRunner() : nullptr; }
    GhostStore store() const { return GhostStore(processFolder().string()); }
    // The corridor's map as the play reads it, and its fingerprint.
    static std::string corridorMap() { return std::string(PELMORA_TEST_FIXTURES) + "/scene/data/stage_01.tmx"; }
    static std::uint32_t corridorCourse() { return GhostCodec::fingerprint(test_support::readBytes(corridorMap())); }
    std::optional<GhostTrack> ghostOnDisk() const { return store().load(kCorridor, corridorCourse()); }

    // Notes the frame just run.
    void look(Seen& seen) {
        GhostRunner* ghost = runner();
        if (!ghost || ghost->getFrame() == 0 || !world()) return;
        const std::uint32_t k = ghost->getFrame() - 1;
        seen.stick[k] = {stick()->getPositionX(), stick()->getPositionY(), stick()->getRotation()};
        if (GhostSprite* sprite = ghost->getSprite(); sprite && sprite->isVisible()) {
            seen.ghost[k] = {sprite->getPositionX(), sprite->getPositionY(), sprite->getRotation()};
        }
        while (static_cast<int>(seen.checkpointTimes.size()) < world()->getCheckPointComp()->getPoint()) {
            seen.checkpointTimes.push_back(world()->getGameTime());
        }
        if (auto* label = dynamic_cast<engine::Label*>(scene()->getChildByTag(GameScene::kTagGhostSplit))) {
            if (seen.splits.empty() || label != lastLabel_) {
                seen.splits.push_back({label->getString(), label->getColor(), loop->getFrame(), loop->getFrame()});
                lastLabel_ = label;
            }
            seen.splits.back().lastFrame = loop->getFrame();
        } else {
            lastLabel_ = nullptr;
        }
    }

    void step(Seen& seen, int count = 1) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            look(seen);
        }
    }

    // A play of the corridor: stand `waitFrames` at the start, then straight up to the goal, on
    // until the world has cleared and a second more (the splits fade meanwhile).
    Seen clearCorridor(int waitFrames, const std::vector<ItemType>& items = {}) {
        Seen seen;
        lastLabel_ = nullptr;
        EXPECT_NE(startPlay(kCorridor, false), nullptr);
        if (!scene()) return seen;
        seen.ghostPresent = runner() && runner()->hasGhost();
        seen.ghostDrawn = runner() && runner()->getSprite();
        seen.bodies = world()->getB2World()->GetBodyCount();
        chooseItemsAndPlay(items);
        look(seen);
        step(seen, waitFrames);
        engine::DirectionalInput::getInstance()->setStick(0, 1);
        for (int i = 0; i < 1200 && world()->getStatus() != WorldStatus::Cleared; ++i) step(seen);
        engine::DirectionalInput::getInstance()->setStick(0, 0);
        EXPECT_EQ(world()->getStatus(), WorldStatus::Cleared);
        seen.clearTime = world()->getGameTime();
        step(seen, 70);
        return seen;
    }

    engine::Label* lastLabel_ = nullptr;
};

TEST_F(GhostPlayTest, AClearLeavesAGhostOfExactlyTheSticksPath) {
    launch();
    const Seen seen = clearCorridor(20);
    EXPECT_FALSE(seen.ghostPresent);
    EXPECT_TRUE(seen.splits.empty());  // nothing to race yet

    const std::optional<GhostTrack> ghost = ghostOnDisk();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->stage, kCorridor);
    EXPECT_FALSE(ghost->shortStick);
    EXPECT_FLOAT_EQ(ghost->clearTime, seen.clearTime);
    // Every frame from the first of the play to the clear, as the stick stood at its end.
    ASSERT_FALSE(seen.stick.empty());
    EXPECT_EQ(seen.stick.begin()->first, 0u);
    ASSERT_GE(seen.stick.size(), ghost->poses.size());
    ASSERT_GT(ghost->poses.size(), 200u);
    for (std::uint32_t k = 0; k < ghost->poses.size(); ++k) {
        ASSERT_TRUE(seen.stick.count(k)) << k;
        EXPECT_TRUE(sameBits(ghost->poses[k], seen.stick.at(k))) << "frame " << k;
    }
    // It stood still while waiting, then climbed past both checkpoints to the goal.
    EXPECT_EQ(ghost->poses[0].y, ghost->poses[19].y);
    EXPECT_GT(ghost->poses.back().y, 640.0f);
    ASSERT_EQ(ghost->checkpoints.size(), 2u);
    EXPECT_FLOAT_EQ(ghost->checkpoints[0].time, seen.checkpointTimes[0]);
    EXPECT_FLOAT_EQ(ghost->checkpoints[1].time, seen.checkpointTimes[1]);
}

TEST_F(GhostPlayTest, TheNextPlayShowsTheGhostFrameByFrameUnderTheStick) {
    launch();
    const Seen first = clearCorridor(40);
    const Seen second = clearCorridor(10);
    EXPECT_TRUE(second.ghostPresent);
    EXPECT_TRUE(second.ghostDrawn);
    EXPECT_EQ(second.bodies, first.bodies);  // the ghost has no body: nothing can touch it

    const std::optional<GhostTrack> ghost = ghostOnDisk();
    ASSERT_TRUE(ghost);
    // The first play's run was replaced by the faster second one; what the second play showed is
    // the first play's stick in the same frame, in every frame the ghost had.
    ASSERT_FALSE(second.ghost.empty());
    std::uint32_t compared = 0;
    for (const auto& [k, pose] : second.ghost) {
        ASSERT_TRUE(first.stick.count(k)) << k;
        EXPECT_TRUE(sameBits(pose, first.stick.at(k))) << "frame " << k;
        ++compared;
    }
    EXPECT_GE(compared, static_cast<std::uint32_t>(second.stick.size() - 80));  // to the end of the second play

    GhostSprite* sprite = runner()->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_LT(sprite->getLocalZOrder(), stick()->getLocalZOrder());
    EXPECT_EQ(sprite->getParent(), world());
    EXPECT_LT(sprite->getOpacity(), 255);
    EXPECT_FALSE(sprite->isShortStick());
}

struct SplitCase {
    const char* name;
    int ghostWait;
    int playWait;
    const char* text;  // every split: the play stood this much longer (or shorter) at the start
    bool ahead;
};

class GhostSplits : public GhostPlayTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(GhostSplits, EachCheckpointAndTheGoalShowTheDifferenceForAboutASecond) {
    const SplitCase& c = GetParam();
    launch();
    const Seen ghost = clearCorridor(c.ghostWait);
    const Seen play = clearCorridor(c.playWait);

    ASSERT_EQ(play.splits.size(), 3u);  // two checkpoints and the goal line
    ASSERT_EQ(play.checkpointTimes.size(), 2u);
    ASSERT_EQ(ghost.checkpointTimes.size(), 2u);
    const float deltas[3] = {play.checkpointTimes[0] - ghost.checkpointTimes[0],
                             play.checkpointTimes[1] - ghost.checkpointTimes[1], play.clearTime - ghost.clearTime};
    for (int i = 0; i < 3; ++i) {
        const ShownSplit& split = play.splits[static_cast<std::size_t>(i)];
        EXPECT_EQ(split.text, GhostRace::formatSplit(deltas[i])) << i;
        EXPECT_EQ(split.text, c.text) << i;
        EXPECT_EQ(split.color, c.ahead ? GhostSplitLabel::kAheadColor : GhostSplitLabel::kBehindColor) << i;
        const long long shown = split.lastFrame - split.firstFrame + 1;
        EXPECT_GE(shown, 55) << i;
        EXPECT_LE(shown, 62) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, GhostSplits,
                         ::testing::Values(SplitCase{"Ahead", 60, 30, "-0.50", true},
                                           SplitCase{"Behind", 30, 96, "+1.10", false}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST_F(GhostPlayTest, ASlowerClearKeepsTheGhostAndAFasterOneReplacesItWhateverTheScores) {
    launch();
    // All three clear well inside the doubled bonus: the same score each time.
    (void)clearCorridor(60);
    const std::string firstBytes = test_support::readBytes(store().pathFor(kCorridor));
    ASSERT_FALSE(firstBytes.empty());
    const float firstTime = ghostOnDisk()->clearTime;

    (void)clearCorridor(90);
    EXPECT_EQ(test_support::readBytes(store().pathFor(kCorridor)), firstBytes) << "a slower clear replaced the ghost";

    const Seen faster = clearCorridor(30);
    const std::optional<GhostTrack> replaced = ghostOnDisk();
    ASSERT_TRUE(replaced);
    EXPECT_FLOAT_EQ(replaced->clearTime, faster.clearTime);
    EXPECT_LT(replaced->clearTime, firstTime);
}

TEST_F(GhostPlayTest, ADamagedGhostIsIgnoredWithOneLineAndReplacedAtTheNextClear) {
    launch();
    std::filesystem::create_directories(processFolder() / GhostStore::kFolder);
    test_support::writeBytes(store().pathFor(kCorridor), std::string(300, '\x5a'));
    log.clear();

    const Seen seen = clearCorridor(0);
    EXPECT_FALSE(seen.ghostPresent);
    EXPECT_FALSE(seen.ghostDrawn);
    EXPECT_TRUE(seen.splits.empty());
    int lines = 0;
    for (const std::string& line : log) lines += line.find(store().pathFor(kCorridor)) != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(ghostOnDisk()) << "the clear did not replace the damaged file";
}

TEST_F(GhostPlayTest, AGhostMadeBeforeTheCoursesMapChangedIsIgnored) {
    launch();
    (void)clearCorridor(60);
    std::optional<GhostTrack> ghost = ghostOnDisk();
    ASSERT_TRUE(ghost);
    ghost->course ^= 1;  // as if made on the map before an edit
    ASSERT_TRUE(store().save(*ghost));
    log.clear();

    const Seen seen = clearCorridor(90);  // slower than the old run, yet the only one on this course
    EXPECT_FALSE(seen.ghostPresent);
    EXPECT_TRUE(seen.splits.empty());
    EXPECT_TRUE(logMentions("another version of the course"));
    ASSERT_TRUE(ghostOnDisk());
    EXPECT_FLOAT_EQ(ghostOnDisk()->clearTime, seen.clearTime);
}

TEST_F(GhostPlayTest, ADesignersMapStandingInForTheStageLeavesItsGhostAlone) {
    launch();
    (void)clearCorridor(60);
    const std::string before = test_support::readBytes(store().pathFor(kCorridor));
    ASSERT_FALSE(before.empty());

    StageMapFile::standIn(kCorridor, corridorMap());
    const Seen seen = clearCorridor(0);  // faster, but on the stand-in
    StageMapFile::clearStandIns();
    EXPECT_FALSE(seen.ghostPresent);
    EXPECT_FALSE(seen.ghostDrawn);
    EXPECT_EQ(test_support::readBytes(store().pathFor(kCorridor)), before);
}

struct OffCase {
    const char* name;
    bool preferenceOff;
    bool commandLineOff;
};

class GhostsOff : public GhostPlayTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(GhostsOff, DrawNoGhostAndNoSplits) {
    launch();
    (void)clearCorridor(60);
    ASSERT_TRUE(ghostOnDisk());
    if (GetParam().preferenceOff) GhostSettings::setEnabled(false);
    GhostSettings::setDisabledForRun(GetParam().commandLineOff);
    EXPECT_FALSE(GhostSettings::isEnabled());

    const Seen seen = clearCorridor(10);
    EXPECT_FALSE(seen.ghostDrawn);
    EXPECT_TRUE(seen.ghost.empty());
    EXPECT_TRUE(seen.splits.empty());
    EXPECT_EQ(world()->getChildByTag(GhostRunner::kTagGhost), nullptr);
    // The faster clear is still kept for when ghosts come back on.
    EXPECT_FLOAT_EQ(ghostOnDisk()->clearTime, seen.clearTime);
}

INSTANTIATE_TEST_SUITE_P(Switches, GhostsOff,
                         ::testing::Values(OffCase{"Preference", true, false}, OffCase{"CommandLine", false, true}),
                         [](const ::testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

TEST_F(GhostPlayTest, TheSwitchIsOnePreferenceKey) {
    launch();
    EXPECT_TRUE(GhostSettings::isEnabled());
    GhostSettings::setEnabled(false);
    EXPECT_FALSE(PrivateUserDefault::getValue("Pelmora_ghost", true));
    GhostSettings::setEnabled(true);
    EXPECT_TRUE(PrivateUserDefault::getValue("Pelmora_ghost", false));
}

TEST_F(GhostPlayTest, TheGhostPausesWithThePlay) {
    launch();
    (void)clearCorridor(0);
    Seen seen;
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    engine::DirectionalInput::getInstance()->setStick(0, 1);
    step(seen, 30);
    GhostSprite* sprite = runner()->getSprite();
    ASSERT_NE(sprite, nullptr);
    const std::uint32_t frame = runner()->getFrame();
    const engine::Vec2 where = sprite->getPosition();
    const float turned = sprite->getRotation();

    scene()->pauseGame(false);
    frames(45);
    EXPECT_EQ(runner()->getFrame(), frame);
    EXPECT_EQ(sprite->getPosition(), where);
    EXPECT_EQ(sprite->getRotation(), turned);

    scene()->restartTouched();
    frames(3);
    EXPECT_EQ(runner()->getFrame(), frame + 3);
    EXPECT_NE(sprite->getPosition(), where);
    engine::DirectionalInput::getInstance()->setStick(0, 0);
}

TEST_F(GhostPlayTest, AGhostOfTheShorterStickShowsTheShortPicture) {
    launch();
    UserDataManager::getInstance()->getUserData()->coin = 1000;
    (void)clearCorridor(0, {ItemType::Small});
    ASSERT_TRUE(ghostOnDisk());
    EXPECT_TRUE(ghostOnDisk()->shortStick);

    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    GhostSprite* sprite = runner()->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isShortStick());
    engine::SpriteFrame* shortFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(PlayerSprite::kFrameStickShort);
    ASSERT_NE(shortFrame, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(shortFrame));
}

TEST_F(GhostPlayTest, TheReportSaysWhetherAGhostIsLoadedAndItsFrame) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    engine::ValueMap before = RunReport::collect(1, scene());
    ASSERT_TRUE(before.count("ghost"));
    EXPECT_FALSE(before["ghost"].asValueMap()["present"].asBool());

    (void)clearCorridor(0);
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    // From the scene's entry, before the play has started.
    engine::ValueMap entered = RunReport::collect(1, scene());
    EXPECT_TRUE(entered["ghost"].asValueMap()["present"].asBool());
    EXPECT_EQ(entered["ghost"].asValueMap()["frame"].asInt(), 0);
    chooseItemsAndPlay();
    frames(25);
    engine::ValueMap playing = RunReport::collect(1, scene());
    EXPECT_EQ(playing["ghost"].asValueMap()["frame"].asInt(), static_cast<int>(runner()->getFrame()));
    EXPECT_GE(runner()->getFrame(), 25u);
}

}  // namespace
}  // namespace pelmora::scene_test
