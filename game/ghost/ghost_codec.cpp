// Writing and checking ghost files.
#include "game/ghost/ghost_codec.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace pelmora {

namespace {

// A float's bits and back, through memcpy: the browser compiler's library has no std::bit_cast.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Four bytes with no terminating zero, so it must be copied and compared by its size, not as a C
// string.
constexpr char kMagic[4] = {'P', 'G', 'H', 'O'};
// Four magic bytes, four 16-bit fields and seven 32-bit fields: 4 + 8 + 28 = 40. The offsets read
// in decode follow the order of writes in encode, so the two must change together.
constexpr std::size_t kHeaderBytes = 40;
constexpr std::size_t kChecksumBytes = 4;
// Checkpoint number, frame and time, four bytes each.
constexpr std::size_t kMarkBytes = 12;
constexpr std::size_t kPoseBytes = 12;
constexpr std::uint16_t kFlagShortStick = 1;

// Low byte first whatever the machine's own order: 0x0102 is written as 02 01.
void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
std::uint16_t getU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting; a top byte of 0x80 or more shifted as an int
// would reach the sign bit.
std::uint32_t getU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t crcOf(const void* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// The poses as twelve byte planes of frame-to-frame bit differences.
std::string packPoses(const std::vector<GhostPose>& poses) {
    const std::size_t n = poses.size();
    std::string planes(n * kPoseBytes, '\0');
    // Starting from zero makes the first frame's difference its full bits. unpackPoses has to
    // start from the same zeros.
    std::uint32_t previous[3] = {0, 0, 0};
    for (std::size_t k = 0; k < n; ++k) {
        const float values[3] = {poses[k].x, poses[k].y, poses[k].rotation};
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t bits = bitsOf(values[c]);
            // Unsigned subtraction wraps, and the addition in unpackPoses wraps back. Going from
            // 1.0 (0x3F800000) to 0.5 (0x3F000000) stores 0xFF800000, and adding that to the first
            // gives the second exactly.
            const std::uint32_t delta = bits - previous[c];
            previous[c] = bits;
            for (int b = 0; b < 4; ++b) {
                // Byte b of coordinate c in frame k. With n = 3, byte 1 of y (c = 1) in frame 2
                // lands at (4 + 1) * 3 + 2 = 17.
                planes[(static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(b)) * n + k] =
                    static_cast<char>((delta >> (8 * b)) & 0xff);
            }
        }
    }
    return planes;
}

// Reads n * 12 bytes without a check of its own; decode compares the sizes before calling it.
std::vector<GhostPose> unpackPoses(const unsigned char* planes, std::size_t n) {
    std::vector<GhostPose> poses(n);
    std::uint32_t previous[3] = {0, 0, 0};
    for (std::size_t k = 0; k < n; ++k) {
        float values[3];
        for (int c = 0; c < 3; ++c) {
            std::uint32_t delta = 0;
            for (int b = 0; b < 4; ++b) {
                delta |= static_cast<std::uint32_t>(planes[(static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(b)) * n + k])
                         << (8 * b);
            }
            previous[c] += delta;
            values[c] = floatOf(previous[c]);
        }
        poses[k] = {values[0], values[1], values[2]};
    }
    return poses;
}

GhostCodec::Decoded refuse(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

std::string GhostCodec::encode(const GhostTrack& track) {
    // The stage is stored in 16 bits, so 65536 would come back as 0 if it were let through.
    if (track.stage < 1 || track.stage > 0xffff || track.poses.size() > kMaxPoses ||
        track.checkpoints.size() > kMaxCheckpoints) {
        return {};
    }
    std::string raw;
    raw.reserve(track.checkpoints.size() * kMarkBytes + track.poses.size() * kPoseBytes);
    for (const GhostMark& mark : track.checkpoints) {
        putU32(raw, static_cast<std::uint32_t>(mark.checkpoint));
        putU32(raw, mark.frame);
        putU32(raw, bitsOf(mark.time));
    }
    raw += packPoses(track.poses);

    // On input to compress2 this is the buffer's capacity, on return the bytes used. Only that
    // many are appended below.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }

    std::string out(kMagic, sizeof kMagic);
    putU16(out, kVersion);
    putU16(out, static_cast<std::uint16_t>(track.stage));
    putU16(out, track.shortStick ? kFlagShortStick : 0);
    // Fills two bytes so that the clear time starts at offset 12.
    putU16(out, 0);
    putU32(out, bitsOf(track.clearTime));
    putU32(out, track.goalFrame);
    putU32(out, static_cast<std::uint32_t>(track.poses.size()));
    putU32(out, static_cast<std::uint32_t>(track.checkpoints.size()));
    putU32(out, static_cast<std::uint32_t>(raw.size()));
    putU32(out, static_cast<std::uint32_t>(packedSize));
    putU32(out, track.course);
    out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
    // The checksum is computed before putU32 appends it, so it covers the header and packed data
    // but not itself.
    putU32(out, crcOf(out.data(), out.size()));
    return out;
}

std::uint32_t GhostCodec::fingerprint(std::string_view mapBytes) { return crcOf(mapBytes.data(), mapBytes.size()); }

GhostCodec::Decoded GhostCodec::decode(std::string_view bytes, int stage, std::uint32_t course) {
    if (bytes.size() > kMaxFileBytes) return refuse("larger than any ghost");
    // With at least 44 bytes present, each header read stays in bounds and the subtraction for the
    // available bytes cannot wrap.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) return refuse("truncated");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0) return refuse("not a ghost file");
    const std::uint16_t version = getU16(p + 4);
    if (version != kVersion) return refuse("version " + std::to_string(version) + ", not " + std::to_string(kVersion));

    // The packed size must fill the file exactly: a file of 100 bytes has to state 56.
    const std::uint32_t packedSize = getU32(p + 32);
    const std::size_t available = bytes.size() - kHeaderBytes - kChecksumBytes;
    if (packedSize > available) return refuse("truncated");
    if (packedSize < available) return refuse("trailing bytes");
    const std::size_t body = bytes.size() - kChecksumBytes;
    // Checked before the stage and course, so a damaged file is reported as damaged and not as
    // belonging elsewhere.
    if (crcOf(p, body) != getU32(p + body)) return refuse("checksum mismatch (damaged)");

    const int fileStage = getU16(p + 6);
    if (fileStage != stage) return refuse("made on stage " + std::to_string(fileStage));
    if (getU32(p + 36) != course) return refuse("made on another version of the course");

    GhostTrack track;
    track.stage = fileStage;
    track.course = course;
    track.shortStick = (getU16(p + 8) & kFlagShortStick) != 0;
    track.clearTime = floatOf(getU32(p + 12));
    track.goalFrame = getU32(p + 16);
    const std::uint32_t poseCount = getU32(p + 20);
    const std::uint32_t markCount = getU32(p + 24);
    const std::uint32_t rawSize = getU32(p + 28);
    // Bounding the counts first keeps the 32-bit size sum below from wrapping and limits the
    // allocation: at most 256 * 12 + 54000 * 12 = 651072 bytes.
    if (poseCount == 0 || poseCount > kMaxPoses || markCount > kMaxCheckpoints) return refuse("counts out of range");
    if (rawSize != markCount * kMarkBytes + poseCount * kPoseBytes) return refuse("sizes disagree");
    // The goal frame must index a stored pose, which also rules out a value equal to the pose
    // count.
    if (!std::isfinite(track.clearTime) || track.clearTime < 0.0f || track.goalFrame >= poseCount) {
        return refuse("goal out of range");
    }

    std::vector<unsigned char> raw(rawSize);
    uLongf rawLength = rawSize;
    // Data that inflates to more than the buffer fails in zlib; data that inflates to less is
    // caught by the length comparison.
    if (uncompress(raw.data(), &rawLength, p + kHeaderBytes, packedSize) != Z_OK || rawLength != rawSize) {
        return refuse("does not inflate");
    }
    for (std::uint32_t i = 0; i < markCount; ++i) {
        const unsigned char* m = raw.data() + i * kMarkBytes;
        GhostMark mark{static_cast<int>(getU32(m)), getU32(m + 4), floatOf(getU32(m + 8))};
        // A stored number above the int range turns negative and fails the first test. Frames are
        // held to the goal frame, so they also index a stored pose.
        if (mark.checkpoint < 1 || mark.frame > track.goalFrame || !std::isfinite(mark.time) || mark.time < 0.0f) {
            return refuse("checkpoint out of range");
        }
        track.checkpoints.push_back(mark);
    }
    track.poses = unpackPoses(raw.data() + markCount * kMarkBytes, poseCount);
    // Finiteness can only be tested on the rebuilt floats, since summed differences can form the
    // bits of a NaN or an infinity.
    for (const GhostPose& pose : track.poses) {
        if (!std::isfinite(pose.x) || !std::isfinite(pose.y) || !std::isfinite(pose.rotation)) {
            return refuse("pose out of range");
        }
    }
    return {std::move(track), {}};
}

}  // namespace pelmora
