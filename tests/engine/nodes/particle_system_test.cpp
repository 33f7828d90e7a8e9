// Particle files: both emitter modes, texture by name or embedded, bursts that end and remove
// themselves, and files that cannot be used.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <sstream>

#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "sheet_fixtures.h"

using namespace engine;
using namespace sheet_fixtures;

namespace {

// Builds particle files in memory, writes them to a scratch folder and loads them through
// ParticleSystemQuad::create. A test starts from the key and value list of burst, changes or
// removes entries, and lets entries wrap the result as a property list. This function and gzip
// prepare pictures embedded in such a file. Most tests then step the emitter by hand with update,
// while the last one lets the Director drive it from a running scene.
std::string base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Up to three bytes are packed into 24 bits, and missing ones stay zero. The cast to
        // uint8_t stops bytes above 127 from being sign-extended into the neighbouring bits.
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        // Padding stands in for missing input bytes: the single byte "M" becomes "TQ==".
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

std::string gzip(const std::string& bytes) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound covers the compressed data in the worst case, and the extra 64 bytes leave
    // room for the larger gzip wrapper. One deflate call can therefore finish the whole job.
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // total_out has to be read before deflateEnd releases the stream, and it cuts off the unused
    // tail.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Keeps the order of the list. Values must already be complete elements, as made by real, integer
// or text, and nothing is escaped.
std::string entries(const std::vector<std::pair<std::string, std::string>>& kv) {
    std::string body;
    for (const auto& [k, v] : kv) body += "<key>" + k + "</key>" + v;
    return plist("<dict>" + body + "</dict>");
}

std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }
std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

// Describes a short burst: 400 per second for 0.1 seconds gives 40 particles, which is also the
// maximum. They live exactly 0.5 seconds, so the effect is over after about 0.6. Type 0 is gravity
// mode and 1 is radius mode. Keep textureFileName last, because the embedded texture test replaces
// the final entry.
std::vector<std::pair<std::string, std::string>> burst(int emitterType) {
    return {{"maxParticles", integer(40)},          {"duration", real(0.1)},
            {"particleLifespan", real(0.5)},        {"particleLifespanVariance", real(0)},
            {"emissionRate", real(400)},            {"emitterType", integer(emitterType)},
            {"angle", real(90)},                    {"angleVariance", real(180)},
            {"speed", real(100)},                   {"gravityy", real(-50)},
            {"maxRadius", real(40)},                {"minRadius", real(0)},
            {"rotatePerSecond", real(90)},          {"startParticleSize", real(8)},
            {"finishParticleSize", real(2)},        {"startColorRed", real(1)},
            {"startColorGreen", real(0.5)},         {"startColorBlue", real(0)},
            {"startColorAlpha", real(1)},           {"finishColorAlpha", real(0)},
            {"blendFuncSource", integer(770)},      {"blendFuncDestination", integer(1)},
            {"textureFileName", text("spark.png")}};
}

class ParticleTest : public sheet_fixtures::FilesTest {
protected:
    void SetUp() override {
        openScratch("particles");
        // Sits beside the particle files, which refer to it by bare name.
        ASSERT_TRUE(Image(8, 8, {255, 255, 255, 255}).saveToPng(dir_ + "/spark.png"));
    }
};

}  // namespace

TEST_F(ParticleTest, GravityBurstEmitsEndsAndRemovesItself) {
    RefPtr<ParticleSystemQuad> ps = ParticleSystemQuad::create(write("burst.plist", entries(burst(0))));
    ASSERT_TRUE(ps) << log_;
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(ps->getGravity(), Vec2(0, -50));
    ps->setAutoRemoveOnFinish(true);
    RefPtr<Node> parent = Node::create();
    parent->addChild(ps);
    // Seven steps make about 0.117 seconds, past the end of emission but well short of the 0.5
    // second lifetime, so no particle has died yet.
    for (int i = 0; i < 7; ++i) ps->update(1.0f / 60);  // past 0.1 s at 400 per second
    EXPECT_FALSE(ps->isActive());
    // The margin of two allows for a fraction of a particle lost when emission stops.
    EXPECT_GE(ps->getParticleCount(), 38);
    EXPECT_LE(ps->getParticleCount(), 40);
    // Particles start 8 points wide, shrink, and leave the emitter at 100 points per second.
    float farthest = 0;
    for (const auto& p : ps->getParticles()) farthest = std::max(farthest, p.pos.length());
    // The oldest particles have flown for roughly 0.1 seconds at 100 points per second, about 10
    // points, so 3 is a cautious bound.
    EXPECT_GT(farthest, 3.0f);
    NullRenderBackend backend;
    Renderer renderer(&backend);
    renderer.beginFrame();
    parent->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    EXPECT_EQ(backend.getDrawCount(), 1u);
    // Two triangles, six vertices, for each living particle.
    EXPECT_EQ(backend.getVertexCount(), static_cast<size_t>(ps->getParticleCount()) * 6);
    // Forty more steps last 0.67 seconds, longer than any particle has left. The RefPtr keeps the
    // emitter valid after it leaves its parent, when the loop stops.
    for (int i = 0; i < 40 && ps->getParent(); ++i) ps->update(1.0f / 60);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr) << "removed once the burst is over";
}

