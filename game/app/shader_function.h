// Shader set-ups shared by the screens: the grey-out of a sprite (locked stages, spent buttons).
#pragma once

namespace engine {
class Sprite;
}

namespace pelmora {

class ShaderFunction {
public:
    // Gives the sprite the program built from "gray.vsh" and "gray.fsh", with position, colour and
    // texture coordinate bound to attribute locations 0, 1 and 2, linked and its uniforms updated.
    // A sprite keeps its program when the files cannot be read.
    static void graySprite(engine::Sprite* sprite);
};

}  // namespace pelmora
