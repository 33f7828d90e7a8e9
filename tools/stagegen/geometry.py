# Plane geometry shared by the stage generator and the stage checker: vectors, segments,
# point-in-polygon and the distances the hit rules are written in (world points, y up).
import math

EPS = 1e-9


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def length(a):
    return math.hypot(a[0], a[1])


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n) if n > EPS else (0.0, 0.0)


def left_normal(d):
    return (-d[1], d[0])


def rotate(v, radians):
    c, s = math.cos(radians), math.sin(radians)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def line_intersection(p, d, q, e):
    """Intersection of the lines p + t d and q + u e, or None when they are parallel."""
    den = cross(d, e)
    if abs(den) < 1e-12:
        return None
    t = cross(sub(q, p), e) / den
    return add(p, mul(d, t))


def point_segment_distance(p, a, b):
    ab = sub(b, a)
    ll = dot(ab, ab)
    if ll < EPS:
        return length(sub(p, a))
    t = max(0.0, min(1.0, dot(sub(p, a), ab) / ll))
    return length(sub(p, add(a, mul(ab, t))))


def segments_properly_cross(a, b, c, d):
    """True when segment ab and cd cross at a single point interior to both."""
    d1 = cross(sub(b, a), sub(c, a))
    d2 = cross(sub(b, a), sub(d, a))
    d3 = cross(sub(d, c), sub(a, c))
    d4 = cross(sub(d, c), sub(b, c))
    return ((d1 > EPS and d2 < -EPS) or (d1 < -EPS and d2 > EPS)) and \
           ((d3 > EPS and d4 < -EPS) or (d3 < -EPS and d4 > EPS))


def segment_distance(a, b, c, d):
    if segments_properly_cross(a, b, c, d):
        return 0.0
    return min(point_segment_distance(a, c, d), point_segment_distance(b, c, d),
               point_segment_distance(c, a, b), point_segment_distance(d, a, b))


def point_in_polygon(p, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if x > p[0]:
                inside = not inside
    return inside


def polygon_edges(poly):
    return [(poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly))]


def distance_to_outline(p, poly):
    return min(point_segment_distance(p, a, b) for a, b in polygon_edges(poly))


def signed_area(poly):
    return 0.5 * sum(cross(poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def self_intersections(poly):
    """Pairs of non-adjacent edges that touch or cross: a simple outline has none."""
    edges = polygon_edges(poly)
    n = len(edges)
    bad = []
    for i in range(n):
        for j in range(i + 1, n):
            if j == i + 1 or (i == 0 and j == n - 1):
                continue
            if segment_distance(edges[i][0], edges[i][1], edges[j][0], edges[j][1]) < 0.25:
                bad.append((i, j))
    return bad


def rect_centre_after_rotation(min_x, min_y, w, h, rotation_deg):
    """Centre of a map rectangle turned clockwise by rotation_deg about its upper-left corner."""
    pivot = (min_x, min_y + h)
    centre = (min_x + w * 0.5, min_y + h * 0.5)
    return add(pivot, rotate(sub(centre, pivot), -rotation_deg * 0.017453292))


def rect_line_after_rotation(min_x, min_y, w, h, rotation_deg):
    """The line a checkpoint or goal rectangle stands for: across the middle of its longer side."""
    pivot = (min_x, min_y + h)
    if w > h:
        a, b = (min_x, min_y + h * 0.5), (min_x + w, min_y + h * 0.5)
    else:
        a, b = (min_x + w * 0.5, min_y), (min_x + w * 0.5, min_y + h)
    ang = -rotation_deg * 0.017453292
    return add(pivot, rotate(sub(a, pivot), ang)), add(pivot, rotate(sub(b, pivot), ang))
