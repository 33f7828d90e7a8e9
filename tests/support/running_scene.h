// A fixture with a fresh director running an empty scene, for the engine tests that need nodes
// on screen: actions that tick, listeners that hear.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"

namespace test_support {

class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        frames(1);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }
    // Runs `count` frames of a sixtieth of a second.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace test_support
