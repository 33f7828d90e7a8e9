#!/usr/bin/env python3
# Makes the fifty stage maps (Tiled TMX) from the course designs below, deterministically.
#   python3 tools/stagegen/stagegen.py [--out content/data] [--stage N]
# A course is a centre line of straight runs, each with its own width; the outline is the
# corridor around it. Obstacles are placed in the local frame of a run (along, across), so
# one obstacle recipe works in climbs, zig-zags and switchbacks alike.
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402

try:
    from variants import VARIANTS  # noqa: E402
except ImportError:
    VARIANTS = {}
try:
    from variants import PLAY_TIMES  # noqa: E402
except ImportError:
    PLAY_TIMES = {}

SCALE = 2                 # texture pixels per point: the map is drawn at twice the design size
TILE = 32                 # tile size in pixels
MAP_WIDTH_PT = 320        # the design width
STICK_LENGTH = 96
SPIN_FREE_WIDTH = 112     # narrowest corridor in which the stick spins without touching
TIGHTEST_THROAT = 74
# Floor below the start room: it lets the view centre the stick from the first frame, so the stick
# starts above the on-screen joystick rather than under it. A whole number of tiles, so the map's
# top margin stays as the course leaves it.
START_FLOOR = 13 * 32 // 2
STAGE_COUNT = 50

BACKGROUND_GROUPS = 10    # one background per five stages: main_back_1b.png ... main_back_10b.png


