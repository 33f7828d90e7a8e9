// The "labels" and "pictures" parts of the run report: what a player reads and sees on the running
// screen, so that a script can check a result ("2000pts", the new-record badge) without pixels.
#pragma once

#include "engine/base/value.h"

namespace engine {
class Node;
}

namespace pelmora {

class RunReportContents {
public:
    // Every shown label in drawing order: "text" and its centre "x", "y" in design points.
    static engine::ValueVector collectLabels(engine::Node* scene);
    // The sheet frames (or image files) of every shown sprite, each name once, sorted.
    static engine::ValueVector collectPictures(engine::Node* scene);
};

}  // namespace pelmora
