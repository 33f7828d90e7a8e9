// Keeps a screen's own sprite sheet loaded while any screen that draws from it lives: a new screen
// can be built while the old one still fades out, so the sheet goes only with the last of them.
#pragma once

#include <string>

namespace pelmora {

class SpriteSheetHold {
public:
    // `plist` names the sheet, `texture` the picture it loads (dropped from the texture cache too).
    SpriteSheetHold(std::string plist, std::string texture);
    ~SpriteSheetHold();
    SpriteSheetHold(const SpriteSheetHold&) = delete;
    SpriteSheetHold& operator=(const SpriteSheetHold&) = delete;

private:
    const std::string plist_;
    const std::string texture_;
};

}  // namespace pelmora
