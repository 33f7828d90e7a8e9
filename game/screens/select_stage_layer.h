// SelectStageLayer: the 50 stages as numbered buttons on sliding pages of 25 (five rows of five),
// with arrows to page, a heading and a button back to the title. Locked stages show a lock and do
// not react; an unlocked one starts a Normal play at once.
#pragma once

#include "engine/core/layer.h"
#include "engine/math/rect.h"
#include "game/app/game_types.h"

namespace engine {
class Scene;
}

namespace pelmora {

class SelectStageLayer : public engine::Layer {
public:
    // Children by tag (the z-order equals the tag).
    enum Tag : int {
        kTagBackground = 0,
        kTagStrip = 3,
        kTagHeading = 4,
        kTagTitleButton = 7,
        kTagLeftMenu = 9,
        kTagLeftArrow = 10,
        kTagRightMenu = 11,
        kTagRightArrow = 12,
        kTagTitleMenu = 13,
        // Rows inside the strip: kTagFirstRow + 5 × page + row.
        kTagFirstRow = 14,
    };

    // The kinds of device the layout knows. Every platform not named (the desktop among them)
    // counts as the first.
    enum class Platform { Android, IPhone, IPad };

    struct PlatformFactors {
        float arrowScale;
        float stageButtonScale;
        float headingScale;  // also the back-to-title button's
        float arrowHeightFactor;
    };

    static constexpr const char* kSheet = "main_gameimage_select.plist";
    static constexpr int kStagesPerPage = 25;
    static constexpr int kStagesPerRow = 5;
    static constexpr float kSlideSeconds = 0.3f;

    // The platform the layout is made for; the desktop answers Android.
    static Platform getTargetPlatform();
    // Lets a host (or a check of another device's layout) name the platform.
    static void setTargetPlatform(Platform platform);
    static PlatformFactors getPlatformFactors(Platform platform, float windowHeight);

    // A new scene holding a new stage select.
    static engine::Scene* scene();
    static SelectStageLayer* create();

    bool init() override;
    // Reports the screen to the host.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Builds the pages for stages first..last and the arrows.
    void showStage(int first, int last);
    void tapTitle(engine::Ref* sender);
    void tapRight(engine::Ref* sender);
    void tapLeft(engine::Ref* sender);
    void gameStart(engine::Ref* sender);
    // Every play started here is a Normal play; mode and flag are not used.
    void gameStartWithModeAndStageNumber(GameMode mode, int stage, bool flag);

    // Shows the arrows that lead somewhere from the current page.
    void setMenuItemVisible();
    // Slides to the next / the previous page.
    void showInCourseMenu();
    void showOutCourseMenu();

    int getUnlockStage() const { return unlockedStage_; }
    int getPageCount() const { return pageCount_; }
    // The page now shown (0 first).
    int getCurrentPage() const;

protected:
    SelectStageLayer();

private:
    void slide(float dx);

    int pageCount_ = 0;
    int unlockedStage_ = 1;
    GameMode mode_ = GameMode::Normal;
    PlatformFactors factors_{};
    engine::Rect headingBox_;
};

}  // namespace pelmora
