// ParticleSystemQuad: a particle system drawn as one textured quad per particle.
#pragma once

#include <string>

#include "engine/nodes/particle_system.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    // nullptr when the file cannot be used (the error names it).
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ParticleSystemQuad() = default;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
