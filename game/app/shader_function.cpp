// The grey-out program for sprites.
#include "game/app/shader_function.h"

#include "engine/nodes/sprite.h"
#include "engine/render/shader_program.h"

namespace pelmora {

// Builds the grey program and gives it to a sprite. Attribute locations take effect only at
// linking, so they are bound before it, and uniforms can be looked up only after it.
void ShaderFunction::graySprite(engine::Sprite* sprite) {
    if (!sprite) return;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh");
    if (!program) return;
    program->bindAttribLocation("a_position", 0);
    program->bindAttribLocation("a_color", 1);
    program->bindAttribLocation("a_texCoord", 2);
    program->link();
    program->updateUniforms();
    sprite->setShaderProgram(program);
}

}  // namespace pelmora
