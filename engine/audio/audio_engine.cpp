// The process's audio player and the choice of backend.
#include "engine/audio/audio_engine.h"

#include "engine/audio/null_audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/base/log.h"

namespace engine {

namespace {
// Holds the process-wide player and path resolver in function-local statics, which are built on
// first use and so do not depend on the initialization order of other files. getInstance fills an
// empty player slot through createDefault, so after destroyInstance or setInstance(nullptr) the
// next call creates a new player. The resolver has its own slot and survives a change of player.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}
AudioEngine::PathResolver& resolverSlot() {
    static AudioEngine::PathResolver resolver;
    return resolver;
}
}  // namespace

std::unique_ptr<AudioEngine> AudioEngine::createDefault() {
    std::string error;
    if (std::unique_ptr<SdlAudioEngine> sdl = SdlAudioEngine::open(error)) return sdl;
    ENGINE_LOG_WARN("audio: no audio device (%s); playing silently", error.c_str());
    return std::make_unique<NullAudioEngine>();
}

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = createDefault();
    return slot.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { instanceSlot() = std::move(engine); }

void AudioEngine::destroyInstance() { instanceSlot().reset(); }

void AudioEngine::setPathResolver(PathResolver resolver) { resolverSlot() = std::move(resolver); }

std::string AudioEngine::resolvePath(const std::string& file) {
    const PathResolver& resolver = resolverSlot();
    // An empty std::function would throw if called, so without a resolver the name is returned
    // unchanged.
    return resolver ? resolver(file) : file;
}

}  // namespace engine