def background_frame(stage):
    return "main_back_%db.png" % ((stage - 1) // 5 + 1)


def border_colour(stage):
    if 11 <= stage <= 15 or 21 <= stage <= 25 or 41 <= stage <= 45:
        return "pink"
    if 6 <= stage <= 10 or 36 <= stage <= 40 or 46 <= stage <= 50:
        return "yellow"
    return "blue"


def half_pt(v):
    """Round to the half point: the map stores whole pixels at two pixels per point."""
    return round(v * 2) / 2.0


# --------------------------------------------------------------------------------------------
# Courses

class Run:
    def __init__(self, direction, length, width, kind="corridor"):
        self.d = g.norm(direction)
        self.length = float(length)
        self.width = float(width)
        self.kind = kind          # corridor, start, goal, room, throat
        self.p0 = None
        self.s0 = 0.0

    @property
    def hw(self):
        return self.width * 0.5

    @property
    def n(self):
        return g.left_normal(self.d)

    def point(self, along, across=0.0):
        return g.add(g.add(self.p0, g.mul(self.d, along)), g.mul(self.n, across))


class Course:
    def __init__(self, start, runs, floor_below=0.0):
        self.start = start
        self.floor_below = float(floor_below)   # floor reaching below the first run's start edge
        runs = list(runs)
        # a turn between runs of different widths would put a long spike on the outer wall:
        # change the width on a straight piece just before the turn instead
        i = 1
        while i < len(runs):
            a, b = runs[i - 1], runs[i]
            turned = abs(g.cross(a.d, b.d)) > 1e-9 or g.dot(a.d, b.d) < 0
            if turned and abs(a.width - b.width) > 1e-9:
                piece = b.hw + 8 if a.width > b.width else 36.0
                piece = min(piece, a.length * 0.6)
                a.length -= piece
                runs.insert(i, Run(a.d, piece, b.width, "corridor" if b.kind in ("start", "goal") else b.kind))
                i += 1
            i += 1
        self.runs = runs
        p, s = start, 0.0
        for r in runs:
            r.p0, r.s0 = p, s
            p = g.add(p, g.mul(r.d, r.length))
            s += r.length
        self.end = p
        self.total = s

    def outline(self):
        runs = self.runs
        left, right = [], []
        for side, chain in ((1.0, left), (-1.0, right)):
            first = runs[0]
            chain.append(g.add(g.add(first.p0, g.mul(first.d, -self.floor_below)), g.mul(first.n, side * first.hw)))
            for a, b in zip(runs, runs[1:]):
                joint = b.p0
                pa = g.add(joint, g.mul(a.n, side * a.hw))
                pb = g.add(joint, g.mul(b.n, side * b.hw))
                if abs(g.cross(a.d, b.d)) < 1e-9 and g.dot(a.d, b.d) > 0:
                    if abs(a.hw - b.hw) > 1e-9:
                        chain.extend([pa, pb])
                    continue
                x = g.line_intersection(pa, a.d, pb, b.d)
                chain.append(x)
            last = runs[-1]
            chain.append(g.add(self.end, g.mul(last.n, side * last.hw)))
        poly = left + list(reversed(right))
        out = []
        for p in poly:
            q = (half_pt(p[0]), half_pt(p[1]))
            if not out or g.length(g.sub(out[-1], q)) > 0.4:
                out.append(q)
        # collinear points add nothing but edges; drop them
        changed = True
        while changed and len(out) > 3:
            changed = False
            for i in range(len(out)):
                a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
                if abs(g.cross(g.sub(b, a), g.sub(c, b))) < 1e-6 and g.dot(g.sub(b, a), g.sub(c, b)) > 0:
                    del out[i]
                    changed = True
                    break
        return out

    def straight_at(self, r, at):
        """True when a line across the corridor here runs from wall to wall of this run alone."""
        if r.kind not in ("corridor", "room"):
            return False
        i = self.runs.index(r)
        for end, other in ((at, self.runs[i - 1] if i > 0 else None),
                           (r.length - at, self.runs[i + 1] if i + 1 < len(self.runs) else None)):
            if other is None:
                continue
            turn = math.atan2(abs(g.cross(r.d, other.d)), g.dot(r.d, other.d))
            need = r.hw * math.tan(min(turn, 1.5) * 0.5) + 10
            if abs(other.width - r.width) > 1e-9:
                need = max(need, 12)
            if end < need:
                return False
        return True

    def end_guard(self, r, which):
        """How far from its start (0) or end (1) a run's walls are still its own straight walls."""
        i = self.runs.index(r)
        j = i - 1 if which == 0 else i + 1
        if j < 0 or j >= len(self.runs):
            return 0.0
        other = self.runs[j]
        turn = math.atan2(abs(g.cross(r.d, other.d)), g.dot(r.d, other.d))
        need = r.hw * math.tan(min(turn, 1.5) * 0.5) + (10 if turn > 1e-6 else 0)
        if abs(other.width - r.width) > 1e-9:
            need = max(need, 12)
        return need

    def frame_at(self, s):
        for r in self.runs:
            if s <= r.s0 + r.length + 1e-9:
                return r, s - r.s0
        return self.runs[-1], self.runs[-1].length


def vertical_shift(dx, dy):
    return (dx, dy)


def build_climb(rng, total, width, rooms, room_width):
    """A climb: vertical runs that step sideways on diagonals; some runs are wide rooms."""
    runs = [Run((0, 1), 150, max(width, 170), "start")]
    x = 0.0                         # sideways offset of the centre line from the map's middle
    s = 0.0
    i = 0
    while s < total:
        is_room = rooms and i % 2 == 1
        w = room_width if is_room else width
        ln = rng.choice((200, 230, 260)) if is_room else rng.choice((160, 200, 240))
        runs.append(Run((0, 1), ln, w, "room" if is_room else "corridor"))
        s += ln
        nxt_room = rooms and (i + 1) % 2 == 1
        limit = 150 - (room_width * 0.5 if nxt_room else width * 0.5 * 1.3)
        target = rng.uniform(-limit, limit) if limit > 10 else 0.0
        if abs(target - x) > 30:
            dx = target - x
            dy = max(abs(dx) * 1.1, 90)
            runs.append(Run((0, 1), 40, width))
            runs.append(Run((dx, dy), math.hypot(dx, dy), width))
            runs.append(Run((0, 1), 40, width))
            x = target
            s += math.hypot(dx, dy) + 80
        i += 1
    runs.append(Run((0, 1), 250, 240, "goal"))
    return Course((160.0, 24.0), runs), x


def centred(course_fn):
    """Shifts a course sideways so that its outline is centred in the map."""
    course, _ = course_fn
    poly = course.outline()
    min_x = min(p[0] for p in poly)
    max_x = max(p[0] for p in poly)
    shift = half_pt(MAP_WIDTH_PT * 0.5 - (min_x + max_x) * 0.5)
    return Course((course.start[0] + shift, course.start[1]), course.runs)


def build_zigzag(rng, total, width):
    """Diagonal runs from wall to wall, softened by short vertical pieces at each turn."""
    runs = [Run((0, 1), 150, max(width, 170), "start")]
    span = 320 - 16 - width * 1.55
    span = max(span, 40)
    s, side = 0.0, rng.choice((-1, 1))
    runs.append(Run((side * span * 0.5, 110), math.hypot(span * 0.5, 110), width))
    while s < total:
        runs.append(Run((0, 1), rng.choice((50, 70)), width))
        side = -side
        dy = rng.choice((150, 190, 230))
        runs.append(Run((side * span, dy), math.hypot(span, dy), width))
        s += math.hypot(span, dy) + 60
    runs.append(Run((0, 1), 60, width))
    runs.append(Run((0, 1), 250, 240, "goal"))
    return Course((160.0, 24.0), runs), 0


def build_switchback(rng, total, width, gap=92):
    """Horizontal runs across the map joined by vertical turns: the course snakes upwards."""
    runs = [Run((0, 1), 200, max(width, 170), "start")]
    span = 320 - 16 - width
    s, side = 0.0, 1
    first = Run((1, 0), span * 0.5, width)
    runs.append(first)
    while s < total:
        runs.append(Run((0, 1), width + gap, width))
        side = -side
        runs.append(Run((side, 0), span, width))
        s += span + width + gap
    runs.append(Run((0, 1), width + gap, width))
    runs.append(Run((-side, 0), span * 0.5, width))
    runs.append(Run((0, 1), width * 0.5 + 40, width))
    runs.append(Run((0, 1), 250, 240, "goal"))
    return Course((160.0, 24.0), runs), 0


def build_stairs(rng, total, width):
    """Short climbs and sideways steps, the steps alternating between 45 degrees and level."""
    runs = [Run((0, 1), 150, max(width, 170), "start")]
    span = max(320 - 16 - width * 1.5, 40)
    s, side, k = 0.0, rng.choice((-1, 1)), 0
    runs.append(Run((side * span * 0.5, span * 0.5), span * 0.7071, width))
    while s < total:
        up = rng.choice((150, 180, 210))
        runs.append(Run((0, 1), up, width))
        side = -side
        if k % 2 == 0:
            runs.append(Run((side * span, span), span * 1.4142, width))
            s += up + span * 1.4142
        else:
            runs.append(Run((side * span, 0.0001), span, width))
            s += up + span
        k += 1
    runs.append(Run((0, 1), width * 0.5 + 40, width))
    runs.append(Run((0, 1), 250, 240, "goal"))
    return Course((160.0, 24.0), runs), 0


def build_rooms(rng, total, width, room_width):
    """Wide rooms joined by short corridors, all on one centre line: the obstacles make the turns."""
    runs = [Run((0, 1), 150, max(width, 170), "start")]
    s = 0.0
    while s < total:
        runs.append(Run((0, 1), rng.choice((110, 140)), width))
        runs.append(Run((0, 1), rng.choice((240, 280, 320)), room_width, "room"))
        s += runs[-1].length + runs[-2].length
    runs.append(Run((0, 1), 110, width))
    runs.append(Run((0, 1), 250, 240, "goal"))
    return Course((160.0, 24.0), runs), 0


def insert_throats(course, count, throat_width, throat_length, rng):
    """Splits long corridor runs around a short narrow piece: a door the stick passes aligned."""
    runs = list(course.runs)
    candidates = [i for i, r in enumerate(runs)
                  if r.kind == "corridor" and r.length >= 150 and (abs(r.d[0]) < 1e-6 or abs(r.d[1]) < 1e-6)]
    rng.shuffle(candidates)
    chosen = sorted(candidates[:count], reverse=True)
    for i in chosen:
        r = runs[i]
        a = (r.length - throat_length) * 0.5
        parts = [Run(r.d, a, r.width, r.kind), Run(r.d, throat_length, throat_width, "throat"),
                 Run(r.d, r.length - a - throat_length, r.width, r.kind)]
        runs[i:i + 1] = parts
    return Course(course.start, runs)


# --------------------------------------------------------------------------------------------
# Map objects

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


# --------------------------------------------------------------------------------------------
# Obstacle recipes, placed at (run, along); `level` runs from 0 (gentle) to 1 (hardest)

def crowded(st, run, at, reach, sides=(-1, 1)):
    """True when floor of another part of the course lies within `reach` behind a wall here."""
    for sd in sides:
        for k in (-60, -30, 0, 30, 60):
            e = 12.0
            while e <= reach:
                if g.point_in_polygon(run.point(at + k, sd * (run.hw + e)), st.outline):
                    return True
                e += 12.0
    return False


def lane_spot(run, radius, lane, rng):
    """Where across the corridor an obstacle of this radius leaves a lane of `lane` points:
    in the middle when both sides keep it, else against one wall, else sunk into it."""
    w = run.width
    if w - 2 * radius >= 2 * lane:
        return 0.0
    side = rng.choice((-1, 1))
    if w - 2 * radius >= lane:
        return side * (lane + radius - run.hw)
    bump = w - lane                  # how far it may stand out of the wall
    if bump < 8:
        return None
    return side * (run.hw + radius - bump)


def feat_mines(st, run, at, level, rng):
    r = rng.choice((14, 16, 18))
    otype = rng.choice(("mine", "mine", "8"))
    lane = min(150 - 30 * level, run.width - 16)
    if run.kind == "room" and run.width >= 250:
        r = 14
        c = run.hw * 0.55
        if level < 0.45:
            spots = [(-c, -20), (c, 20)]
        else:
            spots = [(-c, -45), (c, -45), (0.0, 45)]        # a slalom: pair, then one in the middle
    else:
        across = lane_spot(run, r, lane, rng)
        if across is None:
            return
        spots = [(across, 0.0)]
    for across, along in spots:
        p = run.point(at + along, across)
        st.groups["enemy"].append(centred_rect(st.next_enemy(), p, 2 * r, 2 * r, otype))


def feat_turner(st, run, at, level, rng):
    size = rng.choice((40, 48, 56))
    kind = rng.choice(("gear", "gear", "png6", "png7", "bound", "room", "10")) if level > 0.4 else "gear"
    spin = rng.choice((-1, 1)) * (60 + 120 * level)
    lane = min(150 - 30 * level, run.width - 16)
    w = h = size
    if kind == "png6":              # the bar is four times as long as it is thick
        w, h = round(size * 1.75), round(size * 1.75 / 4)
    rad = math.hypot(w, h) * 0.5
    across = lane_spot(run, rad, lane, rng)
    if across is None:
        return
    p = run.point(at, across)
    props = [prop("rotation_speed", "float", round(spin))]
    otype = kind
    if kind in ("png6", "png7"):
        otype = ""
        props.append(prop("png", "string", "main_enemy_6" if kind == "png6" else "main_enemy_7"))
    st.groups["enemy"].append(centred_rect(st.next_enemy(), p, w, h, otype, 0.0, props))


def feat_traveller(st, run, at, level, rng):
    size = rng.choice((28, 32, 36))
    otype = rng.choice(("gear", "10", "room", "bound")) if level > 0.3 else "gear"
    speed = round(45 + 40 * level + rng.uniform(-5, 5))
    name = st.next_enemy()
    path = name + "_path_1"
    reach = run.hw - size * 0.5 - 4
    if rng.random() < 0.6 or run.length < 200:
        a, b = run.point(at, -reach), run.point(at, reach)     # across the corridor
        pts = [a, b]
    else:
        a, b = run.point(at - 60, reach * 0.5), run.point(at + 60, -reach * 0.5)
        pts = [a, run.point(at + 60, reach * 0.5), b, run.point(at - 60, -reach * 0.5)]
    start = pts[0]
    props = [prop("move", "string", path), prop("speed", "float", speed)]
    if rng.random() < 0.4:
        props.append(prop("rotation_speed", "float", rng.choice((-120, 120))))
    st.groups["enemy"].append(centred_rect(name, start, size, size, otype, 0.0, props))
    st.groups["enemy"].append(polyline_obj(path, pts))
    st.waits += 0.6


def fallback(st, run, at, level, rng):
    """Where an obstacle cannot stand (another corridor lies close behind the wall), a traveller
    takes its place on stages that have travellers; elsewhere the slot stays empty."""
    if "traveller" in PLAN[st.number - 1][0]:
        feat_traveller(st, run, at, level, rng)


def feat_pad(st, run, at, level, rng):
    across = rng.choice((-0.35, 0.0, 0.35)) * run.hw
    p = run.point(at, across)
    k = len(st.groups["gimmick"]) + 1
    st.groups["gimmick"].append(centred_rect("spin_pad_%d" % k, p, 40, 40))


def feat_generator(st, run, at, level, rng):
    side = rng.choice((-1, 1))
    if crowded(st, run, at, 90, (side,)):
        side = -side
        if crowded(st, run, at, 90, (side,)):
            return fallback(st, run, at, level, rng)
    size = rng.choice((24, 28, 32))
    otype = rng.choice(("mine", "8", "gear")) if level > 0.3 else "mine"
    name = st.next_enemy()
    machine, path = name + "_machine", name + "_path_1"
    start = run.point(at, side * (run.hw + 6))
    finish = run.point(at, -side * (run.hw + size))
    speed = round(60 + 50 * level)
    interval = round(max(1.6, 3.4 - 1.6 * level) + rng.uniform(0, 0.4), 1)
    props = [prop("generator", "string", machine), prop("move", "string", path),
             prop("speed", "float", speed), prop("loop", "bool", "false")]
    st.groups["enemy"].append(centred_rect(name, start, size, size, otype, 0.0, props))
    spot = run.point(at, side * (run.hw + 26))
    spot = (min(max(spot[0], 22.0), MAP_WIDTH_PT - 22.0), spot[1])      # keep the machine on the map
    st.groups["enemy"].append(centred_rect(machine, spot, 44, 44, "", 0.0, [prop("interval", "float", interval)]))
    st.groups["enemy"].append(polyline_obj(path, [start, finish]))
    st.waits += interval * 0.4


def feat_disc(st, run, at, level, rng):
    rmin = rng.choice((10, 12, 14))
    side = rng.choice((-1, 1))
    rmax = min(run.width - 48, 60, 30 + 50 * level + rng.uniform(0, 10) + rmin * 0.5)
    if run.width >= 220:
        across = 0.0
        rmax = min(run.hw - 20, 40 + 40 * level + rng.uniform(0, 10))
    elif not crowded(st, run, at, rmax + rmin + 8, (side,)):
        # sunk in a wall: small at rest, at its largest it leaves a door to time
        across = side * (run.hw + rmin * 0.5)
    elif not crowded(st, run, at, rmax + rmin + 8, (-side,)):
        across = -side * (run.hw + rmin * 0.5)
    else:
        return fallback(st, run, at, level, rng)
    p = run.point(at, across)
    props = [prop("scale_min_speed", "float", round(30 + 40 * level)),
             prop("scale_max_speed", "float", round(30 + 40 * level)),
             prop("scale_min_delay", "float", round(1.6 - 0.8 * level, 1)),
             prop("scale_max_delay", "float", round(1.2 - 0.5 * level, 1))]
    st.groups["enemy"].append(centred_rect(st.next_enemy(), p, 2 * rmin, 2 * rmax, "11", 0.0, props))
    st.waits += 0.8


def feat_gate(st, run, at, level, rng):
    key = st.next_enemy()
    rotation = axis_rotation(run.n)
    # a bar grows both ways from its base: from a wall, half of it reaches behind that wall,
    # so where another part of the course lies close behind, two half-length gates close instead
    crowded = any(g.point_in_polygon(run.point(at, sd * (run.hw + run.width * 0.5 + 40)), st.outline)
                  for sd in (-1, 1))
    both = crowded or (level > 0.5 and rng.random() < 0.5)
    base = 24
    open_s = round(max(1.2, 2.4 - 1.2 * level), 1)
    closed_s = round(0.8 + 0.4 * level, 1)
    props = [prop("grow_speed", "float", round(140 + 160 * level)),
             prop("shrink_speed", "float", round(220 + 100 * level)),
             prop("stop_0", "float", open_s), prop("stop_1", "float", closed_s)]
    sides = (1, -1) if both else (rng.choice((1, -1)),)
    for k, side in enumerate(sides):
        if k:
            key = st.next_enemy()
        c = run.point(at, side * run.hw)
        reach = run.width * (0.5 if both else 1.0) + 12
        st.groups["enemy"].append(centred_rect(key + "_base", c, base, base, "gate", rotation, props))
        st.groups["enemy"].append(centred_rect(key + "_stick_max", c, 8, 2 * reach, "", rotation))
        st.groups["enemy"].append(centred_rect(key + "_stick_min", c, 8, 12, "", rotation))
    st.waits += (closed_s + 1.0) * 0.6


def feat_stamp(st, run, at, level, rng):
    if crowded(st, run, at, 80):
        return fallback(st, run, at, level, rng)
    key = st.next_enemy()
    rotation = axis_rotation(run.n)
    c = run.point(at, 0.0)
    half_thick = 20           # the stamp half is drawn 80 x 40 points
    d = run.hw + half_thick
    path = key + "_path_1"
    open_s = round(max(1.6, 2.8 - 1.2 * level), 1)
    props = [prop("stamp_speed", "float", round(260 + 140 * level)),
             prop("release_speed", "float", round(110 + 40 * level)),
             prop("stop_0", "float", open_s), prop("stop_1", "float", round(0.6 + 0.3 * level, 1)),
             prop("move", "string", path)]
    st.groups["enemy"].append(centred_rect(key + "_base", c, 40, 40, "9", rotation, props))
    st.groups["enemy"].append(polyline_obj(path, [g.sub(c, g.mul(run.n, d)), g.add(c, g.mul(run.n, d))]))
    st.waits += 1.6


FEATURES = {"mines": feat_mines, "turner": feat_turner, "traveller": feat_traveller, "pad": feat_pad,
            "generator": feat_generator, "disc": feat_disc, "gate": feat_gate, "stamp": feat_stamp}


# --------------------------------------------------------------------------------------------
# The fifty designs

SHAPES = ["climb", "zigzag", "switchback", "rooms", "stairs"]

# Stages a designer has finished by hand in Tiled: the generator leaves their maps alone (it
# neither overwrites nor verifies them); the checker still checks them like every other map.
HAND_EDITED = set()

# stages on which an obstacle kind first appears: they get fewer obstacles than the rest
INTRODUCTIONS = {6, 8, 11, 16, 21, 23, 26, 31, 36}

# (features introduced or mixed, throat count) for each stage; stage 1 is the first entry
PLAN = [
    ([], 0), ([], 0), ([], 0), ([], 0), ([], 0),                                   # 1-5 borders only
    (["mines"], 0), (["mines"], 0), (["turner"], 0), (["turner"], 0),             # 6-9
    (["mines", "turner"], 0),                                                      # 10
    (["traveller"], 0), (["traveller"], 0), (["traveller"], 0),                   # 11-13
    (["traveller", "mines"], 0), (["traveller", "turner", "mines"], 0),           # 14-15
    (["pad"], 0), (["pad"], 0), (["pad", "mines"], 0), (["pad", "traveller"], 0),  # 16-19
    (["pad", "traveller", "turner"], 0),                                           # 20
    (["generator"], 0), (["generator"], 0), ([], 2),                               # 21-23 throats alone
    (["generator"], 1), (["generator", "traveller", "mines"], 2),                  # 24-25
    (["disc"], 0), (["disc"], 0), (["disc"], 2), (["disc", "traveller"], 1),       # 26-29
    (["disc", "generator", "turner"], 2),                                          # 30
    (["gate"], 0), (["gate"], 0), (["gate", "disc"], 1), (["gate", "traveller"], 2),  # 31-34
    (["gate", "generator", "mines"], 2),                                           # 35
    (["stamp"], 0), (["stamp"], 0), (["stamp", "gate"], 1), (["stamp", "generator"], 2),  # 36-39
    (["stamp", "disc", "turner"], 2),                                              # 40
    (["turner", "traveller", "gate"], 2), (["disc", "stamp", "pad", "mines"], 2),  # 41-42
    (["generator", "gate", "turner"], 3), (["traveller", "stamp", "disc"], 3),     # 43-44
    (["gate", "generator", "pad", "turner"], 3),                                   # 45
    (["stamp", "gate", "traveller", "mines"], 3), (["disc", "generator", "turner", "pad"], 3),  # 46-47
    (["gate", "stamp", "traveller", "disc"], 3), (["generator", "turner", "gate", "mines"], 4),  # 48-49
    (["stamp", "gate", "disc", "generator", "traveller", "turner"], 4),            # 50
]

SHAPE_BY_STAGE = [
    "switchback", "stairs", "climb", "stairs", "switchback",
    "climb", "stairs", "climb", "switchback", "stairs",
    "climb", "zigzag", "switchback", "climb", "stairs",
    "climb", "switchback", "rooms", "zigzag", "stairs",
    "climb", "zigzag", "switchback", "zigzag", "stairs",
    "rooms", "climb", "switchback", "zigzag", "stairs",
    "climb", "switchback", "rooms", "zigzag", "stairs",
    "climb", "zigzag", "climb", "switchback", "stairs",
    "switchback", "rooms", "climb", "zigzag", "stairs",
    "climb", "rooms", "switchback", "zigzag", "stairs",
]


def corridor_width(stage):
    if stage <= 5:
        return 176 - 4 * (stage - 1)             # 176 .. 160
    if stage <= 20:
        return 170 - 2 * (stage - 6)             # 170 .. 142
    return max(124, 150 - (stage - 21))          # 150 .. 124


def throat_width(stage):
    return max(TIGHTEST_THROAT, round(100 - (stage - 23) * 26 / 27))


def course_length(stage):
    return 700 + 45 * stage


def goal_score(stage):
    # the end-of-play count-up shows 300 points a second: a x2.0 clear of the last stage still
    # reaches the result screen within half a minute
    return 1000 + 50 * (stage - 1)


def build_course(stage, rng):
    features, throats = PLAN[stage - 1]
    shape = SHAPE_BY_STAGE[stage - 1]
    width = corridor_width(stage)
    total = course_length(stage)
    room_width = 280 if stage < 30 else 264
    if shape == "climb":
        course = centred(build_climb(rng, total, width, bool(features), room_width))
    elif shape == "zigzag":
        course = centred(build_zigzag(rng, total, width))
    elif shape == "switchback":
        course = centred(build_switchback(rng, total, width if stage <= 5 else min(width, 132)))
    elif shape == "rooms":
        course = centred(build_rooms(rng, total, width, room_width))
    else:
        course = centred(build_stairs(rng, total, width))
    if throats:
        course = insert_throats(course, throats, throat_width(stage), 16 + 8 * (stage % 2), rng)
    return course


def fits(course):
    poly = course.outline()
    return all(8 <= p[0] <= MAP_WIDTH_PT - 8 and p[1] >= 8 for p in poly) and not g.self_intersections(poly)


def design(stage, variant=None):
    if variant is None:
        variant = VARIANTS.get(stage, 0)
    rng = random.Random(7919 * stage + 104729 * variant)
    features, throats = PLAN[stage - 1]
    shape = SHAPE_BY_STAGE[stage - 1]
    level = (stage - 1) / 49.0
    for attempt in range(40):
        course = build_course(stage, rng)
        if fits(course):
            break
    else:
        raise SystemExit("stage %d: no course of this shape fits the map" % stage)
    course = Course((course.start[0], course.start[1] + START_FLOOR), course.runs, START_FLOOR)

    st = Stage(stage)
    st.course = course
    st.outline = course.outline()
    min_y = min(p[1] for p in st.outline)
    st.groups["main_shape"].append(polyline_obj("course", st.outline + [st.outline[0]]))

    start_run = course.runs[0]
    st.groups["start_point"].append(centred_rect("start_point", start_run.point(75), 32, 32))

    # obstacle slots: inside corridor and room runs, away from the turns at their ends
    slots = []
    for r in course.runs:
        if r.kind not in ("corridor", "room"):
            continue
        lo, hi = course.end_guard(r, 0) + 30, course.end_guard(r, 1) + 30
        usable = r.length - lo - hi
        if usable < 0:
            continue
        count = max(1, int(usable // 150))
        for k in range(count):
            slots.append((r, lo + (usable * (k + 0.5) / count)))
    throats_seen = sum(1 for r in course.runs if r.kind == "throat")
    st.waits += 1.2 * throats_seen
    if features:
        first_of_kind = stage in INTRODUCTIONS
        density = 0.6 if first_of_kind else min(1.0, 0.75 + 0.4 * level)
        chosen = [sl for i, sl in enumerate(slots) if math.floor((i + 1) * density) > math.floor(i * density)]
        if not chosen:
            chosen = slots[:1]
        for i, (r, at) in enumerate(chosen):
            FEATURES[features[i % len(features)]](st, r, at, level, rng)

    # checkpoints spread along the course, each in the middle of a straight piece
    goal_run = course.runs[-1]
    s_from = start_run.length
    s_to = goal_run.s0
    n_cp = min(5, 2 + stage // 13)
    for k in range(1, n_cp + 1):
        s = s_from + (s_to - s_from) * k / (n_cp + 1)
        for step in range(400):
            trial = s + (step // 2 + 1) * 4 * (1 if step % 2 else -1) if step else s
            r, at = course.frame_at(trial)
            if course.straight_at(r, at):
                break
        else:
            raise SystemExit("stage %d: no straight piece for checkpoint %d" % (stage, k))
        pct = round(90.0 * k / (n_cp + 1) / 5) * 5
        a, b = r.point(at, -r.hw), r.point(at, r.hw)
        st.groups["check_point"].append(line_obj("check_point_%d" % k, a, b,
                                                 [prop("percent", "float", pct)]))

    # the goal: a line inside the wide end room and a marker beyond it with room to spin
    score = goal_score(stage)
    ga, gb = goal_run.point(80, -goal_run.hw), goal_run.point(80, goal_run.hw)
    good_time = (course.total - start_run.length - goal_run.length + 155) / 95.0 + st.waits
    b20 = math.ceil(good_time * 1.15 + 2)
    # never below what the play-testing bot needed (plus a tenth): a good player reaches x2.0
    if stage in PLAY_TIMES:
        b20 = max(b20, math.ceil(PLAY_TIMES[stage] * 1.1 + 1))
    b15 = max(math.ceil(good_time * 1.6 + 5), b20 + math.ceil(b20 * 0.35))
    goal_props = [prop("score", "int", score), prop("bonus_1.5", "float", b15), prop("bonus_2.0", "float", b20),
                  prop("cost_item_small", "int", int(round(score * 0.4 / 10) * 10)),
                  prop("cost_item_slow", "int", int(round(score * 0.3 / 10) * 10)),
                  prop("cost_item_defender", "int", int(round(score * 0.5 / 10) * 10))]
    st.groups["goal_area"].append(line_obj("goal_area", ga, gb, goal_props))
    st.groups["goal_area"].append(centred_rect("goal_point", goal_run.point(165), 32, 32))

    st.props = {"stage": ("int", stage), "background": ("string", background_frame(stage)),
                "border": ("string", border_colour(stage)), "shape": ("string", shape),
                "design_min_width": ("float", min(r.width for r in course.runs)),
                "design_course_length": ("float", round(course.total, 1))}
    top = max(p[1] for p in st.outline)
    st.height_tiles = int(math.ceil((top + 24) * SCALE / TILE))
    assert min_y >= 8, "stage %d: course leaves the bottom of the map" % stage
    return st


# --------------------------------------------------------------------------------------------
# TMX writing

def esc(text):
    return (str(text).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def fmt(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def px(v):
    return int(round(v * SCALE))


GROUP_ORDER = ["main_shape", "start_point", "check_point", "gimmick", "enemy", "goal_area"]


def write_tmx(st, path):
    map_h_px = st.height_tiles * TILE
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    obj_id = 1
    layer_id = 1
    body = []
    for gname in GROUP_ORDER:
        if not st.groups[gname]:
            body.append(' <objectgroup id="%d" name="%s"/>' % (layer_id, gname))
            layer_id += 1
            continue
        body.append(' <objectgroup id="%d" name="%s">' % (layer_id, gname))
        layer_id += 1
        for o in st.groups[gname]:
            attrs = ['id="%d"' % obj_id]
            obj_id += 1
            attrs.append('name="%s"' % esc(o["name"]))
            if o.get("type"):
                attrs.append('type="%s"' % esc(o["type"]))
            if "polyline" in o:
                ox, oy = o["polyline"][0]
                attrs.append('x="%d" y="%d"' % (px(ox), map_h_px - px(oy)))
                inner = ['   <polyline points="%s"/>' % " ".join(
                    "%d,%d" % (px(p[0] - ox), -px(p[1] - oy)) for p in o["polyline"])]
            else:
                top = o["y"] + o["h"]
                attrs.append('x="%d" y="%d" width="%d" height="%d"' % (
                    px(o["x"]), map_h_px - px(top), px(o["w"]), px(o["h"])))
                if o.get("rotation"):
                    attrs.append('rotation="%s"' % fmt(float(o["rotation"])))
                inner = []
            if o["props"]:
                inner.insert(0, "   <properties>")
                pos = 1
                for name, ptype, value in sorted(o["props"]):     # the editor keeps them sorted
                    t = '' if ptype == "string" else ' type="%s"' % ptype
                    inner.insert(pos, '    <property name="%s"%s value="%s"/>' % (esc(name), t, esc(fmt(value))))
                    pos += 1
                inner.insert(pos, "   </properties>")
            if inner:
                body.append('  <object %s>' % " ".join(attrs))
                body.extend(inner)
                body.append('  </object>')
            else:
                body.append('  <object %s/>' % " ".join(attrs))
        body.append(' </objectgroup>')
    lines.append('<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                 'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" '
                 'nextobjectid="%d">' % (MAP_WIDTH_PT * SCALE // TILE, st.height_tiles, TILE, TILE, layer_id, obj_id))
    lines.append(' <properties>')
    for name in sorted(st.props):
        ptype, value = st.props[name]
        t = '' if ptype == "string" else ' type="%s"' % ptype
        lines.append('  <property name="%s"%s value="%s"/>' % (name, t, esc(fmt(value))))
    lines.append(' </properties>')
    lines.extend(body)
    lines.append('</map>')
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def _search(stage):
    """The first variant of a stage's design that passes every check."""
    import tempfile
    import check
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "stage_%02d.tmx" % stage)
        for variant in range(60):
            write_tmx(design(stage, variant), path)
            _, errors, _ = check.check_map(path)
            if not errors:
                return stage, variant, []
        return stage, None, errors


def search(stages):
    from multiprocessing import Pool
    with Pool(os.cpu_count() or 1) as pool:
        found = pool.map(_search, stages)
    write_tables(found, dict(PLAY_TIMES))
    return sum(1 for _, v, _ in found if v is None)


def playtest(stages, out):
    """Plays every written map with the bot and records how long each took."""
    from multiprocessing import Pool
    import playbot
    with Pool(os.cpu_count() or 1) as pool:
        played = pool.map(playbot.play, [os.path.join(out, "stage_%02d.tmx" % s) for s in stages])
    times = dict(PLAY_TIMES)
    bad = 0
    for stage, (path, res, errors) in zip(stages, played):
        if res is None:
            print("stage %d: the bot cannot clear it: %s" % (stage, "; ".join(errors)))
            times.pop(stage, None)
            bad += 1
        else:
            times[stage] = res["time"]
    write_tables([(s, VARIANTS.get(s, 0), []) for s in stages], times)
    return bad


def write_tables(found, play_times):
    global VARIANTS
    table = dict(VARIANTS)
    for stage, variant, errors in found:
        if variant is None:
            print("stage %d: no variant passes the checks; last: %s" % (stage, "; ".join(errors[:3])))
        else:
            table[stage] = variant
    VARIANTS = table
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "variants.py")
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Which draw of each stage's design passes every check; written by `stagegen.py --search`.\n")
        f.write("VARIANTS = {\n")
        for stage in sorted(table):
            f.write("    %d: %d,\n" % (stage, table[stage]))
        f.write("}\n\n")
        f.write("# Seconds the play-testing bot (playbot.py) needed to clear each stage; written by\n")
        f.write("# `stagegen.py --playtest`. The x2.0 bonus limit is never set below them.\n")
        f.write("PLAY_TIMES = {\n")
        for stage in sorted(play_times):
            f.write("    %d: %s,\n" % (stage, play_times[stage]))
        f.write("}\n")



def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Writes the stage maps stage_01.tmx ... stage_50.tmx.")
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "content", "data")))
    ap.add_argument("--stage", type=int, action="append", help="only this stage (repeatable)")
    ap.add_argument("--verify", action="store_true",
                    help="write nothing; fail when a map in --out differs from what the designs make")
    ap.add_argument("--playtest", action="store_true",
                    help="play every map with playbot.py, record its times in variants.py, then rewrite "
                         "the maps with x2.0 bonus limits no tighter than those times (takes minutes)")
    ap.add_argument("--search", action="store_true",
                    help="first find, for each stage, the draw of its design that passes the checks "
                         "(recorded in variants.py), then write the maps")
    args = ap.parse_args(argv)
    stages = [s for s in (args.stage or range(1, STAGE_COUNT + 1)) if s not in HAND_EDITED]
    if args.search:
        if search(list(stages)):
            return 1
    if args.playtest:
        for stage in stages:
            write_tmx(design(stage), os.path.join(args.out, "stage_%02d.tmx" % stage))
        if playtest(list(stages), args.out):
            return 1
        global PLAY_TIMES
        import importlib
        import variants
        PLAY_TIMES = importlib.reload(variants).PLAY_TIMES
    if args.verify:
        import tempfile
        stale = 0
        with tempfile.TemporaryDirectory() as tmp:
            for stage in stages:
                name = "stage_%02d.tmx" % stage
                write_tmx(design(stage), os.path.join(tmp, name))
                with open(os.path.join(tmp, name), "rb") as f:
                    fresh = f.read()
                try:
                    with open(os.path.join(args.out, name), "rb") as f:
                        kept = f.read()
                except OSError:
                    kept = None
                if kept != fresh:
                    print("%s: differs from what stagegen.py makes; regenerate it or fold the edit into "
                          "the design" % os.path.join(args.out, name))
                    stale += 1
        print("%d passed, %d failed" % (len(stages) - stale, stale))
        return 1 if stale else 0
    os.makedirs(args.out, exist_ok=True)
    for stage in stages:
        write_tmx(design(stage), os.path.join(args.out, "stage_%02d.tmx" % stage))
    return 0


if __name__ == "__main__":
    sys.exit(main())
