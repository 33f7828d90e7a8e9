// A picture of the running scene as a PNG, drawn by the software renderer (no display needed).
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace pelmora {

class Screenshot {
public:
    // Draws `scene` at the director's frame size in pixels and writes it to `path`. False (with a
    // log line) when there is no scene, no frame size or the file cannot be written.
    static bool write(const std::string& path, engine::Node* scene);
};

}  // namespace pelmora
