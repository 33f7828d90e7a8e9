// Encodes synthesised mono sound as a constant-bit-rate MP3 with LAME.
#include "tools/assetgen/mp3_writer.h"

#include <lame/lame.h>

#include <cstring>

namespace assetgen {

bool encodeMp3(const std::vector<float>& samples, int kbps, std::vector<unsigned char>& out, std::string& error) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "lame_init failed";
        return false;
    }
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "lame_init_params failed";
        return false;
    }
    // The IEEE-float entry point takes full scale as +/-1, as the samples already are (the other
    // float entry point is the one that wants them scaled like 16-bit samples).
    const std::vector<float>& pcm = samples;
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200 + 16384);
    out.clear();
    const int chunk = 8192;
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        int n = int(std::min<size_t>(chunk, pcm.size() - at));
        int written = lame_encode_buffer_ieee_float(lame, pcm.data() + at, nullptr, n, buffer.data(), int(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            error = "lame encode failed";
            return false;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int flushed = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (flushed > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    // The info frame at the start was written as a placeholder; fill it in now that the length is known.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    lame_close(lame);
    return true;
}

}  // namespace assetgen
