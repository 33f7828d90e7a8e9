// TitleLayer: the first screen. The logo over a layered background, the start button into the
// stage select, the ranking and app buttons, the sound / share / help icons and the stage reached.
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "engine/input/event_keyboard.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "game/app/game_types.h"
#include "game/screens/sprite_sheet_hold.h"

namespace engine {
class Label;
}

namespace pelmora {

class TitleLayer : public engine::Scene {
public:
    // Children by tag (the z-order equals the tag).
    enum Tag : int {
        kTagBack1 = 1,
        kTagBack2 = 2,
        kTagBack3 = 3,
        kTagLogo = 6,
        kTagMainMenu = 7,
        kTagAppsMenu = 8,
        kTagIconMenu = 11,
        kTagStart = 14,
        kTagRanking = 15,
        kTagMoreApps = 17,
        kTagTameloApps = 18,
        kTagSound = 19,
        kTagTwitter = 20,
        kTagHelp = 22,
        kTagNewBadge = 23,
        kTagBestLabel = 26,
        kTagHelpLayer = 28,
    };

    static constexpr const char* kSheet = "title_gameimage.plist";
    static constexpr const char* kSheetTexture = "title_gameimage.png";
    // The badge comes back when the maker's app list was last opened this long ago or longer.
    static constexpr long long kBadgeSeconds = 863999;

    static TitleLayer* create();
    // A new title screen, ready to run.
    static engine::Scene* scene();
    ~TitleLayer() override;

    bool init() override;
    void initPortraitLayout();
    // The title exists in portrait only: the landscape form is empty.
    void initLandscapeLayout() {}

    // Reports the screen, shows the stage reached and starts the title music.
    void onEnter() override;
    // Places the "new" badge when due.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // No key listener is registered; the back key does nothing here.
    void onKeyPressed(engine::KeyCode, engine::Event*) {}
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    engine::Label* getBestLabel() const;
    void gameStart() { gameStart(GameMode::Normal); }
    // Into the stage select; the mode plays no part.
    void gameStart(GameMode mode);
    void setNewBadge();
    // Shows every hidden icon when `show` (hides nothing otherwise).
    void allUpperIconMenuVisible(bool show);

    void startTouched(engine::Ref* sender);
    void rankingTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    void tameloMoreAppsTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    void helpTouched(engine::Ref* sender);

    // The text the share icon hands to the host.
    static std::string getShareText();
    // The number the progress label shows for a stored unlocked stage.
    static int stageShownFor(int unlockedStage);
    // Whether the badge is due, given the release date, the last visit and now (seconds).
    static bool isBadgeDue(long long releaseDate, long long lastView, long long now);

    bool getIsPortrait() const { return portrait_; }
    const engine::Vec2& getLabelPosition() const { return labelPosition_; }

protected:
    TitleLayer();

private:
    SpriteSheetHold sheet_{kSheet, kSheetTexture};
    bool portrait_ = true;
    engine::Size windowSize_;
    engine::Vec2 centre_;
    engine::Vec2 labelPosition_;
};

}  // namespace pelmora
