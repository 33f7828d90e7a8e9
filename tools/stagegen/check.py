#!/usr/bin/env python3
# Checks stage maps against the rules the world builder and the play rely on, and against the
# design rules of the fifty stages (room to spin at the start, rising checkpoints, reachable
# bonus limits, passable corridors). Optionally draws a top-down preview PNG of each map.
#   python3 tools/stagegen/check.py [--png DIR] [--jobs N] FILE.tmx|DIR ...
# Exit status 0 when every map passes, 1 otherwise; each problem is one line "file: problem".
import argparse
import heapq
import math
import os
import re
import struct
import sys
import zlib
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
import tmxread as t  # noqa: E402

STICK_HALF = 48.0          # half the stick's length (96 points)
STICK_TIP = math.hypot(48.0, 3.52) + 0.01
BORDER_HALF = 4.0          # border boxes are 8 points thick
SPIN_RADIUS = STICK_TIP + BORDER_HALF     # closer than this to a border, a spin touches it
START_MARGIN = 8.0
CENTRE_CLEAR = 12.0        # the stick's hub (7.7 points) plus the border's half thickness
PASS_CLEAR = 30.0          # a gap narrower than 60 points is no passage for the stick
GRID = 4.0
COUNT_UP_RATE = 300.0      # points a second the end-of-play overlay counts
COUNT_UP_LIMIT = 25.0
START_VIEW_HALF = 240.0    # half the height of the shortest (2:3) screen
MAX_INT = 2147483647

KNOWN_TYPES = {"gear": 2, "mine": 1, "bound": 3, "room": 5, "8": 8, "9": 9, "10": 10, "11": 11}
GATE_STICK_HALF_WIDTH = 8.0       # half the drawn width of a gate's bar, at most
STAMP_HALF_WIDTH = 34.0           # half the length of a stamp half across its press axis, at most
STAMP_HALF_THICK = 17.0           # (the halves are drawn 64 x 32 points)


def enemy_type(o):
    ty = t.str_value(o, "type")
    if ty in KNOWN_TYPES:
        return KNOWN_TYPES[ty]
    png = t.str_value(o, "png")
    return {"main_enemy_6": 6, "main_enemy_7": 7}.get(png, 0)


def line_of(o):
    x, y, w, h = t.rect(o)
    return g.rect_line_after_rotation(x, y, w, h, t.float_value(o, "rotation", 0.0))


def centre_of(o):
    x, y, w, h = t.rect(o)
    return g.rect_centre_after_rotation(x, y, w, h, t.float_value(o, "rotation", 0.0))


def plain_centre(o):
    x, y, w, h = t.rect(o)
    return (x + w * 0.5, y + h * 0.5)


class Hazard:
    """What an obstacle can reach: a capsule around a segment (a disc when both ends agree)."""

    def __init__(self, kind, a, b, radius, static, label):
        self.kind, self.a, self.b, self.radius, self.static, self.label = kind, a, b, radius, static, label

    def distance(self, p):
        return g.point_segment_distance(p, self.a, self.b) - self.radius


class Model:
    pass


