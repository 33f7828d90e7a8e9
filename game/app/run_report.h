// The JSON report a run writes at exit (--report): the frame, the running scene, its visible menu
// buttons, and whatever the rest of the game adds. Two ways to add fields:
//  - a contributor function registered here, for state of the process (coins, unlocked stage ...);
//  - a running scene (or any node of it) that is a RunReportSource, for the state of that screen
//    (the play's world, the end-of-play overlay ...).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/value.h"

namespace engine {
class Node;
}

namespace pelmora {

// Implemented by scenes and layers that have something to report while they run.
class RunReportSource {
public:
    virtual ~RunReportSource() = default;
    virtual void addRunReportFields(engine::ValueMap& report) const = 0;
};

class RunReport {
public:
    using Contributor = std::function<void(engine::ValueMap& report)>;

    // Adds a contributor; one of the same name is replaced. Contributors run in the order they were
    // first added, after the built-in fields and the scene's sources, so they may read (and replace)
    // what those reported.
    static void addContributor(const std::string& name, Contributor contributor);
    static void removeContributor(const std::string& name);
    static std::vector<std::string> getContributorNames();

    // The report: "frame", "scene" (the running scene's class name), "buttons" (every visible menu
    // item of the scene: "frame", "x", "y", "w", "h", "enabled"), "labels" (the shown texts with their
    // centres), "pictures" (the shown sheet frames, sorted), then every RunReportSource in the
    // scene in drawing order, then the contributors.
    static engine::ValueMap collect(int frame, engine::Node* runningScene);

    // JSON text with keys in sorted order, so that reports of two runs compare line by line.
    static std::string toJson(const engine::ValueMap& report);

    // collect + toJson into `path` (replacing it whole). False, with the reason logged, on failure.
    static bool write(const std::string& path, int frame, engine::Node* runningScene);

    // The class name of a node without namespaces ("GameScene"). A plain scene that only holds a
    // layer is named after that layer, as screens are built that way ("TitleLayer").
    static std::string describeScene(engine::Node* scene);
};

}  // namespace pelmora
