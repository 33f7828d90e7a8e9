// One rotated, tinted quad per particle.
#include "engine/nodes/particle_system_quad.h"

#include <cmath>

#include "engine/core/create_helpers.h"
#include "engine/math/math_util.h"
#include "engine/render/renderer.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystemQuad>(&ParticleSystemQuad::initWithFile, plistFile);
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return createAutoreleased<ParticleSystemQuad>(&ParticleSystemQuad::initWithTotalParticles, numberOfParticles);
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    // Particles emitted in FREE or RELATIVE mode keep the place they were emitted at: shift them by
    // how far the emitter has moved since.
    const Vec2 worldNow = convertToWorldSpace(Vec2::ZERO);
    const Vec2 positionNow = getPosition();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const AffineTransform worldToNode = nodeToWorld.invert();
    auto byte = [](float v) { return static_cast<uint8_t>(clampf(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        if (positionType_ == PositionType::FREE) {
            // startPos and worldNow are world points: move the particle back by the emitter's travel.
            Vec2 travel = worldToNode.applyToVector(worldNow - p.startPos);
            centre = p.pos - travel;
        } else if (positionType_ == PositionType::RELATIVE) {
            centre = p.pos - (positionNow - p.startPos);
        }
        float half = p.size * 0.5f;
        Color4B color(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity));
        // Rotation is clockwise in degrees, like nodes.
        float r = -degreesToRadians(p.rotation);
        float c = std::cos(r), s = std::sin(r);
        auto corner = [&](float x, float y) { return nodeToWorld.apply({centre.x + x * c - y * s, centre.y + x * s + y * c}); };
        TexturedVertex quad[4] = {
            {corner(-half, -half), color, {0, 1}},
            {corner(half, -half), color, {1, 1}},
            {corner(-half, half), color, {0, 0}},
            {corner(half, half), color, {1, 0}},
        };
        renderer.addQuad(texture_.get(), blend_, quad);
    }
}

}  // namespace engine