def build_model(path, errors):
    """Reads the map with the builder's rules; every refusal the builder would make is an error."""
    def err(msg):
        errors.append(msg)

    try:
        m = t.read_map(path)
    except t.MapError as e:
        err(str(e))
        return None
    md = Model()
    md.map = m
    md.size = m["size"]
    names = [gr["name"] for gr in m["groups"]]
    for required in ("start_point", "main_shape", "goal_area", "check_point"):
        if required not in names:
            err('no "%s" object group' % required)
    for n in set(names):
        if names.count(n) > 1 and n in ("start_point", "main_shape", "goal_area", "check_point", "enemy",
                                        "gimmick"):
            err('the object group "%s" appears %d times' % (n, names.count(n)))
    ids = [o["id"] for gr in m["groups"] for o in gr["objects"]]
    if len(set(ids)) != len(ids):
        err("object ids repeat")
    attrs = m["attrs"]
    if attrs.get("orientation") != "orthogonal" or attrs.get("infinite", "0") != "0":
        err("the map must be orthogonal and finite")
    try:
        if ids and int(attrs.get("nextobjectid", "0")) <= max(int(i) for i in ids):
            err("nextobjectid is not above every object id")
    except ValueError:
        err("object ids are not numbers")

    gr = t.group(m, "start_point")
    md.start = None
    if gr is not None:
        o = t.object_named(gr, "start_point")
        if o is None:
            err('the "start_point" group has no object named "start_point"')
        else:
            md.start = plain_centre(o)

    md.outline = None
    gr = t.group(m, "main_shape")
    if gr is not None:
        if not gr["objects"]:
            err('the "main_shape" group is empty')
        for o in gr["objects"]:
            if "polylinePoints" not in o:
                err('the outline "%s" has no polyline points' % o["name"])
                continue
            pts = t.polyline_points(o)
            if len(pts) > 1 and abs(pts[-1][0] - pts[0][0]) < 1e-6 and abs(pts[-1][1] - pts[0][1]) < 1e-6:
                pts = pts[:-1]
            if len(pts) < 3:
                err('the outline "%s" has fewer than three points' % o["name"])
                continue
            md.outline = pts
        if len(gr["objects"]) > 1:
            err("the course has %d outlines; one closed outline is the design" % len(gr["objects"]))

    md.goal = None
    md.goal_point = None
    gr = t.group(m, "goal_area")
    if gr is not None:
        goals = [o for o in gr["objects"] if o.get("name", "") == "goal_area"]
        if not goals:
            err('no object named "goal_area" in the "goal_area" group')
        else:
            o = goals[-1]
            md.goal = o
            md.goal_line = line_of(o)
        gp = t.object_named(gr, "goal_point")
        if gp is None:
            err('no object named "goal_point" in the "goal_area" group')
        else:
            md.goal_point = plain_centre(gp)

    md.checkpoints = []
    gr = t.group(m, "check_point")
    if gr is not None:
        found = {}
        for o in gr["objects"]:
            n = t.checkpoint_number(o.get("name", ""))
            if n is None:
                err('checkpoint object "%s" has no usable number and is skipped by the game' % o.get("name", ""))
                continue
            if n in found:
                err("checkpoint number %d appears twice" % n)
                continue
            found[n] = o
        for k in range(1, len(found) + 1):
            if k not in found:
                err("checkpoint numbers leave a gap: %d is missing" % k)
                break
            md.checkpoints.append(found[k])

    md.hazards = []
    md.pads = []
    gr = t.group(m, "gimmick")
    if gr is not None:
        for o in gr["objects"]:
            md.pads.append((plain_centre(o), t.rect(o)))

    gr = t.group(m, "enemy")
    if gr is not None:
        build_enemies(md, gr["objects"], err)
    return md


