// Shader programs reduced to the effects our backends can draw.
#include "engine/render/shader_program.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/render/asset_files.h"

namespace engine {

// Stands in for a GPU program without compiling anything: the fragment source is searched as text,
// and the outcome is kept as a TextureEffect. Attribute names are only stored in eight slots for
// lookup, and linking only sets a flag. Both ways of creating a program pass it to autorelease
// before returning it.
ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertex, fragment, error;
    // The second file is read only if the first succeeded, so the error text belongs to the file
    // that failed.
    if (!readAssetText(vertexFile, vertex, &error) || !readAssetText(fragmentFile, fragment, &error)) {
        ENGINE_LOG_ERROR("shader program: %s", error.c_str());
        return nullptr;
    }
    auto* program = new ShaderProgram();
    program->vertexSource_ = std::move(vertex);
    program->fragmentSource_ = std::move(fragment);
    program->effect_ = detectEffect(program->fragmentSource_);
    program->autorelease();
    return program;
}

ShaderProgram* ShaderProgram::createWithEffect(TextureEffect effect) {
    auto* program = new ShaderProgram();
    program->effect_ = effect;
    // There is nothing to link, so the program counts as linked at once; one made from files does
    // so only after link().
    program->linked_ = true;
    program->autorelease();
    return program;
}

// A plain substring search on a lower-case copy, where one marker is enough: a variable called
// GrayColor matches "gray". The lambda takes unsigned char because std::tolower is undefined for
// negative values.
TextureEffect ShaderProgram::detectEffect(const std::string& fragmentSource) {
    std::string lower = fragmentSource;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const markers[] = {"0.299", "0.587", "0.114", "0.2126", "0.7152", "0.0722", "gray", "grey"};
    for (const char* marker : markers)
        if (lower.find(marker) != std::string::npos) return TextureEffect::Grayscale;
    return TextureEffect::None;
}

void ShaderProgram::bindAttribLocation(const std::string& name, int location) {
    // Locations outside 0 to 7 are ignored, which keeps the array index in range; binding a slot
    // again replaces its name.
    if (location >= 0 && location < 8) attribNames_[location] = name;
}

bool ShaderProgram::link() {
    linked_ = true;
    return true;
}

void ShaderProgram::updateUniforms() {}

int ShaderProgram::getAttribLocation(const std::string& name) const {
    for (int i = 0; i < 8; ++i)
        if (attribNames_[i] == name) return i;
    // As in OpenGL, -1 means that no attribute has this name.
    return -1;
}

}  // namespace engine
