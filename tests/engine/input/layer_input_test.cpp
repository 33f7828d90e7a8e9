// Layers as touch and key targets: enabling registers the handlers, the mode picks the listener
// kind, swallowing keeps touches from layers below, and cleanup lets a layer be enabled again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/touch.h"
#include "tests/support/running_scene.h"
#include "tests/support/touch_driver.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Drives layers with synthetic taps and a key event and compares the exact sequence of callbacks.
// Each ProbeLayer callback appends "name:event" to the Log owned by the fixture, so one list shows
// which layers were reached and in what order. The tests clear that list between steps, so an
// expectation covers just the steps since the last clear.
class ProbeLayer : public Layer {
public:
    // Returns an autoreleased layer, so a test must add it to a scene or hold a RefPtr to keep it.
    // The claim value is what onTouchBegan later returns.
    static ProbeLayer* create(Log* log, std::string name, bool claim) {
        auto* layer = new ProbeLayer(log, std::move(name), claim);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*, Event*) override { note("began"); return claim_; }
    void onTouchEnded(Touch*, Event*) override { note("ended"); }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override {
        note("touchesBegan" + std::to_string(touches.size()));
    }
    void onKeyReleased(KeyCode key, Event*) override {
        if (key == KeyCode::Back) note("back");
    }

private:
    ProbeLayer(Log* log, std::string name, bool claim) : log_(log), name_(std::move(name)), claim_(claim) {}
    void note(const std::string& what) { log_->push_back(name_ + ":" + what); }
    // Borrowed from the fixture and used without a null check.
    Log* log_;
    std::string name_;
    bool claim_;
};

class LayerInputTest : public test_support::RunningSceneTest {
protected:
    void tap(float x, float y) { finger_.tap({x, y}); }
    touch_driver::Finger finger_{1};
    Log log_;
};

TEST_F(LayerInputTest, EnabledLayersHearTouchesTopFirstAndSwallowingStopsThem) {
    auto* below = ProbeLayer::create(&log_, "below", true);
    auto* above = ProbeLayer::create(&log_, "above", true);
    scene_->addChild(below, 0);
    scene_->addChild(above, 1);
    tap(10, 10);
    EXPECT_TRUE(log_.empty());  // not enabled yet

    below->setTouchEnabled(true);
    above->setTouchEnabled(true);
    tap(10, 10);
    // The layer at z-order 1 is asked first and claims the touch, so the one below gets neither
    // began nor ended.
    EXPECT_EQ(log_, (Log{"above:began", "above:ended"}));  // layers swallow by default

    log_.clear();
    above->setSwallowsTouches(false);
    tap(10, 10);
    // Both layers now claim the touch, and began reaches both before ended reaches either.
    EXPECT_EQ(log_, (Log{"above:began", "below:began", "above:ended", "below:ended"}));

    log_.clear();
    above->setTouchEnabled(false);
    tap(10, 10);
    EXPECT_EQ(log_, (Log{"below:began", "below:ended"}));
}

TEST_F(LayerInputTest, AllAtOnceModeAndKeysAndReenablingAfterCleanup) {
    auto* layer = ProbeLayer::create(&log_, "layer", false);
    scene_->addChild(layer);
    layer->setTouchMode(Layer::TouchMode::AllAtOnce);
    layer->setTouchEnabled(true);
    layer->setKeyboardEnabled(true);
    tap(5, 5);
    Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::Back, false);
    // The suffix 1 is the number of touches in the batch. The probe does not override the batch
    // ended callback, so a tap leaves one entry.
    EXPECT_EQ(log_, (Log{"layer:touchesBegan1", "layer:back"}));

    // Holds the layer while it has no parent.
    RefPtr<Layer> keep(layer);
    layer->removeFromParent();  // cleanup drops the listeners
    EXPECT_FALSE(layer->isTouchEnabled());
    scene_->addChild(layer);
    log_.clear();
    tap(5, 5);
    EXPECT_TRUE(log_.empty());
    layer->setTouchEnabled(true);
    tap(5, 5);
    // The mode outlives cleanup: batch callbacks return without another setTouchMode call.
    EXPECT_EQ(log_, Log{"layer:touchesBegan1"});
}

}  // namespace
