// Shared fixture for the core tests: a clean Director before and after each case, and a node
// that writes what happens to it into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"

namespace coretest {

using Journal = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    // Outlives the scenes that write to it: TearDown ends the running scene after the test body.
    std::vector<std::string> journal;

    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }
    engine::Director* director() { return engine::Director::getInstance(); }
    // Runs `count` frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i) director()->mainLoop(1.0f / 60.0f);
    }
};

// Journals its lifecycle steps and draws as "<label>:<step>".
class JournalNode : public engine::Node {
public:
    static JournalNode* create(Journal* journal, std::string label) {
        auto* node = new JournalNode(journal, std::move(label));
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override { Node::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); Node::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); Node::onExit(); }
    void cleanup() override { note("cleanup"); Node::cleanup(); }
    void draw(engine::Renderer&, const engine::AffineTransform&) override { note("draw"); }
    void update(float) override { note("update"); }
    void note(const std::string& step) { journal_->push_back(label_ + ":" + step); }

private:
    JournalNode(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    Journal* journal_;
    std::string label_;
};

// A scene that journals like JournalNode.
class JournalScene : public engine::Scene {
public:
    static JournalScene* create(Journal* journal, std::string label) {
        auto* scene = new JournalScene(journal, std::move(label));
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override { Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { note("exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { note("exit"); Scene::onExit(); }
    void cleanup() override { note("cleanup"); Scene::cleanup(); }
    void draw(engine::Renderer&, const engine::AffineTransform&) override { note("draw"); }
    void note(const std::string& step) { journal_->push_back(label_ + ":" + step); }

private:
    JournalScene(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    Journal* journal_;
    std::string label_;
};

// Only the entries whose step is `step`, in order, as labels.
inline std::vector<std::string> only(const Journal& journal, const std::string& step) {
    std::vector<std::string> labels;
    for (const auto& entry : journal) {
        auto colon = entry.find(':');
        if (entry.substr(colon + 1) == step) labels.push_back(entry.substr(0, colon));
    }
    return labels;
}

}  // namespace coretest
