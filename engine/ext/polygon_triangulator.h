// Polygon geometry for filled floors: ear-clipping triangulation, and the cutting of triangles
// into pieces that each lie within one repetition of a tiled texture (backends that cannot wrap
// texture coordinates draw each piece with coordinates inside 0..1).
#pragma once

#include <vector>

#include "engine/math/vec2.h"

namespace engine {

class PolygonTriangulator {
public:
    // Triangles (three corners each, counter-clockwise) covering the simple polygon `outline`, given
    // in either winding. Fewer than three points give none; a self-intersecting or degenerate
    // outline gives the triangles found before the search gives up.
    static std::vector<Vec2> triangulate(const std::vector<Vec2>& outline);

    // Twice the signed area (positive for counter-clockwise).
    static double signedArea(const std::vector<Vec2>& outline);

    struct Piece {
        std::vector<Vec2> triangles;  // corners, three per triangle
        int column = 0;               // which repetition: x in [column * tileWidth, (column + 1) * tileWidth]
        int row = 0;
    };
    // Cuts `triangles` along the lines x = k * tileWidth and y = k * tileHeight. Each triangle is
    // clipped against every cell its bounds touch; slivers of no area are dropped.
    static std::vector<Piece> cutIntoTiles(const std::vector<Vec2>& triangles, float tileWidth, float tileHeight);
};

}  // namespace engine
