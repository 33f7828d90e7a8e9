// Decodes every generated sound with LAME's decoder and checks that it is a real MP3 of the length
// the manifest promises, audible, and that the drum roll repeats without a seam.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/assetgen/manifest.h"
#include "tools/assetgen/sounds.h"

using namespace assetgen;

namespace {

struct Decoded {
    std::vector<short> samples;
    int sampleRate = 0;
    int channels = 0;
    int encoderDelay = -1;
    int encoderPadding = -1;
};

Decoded decode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    Decoded d;
    hip_t hip = hip_decode_init();
    std::vector<short> left(1152 * 4), right(1152 * 4);
    mp3data_struct info{};
    const size_t chunk = 1024;
    for (size_t at = 0; at <= bytes.size(); at += chunk) {
        size_t n = at < bytes.size() ? std::min(chunk, bytes.size() - at) : 0;
        auto* data = reinterpret_cast<unsigned char*>(bytes.data() + at);
        int delay = -1, padding = -1;
        int got = hip_decode1_headersB(hip, data, n, left.data(), right.data(), &info, &delay, &padding);
        while (true) {
            if (delay >= 0) d.encoderDelay = delay, d.encoderPadding = padding;
            if (got < 0) break;
            d.samples.insert(d.samples.end(), left.begin(), left.begin() + got);
            if (got == 0) break;
            got = hip_decode1_headersB(hip, nullptr, 0, left.data(), right.data(), &info, &delay, &padding);
        }
        if (n == 0) break;
    }
    if (info.header_parsed) {
        d.sampleRate = info.samplerate;
        d.channels = info.stereo;
    }
    hip_decode_exit(hip);
    return d;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i % s.size()]) * s[i % s.size()];
    return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST(Sounds, DecodeToTheirLengthAndAreAudible) {
    std::set<std::string> contents;
    for (const SoundSpec& sound : manifest().sounds) {
        SCOPED_TRACE(sound.path);
        std::string path = std::string(PELMORA_RESOURCE_DIR) + "/" + sound.path;
        Decoded d = decode(path);
        ASSERT_EQ(d.sampleRate, 44100);
        EXPECT_EQ(d.channels, 1);
        ASSERT_GE(d.encoderDelay, 0) << "no encoder info frame: gapless players cannot trim the file";
        // What a gapless player plays: the decoded frames without the encoder's delay and padding.
        double seconds = double(int(d.samples.size()) - d.encoderDelay - d.encoderPadding) / d.sampleRate;
        EXPECT_NEAR(seconds, sound.seconds, 0.03);
        if (sound.loops && sound.path.find("BGM_") != std::string::npos) {
            EXPECT_GE(seconds, 8.0) << "music loops should not repeat too quickly";
        } else if (!sound.loops) {
            EXPECT_LE(seconds, 2.0) << "effects stay short";
        }
        int peak = 0;
        for (short v : d.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 32767 / 4) << "too quiet";
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(contents.insert(bytes.str()).second) << "sounds the same as another file";
    }
}

TEST(Sounds, DecodeAtTheLoudnessTheyWereSynthesisedAt) {
    // A level mistake on the way into the encoder turns every sound into a clipped square wave
    // that is still long enough and loud enough; the decoded energy and clipping tell it apart.
    for (const SoundSpec& sound : manifest().sounds) {
        SCOPED_TRACE(sound.path);
        const std::vector<float> synthesised = sound.synth();
        const Decoded d = decode(std::string(PELMORA_RESOURCE_DIR) + "/" + sound.path);
        ASSERT_FALSE(d.samples.empty());
        ASSERT_FALSE(synthesised.empty());
        const double expected = rms(synthesised, 0, synthesised.size()) * 32767.0;
        double sum = 0;
        size_t clipped = 0;
        for (short v : d.samples) {
            sum += double(v) * v;
            if (std::abs(int(v)) >= 32700) ++clipped;
        }
        const double decoded = std::sqrt(sum / double(d.samples.size() - d.encoderDelay - d.encoderPadding));
        EXPECT_NEAR(decoded, expected, expected * 0.15);
        EXPECT_LT(double(clipped), 0.001 * double(d.samples.size()));
    }
}

TEST(Sounds, DrumRollLoopsWithoutASeam) {
    // Every stroke window carries the same energy, including the one that wraps from the end of
    // the loop into its start: a looped roll has no bump, gap or click where it repeats.
    std::vector<float> roll = sounds::drumRoll();
    ASSERT_EQ(roll.size(), size_t(std::lround(sounds::kDrumRollSeconds * 44100)));
    const size_t stroke = roll.size() / sounds::kDrumRollStrokes;
    std::vector<double> energy;
    for (size_t k = 0; k < size_t(sounds::kDrumRollStrokes); ++k) energy.push_back(rms(roll, k * stroke, (k + 1) * stroke));
    double mean = 0;
    for (double e : energy) mean += e / double(energy.size());
    ASSERT_GT(mean, 0.05);
    double wrap = rms(roll, roll.size() - stroke / 2, roll.size() + stroke / 2);
    double inner = rms(roll, roll.size() / 2 - stroke / 2, roll.size() / 2 + stroke / 2);
    EXPECT_NEAR(wrap, inner, inner * 0.15);
    for (double e : energy) EXPECT_NEAR(e, mean, mean * 0.2);
    // No step at the joint: the last sample leads into the first like any neighbouring pair.
    double jump = std::abs(roll.back() - roll.front());
    double typical = 0;
    for (size_t i = 1; i < roll.size(); ++i) typical = std::max(typical, double(std::abs(roll[i] - roll[i - 1])));
    EXPECT_LE(jump, typical);
}
