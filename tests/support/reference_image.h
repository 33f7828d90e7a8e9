// Screens compared with the pictures kept in tests/fixtures/screens/. A shot is reduced to about
// 160 pixels across (the mean of each block of N x N, N at least 4) and every pixel of it must lie within a
// tolerance of the reference's, channel by channel: a moved, missing or recoloured element fails,
// the last bit of a glyph's smoothing does not. When a screen is meant to change, run
//     make update-references
// (the screenshot tests with PELMORA_UPDATE_REFERENCES=1), look at the new pictures, commit them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"

namespace test_support {

inline constexpr int kReferenceTolerance = 24;  // of 255, per channel, after the reduction

// The side of the blocks a shot of this width is reduced by.
inline int referenceReduction(int width) { return std::max(4, width / 160); }

inline engine::Image reducedForReference(const engine::Image& shot) {
    const int f = referenceReduction(shot.getWidth());
    const int w = shot.getWidth() / f, h = shot.getHeight() / f;
    engine::Image small(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < f; ++dy) {
                for (int dx = 0; dx < f; ++dx) {
                    const engine::Pixel p = shot.getPixel(x * f + dx, y * f + dy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            }
            const int n = f * f;
            small.setPixel(x, y, engine::Pixel{static_cast<uint8_t>((sum[0] + n / 2) / n),
                                               static_cast<uint8_t>((sum[1] + n / 2) / n),
                                               static_cast<uint8_t>((sum[2] + n / 2) / n),
                                               static_cast<uint8_t>((sum[3] + n / 2) / n)});
        }
    }
    return small;
}

// Compares the PNG at `shotPath` with the reference `name`.png. The reduced shot is left beside
// the shot as NAME.reduced.png, to look at when they differ.
inline ::testing::AssertionResult matchesReference(const std::string& shotPath, const std::string& name) {
    engine::Image shot;
    std::string error;
    if (!shot.loadFromFile(shotPath, &error)) return ::testing::AssertionFailure() << "no shot: " << error;
    const engine::Image small = reducedForReference(shot);
    const std::filesystem::path reference =
        std::filesystem::path(PELMORA_TEST_FIXTURES) / "screens" / (name + ".png");
    const char* update = std::getenv("PELMORA_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        if (!small.saveToPng(reference.string())) return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    const std::string reducedPath = std::filesystem::path(shotPath).replace_extension(".reduced.png").string();
    small.saveToPng(reducedPath);
    engine::Image expected;
    if (!expected.loadFromFile(reference.string(), &error)) {
        return ::testing::AssertionFailure() << "no reference picture " << reference << " (" << error
                                             << "); make update-references writes it";
    }
    if (expected.getWidth() != small.getWidth() || expected.getHeight() != small.getHeight()) {
        return ::testing::AssertionFailure() << name << ": the shot reduces to " << small.getWidth() << " x "
                                             << small.getHeight() << ", the reference is " << expected.getWidth()
                                             << " x " << expected.getHeight();
    }
    int off = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < small.getHeight(); ++y) {
        for (int x = 0; x < small.getWidth(); ++x) {
            const engine::Pixel a = small.getPixel(x, y), b = expected.getPixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            worst = std::max(worst, d);
            if (d > kReferenceTolerance && off++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (off == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << off << " of " << small.getWidth() * small.getHeight()
                                         << " reduced pixels differ by more than " << kReferenceTolerance
                                         << " (worst " << worst << ", first at " << firstX * referenceReduction(shot.getWidth())
                                         << ", " << firstY * referenceReduction(shot.getWidth()) << " in the shot); the shot is "
                                         << reducedPath << ", the reference " << reference;
}

}  // namespace test_support
