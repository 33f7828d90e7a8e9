# The map objects a stage is made of (rectangles, polylines, lines across a corridor) in points,
# y up, before the map writer turns them into Tiled's pixels.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
from course import half_pt  # noqa: E402


class Stage:
    def __init__(self, number):
        self.number = number
        self.course = None
        self.outline = None
        self.groups = {"start_point": [], "main_shape": [], "check_point": [], "gimmick": [],
                       "enemy": [], "goal_area": []}
        self.enemy_serial = 0
        self.waits = 0.0          # seconds a good play spends waiting for obstacles
        self.props = {}
        self.features = []       # the obstacle kinds this stage uses

    def next_enemy(self):
        self.enemy_serial += 1
        return "enemy_%d" % self.enemy_serial


def rect_obj(name, min_x, min_y, w, h, otype="", rotation=0.0, props=None):
    return {"name": name, "type": otype, "x": half_pt(min_x), "y": half_pt(min_y), "w": half_pt(w),
            "h": half_pt(h), "rotation": rotation, "props": props or []}


def centred_rect(name, centre, w, h, otype="", rotation=0.0, props=None):
    """A rectangle whose centre lands on `centre` once turned by `rotation` about its upper-left corner."""
    off = g.rotate((w * 0.5, -h * 0.5), -rotation * 0.017453292)
    pivot = g.sub(centre, off)
    return rect_obj(name, pivot[0], pivot[1] - h, w, h, otype, rotation, props)


def polyline_obj(name, points, props=None):
    pts = [(half_pt(p[0]), half_pt(p[1])) for p in points]
    return {"name": name, "type": "", "polyline": pts, "props": props or []}


def line_obj(name, a, b, props, thickness=16.0):
    """A checkpoint or goal rectangle whose middle line runs from a to b."""
    d = g.sub(b, a)
    if abs(d[0]) < 1e-6:            # vertical line: a tall rectangle
        lo, hi = min(a[1], b[1]), max(a[1], b[1])
        return rect_obj(name, a[0] - thickness * 0.5, lo, thickness, hi - lo, "", 0.0, props)
    if abs(d[1]) < 1e-6:            # horizontal line: a wide rectangle
        lo, hi = min(a[0], b[0]), max(a[0], b[0])
        return rect_obj(name, lo, a[1] - thickness * 0.5, hi - lo, thickness, "", 0.0, props)
    phi = math.atan2(d[1], d[0])
    rotation = round(-math.degrees(phi), 3)
    phi = -math.radians(rotation)
    off = (thickness * 0.5 * math.sin(phi), -thickness * 0.5 * math.cos(phi))
    pivot = g.sub(a, off)
    return rect_obj(name, pivot[0], pivot[1] - thickness, g.length(d), thickness, "", rotation, props)


def prop(name, ptype, value):
    return (name, ptype, value)


def axis_rotation(n):
    """Clockwise rotation that turns an obstacle's own vertical axis onto direction n."""
    return round(math.degrees(math.atan2(n[0], n[1])), 3) % 360

