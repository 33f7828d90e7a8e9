// The one list of everything the asset generator makes (see manifest.h).
#include "tools/assetgen/manifest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/art.h"
#include "tools/assetgen/data_files.h"
#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace p = palette;

// The path is copied and only its last extension is replaced, so plistPath itself stays as it was
// and the texture always lands in the same folder under the same base name. For
// "images/main_gameimage_1.plist" the result is "images/main_gameimage_1.png". Two sheets whose
// paths differ only in the extension would therefore share one texture path.
std::string SheetSpec::texturePath() const {
    std::filesystem::path path(plistPath);
    return path.replace_extension(".png").string();
}

// Expands the rows in the order they are listed, without sorting. A plain row gives one frame; a
// numbered row gives one per number of its range, all with the row's size and draw function.
// {"main_effect_spark_%d.png", 1, 6, 32, 32, ...} becomes main_effect_spark_1.png to
// main_effect_spark_6.png with indices 1 to 6, and the index is what lets a single function draw
// six different pictures.
std::vector<Frame> SheetSpec::frames() const {
    std::vector<Frame> out;
    for (const FrameRow& row : rows) {
        // Only the exact text "%d" makes a row numbered. A width such as "%02d" does not match
        // here, so such a row would come out as one frame with the raw pattern for its name.
        if (row.name.find("%d") == std::string::npos) {
            out.push_back({row.name, row.width, row.height, 0, row.draw});
            continue;
        }
        // Both ends are included: 1 to 1, as in the stage clear logo, gives one frame with index 1
        // rather than 0. A row whose last is below its first gives no frames at all.
        for (int i = row.first; i <= row.last; ++i) {
            char name[256];
            // The row name itself serves as the format string and receives a single int, so it
            // must hold no other conversion, and a literal percent sign would have to be doubled.
            // snprintf cuts a name longer than 255 characters instead of overrunning the buffer.
            std::snprintf(name, sizeof name, row.name.c_str(), i);
            out.push_back({name, row.width, row.height, i, row.draw});
        }
    }
    return out;
}