def build_enemies(md, objects, err):
    paths, enemies, gates, stamps, machines = {}, [], {}, {}, {}
    for o in objects:
        parts = t.split_name(o.get("name", ""))
        name = o.get("name", "")
        if len(parts) == 4 and parts[2] == "path":
            if "polylinePoints" not in o:
                err('path "%s" has no polyline points' % name)
                continue
            paths.setdefault(name, t.polyline_points(o))
        elif len(parts) == 2 and parts[0] == "enemy":
            enemies.append(o)
        elif len(parts) == 3 and parts[0] == "enemy" and parts[2] == "base":
            key = parts[0] + "_" + parts[1]
            ty = t.str_value(o, "type")
            if ty == "gate":
                gates.setdefault(key, {}).setdefault("base", o)
            elif ty == "9":
                stamps.setdefault(key, {}).setdefault("base", o)
            else:
                err('base "%s" has type "%s": neither a gate nor a stamp, the game ignores it' % (name, ty))
        elif len(parts) == 4 and parts[0] == "enemy" and parts[2] == "stick":
            key = parts[0] + "_" + parts[1]
            if parts[3] not in ("min", "max"):
                err('stick limit "%s" is neither min nor max' % name)
            gates.setdefault(key, {}).setdefault(parts[3], float(o["height"]))
        elif len(parts) == 3 and parts[2] == "machine":
            machines.setdefault(name, o)
        else:
            err('enemy-group object "%s" matches no rule and is ignored by the game' % name)

    used_paths = set()
    for o in enemies:
        name = o["name"]
        ty = enemy_type(o)
        x, y, w, h = t.rect(o)
        c = centre_of(o)
        if ty == 0:
            err('enemy "%s" has no known type' % name)
            continue
        move = t.str_value(o, "move")
        speed = t.float_value(o, "speed", 0.0)
        turn = t.float_value(o, "rotation_speed", 0.0)
        path = None
        if move:
            if move not in paths:
                err('enemy "%s" moves along "%s", which is no path' % (name, move))
            else:
                path = paths[move]
                used_paths.add(move)
                if speed <= 0:
                    err('enemy "%s" has a path but no speed' % name)
        gen = t.str_value(o, "generator")
        if len(gen) > 1:
            if gen not in machines:
                err('generator "%s" names the machine "%s", which is missing' % (name, gen))
                continue
            mo = machines[gen]
            if t.float_value(mo, "interval", 1.0) <= 0:
                err('machine "%s" has no positive interval' % gen)
            if ty == 9:
                err('generator "%s" releases type 9, which has no body of its own' % name)
            mx, my, mw, mh = t.rect(mo)
            mc = (mx + mw * 0.5, my + mh * 0.5)
            md.hazards.append(Hazard("machine", mc, mc, math.hypot(mw, mh) * 0.5, True, gen))
            start = (x + w * 0.5, y + h * 0.5)
            r = math.hypot(w, h) * 0.5
            pts = [start] + (path or [])
            for a, b in zip(pts, pts[1:] or pts):
                md.hazards.append(Hazard("released", a, b, r, False, name))
            if path and t.bool_value(o, "loop", True):
                err('generator "%s" releases enemies on a looping path: they pile up for ever' % name)
            continue
        if ty in (1, 8) and path is not None:
            err('enemy "%s" is a standing type (%d) that the world never steps: its path does nothing' % (name, ty))
        if ty == 9:
            err('enemy "%s" is a plain type-9 enemy; stamps are built from a base' % name)
        if ty == 11:
            if not (0 < w < h):
                err('growing disc "%s" needs width (smallest diameter) below height (largest)' % name)
            for key in ("scale_min_speed", "scale_max_speed"):
                if t.float_value(o, key, 0.0) <= 0:
                    err('growing disc "%s" has no positive "%s"' % (name, key))
            radius = max(w, h) * 0.5
            md.hazards.append(Hazard("disc", c, c, radius, False, name))
            md.hazards.append(Hazard("disc-min", c, c, min(w, h) * 0.5, True, name))
            continue
        radius = math.hypot(w, h) * 0.5
        if path and speed > 0:
            pts = [c] + path
            for a, b in zip(pts, pts[1:]):
                md.hazards.append(Hazard("traveller", a, b, radius, False, name))
        else:
            md.hazards.append(Hazard("enemy", c, c, radius, True, name))

    for key in sorted(gates):
        gt = gates[key]
        for part in ("base", "min", "max"):
            if part not in gt:
                err('gate "%s" has no %s' % (key, "base" if part == "base" else "stick_" + part))
        if len(gt) < 3:
            continue
        base = gt["base"]
        if not (0 < gt["min"] < gt["max"]):
            err('gate "%s" needs 0 < stick_min height < stick_max height' % key)
        for k in ("grow_speed", "shrink_speed"):
            if t.float_value(base, k, 0.0) <= 0:
                err('gate "%s" has no positive "%s": it would stop for good' % (key, k))
        c = centre_of(base)
        rot = t.float_value(base, "rotation", 0.0)
        u = (math.sin(math.radians(rot)), math.cos(math.radians(rot)))
        bx, by, bw, bh = t.rect(base)
        md.hazards.append(Hazard("gate-base", c, c, math.hypot(bw, bh) * 0.5, True, key))
        half = gt["max"] * 0.5
        md.hazards.append(Hazard("gate-stick", g.sub(c, g.mul(u, half)), g.add(c, g.mul(u, half)),
                                 GATE_STICK_HALF_WIDTH, False, key))
    for key in sorted(stamps):
        base = stamps[key]["base"]
        move = t.str_value(base, "move")
        if move not in paths or len(paths[move]) < 2:
            err('stamp "%s" has no path of two points to set how far it opens' % key)
            continue
        used_paths.add(move)
        p0, p1 = paths[move][0], paths[move][1]
        d = g.length(g.sub(p0, p1)) * 0.5
        if d <= 0:
            err('stamp "%s" opens by nothing' % key)
        for k in ("stamp_speed", "release_speed"):
            if t.float_value(base, k, 0.0) <= 0:
                err('stamp "%s" has no positive "%s"' % (key, k))
        c = centre_of(base)
        rot = t.float_value(base, "rotation", 0.0)
        u = (math.sin(math.radians(rot)), math.cos(math.radians(rot)))
        reach = d + STAMP_HALF_THICK
        md.hazards.append(Hazard("stamp", g.sub(c, g.mul(u, reach)), g.add(c, g.mul(u, reach)),
                                 STAMP_HALF_WIDTH, False, key))
    for name in paths:
        if name not in used_paths:
            err('path "%s" is used by nothing' % name)


