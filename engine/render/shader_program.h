// ShaderProgram: a program made from a vertex and a fragment file that a sprite can carry. Our
// backends have no programmable pipeline, so a program stands for the effect its fragment stage
// has; the one effect they can draw is the grey-out, done by drawing from a luminance copy of the texture.
#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

enum class TextureEffect { None = 0, Grayscale = 1 };

class ShaderProgram : public Ref {
public:
    // Reads both files through the file search paths; nullptr (and an error line) when either is
    // missing. The effect is recognised from the fragment source (see detectEffect).
    static ShaderProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    // A program for a known effect, without files.
    static ShaderProgram* createWithEffect(TextureEffect effect);

    // A fragment stage that computes a luminance (Rec. 601 or 709 weights, or names its result
    // grey/gray) is taken as the grey-out effect; anything else draws as the plain texture.
    static TextureEffect detectEffect(const std::string& fragmentSource);

    // The GL-style set-up steps callers make; they keep names for inspection and always succeed.
    void bindAttribLocation(const std::string& name, int location);
    bool link();
    void updateUniforms();
    bool isLinked() const { return linked_; }

    TextureEffect getEffect() const { return effect_; }
    void setEffect(TextureEffect effect) { effect_ = effect; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    int getAttribLocation(const std::string& name) const;

private:
    ShaderProgram() = default;

    TextureEffect effect_ = TextureEffect::None;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string attribNames_[8];
    bool linked_ = false;
};

}  // namespace engine