// Fills the tables without drawing, synthesising or writing anything: the entries hold functions
// to be called later. In a sheet row the two numbers after the name are the range, 0, 0 for a
// plain name, and the next two are the size in design points. The patterns are gathered at the end
// from m.sheets, so a sheet added below that loop would keep its frames but lose its patterns.
static Manifest build() {
    Manifest m;
    // Shared by the two white time fonts so that they keep the same look. The values are gradient
    // top, gradient bottom, outline colour and outline width, the last in texture pixels and not
    // in design points.
    const FontLook whiteFont{p::white, hex(0xdff3ff), p::navy, 3};

    // Sheets loaded at launch.
    m.sheets.push_back({"images/main_gameimage_1.plist",
                        {
                            // The stick and its outline: long in x, thin in y (the hit boxes follow).
                            {"main_player_barrier.png", 0, 0, 96, 16, art::stick(false)},
                            {"main_player_border.png", 0, 0, 96, 16, art::stickOutline()},
                            {"main_player_barrier_short.png", 0, 0, 64, 16, art::stick(true)},
                            {"main_player_border_short.png", 0, 0, 64, 16, art::stickOutline()},
                            // Obstacles, one look per type.
                            {"main_enemy_1.png", 0, 0, 32, 32, art::mine()},
                            {"main_enemy_2.png", 0, 0, 64, 64, art::gear()},
                            {"main_enemy_3.png", 0, 0, 48, 48, art::bumper()},
                            {"main_enemy_3_1.png", 0, 0, 48, 48, art::bumper()},
                            {"main_enemy_4.png", 0, 0, 24, 24, art::gateBase()},
                            {"main_enemy_4_1.png", 0, 0, 24, 24, art::gateBase()},
                            {"main_enemy_4_2.png", 0, 0, 10, 50, art::gateBar()},
                            {"main_enemy_5.png", 0, 0, 64, 64, art::room()},
                            {"main_enemy_6.png", 0, 0, 96, 24, art::hazardBar()},
                            {"main_enemy_7.png", 0, 0, 64, 64, art::cross()},
                            {"main_enemy_8.png", 0, 0, 32, 32, art::orbMine()},
                            {"main_enemy_8_1.png", 0, 0, 32, 32, art::orbMine()},
                            {"main_enemy_9.png", 0, 0, 64, 32, art::machineBlock()},
                            {"main_enemy_9_1.png", 0, 0, 64, 32, art::machineBlock()},
                            {"main_enemy_10.png", 0, 0, 64, 64, art::triStar()},
                            {"main_enemy_11.png", 0, 0, 64, 64, art::pulseDisc()},
                            {"main_gimmick_1.png", 0, 0, 40, 40, art::spinPad()},
                            // Heads-up display.
                            {"main_frame_time.png", 0, 0, 112, 40, art::timeFrame()},
                            {"main_frame_pause.png", 0, 0, 36, 36, art::pauseButton()},
                            {"main_frame_item_back.png", 0, 0, 36, 36, art::itemBack()},
                            {"main_frame_item_stick_1.png", 0, 0, 28, 8, art::itemStick()},
                            {"main_frame_item_stick_2.png", 0, 0, 28, 28, art::itemHub()},
                            {"main_frame_item_barrier.png", 0, 0, 28, 28, art::itemBarrier()},
                            {"main_taptostart.png", 0, 0, 220, 36, art::caption("TAP TO START", p::white, p::pink, 24)},
                            // Borders: glow, line and highlight of each colour (nine-slice, caps 5 points).
                            {"line_texture_blue_1.png", 0, 0, 18, 18, art::borderLayer(p::sky, 1)},
                            {"line_texture_blue_2.png", 0, 0, 18, 18, art::borderLayer(p::sky, 2)},
                            {"line_texture_blue_3.png", 0, 0, 18, 18, art::borderLayer(p::sky, 3)},
                            {"line_texture_pink_1.png", 0, 0, 18, 18, art::borderLayer(p::pink, 1)},
                            {"line_texture_pink_2.png", 0, 0, 18, 18, art::borderLayer(p::pink, 2)},
                            {"line_texture_pink_3.png", 0, 0, 18, 18, art::borderLayer(p::pink, 3)},
                            {"line_texture_yellow_1.png", 0, 0, 18, 18, art::borderLayer(p::yellow, 1)},
                            {"line_texture_yellow_2.png", 0, 0, 18, 18, art::borderLayer(p::yellow, 2)},
                            {"line_texture_yellow_3.png", 0, 0, 18, 18, art::borderLayer(p::yellow, 3)},
                        }});
    // Sizes are points, so the 300 by 380 pop-up frame takes 600 by 760 pixels of the texture. The
    // dots in names such as main_popup_x1.5.png do no harm, because frame names never pass through
    // the extension change that the sheet path does.
    m.sheets.push_back({"images/main_gameimage_2.plist",
                        {
                            // Item selection pop-up.
                            {"main_popup_frame.png", 0, 0, 300, 380, art::popupFrame()},
                            {"main_popup_stage.png", 0, 0, 84, 26, art::caption("STAGE", p::white, p::blue, 20)},
                            {"main_popup_detailback_1.png", 0, 0, 130, 92, art::insetBox(p::sky)},
                            {"main_popup_detailback_2.png", 0, 0, 200, 52, art::insetBox(p::yellow)},
                            {"main_popup_detailback_3.png", 0, 0, 72, 22, art::insetBox(p::mint)},
                            {"main_popup_detailback_4.png", 0, 0, 120, 80, art::timeBonusBoard()},
                            {"main_popup_totalpoint.png", 0, 0, 130, 20, art::caption("YOUR COINS", p::white, p::orange, 13)},
                            {"main_popup_icon_totalpoint.png", 0, 0, 22, 22, art::coinIcon()},
                            {"main_popup_use.png", 0, 0, 150, 22, art::caption("CHOOSE ITEMS", p::white, p::blue, 14)},
                            {"main_popup_btn_item.png", 0, 0, 72, 72, art::itemButton(false)},
                            {"main_popup_btn_item_use.png", 0, 0, 72, 72, art::itemButton(true)},
                            {"main_popup_checkbox.png", 0, 0, 18, 18, art::checkBox()},
                            {"main_popup_checkbox_check.png", 0, 0, 18, 18, art::checkMark()},
                            {"main_popup_btn_play.png", 0, 0, 150, 50, art::button("PLAY", p::orange, 24)},
                            {"main_popup_x2.png", 0, 0, 44, 20, art::caption("x2.0", p::yellow, p::navy, 14)},
                            {"main_popup_x1.5.png", 0, 0, 44, 20, art::caption("x1.5", p::white, p::navy, 14)},
                            // End-of-play overlay and the video offer.
                            // The overlay centres the score in the panel and the ribbons one ribbon
                            // height above its foot: these sizes keep the ribbon under the digits.
                            {"main_frame_score.png", 0, 0, 240, 110, art::scorePanel()},
                            {"main_logo_stageclear_%d.png", 1, 1, 290, 80, art::logo("STAGE CLEAR", p::yellow, p::orange)},
                            {"main_logo_gameover.png", 0, 0, 290, 80, art::logo("GAME OVER", p::sky, p::purple)},
                            {"main_time_bonus_1.5.png", 0, 0, 180, 24, art::ribbon("TIME BONUS x1.5", p::mint)},
                            {"main_time_bonus_2.png", 0, 0, 180, 24, art::ribbon("TIME BONUS x2", p::orange)},
                            {"main_movie_bonus.png", 0, 0, 180, 24, art::ribbon("VIDEO BONUS x2", p::pink)},
                            {"main_frame_movie.png", 0, 0, 260, 190, art::movieFrame()},
                            {"main_btn_close.png", 0, 0, 36, 36, art::closeButton()},
                            {"main_btn_movie.png", 0, 0, 150, 48, art::button("WATCH", p::pink, 22)},
                            // Pause screen.
                            {"main_pause.png", 0, 0, 200, 60, art::caption("PAUSE", p::white, p::navy, 36)},
                            {"main_btn_backgame.png", 0, 0, 124, 48, art::button("RESUME", p::mint, 20)},
                            {"main_btn_backtitle.png", 0, 0, 124, 48, art::button("TITLE", p::sky, 20)},
                            {"main_btn_tamelo.png", 0, 0, 200, 42, art::button("MORE GAMES", p::purple, 18)},
                        }});
    // All four rows are numbered, so they expand to 8 + 6 + 8 + 3 = 25 frames, and each row also
    // gives one entry in the pattern list. Changing a range here changes both together.
    m.sheets.push_back({"images/main_gameimage_effect.plist",
                        {
                            {"main_effect_%d.png", 1, 8, 72, 72, art::explosion()},
                            {"main_effect_spark_%d.png", 1, 6, 32, 32, art::spark()},
                            {"main_point_1_%d.png", 1, 8, 48, 48, art::markerLight()},
                            {"main_point_2_%d.png", 1, 3, 72, 72, art::markerRing()},
                        }});
    // Ten backgrounds at five stages each cover the fifty stages of the map pattern below; more
    // stages need a longer range here too. The "b" after "%d" is plain text, so the first name is
    // main_back_1b.png.
    m.sheets.push_back({"images/main_gameimage_bg_1.plist",
                        {
                            // One course background per group of five stages; each tiles seamlessly.
                            {"main_back_%db.png", 1, 10, 160, 160, art::courseBackground()},
                        }});
    m.sheets.push_back({"images/title_gameimage.plist",
                        {
                            {"title_back_1.png", 0, 0, 320, 480, art::titleSky()},
                            {"title_back_2.png", 0, 0, 320, 480, art::titleHills()},
                            {"title_back_3.png", 0, 0, 300, 300, art::titleEmblem()},
                            {"title_title.png", 0, 0, 290, 110, art::titleLogo()},
                            {"title_btn_start.png", 0, 0, 132, 52, art::button("START", p::orange, 24)},
                            {"title_btn_worldranking.png", 0, 0, 132, 52, art::button("RANKING", p::blue, 20)},
                            {"title_btn_tamelo.png", 0, 0, 132, 42, art::button("TAMELO", p::pink, 18)},
                            {"title_icon_speaker_on.png", 0, 0, 40, 40, art::roundIcon(art::Icon::SpeakerOn, p::mint)},
                            {"title_icon_speaker_off.png", 0, 0, 40, 40, art::roundIcon(art::Icon::SpeakerOff, p::grey)},
                            {"title_icon_twitter.png", 0, 0, 40, 40, art::roundIcon(art::Icon::Share, p::sky)},
                            {"title_icon_help.png", 0, 0, 40, 40, art::roundIcon(art::Icon::Help, p::yellow)},
                            {"title_new.png", 0, 0, 38, 20, art::badge("NEW", p::red)},
                        }});
    m.sheets.push_back({"images/help_gameimage.plist",
                        {
                            {"help_back.png", 0, 0, 320, 480, art::helpBackdrop()},
                            {"help_help.png", 0, 0, 290, 370, art::helpPage()},
                        }});

    // Sheets the screens load themselves.
    m.sheets.push_back({"images/main_gameimage_select.plist",
                        {
                            {"main_select_back.png", 0, 0, 320, 480, art::selectBackdrop()},
                            {"main_select_title.png", 0, 0, 250, 46, art::banner("STAGE SELECT", p::blue)},
                            {"main_select_titleback.png", 0, 0, 124, 42, art::button("TITLE", p::sky, 18)},
                            {"main_select_left.png", 0, 0, 34, 44, art::arrow(false)},
                            {"main_select_right.png", 0, 0, 34, 44, art::arrow(true)},
                            {"main_select_stage_%d.png", 1, 50, 48, 48, art::stageButton()},
                            {"main_select_stage_lock.png", 0, 0, 48, 48, art::lockedStage()},
                        }});
    // The loading folder is not among searchFolders(), so a bare file name does not lead to this
    // sheet; it has to be asked for by its path from the resource root. The empty and full gauges
    // have the same size, which lets one lie exactly over the other.
    m.sheets.push_back({"loading/main_gameimage_loading.plist",
                        {
                            {"loading_gage_empty.png", 0, 0, 240, 22, art::gauge(false)},
                            {"loading_gage_full.png", 0, 0, 240, 22, art::gauge(true)},
                            {"loading_btn_gamestart.png", 0, 0, 124, 48, art::button("START", p::orange, 22)},
                            {"loading_text.png", 0, 0, 150, 24, art::caption("LOADING...", p::white, p::navy, 16)},
                        }});
    // The "new/" here belongs to the frame names and is no folder on disk. The sheet still writes
    // just images/ending_gameimage_new.plist and its .png, and a lookup of one of these frames
    // must include the prefix.
    m.sheets.push_back({"images/ending_gameimage_new.plist",
                        {
                            {"new/ending_back.png", 0, 0, 320, 568, art::resultBackdrop()},
                            {"new/ending_btn_title.png", 0, 0, 80, 46, art::button("TITLE", p::sky, 16)},
                            {"new/ending_btn_retry.png", 0, 0, 110, 46, art::button("RETRY", p::orange, 18)},
                            {"new/ending_btn_retry_small.png", 0, 0, 80, 46, art::button("RETRY", p::orange, 16)},
                            {"new/ending_btn_nextstage.png", 0, 0, 110, 46, art::button("NEXT STAGE", p::mint, 14)},
                            {"new/ending_btn_twitter.png", 0, 0, 80, 46, art::button("SHARE", p::blue, 16)},
                            {"new/ending_btn_stageselect.png", 0, 0, 80, 46, art::button("STAGE SELECT", p::purple, 14)},
                            {"new/ending_detailback_1.png", 0, 0, 300, 92, art::resultScoreBoard()},
                            {"new/ending_detailback_2.png", 0, 0, 240, 70, art::insetBox(p::yellow)},
                            {"new/ending_totalpoint.png", 0, 0, 170, 24, art::caption("TOTAL COINS", p::white, p::orange, 15)},
                            {"new/ending_newrecord.png", 0, 0, 110, 34, art::badge("NEW RECORD!", p::red)},
                        }});

    // Pictures loaded as files.
    m.images.push_back({"images/background_texture_1.png", 256, 256, art::floorTile(false)});
    m.images.push_back({"images/background_texture_2.png", 128, 128, art::floorTile(true)});
    // Makes nine loose files, three colours by three layers, with the same base names, size and
    // drawing as the border frames of the first sheet. The borders thus exist both as frames and
    // as files, and a change to one set must be repeated in the other to keep them alike.
    for (const char* colour : {"blue", "pink", "yellow"})
        for (int layer = 1; layer <= 3; ++layer) {
            // The conversion to std::string makes == compare the text; on two char pointers it
            // would compare addresses. The word blue stands for the palette's sky, as in the
            // sheet. Anything other than blue or pink falls through to yellow, so a fourth colour
            // in the list above needs its own case here.
            Rgba c = std::string(colour) == "blue" ? p::sky : std::string(colour) == "pink" ? p::pink : p::yellow;
            // The first piece has to be a std::string, since two char pointers cannot be added.
            // For pink and layer 2 the path is images/line_texture_pink_2.png, 18 points or 36
            // pixels square.
            m.images.push_back({std::string("images/line_texture_") + colour + "_" + std::to_string(layer) + ".png", 18,
                                18, art::borderLayer(c, layer)});
        }
    m.images.push_back({"images/title_btn_moreapps.png", 132, 42, art::button("MORE APPS", p::mint, 17)});
    // Like loading, the sneaky folder is outside searchFolders(), so both joystick pictures are
    // reached by their full relative path.
    m.images.push_back({"sneaky/sneaky_joystick_back.png", 100, 100, art::joystickBack()});
    m.images.push_back({"sneaky/sneaky_joystick_thumb.png", 44, 44, art::joystickThumb()});
    // Sits in the same folder as ending_particle.plist, which is listed with the data files below.
    m.images.push_back({"particle/ending_particle.png", 16, 16, art::confetti()});
    // The web page's icons (its manifest names them); the game itself does not load them.
    m.images.push_back({"web/icon-192.png", 96, 96, art::appIcon()});
    // The number in the file name counts pixels while the size is given in points: 256 × 2 = 512,
    // just as 96 × 2 = 192 for the smaller icon. Writing 512 here would give a picture of 1024
    // pixels.
    m.images.push_back({"web/icon-512.png", 256, 256, art::appIcon()});

    // Bitmap fonts (pixel sizes are at content scale 2).
    m.fonts = {
        {"fonts/time_font_white.fnt", 40, whiteFont},
        {"fonts/ending_font_point-export.fnt", 44, {p::white, hex(0xfff0b0), hex(0xe0601a), 4}},
        {"fonts/ending_font_totalpoint-export.fnt", 40, {hex(0xfff6c0), p::yellow, hex(0x9a4a00), 4}},
        {"fonts/main_font_score-export.fnt", 52, {p::white, hex(0xd8f0ff), p::blue, 4}},
        {"fonts/main_font_stage-export.fnt", 20, {p::white, p::white, p::navy, 3}},
        {"fonts/main_popup_font_stage-export.fnt", 48, {p::white, hex(0xdff3ff), p::blue, 4}},
        {"fonts/main_popup_font_totalpoint-export.fnt", 40, {hex(0xfff6c0), p::yellow, hex(0x9a4a00), 4}},
        {"fonts/main_popup_font_price-export.fnt", 28, {p::white, p::white, hex(0x1a8a5a), 3}},
        {"fonts/main_font_time-export.fnt", 40, whiteFont},
        {"fonts/main_font_score_new-export.fnt", 56, {p::white, hex(0xfff0b0), p::pink, 4}},
        {"fonts/main_font_score_new.fnt", 56, {p::white, hex(0xfff0b0), p::pink, 4}},
        {"fonts/main_popup_font_time.fnt", 44, {p::white, hex(0xdff3ff), p::navy, 4}},
    };
    // The second value is a key, not a path: main() stores the file named after --ttf under this
    // same text in GenerateOptions::sources, so the two spellings must match. files() lists the
    // target whether or not the option was given.
    m.copies.push_back({"fonts/Tamelo_Basic.ttf", "--ttf"});

    // The last value of each row is the function itself, without a call, so listing names or
    // drawing a contact sheet costs no synthesis. The four looped sounds take their length from
    // constants in sounds, while the one-shot effects state theirs here; the length is only a
    // number beside the function and does not reach it as an argument.
    m.sounds = {
        {"sounds/BGM_Title.mp3", sounds::kTitleSeconds, true, sounds::titleMusic},
        {"sounds/BGM_InGame.mp3", sounds::kInGameSeconds, true, sounds::inGameMusic},
        {"sounds/BGM_Result.mp3", sounds::kResultSeconds, true, sounds::resultMusic},
        {"sounds/SE_Button.mp3", 0.12, false, sounds::button},
        {"sounds/SE_Enter.mp3", 0.4, false, sounds::enter},
        {"sounds/SE_Start.mp3", 0.7, false, sounds::start},
        {"sounds/SE_ShotM.mp3", 0.5, false, sounds::shot},
        {"sounds/SE_GameOver.mp3", 1.5, false, sounds::gameOver},
        {"sounds/SE_Goal.mp3", 1.7, false, sounds::goal},
        {"sounds/SE_Spin.mp3", 0.45, false, sounds::spin},
        {"sounds/SE_DrumRoll.mp3", sounds::kDrumRollSeconds, true, sounds::drumRoll},
        {"sounds/SE_GetPoint.mp3", 0.5, false, sounds::getPoint},
        {"sounds/SE_Jump.mp3", 0.3, false, sounds::jump},
        {"sounds/SE_Coin.mp3", 0.35, false, sounds::coin},
    };

    // These too are functions, and the text is made only when contents is called.
    m.data = {
        {"data/enemy.plist", enemyBodyPlist},
        {"particle/ending_particle.plist", endingParticlePlist},
        {"data/gray.vsh", grayVertexShader},
        {"data/gray.fsh", grayFragmentShader},
    };

    // Numbered names: the frame rows above, the obstacle frames by type, and the stage maps of content/.
    for (const SheetSpec& sheet : m.sheets)
        for (const FrameRow& row : sheet.rows)
            if (row.name.find('%') != std::string::npos) m.patterns.push_back({row.name, row.first, row.last, true});
    // Added by hand because the obstacle frames are plain rows, which the loop above passes over.
    // Each number from 1 to 11 has its row in the first sheet; a twelfth type needs both a new row
    // there and a higher end here. Variants such as main_enemy_3_1.png are not covered by the
    // pattern.
    m.patterns.push_back({"main_enemy_%d.png", 1, 11, true});  // the frame of each obstacle type
    // The false keeps the maps out of what the generator claims to make, and files() does not list
    // them. The two-digit form gives data/stage_01.tmx to data/stage_50.tmx; it works here because
    // patterns are only stored and are not expanded by frames().
    m.patterns.push_back({"data/stage_%02d.tmx", 1, 50, false});
    return m;
}

