// Outlines of the obstacles whose bodies come from the body-definition file. The same outlines are
// drawn on the sprite frames and written as convex physics polygons, so what the player sees is what
// touches the stick.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Point {
    double x = 0;
    double y = 0;  // design points from the frame's centre, y up
};

using Polygon = std::vector<Point>;  // convex, counter-clockwise, at most 8 vertices

struct BodyShape {
    std::string name;   // body name in enemy.plist, e.g. "main_enemy_2"
    std::string frame;  // the frame it belongs to, e.g. "main_enemy_2.png"
    double width = 0;   // frame size in design points
    double height = 0;
    std::vector<Polygon> polygons;
};

// Gear: a hub and teeth. Teeth count and radii are shared with the drawing.
struct GearGeometry {
    int teeth = 10;
    double outer = 30;  // tip radius
    double root = 22;   // radius between teeth
    double tipHalfAngle = 0.12;   // radians, half the width of a tooth's tip
    double rootHalfAngle = 0.2;   // radians, half the width of a tooth's base
};
GearGeometry gearGeometry();

Polygon bumperOutline();          // main_enemy_3_1: rounded octagon bumper, 48 × 48
Polygon roomOutline();            // main_enemy_5: chamfered block, 64 × 64
Polygon barOutline();             // main_enemy_6: long hazard bar, 96 × 24
std::vector<Polygon> crossArms(); // main_enemy_7: two crossing arms, 64 × 64
std::vector<Point> triStarOutline();  // main_enemy_10: three-pointed star, 64 × 64 (alternating tips)

std::vector<BodyShape> enemyBodies();

// Pixels per metre written to enemy.plist: with content scale 2 and 32 points per metre a metre is
// 64 pixels, i.e. ptm_ratio × content scale = 64.
constexpr double kPtmRatio = 32.0;

}  // namespace assetgen
