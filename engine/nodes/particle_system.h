// ParticleSystem: an emitter of short-lived particles, configured from a property-list particle
// file (gravity or radius mode, start/finish colours and sizes with variances, lifespans, emission
// rate, texture by file name or embedded as base64 gzip PNG). The quad subclass draws them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/base/value.h"
#include "engine/core/node.h"
#include "engine/render/blend_func.h"
#include "engine/render/texture2d.h"

namespace engine {

// Keeps an emitter's settings together with the vector of particles now alive. One of the init
// methods sets the emitter up, from a file, a dictionary or a bare count, and `update` then runs
// the emission and ageing as time passes. A drawing subclass reads `particles_`, `texture_`,
// `blend_` and `positionType_` directly, so these protected fields are the contract between
// simulation and drawing. The inline setters only store what they are given, without range checks,
// and do not touch the particles in the vector.
class ParticleSystem : public Node {
public:
    // Chooses which motion fields of `Particle` carry meaning: `dir` and the two accelerations for
    // GRAVITY, the angle and radius group for RADIUS. Both groups are present in each particle,
    // whichever mode is set.
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were emitted in the world when the emitter moves; RELATIVE
    // and GROUPED: they move with it.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    // No real duration is negative, so -1 is free to mean "no end". It is also the initial value
    // of `duration_`, so time does not end the emission unless a duration is set.
    static constexpr float DURATION_INFINITY = -1.0f;
    // Marker for `setEndSize`, which stores it as it is. `getEndSize` can therefore return -1, and
    // callers must not take that for a measured size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    // The same kind of marker for `setEndRadius`; `getEndRadius` hands it back unchanged too.
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;

    // State of one living particle. `pos` is in the emitter's node space, while the meaning of
    // `startPos` depends on the position type: the quad subclass reads it as a world point for
    // FREE, as the emitter's position in its parent for RELATIVE, and ignores it for GROUPED. With
    // RELATIVE, an emitter that moved from x = 100 to 130 draws a particle with `pos.x` = 5 at 5 -
    // 30 = -25, which is still 105 in the parent if the emitter is not scaled or rotated.
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        // `size` is the full side of the square: the quad subclass goes half of it each way from
        // the centre, so 32 spans -16 to 16.
        float size = 0, deltaSize = 0;
        // Degrees, clockwise when positive; drawing negates the value before taking sine and
        // cosine.
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    ParticleSystem();
    // Reads a particle file through the search paths; false (and an error naming the file and the
    // problem) when it is missing, malformed or has no usable texture.
    virtual bool initWithFile(const std::string& plistFile);
    // `directory` is where a texture file name is looked up first.
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& directory,
                                    const std::string& nameForErrors);
    // Sets the emitter up without a particle file, leaving its look to the setters.
    // `ParticleSystemQuad::createWithTotalParticles` comes through here.
    virtual bool initWithTotalParticles(int numberOfParticles);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Restarts emission from nothing; stopSystem lets the living particles finish.
    void resetSystem();
    void stopSystem();
    // Tells about emission, not about what is visible: after `stopSystem` this can be false while
    // particles are still living. Check `getParticleCount` to learn whether they are gone.
    bool isActive() const { return active_; }
    // Uses >= so that it also holds when the limit is lower than the number already alive. A limit
    // of 0, the initial value, counts as full with no particles. The cast keeps the comparison
    // signed; otherwise a negative limit would turn into a huge unsigned one.
    bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // A reference to the live vector, not a snapshot. Pointers and iterators into it can be
    // invalidated when particles are added or removed, so do not keep them across an update.
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Seeds the emitter's random source (runs are reproducible for a given seed).
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int total);
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    Mode getEmitterMode() const { return mode_; }
    // The settings of the other mode stay stored, and particles already alive keep the field
    // values they have.
    void setEmitterMode(Mode mode) { mode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    // Best set before particles are born: drawing reads the type afresh each time, but interprets
    // a `startPos` stored earlier, whose coordinate space depends on the type.
    void setPositionType(PositionType type) { positionType_ = type; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getAngle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    // Gravity mode.
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool v) { rotationIsDir_ = v; }
    // Radius mode.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }

    Texture2D* getTexture() const { return texture_.get(); }
    // Applies to living particles as well from the next draw, since the texture belongs to the
    // emitter and not to the single particle. The emitter holds a reference; the pointer from
    // `getTexture` is only borrowed.
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

protected:
    // A number in [-1, 1].
    float randomMinus1To1();
    void addParticle();
    void initParticle(Particle& p);

    // The vector's size is the only count of living particles, and its order is the order in which
    // the quads go to the renderer.
    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    float emissionRate_ = 0;
    // Starts true, so a new emitter counts as active without a call to `resetSystem`.
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    Mode mode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    Vec2 sourcePosition_, posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    // The variances spell out four zeros, alpha included, so they start without spread whatever a
    // default `Color4F` holds.
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0, radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    RefPtr<Texture2D> texture_;
    // Drawing multiplies only alpha by the node's opacity and leaves red, green and blue alone,
    // which fits this straight-alpha default.
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    // The fixed seed gives each new emitter the same number sequence, so two with equal settings
    // and equal time steps match until one is reseeded. Seeds 0 and 1 are equivalent, because this
    // generator replaces a zero state with 1.
    std::minstd_rand random_{12345u};
};

}  // namespace engine
