// How the course maps onto Box2D: units, angles, the collision categories and their masks, and the
// node that a body's user data points at. Every fixture of the game is a sensor and every body is
// moved by setting its transform; Box2D only tells us what overlaps.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

namespace engine {
class Node;
}

namespace pelmora::physics {

// 32 points per metre, everywhere in the game.
inline constexpr float kPointsPerMetre = 32.0f;
// Sprite rotation is clockwise degrees, body angles counter-clockwise radians.
inline constexpr float kDegreesToRadians = 0.017453292f;
// The fixed physics step and the most steps one frame may run; the rest of a long frame is dropped.
inline constexpr float kFixedStep = 1.0f / 60.0f;
inline constexpr int kMaxStepsPerFrame = 5;

// Category bits and the categories each one meets.
inline constexpr uint16_t kCategoryBorder = 0x0001;
inline constexpr uint16_t kMaskBorder = 0x0062;
inline constexpr uint16_t kCategoryStick = 0x0002;  // decides hits
inline constexpr uint16_t kMaskStick = 0xFFDF;
inline constexpr uint16_t kCategoryObstacle = 0x0008;
inline constexpr uint16_t kMaskObstacle = 0x0022;
inline constexpr uint16_t kCategoryStickContact = 0x0020;  // only places the spark
inline constexpr uint16_t kMaskStickContact = 0xFFFD;
inline constexpr uint16_t kCategoryStickCentre = 0x0040;  // the centre crossing a border
inline constexpr uint16_t kMaskStickCentre = 0x0001;

// Body angle for a sprite rotation in degrees (clockwise).
inline float bodyAngle(float rotationDegrees) { return -(rotationDegrees * kDegreesToRadians); }

// Every body that stands for a node keeps that node (as engine::Node*) in its user data, so that a
// contact can find out what it touched with a dynamic_cast.
inline void setBodyNode(b2Body* body, engine::Node* node) {
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}
inline engine::Node* getBodyNode(b2Body* body) {
    return body ? reinterpret_cast<engine::Node*>(body->GetUserData().pointer) : nullptr;
}

// The filter of an obstacle fixture (group 0).
inline b2Filter obstacleFilter() {
    b2Filter filter;
    filter.categoryBits = kCategoryObstacle;
    filter.maskBits = kMaskObstacle;
    filter.groupIndex = 0;
    return filter;
}

}  // namespace pelmora::physics
