// The shared enumerations are header-only; this unit keeps the library target non-empty and checks
// the font list at compile time.
#include "game/app/game_types.h"

#include <string_view>

namespace pelmora {
static_assert(std::string_view(kFontList[kFontTTF]).ends_with(".ttf"));
static_assert(std::string_view(kFontList[kFontPopupTime]) == "fonts/main_popup_font_time.fnt");
}  // namespace pelmora
