// How the design resolution maps onto the screen.
#pragma once

namespace engine {

enum class ResolutionPolicy {
    // The design width fills the screen width; the window height in points follows the screen's
    // aspect ratio (design width × frame height ÷ frame width, rounded up to a whole point).
    FixedWidth,
    // The same with the roles of width and height swapped.
    FixedHeight,
    // The design size is stretched over the screen (points may be non-square).
    ExactFit,
    // The whole design area is shown, letterboxed; points are square.
    ShowAll,
    // The screen is filled, cropping the design area; points are square.
    NoBorder,
};

}  // namespace engine
