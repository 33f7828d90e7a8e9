// Outlines of the obstacles whose bodies come from the body-definition file.
#include "tools/assetgen/shapes.h"

#include <cmath>

namespace assetgen {

// Builds the obstacle outlines as points around the frame's centre and gathers them into bodies in
// enemyBodies. Convex shapes go in as one polygon, while the gear, the cross and the star are
// split into several convex pieces. Points are listed counter-clockwise with y up, and edits have
// to keep that order. The gear's numbers come from the defaults of GearGeometry.
GearGeometry gearGeometry() { return GearGeometry{}; }

static Polygon regular(int n, double r, double phase) {
    Polygon p;
    for (int i = 0; i < n; ++i) {
        // Rising angles give the counter-clockwise order. For the bumper, a phase of half a step
        // (22.5 degrees) turns flat sides, not corners, towards the axes.
        double a = phase + 2 * M_PI * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

Polygon bumperOutline() { return regular(8, 22, M_PI / 8); }

Polygon roomOutline() {
    const double h = 29, c = 8;  // half size and corner chamfer
    // Each corner becomes two points, such as (29, 21) and (21, 29), which uses up the limit of 8
    // vertices.
    return {{h, -h + c}, {h, h - c}, {h - c, h}, {-h + c, h}, {-h, h - c}, {-h, -h + c}, {-h + c, -h}, {h - c, -h}};
}

Polygon barOutline() {
    const double hx = 46, hy = 10, c = 6;
    return {{hx, -hy + c}, {hx, hy - c}, {hx - c, hy}, {-hx + c, hy}, {-hx, hy - c}, {-hx, -hy + c}, {-hx + c, -hy},
            {hx - c, -hy}};
}

std::vector<Polygon> crossArms() {
    const double l = 30, w = 9;
    // A cross is not convex, so it is two overlapping 60 x 18 rectangles.
    return {{{-l, -w}, {l, -w}, {l, w}, {-l, w}}, {{-w, -l}, {w, -l}, {w, l}, {-w, l}}};
}

std::vector<Point> triStarOutline() {
    std::vector<Point> pts;
    for (int i = 0; i < 6; ++i) {
        double a = M_PI / 2 + M_PI * i / 3;
        // Even points are tips, at 90, 210 and 330 degrees; odd points are the notches between
        // them. enemyBodies relies on this alternation.
        double r = (i % 2 == 0) ? 30 : 10;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

std::vector<BodyShape> enemyBodies() {
    std::vector<BodyShape> bodies;

    {
        BodyShape gear{"main_enemy_2", "main_enemy_2.png", 64, 64, {}};
        GearGeometry g = gearGeometry();
        // Hub: an octagon inside the root circle, so that it never pokes out between the teeth.
        gear.polygons.push_back(regular(8, g.root, 0));
        for (int i = 0; i < g.teeth; ++i) {
            double a = 2 * M_PI * i / g.teeth;
            // The hub's flat sides are only 22 * cos(22.5°) = 20.3 from the centre. Starting teeth
            // at 19 makes them overlap the hub, so no gap opens at the base.
            double r0 = g.root - 3;
            gear.polygons.push_back({{r0 * std::cos(a - g.rootHalfAngle), r0 * std::sin(a - g.rootHalfAngle)},
                                     {g.outer * std::cos(a - g.tipHalfAngle), g.outer * std::sin(a - g.tipHalfAngle)},
                                     {g.outer * std::cos(a + g.tipHalfAngle), g.outer * std::sin(a + g.tipHalfAngle)},
                                     {r0 * std::cos(a + g.rootHalfAngle), r0 * std::sin(a + g.rootHalfAngle)}});
        }
        bodies.push_back(gear);
    }
    bodies.push_back({"main_enemy_3_1", "main_enemy_3_1.png", 48, 48, {bumperOutline()}});
    bodies.push_back({"main_enemy_5", "main_enemy_5.png", 64, 64, {roomOutline()}});
    bodies.push_back({"main_enemy_6", "main_enemy_6.png", 96, 24, {barOutline()}});
    bodies.push_back({"main_enemy_7", "main_enemy_7.png", 64, 64, crossArms()});
    {
        BodyShape star{"main_enemy_10", "main_enemy_10.png", 64, 64, {}};
        std::vector<Point> s = triStarOutline();
        star.polygons.push_back({s[1], s[3], s[5]});
        // Adds one triangle per tip to the middle triangle of notches. (i + 5) % 6 is the previous
        // point with wrap-around: tip 0 uses points 5, 0 and 1.
        for (int i = 0; i < 6; i += 2) star.polygons.push_back({s[(i + 5) % 6], s[i], s[i + 1]});
        bodies.push_back(star);
    }
    return bodies;
}

}  // namespace assetgen
