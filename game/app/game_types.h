// The enumerations that cross subsystem borders, and the list of font files every screen shares.
#pragma once

#include <array>

namespace pelmora {

// Selects which best score a play reads and writes.
enum class GameMode : int { Normal = 0, Premium = 1 };

// Items bought before a play; each lasts that play.
enum class ItemType : int { Slow = 0, Defender = 1, Small = 2 };
inline constexpr int kItemTypeCount = 3;

// The screen now showing, as reported to the host; the help screen also uses it to name its way back.
enum class GameSceneCode : int { Game = 0, Title = 1, Help = 3, Pause = 4, SelectStage = 5, Clear = 6 };

// Font files, in the order every screen sees them. The first is TrueType, the others bitmap fonts.
inline constexpr std::array<const char*, 13> kFontList = {
    "fonts/Tamelo_Basic.ttf",
    "fonts/time_font_white.fnt",
    "fonts/ending_font_point-export.fnt",
    "fonts/ending_font_totalpoint-export.fnt",
    "fonts/main_font_score-export.fnt",
    "fonts/main_font_stage-export.fnt",
    "fonts/main_popup_font_stage-export.fnt",
    "fonts/main_popup_font_totalpoint-export.fnt",
    "fonts/main_popup_font_price-export.fnt",
    "fonts/main_font_time-export.fnt",
    "fonts/main_font_score_new-export.fnt",
    "fonts/main_font_score_new.fnt",
    "fonts/main_popup_font_time.fnt",
};

// Index into kFontList by the names the screens use.
enum FontIndex : int {
    kFontTTF = 0,
    kFontTimeWhite,
    kFontEndingPoint,
    kFontEndingTotalPoint,
    kFontMainScore,
    kFontMainStage,
    kFontPopupStage,
    kFontPopupTotalPoint,
    kFontPopupPrice,
    kFontMainTime,
    kFontMainScoreNewExport,
    kFontMainScoreNew,
    kFontPopupTime,
};

}  // namespace pelmora
