// Particle emission and simulation, and reading particle files.
#include "engine/nodes/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/plist_reader.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/math/math_util.h"
#include "engine/render/asset_files.h"

namespace engine {

namespace {

// Reads emitter settings from a particle dictionary, then spawns and moves particles frame by
// frame. initWithFile() parses the file and hands it to initWithDictionary(), which fills the
// settings through the small readers here and finds a texture. While the node is entered, update()
// emits through addParticle() and initParticle(), then ages every particle in particles_.
// initParticle() turns each pair of start and end values into a rate per second, so update() needs
// only additions. Emission ends through stopSystem(), and particles already alive run out their
// time.
float number(const ValueMap& d, const char* key, float fallback = 0.0f) {
    auto it = d.find(key);
    return it == d.end() ? fallback : it->second.asFloat();
}

// A whole-number setting. A value no int can hold (huge, infinite, not a number) reads as -1,
// which every whole-number setting refuses or ignores.
int wholeNumber(const ValueMap& d, const char* key, int fallback = 0) {
    const float value = number(d, key, static_cast<float>(fallback));
    // Tested before the cast, since converting a float outside int's range is undefined. The
    // negated form also catches NaN, for which both comparisons are false. Fractions are cut
    // towards zero: 1.9 reads as 1.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return -1;
    return static_cast<int>(value);
}

// A blend factor; one no uint32 can hold keeps the default.
uint32_t blendFactor(const ValueMap& d, const char* key, uint32_t fallback) {
    const float value = number(d, key, static_cast<float>(fallback));
    if (!(value >= 0.0f && value < 4294967296.0f)) return fallback;
    return static_cast<uint32_t>(value);
}

bool startsWith(const std::string& bytes, const char* magic, size_t n) {
    // The length test comes first so that the comparison cannot run past the end of a short
    // string.
    return bytes.size() >= n && std::equal(magic, magic + n, bytes.begin());
}

// gzip or zlib stream to bytes; nullopt-like empty result with `ok` false on damage.
bool inflateBytes(const std::string& in, std::string& out) {
    // Zeroed so that zlib uses its default allocators.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: detect gzip or zlib header
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char buffer[16384];
    int rc = Z_OK;
    out.clear();
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        // Each round fills at most one buffer. Input that stops too early makes no progress in the
        // end and gives Z_BUF_ERROR, which leaves the loop as a failure.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        // A decompression bomb in a content file is a fault, not a texture.
        if (out.size() > (64u << 20)) {
            rc = Z_MEM_ERROR;
            break;
        }
    }
    // Reached from every way out of the loop, as the state set up by inflateInit2() has to be
    // released on failure too.
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

// A missing channel reads as 0, so a colour left out altogether is transparent black, and a
// variance left out means no variation.
Color4F colour(const ValueMap& d, const char* prefix) {
    std::string p(prefix);
    return {number(d, (p + "Red").c_str()), number(d, (p + "Green").c_str()), number(d, (p + "Blue").c_str()),
            number(d, (p + "Alpha").c_str())};
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

// The factor for all "base plus or minus variance" values: 10 with a variance of 3 falls between 7
// and 13. Each call advances random_, so adding or reordering calls changes what later values come
// out.
float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    setTotalParticles(numberOfParticles);
    active_ = true;
    return true;
}

// Reserves the full capacity up front, so emission does not reallocate the list. Lowering the
// limit cuts particles off the end of it. emissionRate_ is not recalculated here, even if it was
// derived from the old total.
void ParticleSystem::setTotalParticles(int total) {
    totalParticles_ = std::max(0, total);
    particles_.reserve(static_cast<size_t>(totalParticles_));
    if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(static_cast<size_t>(totalParticles_));
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string path = resolveAssetPath(plistFile);
    if (path.empty()) {
        ENGINE_LOG_ERROR("%s: particle file not found", plistFile.c_str());
        return false;
    }
    auto dictionary = PlistReader::readDictionaryFromFile(path);
    if (!dictionary.ok()) {
        ENGINE_LOG_ERROR("%s", dictionary.error().c_str());
        return false;
    }
    // The resolved path serves as the name in error messages and also becomes part of the cache
    // key of an embedded texture.
    return initWithDictionary(dictionary.value(), directoryOf(path), path);
}

// Settings are stored as they are read and there is no rollback: after a false return, those read
// before the problem remain set.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory,
                                        const std::string& nameForErrors) {
    auto fail = [&](const std::string& problem) {
        ENGINE_LOG_ERROR("%s: %s", nameForErrors.c_str(), problem.c_str());
        return false;
    };
    if (!d.count("maxParticles")) return fail("no \"maxParticles\"");
    int total = wholeNumber(d, "maxParticles");
    // Also refuses the -1 that wholeNumber() returns for an unusable value.
    if (total <= 0 || total > 100000) return fail("\"maxParticles\" must be between 1 and 100000");
    if (!initWithTotalParticles(total)) return false;

    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    duration_ = number(d, "duration", DURATION_INFINITY);
    blend_.src = blendFactor(d, "blendFuncSource", blend_factor::SRC_ALPHA);
    blend_.dst = blendFactor(d, "blendFuncDestination", blend_factor::ONE_MINUS_SRC_ALPHA);
    startColor_ = colour(d, "startColor");
    startColorVar_ = colour(d, "startColorVariance");
    endColor_ = colour(d, "finishColor");
    endColorVar_ = colour(d, "finishColorVariance");
    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    // When absent, the default is a marker rather than a size: initParticle() compares against it
    // and keeps the size constant.
    endSize_ = number(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    sourcePosition_ = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");
    int type = wholeNumber(d, "emitterType");
    if (type != 0 && type != 1) return fail("unknown \"emitterType\" " + std::to_string(type));
    // The number from the file is cast directly, so the values of Mode have to match it. A missing
    // type reads as 0.
    mode_ = static_cast<Mode>(type);
    if (mode_ == Mode::GRAVITY) {
        gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
        speed_ = number(d, "speed");
        speedVar_ = number(d, "speedVariance");
        radialAccel_ = number(d, "radialAcceleration");
        radialAccelVar_ = number(d, "radialAccelVariance");
        tangentialAccel_ = number(d, "tangentialAcceleration");
        tangentialAccelVar_ = number(d, "tangentialAccelVariance");
        rotationIsDir_ = d.count("rotationIsDir") && d.at("rotationIsDir").asBool();
    } else {
        // The larger radius is the start: particles of this mode travel from maxRadius towards
        // minRadius.
        startRadius_ = number(d, "maxRadius");
        startRadiusVar_ = number(d, "maxRadiusVariance");
        endRadius_ = number(d, "minRadius");
        endRadiusVar_ = number(d, "minRadiusVariance");
        rotatePerSecond_ = number(d, "rotatePerSecond");
        rotatePerSecondVar_ = number(d, "rotatePerSecondVariance");
    }
    life_ = number(d, "particleLifespan");
    lifeVar_ = number(d, "particleLifespanVariance");
    // NaN passes the first comparison, so isfinite() is what stops it. Zero is allowed, hence the
    // guard in the rate below.
    if (life_ < 0 || !std::isfinite(life_)) return fail("negative \"particleLifespan\"");
    float rate = number(d, "emissionRate", 0.0f);
    // Without a positive rate, the one chosen keeps the system about full: 200 particles living 2
    // seconds need 100 per second. For a lifespan of zero the total itself is the rate per second.
    emissionRate_ = rate > 0 ? rate : (life_ > 0 ? totalParticles_ / life_ : static_cast<float>(totalParticles_));
    int positionType = wholeNumber(d, "positionType", 0);
    // An unknown position type is not an error; the current setting stays.
    if (positionType >= 0 && positionType <= 2) positionType_ = static_cast<PositionType>(positionType);

    // Texture: the named file first (beside the particle file, then the search paths), then the
    // embedded image.
    std::string textureName = d.count("textureFileName") ? d.at("textureFileName").asString() : std::string();
    Texture2D* texture = nullptr;
    if (!textureName.empty()) {
        auto* cache = TextureCache::getInstance();
        // Joined without a separator, so a non-empty directory must already end in one.
        std::string beside = directory + textureName;
        texture = cache->getTextureForKey(beside);
        // The path is resolved first, so addImage() is asked only for a file that was found;
        // otherwise the search moves on to the next place.
        if (!texture && !resolveAssetPath(beside).empty()) texture = cache->addImage(beside);
        if (!texture && !resolveAssetPath(textureName).empty()) texture = cache->addImage(textureName);
    }
    std::string embedded = d.count("textureImageData") ? d.at("textureImageData").asString() : std::string();
    if (!texture && !embedded.empty()) {
        // Combines the particle file with the texture name, so equal names embedded in different
        // files do not collide. Loading the same file again finds the texture here and skips the
        // decoding.
        std::string key = nameForErrors + "#" + (textureName.empty() ? "textureImageData" : textureName);
        texture = TextureCache::getInstance()->getTextureForKey(key);
        if (!texture) {
            std::string bytes = embedded;
            // The value may already be binary, in which case base64 decoding has to be skipped. A
            // zlib stream is not recognised at this point because its first byte, 0x78, is also
            // the letter x, which base64 text may begin with.
            bool raw = startsWith(bytes, "\x89PNG", 4) || startsWith(bytes, "\x1f\x8b", 2);
            if (!raw) {
                auto decoded = PlistReader::decodeBase64(embedded);
                if (!decoded) return fail("\"textureImageData\" is not base64");
                bytes = std::move(*decoded);
            }
            // After decoding, 0x78 can be taken as a zlib header. Bytes with neither header go to
            // the image loader as they are.
            if (startsWith(bytes, "\x1f\x8b", 2) || (bytes.size() > 2 && bytes[0] == 0x78)) {
                std::string inflated;
                if (!inflateBytes(bytes, inflated)) return fail("\"textureImageData\" is not a valid gzip stream");
                bytes = std::move(inflated);
            }
            Image image;
            std::string error;
            if (!image.loadFromMemory(bytes.data(), bytes.size(), nameForErrors + " (textureImageData)", &error))
                return fail("embedded texture cannot be decoded");
            texture = TextureCache::getInstance()->addImage(image, key);
        }
    }
    if (!texture)
        return fail(textureName.empty() ? std::string("no texture (neither textureFileName nor textureImageData)")
                                         : "cannot load the texture " + textureName);
    texture_ = texture;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Particles advance only between onEnter() and onExit(), which takes the update off the
    // schedule again.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Starts over with an empty list, and is also the way to restart emission after stopSystem().
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only; update() goes on moving the remaining particles until they expire.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::initParticle(Particle& p) {
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    p.pos = Vec2(sourcePosition_.x + posVar_.x * randomMinus1To1(), sourcePosition_.y + posVar_.y * randomMinus1To1());
    // Clamped at both ends before the rate is derived, so the colour stays within 0 to 1 on the
    // whole way between them.
    auto channel = [&](float base, float var) { return clampf(base + var * randomMinus1To1(), 0.0f, 1.0f); };
    Color4F start(channel(startColor_.r, startColorVar_.r), channel(startColor_.g, startColorVar_.g),
                  channel(startColor_.b, startColorVar_.b), channel(startColor_.a, startColorVar_.a));
    Color4F end(channel(endColor_.r, endColorVar_.r), channel(endColor_.g, endColorVar_.g),
                channel(endColor_.b, endColorVar_.b), channel(endColor_.a, endColorVar_.a));
    p.color = start;
    // A particle with no time to live would divide by zero below. It gets 1 as divisor, and
    // update() removes it on its next pass anyway.
    float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: red going from 1 to 0.25 in 3 seconds gets -0.25.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    // Records where the emitter was at the moment of emission, in world space for FREE and in the
    // parent's space for RELATIVE. update() leaves it alone and moves pos only.
    p.startPos = positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2::ZERO)
                 : positionType_ == PositionType::RELATIVE ? getPosition()
                                                            : Vec2::ZERO;
    float a = degreesToRadians(angle_ + angleVar_ * randomMinus1To1());
    if (mode_ == Mode::GRAVITY) {
        float s = speed_ + speedVar_ * randomMinus1To1();
        // A velocity in units per second: 90 degrees at speed 100 gives about (0, 100).
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        // Replaces the start rotation with the direction of launch. deltaRotation still applies,
        // and the rotation does not follow later changes of dir.
        if (rotationIsDir_) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        // The marker is compared with the setting itself, not with the varied endRadius, which
        // would rarely equal it.
        p.deltaRadius = endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : (endRadius - startRadius) / life;
        p.angle = a;
        // The field holds radians per second whatever its name says; update() adds it to angle,
        // which is in radians too.
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
    }
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    Particle p;
    initParticle(p);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    Node::update(dt);
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // The timer stands still while the system is full, so waiting time does not pile up into a
        // burst when places become free.
        if (!isFull()) emitCounter_ += dt;
        // The remainder carries over to the next frame: at 10 per second and a dt of 0.25, two
        // particles appear and 0.05 stays on the counter. This keeps the average rate independent
        // of the frame rate.
        while (!isFull() && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Comes after this frame's emission, so the frame that passes the duration still emits.
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle instead of shifting the rest, so the list is
            // not in order of age. i stays put because the moved particle has not been updated
            // yet, and p must not be used after this.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::GRAVITY) {
            // pos is relative to the emitter's origin, so this points outwards from it. The
            // tangential vector is the same one turned a quarter counterclockwise: (1, 0) becomes
            // (0, 1).
            Vec2 radial = p.pos.getNormalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // Velocity changes before position: with dir.y = 100, gravity -50 and dt 0.1, dir.y
            // becomes 95 and the particle rises 9.5.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, replacing the one from
            // initParticle(). Both signs are negative, so angle 0 with radius 10 lies at (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // No clamp is needed: the particle is removed once its time is up, before the sum can pass
        // the end colour.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Waits for the last particle after emission has stopped, so a running system that is briefly
    // empty stays. Removal comes last because the parent may hold the final reference to this
    // node.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

}  // namespace engine