// The tables are built on the first call and kept until the program ends, so callers may hold the
// reference, and every call returns the same object. Building on demand also avoids depending on
// the order in which globals of different source files are initialised.
const Manifest& manifest() {
    static const Manifest m = build();
    return m;
}

// A sheet or a font counts as two files, everything else as one. With the present tables that is
// 18 for sheets, 17 images, 24 for fonts, 14 sounds, 4 data files and 1 copy, 78 in all. Frame
// names and patterns are left out, since they are not files of their own.
std::vector<std::string> Manifest::files() const {
    std::vector<std::string> out;
    for (const SheetSpec& s : sheets) {
        out.push_back(s.plistPath);
        out.push_back(s.texturePath());
    }
    for (const ImageSpec& i : images) out.push_back(i.path);
    for (const FontSpec& f : fonts) {
        out.push_back(f.path);
        // The page image takes the name of the font file, so fonts/time_font_white.fnt brings
        // fonts/time_font_white.png. Each font has one page here; a second page would need an
        // entry of its own.
        out.push_back(std::filesystem::path(f.path).replace_extension(".png").string());
    }
    for (const SoundSpec& s : sounds) out.push_back(s.path);
    for (const DataSpec& d : data) out.push_back(d.path);
    for (const CopySpec& c : copies) out.push_back(c.path);
    // Sorting makes the result independent of the order of the tables. The comparison is by
    // character code, so capitals come first: fonts/Tamelo_Basic.ttf stands before
    // fonts/ending_font_point-export.fnt. Equal paths are not merged, so a path listed twice shows
    // up twice.
    std::sort(out.begin(), out.end());
    return out;
}

// Goes through frames(), so numbered rows appear as finished names and never as patterns. Loose
// images are not included, even where one shares its base name with a frame.
std::vector<std::string> Manifest::frameNames() const {
    std::vector<std::string> out;
    for (const SheetSpec& s : sheets)
        for (const Frame& f : s.frames()) out.push_back(f.name);
    // Numbers are compared as text, so main_enemy_10.png comes before main_enemy_2.png. A name
    // used in two sheets stays in the list twice, side by side.
    std::sort(out.begin(), out.end());
    return out;
}

// A file placed in a folder missing from this list, as those under loading, sneaky and web are,
// can be found only by its path from the root. When two folders hold the same base name, the
// earlier one wins, so the order is part of the behaviour. The list is created once and shared by
// reference.
const std::vector<std::string>& searchFolders() {
    static const std::vector<std::string> folders = {"particle", "images", "data", "fonts", "sounds", ""};
    return folders;
}

}  // namespace assetgen
