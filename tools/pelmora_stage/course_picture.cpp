// Drawing a built course headless.
#include "tools/pelmora_stage/course_picture.h"

#include <cmath>
#include <cstdio>

#include "engine/math/affine_transform.h"
#include "engine/nodes/draw_node.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/follow_path_component.h"
#include "game/obstacles/gate_sprite.h"
#include "game/play/game_world.h"

namespace pelmora_stage {

namespace {

// render() passes this as both numeric arguments when it adds the overlay to the world.
constexpr int kOverlayZOrder = 100;
// The fourth value is alpha. The checkpoint and goal lines are nearly opaque, while the wide gate
// reach is the faintest at 0.35.
const engine::Color4F kCheckpointColour(0.2f, 0.95f, 0.35f, 0.9f);
const engine::Color4F kGoalColour(1.0f, 0.25f, 0.2f, 0.95f);
const engine::Color4F kPathColour(1.0f, 1.0f, 1.0f, 0.6f);
const engine::Color4F kGeneratorPathColour(1.0f, 0.6f, 0.1f, 0.7f);
const engine::Color4F kGateReachColour(1.0f, 0.3f, 0.6f, 0.35f);
// Drawn so large the picture would not fit in memory.
constexpr float kLargestSide = 16384.0f;

// Joins neighbouring points without closing the path back to its start, then marks every point
// with a dot of twice the line's radius. A single point gives just a dot, an empty list nothing.
void drawPolyline(engine::DrawNode* overlay, const std::vector<engine::Vec2>& points, float radius,
                  const engine::Color4F& colour) {
    // Written as i + 1 < size because size() - 1 on an empty list would wrap round to a huge
    // unsigned number.
    for (size_t i = 0; i + 1 < points.size(); ++i) overlay->drawSegment(points[i], points[i + 1], radius, colour);
    for (const engine::Vec2& p : points) overlay->drawDot(p, radius * 2.0f, colour);
}

// Gathers all markers in one node, in the world's own coordinates, since render() adds it as a
// child of the world. On null, render() still draws the course, without markers.
engine::DrawNode* makeOverlay(pelmora::GameWorld* world) {
    using namespace pelmora;
    engine::DrawNode* overlay = engine::DrawNode::create();
    if (!overlay) return nullptr;
    for (const auto& record : world->getCheckPoint()) {
        overlay->drawSegment(record->getPointA(), record->getPointB(), 2.0f, kCheckpointColour);
    }
    if (const GoalPoint* goal = world->getGoal()) overlay->drawSegment(goal->getPointA(), goal->getPointB(), 3.0f, kGoalColour);
    // Enemies are picked out of the children by type. A component that is absent or of another
    // class casts to null, and that enemy gets no path.
    for (engine::Node* child : world->getChildren()) {
        auto* enemy = dynamic_cast<EnemySprite*>(child);
        if (!enemy) continue;
        if (auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"))) {
            drawPolyline(overlay, path->getPath(), 1.0f, kPathColour);
        }
    }
    for (EnemyGenerator* generator : world->getEnemyGenerators()) {
        drawPolyline(overlay, generator->getPath(), 1.0f, kGeneratorPathColour);
    }
    // How far each gate's stick reaches at its longest: along the gate's own vertical, centred on it.
    for (GateSprite* gate : world->getGates()) {
        // Half the scaled length, measured from the gate's centre: a stick height of 200 at scale
        // 0.5 reaches 50 points each way.
        const float half = gate->getMaxStickHeight() * gate->getScale() * 0.5f;
        // The factor turns degrees into radians, and the minus sign is there because gate rotation
        // and rotateByAngle count in opposite directions. A rotation of 90 becomes about -1.571.
        const engine::Vec2 along = engine::Vec2(0.0f, 1.0f).rotateByAngle(-gate->getRotation() * 0.017453292f);
        overlay->drawSegment(gate->getPosition() - along * half, gate->getPosition() + along * half, 3.0f,
                             kGateReachColour);
    }
    return overlay;
}

}  // namespace

// Checks the pixel size, prepares the surface, adds the markers, draws one frame and saves it. The
// world is changed by this: it stays at the origin and keeps the overlay as a child.
bool CoursePicture::render(pelmora::GameWorld* world, float pixelsPerPoint, const std::string& pngPath) {
    const engine::Size size = world->getContentSize();
    // Rounded up so that a fraction of a pixel at the edge is kept: 480.5 points at scale 1 give
    // 481 pixels.
    const int width = static_cast<int>(std::ceil(size.width * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(size.height * pixelsPerPoint));
    // Tested before the surface is made. A side of exactly 16384 passes; 10000 points at scale 2
    // would need 20000 and are refused.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        std::fprintf(stderr, "pelmora-stage: a %d x %d pixel picture cannot be drawn (try another --scale)\n", width, height);
        return false;
    }
    engine::SoftwareRenderBackend backend(width, height);
    if (!backend.isValid()) {
        std::fprintf(stderr, "pelmora-stage: no %d x %d pixel surface to draw on\n", width, height);
        return false;
    }
    // The backend gets the size in points together with the scale, so the world below is visited
    // in points with an identity transform.
    backend.setDesignMapping(size.width, size.height, pixelsPerPoint);

    // The builder scrolled the course to its start; the picture shows it from the origin.
    world->setPosition(engine::Vec2(0.0f, 0.0f));
    if (engine::DrawNode* overlay = makeOverlay(world)) world->addChild(overlay, kOverlayZOrder, kOverlayZOrder);

    engine::Renderer renderer(&backend);
    renderer.setClearColor(engine::Color4F(0.05f, 0.05f, 0.08f, 1.0f));
    renderer.beginFrame();
    world->visit(renderer, engine::AffineTransform::IDENTITY);
    renderer.endFrame();
    if (!backend.savePng(pngPath)) {
        std::fprintf(stderr, "pelmora-stage: %s: the picture could not be written\n", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace pelmora_stage
