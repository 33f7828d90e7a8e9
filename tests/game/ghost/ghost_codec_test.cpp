// Ghost files: a track comes back bit for bit, stays small, and every kind of bad file is refused
// with its reason.
#include "game/ghost/ghost_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/game/ghost/ghost_track_samples.h"

namespace pelmora {
namespace {

using ghost_test::wanderingTrack;

// Rewrites the trailing checksum so that only the change made to `bytes` is wrong with it.
void reseal(std::string& bytes) {
    // The checksum is the last four bytes and covers everything before them. The string must hold
    // at least four bytes, or this subtraction wraps round to a huge length.
    const std::size_t body = bytes.size() - 4;
    const auto crc = static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(body)));
    // Low byte first: a checksum of 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[body + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xff);
}

TEST(GhostCodec, GivesBackEveryPoseBitForBit) {
    GhostTrack track = wanderingTrack(7, 600);
    track.shortStick = true;
    // Values a float path can hold that a lossy or text format would bend.
    track.poses[10] = {-0.0f, std::numeric_limits<float>::denorm_min(), 123456.789f};
    track.poses[11] = {1e30f, -1e-30f, -720.125f};
    const std::string bytes = GhostCodec::encode(track);
    // An empty string is how encode refuses a track, so stop here before decoding it.
    ASSERT_FALSE(bytes.empty());

    // The stage and course passed in are what the caller expects; a file carrying others is
    // refused, as the OtherStage and OtherCourse cases below show.
    const GhostCodec::Decoded decoded = GhostCodec::decode(bytes, 7, ghost_test::kCourse);
    ASSERT_TRUE(decoded.track) << decoded.error;
    const GhostTrack& back = *decoded.track;
    EXPECT_EQ(back.stage, 7);
    EXPECT_EQ(back.course, ghost_test::kCourse);
    EXPECT_TRUE(back.shortStick);
    EXPECT_EQ(back.goalFrame, track.goalFrame);
    // Compared as bits because == on floats calls -0.0f and 0.0f equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.clearTime), std::bit_cast<std::uint32_t>(track.clearTime));
    EXPECT_EQ(back.checkpoints, track.checkpoints);
    // Must stop the test on a mismatch, since the loop indexes both lists by the original's
    // length.
    ASSERT_EQ(back.poses.size(), track.poses.size());
    for (std::size_t k = 0; k < track.poses.size(); ++k) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.poses[k].x), std::bit_cast<std::uint32_t>(track.poses[k].x)) << k;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.poses[k].y), std::bit_cast<std::uint32_t>(track.poses[k].y)) << k;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.poses[k].rotation),
                  std::bit_cast<std::uint32_t>(track.poses[k].rotation))
            << k;
    }
}

TEST(GhostCodec, ARunOfTheLongestCoursesLengthFitsIn64Kilobytes) {
    // Longer than the longest committed track plays (about 4900 frames with its count-up).
    const std::string bytes = GhostCodec::encode(wanderingTrack(29, 6000));
    ASSERT_FALSE(bytes.empty());
    // 6000 poses of three 4-byte floats are 72000 bytes raw, above the 65536 allowed, so this
    // holds only while the poses are compressed.
    EXPECT_LE(bytes.size(), 64u * 1024u);
}

TEST(GhostCodec, TheFingerprintOfACourseChangesWithAnyByteOfItsMap) {
    const std::string map = "<map><objectgroup name=\"main_shape\"/></map>";
    std::string edited = map;
    // Turns the 'c' of "objectgroup" into 'O': the length stays the same, so only the content can
    // tell the two maps apart.
    edited[10] = 'O';
    EXPECT_EQ(GhostCodec::fingerprint(map), GhostCodec::fingerprint(std::string(map)));
    EXPECT_NE(GhostCodec::fingerprint(map), GhostCodec::fingerprint(edited));
}

TEST(GhostCodec, RefusesTracksItCannotStore) {
    GhostTrack noStage = wanderingTrack(1, 10);
    noStage.stage = 0;
    EXPECT_TRUE(GhostCodec::encode(noStage).empty());
    // One pose over the limit, the smallest count that is too long.
    GhostTrack tooLong = wanderingTrack(1, GhostCodec::kMaxPoses + 1);
    EXPECT_TRUE(GhostCodec::encode(tooLong).empty());
}

