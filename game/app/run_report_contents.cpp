// Walking a scene for the labels and pictures it shows, for the run report.
#include "game/app/run_report_contents.h"

#include <set>
#include <string>

#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "game/app/run_report_buttons.h"

namespace pelmora {

namespace {

// A node counts as shown when it and every node above it are visible and it is not fully faded.
bool shown(engine::Node* node) { return node->isVisible() && node->getDisplayedOpacity() > 0; }

void walkLabels(engine::Node* node, engine::ValueVector& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<engine::Label*>(node); label && shown(label) && !label->getString().empty()) {
        const engine::Size size = label->getContentSize();
        const engine::Vec2 centre = label->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::ValueMap entry;
        entry["text"] = engine::Value(label->getString());
        entry["x"] = engine::Value(centre.x);
        entry["y"] = engine::Value(centre.y);
        out.emplace_back(std::move(entry));
    }
    for (engine::Node* child : node->getChildren()) walkLabels(child, out);
}

void walkPictures(engine::Node* node, std::set<std::string>& out) {
    if (!node->isVisible()) return;
    if (dynamic_cast<engine::Sprite*>(node) && shown(node)) {
        const std::string name = RunReportButtons::shownFrameName(node);
        if (!name.empty()) out.insert(name);
    }
    for (engine::Node* child : node->getChildren()) walkPictures(child, out);
}

}  // namespace

engine::ValueVector RunReportContents::collectLabels(engine::Node* scene) {
    engine::ValueVector labels;
    if (scene) walkLabels(scene, labels);
    return labels;
}

engine::ValueVector RunReportContents::collectPictures(engine::Node* scene) {
    std::set<std::string> names;
    if (scene) walkPictures(scene, names);
    engine::ValueVector pictures;
    for (const std::string& name : names) pictures.emplace_back(name);
    return pictures;
}

}  // namespace pelmora
