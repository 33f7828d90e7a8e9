// Encodes synthesised mono sound as a constant-bit-rate MP3 with LAME (with the LAME info frame,
// which tells gapless decoders the encoder delay and padding).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;
// Samples of delay before the first input sample in LAME's decoded output (encoder + decoder delay).
constexpr int kMp3Delay = 576 + 529;
constexpr int kMp3FrameSamples = 1152;

// Mono samples in [-1, 1] at kSampleRate; false with `error` on failure.
bool encodeMp3(const std::vector<float>& samples, int kbps, std::vector<unsigned char>& out, std::string& error);

}  // namespace assetgen
