// PauseLayer: the screen laid over a paused play. It dims the play, keeps every touch from it and
// reports its buttons (back to the game, back to the title, the maker's app list) to a
// PauseDelegate. A second, loading form fills a meter within four to five seconds and then
// enables a start button.
#pragma once

#include "game/screens/modal_layer.h"

namespace engine {
class Menu;
}

namespace pelmora {

class MeterSprite;
class PauseDelegate;

class PauseLayer : public ModalLayer {
public:
    // Children by tag (the z-order equals the tag).
    enum Tag : int {
        kTagDim = 1,
        kTagPlaceholder = 2,
        kTagBackGame = 3,   // item of kTagMenu
        kTagBackTitle = 4,  // item of kTagMenu
        kTagMoreApps = 5,   // item of kTagAppsMenu
        kTagMenu = 6,
        kTagAppsMenu = 7,
        kTagStartMenu = 8,
        kTagStartButton = 9,  // item of kTagStartMenu
        kTagMeter = 10,
        kTagLoadingText = 11,
        kTagMeterDriver = 12,
        kTagHeading = 13,  // pause form: the visible "PAUSE" caption above the buttons
    };

    static constexpr const char* kSheet = "loading/main_gameimage_loading.plist";
    static constexpr unsigned char kPauseDim = 128;
    static constexpr unsigned char kLoadingDim = 208;

    // `delegate` is held, not owned, and may be null. `loading` builds the loading form.
    static PauseLayer* create(PauseDelegate* delegate, bool loading);

    virtual bool init(PauseDelegate* delegate, bool loading);

    // The menu with back-to-game and back-to-title (child kTagMenu), or null.
    engine::Menu* getMenu() const;
    PauseDelegate* getDelegate() const { return delegate_; }
    bool isLoading() const { return loading_; }

    void restartTouched(engine::Ref* sender);
    void titleTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    void playTouched(engine::Ref* sender);

    // The loading form's meter: a hidden driver node carries the progress in its y.
    void startMeterAnim();
    void meterUpdate(float dt);
    void prepareDone();

    // How long the loading meter takes and where it stops on the way, as chosen at its start.
    float getMeterSeconds() const { return meterSeconds_; }
    float getFirstStop() const { return firstStop_; }
    float getSecondStop() const { return secondStop_; }

protected:
    PauseLayer();

private:
    bool init() override { return ModalLayer::init(); }
    void buildPause();
    void buildLoading();

    PauseDelegate* delegate_ = nullptr;
    bool loading_ = false;
    float meterSeconds_ = 0.0f;
    float firstStop_ = 0.0f;
    float secondStop_ = 0.0f;
};

}  // namespace pelmora
