// The bytes of a ghost file: a fixed little-endian header (magic, version, stage, the fingerprint
// of the course's map, counts), the
// checkpoints and poses deflated with zlib, and a CRC-32 of everything before it. Poses are kept
// bit for bit: each coordinate is stored as the difference of its float's bits from the previous
// frame's, split into byte planes, which deflate packs well because a stick moves a little a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/ghost/ghost_track.h"

namespace pelmora {

class GhostCodec {
public:
    static constexpr std::uint16_t kVersion = 1;
    // Fifteen minutes of frames: far beyond any clear worth racing, and it bounds what a file may
    // ask the reader to allocate.
    static constexpr std::uint32_t kMaxPoses = 15u * 60u * 60u;
    static constexpr std::uint32_t kMaxCheckpoints = 256;
    // No valid file comes near this; larger ones are refused unread.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // The file's bytes; empty when the track cannot be stored (too many poses or checkpoints, a
    // stage number out of range).
    static std::string encode(const GhostTrack& track);

    struct Decoded {
        std::optional<GhostTrack> track;
        std::string error;  // why there is no track
    };
    // The track in `bytes`, which must be a whole, undamaged ghost of this version for `stage`,
    // made on the course whose map has the fingerprint `course`.
    static Decoded decode(std::string_view bytes, int stage, std::uint32_t course);

    // The fingerprint of a stage map's bytes (CRC-32): a ghost made before the map changed is a
    // path through another course.
    static std::uint32_t fingerprint(std::string_view mapBytes);
};

}  // namespace pelmora
