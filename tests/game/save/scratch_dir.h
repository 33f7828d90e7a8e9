// The scratch directory and file helpers for the save tests, with hex conversions.
#pragma once

#include <string>

#include "tests/support/scratch_dir.h"

namespace pelmora::testing {

using test_support::readBytes;
using test_support::ScratchDir;
using test_support::writeBytes;

inline std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

inline std::string toHex(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

}  // namespace pelmora::testing
