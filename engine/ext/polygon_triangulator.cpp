// Ear clipping and tile cutting.
#include "engine/ext/polygon_triangulator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Positive when b lies to the left of the line from o to a: o (0,0), a (1,0), b (0,1) gives 1. The
// result is twice the triangle's signed area, computed in double to limit rounding in the
// products.
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Sutherland-Hodgman against one axis-aligned half plane: keep points with coord(axis) compared to
// `limit` (keepBelow: <= limit, else >= limit).
std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& poly, bool axisX, float limit, bool keepBelow) {
    std::vector<Vec2> out;
    if (poly.empty()) return out;
    auto value = [axisX](const Vec2& p) { return axisX ? p.x : p.y; };
    auto inside = [&](const Vec2& p) { return keepBelow ? value(p) <= limit : value(p) >= limit; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        // The edge crosses the limit, so its ends differ on this axis and the division is not by
        // zero. From 2 to 6 with limit 4, t is 0.5. A corner exactly on the limit counts as inside
        // for either side.
        if (ina != inb) {
            float t = (limit - value(a)) / (value(b) - value(a));
            Vec2 p = a + (b - a) * t;
            // Land exactly on the cut so neighbouring pieces share their edge.
            (axisX ? p.x : p.y) = limit;
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace

// Shoelace sum over the edges, the last one closing back to the first point. The counter-clockwise
// unit square gives 2.
double PolygonTriangulator::signedArea(const std::vector<Vec2>& outline) {
    double sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

std::vector<Vec2> PolygonTriangulator::triangulate(const std::vector<Vec2>& outline) {
    std::vector<Vec2> triangles;
    const size_t n = outline.size();
    if (n < 3) return triangles;
    std::vector<Vec2> remaining = outline;
    // The ear tests below read a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (signedArea(outline) * 0.5 <= 0) std::reverse(remaining.begin(), remaining.end());

    size_t failures = 0;
    size_t i = 0;
    while (remaining.size() > 2) {
        const size_t m = remaining.size();
        // Each ear shortens the outline and resets the count, so the loop must end. Two full
        // rounds without an ear mean that more searching would find nothing new.
        if (failures >= 2 * m) break;
        const size_t iu = i % m, iv = (i + 1) % m, iw = (i + 2) % m;
        const Vec2 &u = remaining[iu], &v = remaining[iv], &w = remaining[iw];
        // Rejects reflex corners and those that are straight or nearly so, which would give a
        // triangle without area.
        bool ear = cross(u, v, w) >= 1e-10;
        for (size_t k = 0; ear && k < m; ++k) {
            if (k == iu || k == iv || k == iw) continue;
            const Vec2& p = remaining[k];
            // A vertex on the triangle's border blocks the ear just as one inside does.
            if (cross(u, v, p) >= 0 && cross(v, w, p) >= 0 && cross(w, u, p) >= 0) ear = false;
        }
        if (ear) {
            triangles.push_back(u);
            triangles.push_back(v);
            triangles.push_back(w);
            // u, v and w refer into this vector, so they are copied out before the erase shifts
            // its elements. If u is last and v first, as with m = 5 and iu = 4, the erase moves u
            // to index 3, hence the iu - 1 below.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(iv));
            failures = 0;
            // Stay on u: its next triple is (u, w, next).
            if (iv < iu) i = iu - 1; else i = iu;
        } else {
            ++failures;
            i = (i + 1) % m;
        }
    }
    return triangles;
}

// Clips each triangle to a column, then that strip to each row. Parts of different triangles in
// the same cell gather in one Piece, and the map's key order returns pieces by column, then row.
std::vector<PolygonTriangulator::Piece> PolygonTriangulator::cutIntoTiles(const std::vector<Vec2>& triangles,
                                                                          float tileWidth, float tileHeight) {
    std::map<std::pair<int, int>, Piece> cells;
    if (tileWidth <= 0 || tileHeight <= 0) return {};
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec2* tri = &triangles[t];
        float minX = std::min({tri[0].x, tri[1].x, tri[2].x}), maxX = std::max({tri[0].x, tri[1].x, tri[2].x});
        float minY = std::min({tri[0].y, tri[1].y, tri[2].y}), maxY = std::max({tri[0].y, tri[1].y, tri[2].y});
        // floor, unlike a plain cast, puts negative coordinates in the right cell: with tiles 64
        // wide, x from -10 to 70 covers columns -1 to 1.
        int c0 = static_cast<int>(std::floor(minX / tileWidth)), c1 = static_cast<int>(std::floor(maxX / tileWidth));
        int r0 = static_cast<int>(std::floor(minY / tileHeight)), r1 = static_cast<int>(std::floor(maxY / tileHeight));
        for (int c = c0; c <= c1; ++c) {
            std::vector<Vec2> column = {tri[0], tri[1], tri[2]};
            column = clipHalfPlane(column, true, c * tileWidth, false);
            column = clipHalfPlane(column, true, (c + 1) * tileWidth, true);
            // Fewer than three corners enclose nothing, so the rows of this column need no
            // clipping.
            if (column.size() < 3) continue;
            for (int r = r0; r <= r1; ++r) {
                std::vector<Vec2> cell = clipHalfPlane(column, false, r * tileHeight, false);
                cell = clipHalfPlane(cell, false, (r + 1) * tileHeight, true);
                if (cell.size() < 3) continue;
                // Creates the cell on first use, even if every triangle of the fan below turns out
                // too thin; such empty pieces are filtered out at the end.
                Piece& piece = cells[{c, r}];
                piece.column = c;
                piece.row = r;
                // The clipped piece is convex: fan it from its first corner.
                for (size_t k = 1; k + 1 < cell.size(); ++k) {
                    // Drops slivers, such as those in the next column when a triangle's right edge
                    // lies exactly on a tile line.
                    if (std::fabs(cross(cell[0], cell[k], cell[k + 1])) < 1e-6) continue;
                    piece.triangles.push_back(cell[0]);
                    piece.triangles.push_back(cell[k]);
                    piece.triangles.push_back(cell[k + 1]);
                }
            }
        }
    }
    std::vector<Piece> pieces;
    pieces.reserve(cells.size());
    for (auto& [key, piece] : cells)
        if (!piece.triangles.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

}  // namespace engine