// One way to damage a valid file: `spoil` edits the encoded bytes in place, `reason` is a piece of
// text the error must contain, and `name` becomes the test's suffix.
struct BadFile {
    const char* name;
    void (*spoil)(std::string& bytes);
    const char* reason;
};

class GhostCodecRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(GhostCodecRefuses, NamesWhatIsWrong) {
    std::string bytes = GhostCodec::encode(wanderingTrack(3, 300));
    ASSERT_FALSE(bytes.empty());
    GetParam().spoil(bytes);
    // Asks for the same stage and course the track was made with, so a refusal comes from the
    // damage alone.
    const GhostCodec::Decoded decoded = GhostCodec::decode(bytes, 3, ghost_test::kCourse);
    EXPECT_FALSE(decoded.track);
    EXPECT_NE(decoded.error.find(GetParam().reason), std::string::npos) << decoded.error;
}

// Cases without a reseal also pin the order of the checks: wrong lengths and a wrong magic are
// reported as such although the checksum no longer matches, while a changed pose count is caught
// by the checksum first.
INSTANTIATE_TEST_SUITE_P(
    Files, GhostCodecRefuses,
    ::testing::Values(
        BadFile{"Empty", [](std::string& b) { b.clear(); }, "truncated"},
        BadFile{"HeaderOnly", [](std::string& b) { b.resize(20); }, "truncated"},
        BadFile{"CutInThePoses", [](std::string& b) { b.resize(b.size() - 100); }, "truncated"},
        BadFile{"OneByteMore", [](std::string& b) { b.push_back('\0'); }, "trailing bytes"},
        BadFile{"PoseByteFlipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; }, "checksum"},
        BadFile{"ChecksumFlipped", [](std::string& b) { b.back() ^= 0x01; }, "checksum"},
        BadFile{"HeaderCountFlipped", [](std::string& b) { b[20] ^= 0x01; }, "checksum"},
        BadFile{"OtherMagic", [](std::string& b) { b[0] = 'X'; }, "not a ghost"},
        BadFile{"ForeignVersion",
                [](std::string& b) {
                    // Works as a foreign version only while the codec's own number is not 2.
                    b[4] = 2;
                    reseal(b);
                },
                "version 2"},
        BadFile{"OtherStage",
                [](std::string& b) {
                    b[6] = 4;
                    reseal(b);
                },
                "stage 4"},
        BadFile{"OtherCourse",
                [](std::string& b) {
                    // Flipping a bit changes the fingerprint whatever its value, where assigning a
                    // fixed byte might leave it as it was.
                    b[36] ^= 0x01;
                    reseal(b);
                },
                "another version of the course"},
        // Resealed lies in the header: the reader must not trust them.
        BadFile{"PoseCountTooLarge",
                [](std::string& b) {
                    // Gives a count of 0x7f7f7f7f, or 2139062143 poses, still positive if read as
                    // signed.
                    b[20] = b[21] = b[22] = b[23] = '\x7f';
                    reseal(b);
                },
                "out of range"},
        BadFile{"RawSizeDisagrees",
                [](std::string& b) {
                    // The pose count keeps its value, so the changed raw size no longer fits it.
                    b[28] ^= 0x04;
                    reseal(b);
                },
                "sizes disagree"},
        BadFile{"GoalPastTheLastPose",
                [](std::string& b) {
                    // The low two bytes alone make 0x7f7f, or 32639, far past the last of the 300
                    // poses.
                    b[16] = b[17] = '\x7f';
                    reseal(b);
                },
                "goal out of range"},
        BadFile{"PayloadNotDeflate",
                [](std::string& b) {
                    // Overwrites 24 bytes without changing the length; once resealed, the file
                    // passes the length and checksum checks and fails only at inflating.
                    for (std::size_t i = 40; i < 64; ++i) b[i] = '\x55';
                    reseal(b);
                },
                "does not inflate"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
