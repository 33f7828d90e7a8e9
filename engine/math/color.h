// Colours: 8-bit RGB (node colour), 8-bit RGBA (vertex colour), float RGBA (clear colour, maths).
#pragma once

#include <cstdint>

namespace engine {

// Defines three colour value types and the conversions between them. Going from RGB bytes to RGBA
// bytes is implicit, while conversions between bytes and floats are explicit, so a change of range
// shows at the call. The forward declarations let Color4B name Color4F before its definition.
// Default-constructed colours are opaque white.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, because a constexpr object needs its class to be complete; the values
    // are given at the end of the file.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Opaque-or-given-alpha from an RGB colour.
    constexpr Color4B(const Color3B& c, uint8_t alpha = 255) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    // Rounds each float channel (clamped to [0, 1]) to 0..255.
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK, TRANSPARENT;
};

struct Color4F {
    // Nothing clamps these channels, so values outside 0 to 1 are kept until a conversion to
    // Color4B.
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Channels divided by 255.
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Channels divided by 255, with the given alpha.
    constexpr explicit Color4F(const Color3B& c, float alpha = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}
    // Exact comparison without tolerance: results of different arithmetic may differ in the last
    // bit, and a NaN channel makes a colour unequal to itself.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, BLACK, TRANSPARENT;
};

// Being inline, these definitions can sit in a header included by many source files and still name
// one object each.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
// RGB is zero as well as alpha, so interpolating towards this colour also darkens it.
inline constexpr Color4B Color4B::TRANSPARENT{0, 0, 0, 0};
inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color4F Color4F::TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