TEST_F(ParticleTest, RadiusModeCirclesTowardsTheCentre) {
    RefPtr<ParticleSystemQuad> ps = ParticleSystemQuad::create(write("ring.plist", entries(burst(1))));
    ASSERT_TRUE(ps) << log_;
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    ps->update(1.0f / 60);
    ps->update(1.0f / 60);
    ASSERT_GT(ps->getParticleCount(), 0);
    // The emitter stays at the origin, so a particle's distance from it must equal its stored
    // radius.
    for (const auto& p : ps->getParticles()) EXPECT_NEAR(p.pos.length(), p.radius, 1e-3f);
    float before = ps->getParticles()[0].radius;
    ps->update(0.1f);
    // Going from radius 40 to 0 in 0.5 seconds is 80 points per second, so this step takes off
    // about 8. No particle has expired by now, so index 0 is still the same one.
    EXPECT_LT(ps->getParticles()[0].radius, before);
}

TEST_F(ParticleTest, EmbeddedTextureGzipOrPlain) {
    Image img(4, 4, {0, 255, 0, 255});
    // The empty file is written to obtain a path, and saveToPng then replaces its content.
    std::string png = write("embedded_source.png", "");
    ASSERT_TRUE(img.saveToPng(png));
    std::ifstream in(png, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    for (bool compress : {true, false}) {
        auto kv = burst(0);
        // Replaces the textureFileName entry at the end of the list with a name that has no file,
        // leaving the embedded data as the source of the picture.
        kv.back() = {"textureFileName", text("not_on_disk.png")};
        kv.push_back({"textureImageData", text(base64(compress ? gzip(bytes.str()) : bytes.str()))});
        std::string name = compress ? "gz.plist" : "raw.plist";
        RefPtr<ParticleSystemQuad> ps = ParticleSystemQuad::create(write(name, entries(kv)));
        ASSERT_TRUE(ps) << name << ": " << log_;
        ASSERT_TRUE(ps->getTexture());
        // A width of 4 also tells this picture apart from the 8 pixel spark.png.
        EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);
        EXPECT_EQ(ps->getTexture()->getImage().getPixel(1, 1), (Pixel{0, 255, 0, 255}));
    }
}

TEST_F(ParticleTest, UnusableFilesAreRefusedWithTheFileNamed) {
    struct Case {
        const char* name;
        std::string content;
        const char* problem;
    };
    auto without = [](const std::string& key) {
        auto kv = burst(0);
        std::erase_if(kv, [&](const auto& e) { return e.first == key; });
        return kv;
    };
    // Replaces the value of a key that burst already contains. An unknown key leaves the list
    // unchanged.
    auto with = [](const std::string& key, const std::string& value) {
        auto kv = burst(0);
        for (auto& e : kv)
            if (e.first == key) e.second = value;
        return kv;
    };
    auto textureless = without("textureFileName");
    // The named picture does not exist, so loading has to go on to the embedded data and fails
    // while decoding it.
    auto broken = with("textureFileName", text("gone.png"));
    broken.push_back({"textureImageData", text("!!!not base64!!!")});
    auto notGzip = with("textureFileName", text("gone.png"));
    // These two bytes are the gzip signature. The data decodes as base64 and is taken for gzip,
    // and then fails to decompress.
    notGzip.push_back({"textureImageData", text(base64(std::string("\x1f\x8b") + "truncated"))});
    const Case cases[] = {
        {"no_max.plist", entries(without("maxParticles")), "maxParticles"},
        {"zero_max.plist", entries(with("maxParticles", integer(0))), "maxParticles"},
        {"bad_mode.plist", entries(with("emitterType", integer(5))), "emitterType"},
        {"no_texture.plist", entries(textureless), "no texture"},
        {"missing_texture.plist", entries(with("textureFileName", text("gone.png"))), "gone.png"},
        {"bad_base64.plist", entries(broken), "base64"},
        {"bad_gzip.plist", entries(notGzip), "gzip"},
        {"not_plist.plist", "particles, please", "not_plist.plist"},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(ParticleSystemQuad::create(write(c.name, c.content)), nullptr) << c.name;
        // The log must name the particle file as well as the specific problem, so that a bad file
        // can be found from the message.
        EXPECT_NE(log_.find(c.name), std::string::npos) << c.name << ": " << log_;
        EXPECT_NE(log_.find(c.problem), std::string::npos) << c.name << ": " << log_;
    }
    EXPECT_EQ(ParticleSystemQuad::create(dir_ + "/absent.plist"), nullptr);
}

TEST_F(ParticleTest, BurstInARunningSceneStepsItselfAndLeaves) {
    auto* director = Director::getInstance();
    // The Director is a singleton, so a scene from an earlier test is cleared before this one runs
    // its own.
    director->reset();
    RefPtr<Scene> scene = Scene::create();
    ParticleSystemQuad* ps = ParticleSystemQuad::create(write("scene_burst.plist", entries(burst(0))));
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    // The arguments are z-order 35 and tag 35. Later checks look the emitter up by tag, because
    // the raw pointer may dangle once it has removed itself.
    scene->addChild(ps, 35, 35);
    director->runWithScene(scene);
    // Nothing calls update here: being in the running scene has to be enough for the emitter to be
    // stepped.
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    EXPECT_GT(static_cast<ParticleSystem*>(scene->getChildByTag(35))->getParticleCount(), 0);
    // At most 2 seconds of frames, well beyond the 0.6 the burst needs, and the loop ends as soon
    // as the emitter is gone.
    for (int i = 0; i < 120 && scene->getChildByTag(35); ++i) director->mainLoop(1.0f / 60);
    EXPECT_EQ(scene->getChildByTag(35), nullptr) << "gone after its particles died";
    // One more frame shows that the loop still runs after the emitter has left the scene.
    director->mainLoop(1.0f / 60);
    director->reset();
}