# --------------------------------------------------------------------------------------------
# Clearance grid: how far the stick's centre is from anything at each spot of the floor

class Grid:
    def __init__(self, md, use_static_hazards):
        self.w = int(math.ceil(md.size[0] / GRID))
        self.h = int(math.ceil(md.size[1] / GRID))
        cap = 112.0
        edges = g.polygon_edges(md.outline)
        hz = [hz for hz in md.hazards if hz.static] if use_static_hazards else []
        self.clear = [[-1.0] * self.w for _ in range(self.h)]
        for j in range(self.h):
            y = (j + 0.5) * GRID
            xs = []
            for a, b in edges:
                if (a[1] > y) != (b[1] > y):
                    xs.append(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            xs.sort()
            near = [(a, b) for a, b in edges if min(a[1], b[1]) - cap <= y <= max(a[1], b[1]) + cap]
            nearh = [q for q in hz if min(q.a[1], q.b[1]) - q.radius - cap <= y <= max(q.a[1], q.b[1]) + q.radius + cap]
            row = self.clear[j]
            for k in range(0, len(xs) - 1, 2):
                i0 = max(0, int(math.ceil(xs[k] / GRID - 0.5)))
                i1 = min(self.w - 1, int(math.floor(xs[k + 1] / GRID - 0.5)))
                for i in range(i0, i1 + 1):
                    p = ((i + 0.5) * GRID, y)
                    c = cap
                    for a, b in near:
                        d = g.point_segment_distance(p, a, b)
                        if d < c:
                            c = d
                    for q in nearh:
                        d = q.distance(p)
                        if d < c:
                            c = d
                    row[i] = c

    def cell(self, p):
        return (int(p[0] // GRID), int(p[1] // GRID))

    def ok(self, i, j):
        return 0 <= i < self.w and 0 <= j < self.h

    def widest(self, src):
        """For every cell, the largest clearance a route from src can keep all the way (maximin)."""
        best = {}
        i, j = src
        if not self.ok(i, j) or self.clear[j][i] < 0:
            return best
        heap = [(-1e9, i, j)]
        while heap:
            negc, i, j = heapq.heappop(heap)
            if (i, j) in best:
                continue
            best[(i, j)] = -negc
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
                a, b = i + di, j + dj
                if self.ok(a, b) and (a, b) not in best and self.clear[b][a] >= 0:
                    heapq.heappush(heap, (-min(-negc, self.clear[b][a]), a, b))
        return best

    def routes(self, src, min_clear, spin_clear):
        """Shortest routes keeping min_clear; stretches without room to spin cost three times more.
        Returns (true length, narrow stretch length, predecessor) per reached cell."""
        dist = {}
        i, j = src
        heap = [(0.0, 0.0, 0.0, 0.0, i, j, None)]
        info = {}
        while heap:
            cost, length, run, worst, i, j, prev = heapq.heappop(heap)
            if (i, j) in dist:
                continue
            dist[(i, j)] = cost
            info[(i, j)] = (length, worst, prev)
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
                a, b = i + di, j + dj
                if not self.ok(a, b) or (a, b) in dist:
                    continue
                c = self.clear[b][a]
                if c < min_clear:
                    continue
                step = GRID * (1.4142 if di and dj else 1.0)
                narrow = c < spin_clear
                nrun = run + step if narrow else 0.0
                heapq.heappush(heap, (cost + step * (3.0 if narrow else 1.0), length + step, nrun,
                                      max(worst, nrun), a, b, (i, j)))
        return info


def straight_clear(grid, start, goal_line, spin_clear):
    """The first heading (degrees, 0 = right, 90 = up) in which the stick, pushed one way from
    the start and never steered, spins all the way over the goal line; None when every heading
    meets a wall or a standing obstacle first."""
    ga, gb = goal_line
    step = GRID * 0.5
    for deg in sorted(range(360), key=lambda d: abs(d - 90)):
        d = (math.cos(math.radians(deg)), math.sin(math.radians(deg)))
        p = start
        while True:
            q = g.add(p, g.mul(d, step))
            i, j = grid.cell(q)
            if not grid.ok(i, j) or grid.clear[j][i] < spin_clear:
                break
            if g.segments_properly_cross(p, q, ga, gb):
                return deg
            p = q
    return None


def floor_parts_reached(grid, hz):
    """How many separate pieces of floor an obstacle's reach covers (more than one: it pokes
    through a wall into another corridor)."""
    lo_x = min(hz.a[0], hz.b[0]) - hz.radius
    hi_x = max(hz.a[0], hz.b[0]) + hz.radius
    lo_y = min(hz.a[1], hz.b[1]) - hz.radius
    hi_y = max(hz.a[1], hz.b[1]) + hz.radius
    cells = set()
    for j in range(max(0, int(lo_y // GRID)), min(grid.h, int(hi_y // GRID) + 1)):
        for i in range(max(0, int(lo_x // GRID)), min(grid.w, int(hi_x // GRID) + 1)):
            if grid.clear[j][i] >= 0 and hz.distance(((i + 0.5) * GRID, (j + 0.5) * GRID)) <= 0:
                cells.add((i, j))
    parts = 0
    while cells:
        parts += 1
        todo = [cells.pop()]
        while todo:
            i, j = todo.pop()
            for di in (-1, 0, 1):
                for dj in (-1, 0, 1):
                    q = (i + di, j + dj)
                    if q in cells:
                        cells.remove(q)
                        todo.append(q)
    return parts


def cells_on_line(grid, a, b):
    out = []
    n = int(g.length(g.sub(b, a)) / (GRID * 0.5)) + 1
    for k in range(n + 1):
        p = g.add(a, g.mul(g.sub(b, a), k / n))
        i, j = grid.cell(p)
        if grid.ok(i, j):
            out.append((i, j))
    return out


# --------------------------------------------------------------------------------------------
# The rules

def stage_number(path):
    mt = re.search(r"stage_(\d+)\.tmx$", os.path.basename(path))
    return int(mt.group(1)) if mt else None


def check_map(path, png_dir=None):
    errors = []
    md = build_model(path, errors)
    if md is None or md.outline is None or md.start is None or md.goal is None or md.goal_point is None:
        return path, errors, {}
    stage = stage_number(path)
    poly = md.outline
    W, H = md.size
    facts = {}

    for p in poly:
        if not (0 <= p[0] <= W and 0 <= p[1] <= H):
            errors.append("outline point (%g, %g) lies outside the map" % p)
            break
    bad = g.self_intersections(poly)
    if bad:
        errors.append("the outline crosses or touches itself (edges %d and %d)" % bad[0])

    def inside(p):
        return g.point_in_polygon(p, poly)

    # the start and the goal marker: the stick spins there, so nothing may be within its reach
    for label, p in (("start", md.start), ("goal marker", md.goal_point)):
        if not inside(p):
            errors.append("the %s (%g, %g) is not on the floor" % ((label,) + p))
            continue
        d = g.distance_to_outline(p, poly)
        if d < SPIN_RADIUS + START_MARGIN:
            errors.append("the %s is %.1f points from a border; the spinning stick needs %.1f"
                          % (label, d, SPIN_RADIUS + START_MARGIN))
        for hz in md.hazards:
            dh = hz.distance(p)
            if dh < STICK_TIP + START_MARGIN:
                errors.append("the %s is %.1f points from %s %s; the spinning stick needs %.1f"
                              % (label, dh, hz.kind, hz.label, STICK_TIP + START_MARGIN))
    # the view centres the stick only where the map reaches half a screen below it; lower, the
    # stick starts under the on-screen joystick
    if md.start[1] < START_VIEW_HALF:
        errors.append("the start is %.0f points above the map's bottom edge; the view centres it from %g"
                      % (md.start[1], START_VIEW_HALF))
    # the goal glide runs from wherever the line was touched to the marker: keep that room free
    ga, gb = md.goal_line
    mid = g.mul(g.add(ga, gb), 0.5)
    if inside(mid) and g.distance_to_outline(mid, poly) < SPIN_RADIUS:
        errors.append("the middle of the goal line is only %.1f points from a border"
                      % g.distance_to_outline(mid, poly))

    # lines must span the corridor from wall to wall, or a stick could slip past them
    lines = [("checkpoint %d" % (k + 1), line_of(o)) for k, o in enumerate(md.checkpoints)]
    lines.append(("goal line", md.goal_line))
    for label, (a, b) in lines:
        m = g.mul(g.add(a, b), 0.5)
        if not inside(m):
            errors.append("the middle of the %s is off the floor" % label)
            continue
        for end in (a, b):
            if inside(end) and g.distance_to_outline(end, poly) > 6.0:
                errors.append("the %s ends %.1f points short of a border: the stick can pass beside it"
                              % (label, g.distance_to_outline(end, poly)))
                break

    # checkpoints: how many, and percents that rise
    n = len(md.checkpoints)
    if not 2 <= n <= 5:
        errors.append("%d checkpoints; a stage has 2 to 5" % n)
    last = 0.0
    for k, o in enumerate(md.checkpoints):
        pct = t.float_value(o, "percent", 0.0)
        if not last < pct < 100:
            errors.append("checkpoint %d has percent %g; percents rise from above 0 to below 100" % (k + 1, pct))
        last = max(last, pct)

    # goal record: score, bonus limits, prices
    goal = md.goal
    score = t.int_value(goal, "score", 100)
    facts["score"] = score
    # the end-of-play overlay counts the score up by 10 points every 1/30 s, then on to the
    # doubled score of a x2.0 clear; the player waits for all of it before the result
    count_up = score * 2 / COUNT_UP_RATE
    if count_up > COUNT_UP_LIMIT:
        errors.append("a x2.0 clear of score %d counts up for %.0f s before the result; keep it within %g s"
                      % (score, count_up, COUNT_UP_LIMIT))
    if "score" not in goal or score < 100:
        errors.append("the goal has no score of at least 100")
    b15 = t.float_value(goal, "bonus_1.5", 35.0)
    b20 = t.float_value(goal, "bonus_2.0", 25.0)
    if "bonus_1.5" not in goal or "bonus_2.0" not in goal:
        errors.append("the goal lacks a bonus limit")
    if not 0 < b20 < b15:
        errors.append("bonus limits must satisfy 0 < bonus_2.0 (%g) < bonus_1.5 (%g)" % (b20, b15))
    for key in ("cost_item_small", "cost_item_slow", "cost_item_defender"):
        if key not in goal:
            errors.append('the goal has no "%s": the item would cost %d' % (key, MAX_INT))
            continue
        price = t.int_value(goal, key, MAX_INT)
        if not 0 < price <= 2 * score:
            errors.append('"%s" is %d; it must be above 0 and within two clears\' coins (%d)' % (key, price, 2 * score))

    # obstacles and pads on the floor
    for hz in md.hazards:
        if hz.kind in ("enemy", "disc-min") and not inside(hz.a) and g.distance_to_outline(hz.a, poly) > hz.radius:
            errors.append("%s %s lies wholly off the floor" % (hz.kind, hz.label))
    for c, r in md.pads:
        if not inside(c) or g.distance_to_outline(c, poly) < 20:
            errors.append("a spin pad at (%g, %g) is not well on the floor" % c)

    # routes: a way from the start over every checkpoint to the goal, wide enough for the stick
    grid = Grid(md, True)
    bare = Grid(md, False)
    for hz in md.hazards:
        parts = floor_parts_reached(bare, hz)
        if parts > 1:
            errors.append("%s %s reaches through a wall into %d separate parts of the course"
                          % (hz.kind, hz.label, parts))
    src = grid.cell(md.start)
    widest = grid.widest(src)
    widest_bare = bare.widest(src)
    goal_cells = cells_on_line(grid, ga, gb)
    reach = max((widest.get(c, -1.0) for c in goal_cells), default=-1.0)
    reach_bare = max((widest_bare.get(c, -1.0) for c in goal_cells), default=-1.0)
    facts["bottleneck"] = round(2 * reach, 1)
    facts["narrowest_corridor"] = round(2 * reach_bare, 1)
    spin_clear = SPIN_RADIUS + 2.0
    if reach < PASS_CLEAR:
        errors.append("no route from the start to the goal keeps %g points from walls and standing obstacles "
                      "(best %.1f)" % (PASS_CLEAR, reach))
    else:
        info = grid.routes(src, PASS_CLEAR, spin_clear)
        best = min((c for c in goal_cells if c in info), key=lambda c: info[c][0], default=None)
        if best is None:
            errors.append("the goal line cannot be reached")
        else:
            route_len, worst_narrow, _ = info[best]
            facts["route"] = round(route_len)
            facts["narrow_stretch"] = round(worst_narrow)
            if worst_narrow > 140:
                errors.append("the best route has a stretch of %d points without room to spin; "
                              "narrow passages must be short doors" % worst_narrow)
            # course order: each line farther along than the one before
            prev = 0.0
            for label, (a, b) in lines:
                ds = [info[c][0] for c in cells_on_line(grid, a, b) if c in info]
                if not ds:
                    errors.append("the %s cannot be reached" % label)
                    continue
                d = min(ds)
                if d <= prev:
                    errors.append("the %s comes before the line ahead of it on the course" % label)
                prev = d
            # a maze is steered: no heading held from the start may spin the stick to the goal
            # (measured a grid step on the forgiving side, so a near miss counts as a way through)
            heading = straight_clear(grid, md.start, md.goal_line, SPIN_RADIUS - GRID)
            if heading is not None:
                errors.append("holding the stick one way (%d degrees) from the start reaches the goal: "
                              "the course needs no steering" % heading)
            fastest = route_len / 120.0
            facts["fastest"] = round(fastest, 1)
            if b20 < fastest * 1.2 + 1.0:
                errors.append("bonus_2.0 %g s is out of reach: the route alone takes %.1f s at full speed"
                              % (b20, fastest))
            if b15 > fastest * 4.0 + 40:
                errors.append("bonus_1.5 %g s is no challenge for a %.1f s route" % (b15, fastest))

    if stage is not None:
        facts["stage"] = stage
        # design tiers: the first stages have borders only and wide corridors; no narrow door
        # appears before the stage that introduces them
        if stage <= 5:
            if md.hazards or md.pads:
                errors.append("stages 1-5 teach steering: borders only")
            if reach_bare * 2 < 150:
                errors.append("stages 1-5 keep corridors at least 150 wide (narrowest %.1f)" % (reach_bare * 2))
        if stage <= 5 and reach < spin_clear:
            errors.append("stages 1-5 must let the stick spin all the way (bottleneck %.1f)" % (2 * reach))
        prop = md.map["properties"]
        if "design_min_width" in prop:
            # the measure cannot exceed the room around the goal line itself
            want = min(float(prop["design_min_width"]),
                       2 * max((bare.clear[j][i] for i, j in goal_cells), default=0.0),
                       2 * g.distance_to_outline(md.start, poly))
            if reach_bare * 2 + GRID * 2.5 < want:
                errors.append("the narrowest corridor is %.1f wide, the design says %g" % (reach_bare * 2, want))
        bg = "main_back_%db.png" % ((stage - 1) // 5 + 1)
        if prop.get("background", bg) != bg:
            errors.append('the background property says "%s"; stage %d uses "%s"' % (prop["background"], stage, bg))

    if png_dir:
        draw_preview(md, os.path.join(png_dir, os.path.splitext(os.path.basename(path))[0] + ".png"))
    return path, errors, facts


# --------------------------------------------------------------------------------------------
# Preview picture: one pixel per point

def draw_preview(md, out_path):
    W, H = int(md.size[0]), int(md.size[1])
    img = [bytearray(b"\x20\x22\x30" * W) for _ in range(H)]

    def put(x, y, col):
        xi, yi = int(x), int(H - 1 - y)
        if 0 <= xi < W and 0 <= yi < H:
            img[yi][xi * 3:xi * 3 + 3] = bytes(col)

    edges = g.polygon_edges(md.outline)
    for yi in range(H):
        y = H - 1 - yi + 0.5
        xs = sorted(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]) for a, b in edges if (a[1] > y) != (b[1] > y))
        for k in range(0, len(xs) - 1, 2):
            for x in range(max(0, int(xs[k])), min(W, int(xs[k + 1]) + 1)):
                img[yi][x * 3:x * 3 + 3] = b"\x5a\x60\x78"

    def seg(a, b, col, width=1):
        n = int(g.length(g.sub(b, a))) + 1
        for k in range(n + 1):
            p = g.add(a, g.mul(g.sub(b, a), k / n))
            for dx in range(-(width // 2), width // 2 + 1):
                for dy in range(-(width // 2), width // 2 + 1):
                    put(p[0] + dx, p[1] + dy, col)

    def disc(c, r, col, fill=True):
        r = max(r, 1.0)
        for dy in range(-int(r), int(r) + 1):
            for dx in range(-int(r), int(r) + 1):
                d = math.hypot(dx, dy)
                if d <= r and (fill or d >= r - 1.2):
                    put(c[0] + dx, c[1] + dy, col)

    for a, b in edges:
        seg(a, b, (120, 200, 255), 3)
    for o in md.checkpoints:
        a, b = line_of(o)
        seg(a, b, (80, 220, 80), 1)
    seg(md.goal_line[0], md.goal_line[1], (255, 80, 80), 3)
    colours = {"enemy": (240, 180, 40), "disc": (230, 120, 230), "disc-min": (230, 120, 230),
               "traveller": (255, 140, 60), "machine": (200, 200, 200), "released": (160, 160, 160),
               "gate-base": (250, 250, 250), "gate-stick": (250, 250, 120), "stamp": (255, 90, 160)}
    for hz in md.hazards:
        col = colours.get(hz.kind, (255, 255, 255))
        if hz.kind in ("traveller", "released", "gate-stick", "stamp"):
            seg(hz.a, hz.b, col, 1)
            disc(hz.a, hz.radius, col, False)
        elif hz.kind == "disc":
            disc(hz.a, hz.radius, col, False)
        else:
            disc(hz.a, hz.radius, col, True)
    for c, r in md.pads:
        disc(c, 20, (90, 255, 200), False)
    for p, col in ((md.start, (80, 160, 255)), (md.goal_point, (255, 80, 80))):
        disc(p, 6, col, True)
        disc(p, STICK_HALF, col, False)
    write_png(out_path, W, H, img)


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --------------------------------------------------------------------------------------------

def collect(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            files.extend(sorted(os.path.join(p, f) for f in os.listdir(p) if f.endswith(".tmx")))
        else:
            files.append(p)
    return files


def _run(args):
    return check_map(*args)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks stage maps.")
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--png", help="write a preview PNG of each map into this folder")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--facts", action="store_true", help="print the measured route facts of each map")
    args = ap.parse_args(argv)
    files = collect(args.paths)
    if not files:
        print("no maps given", file=sys.stderr)
        return 1
    if args.png:
        os.makedirs(args.png, exist_ok=True)
    jobs = [(f, args.png) for f in files]
    if args.jobs > 1 and len(files) > 1:
        with Pool(min(args.jobs, len(files))) as pool:
            results = pool.map(_run, jobs)
    else:
        results = [_run(j) for j in jobs]
    failed = 0
    scores = []
    for path, errors, facts in results:
        if facts.get("stage") is not None and "score" in facts:
            scores.append((facts["stage"], facts["score"], path))
        for e in errors:
            print("%s: %s" % (path, e))
        failed += bool(errors)
        if args.facts:
            print("%s: %s" % (os.path.basename(path), " ".join("%s=%s" % kv for kv in sorted(facts.items()))))
    # across the stages: the goal's score grows with the stage
    scores.sort()
    for (s1, v1, _), (s2, v2, p2) in zip(scores, scores[1:]):
        if v2 <= v1:
            print("%s: the goal score %d does not exceed stage %d's %d" % (p2, v2, s1, v1))
            failed += 1
    passed = len(files) - sum(1 for _, e, _ in results if e)
    print("%d passed, %d failed" % (passed, len(files) - passed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
