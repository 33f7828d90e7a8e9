#!/usr/bin/env python3
# Plays each stage the way a careful player would, frame by frame at 60 frames a second, with the
# stick and every obstacle moving by the game's rules, to show that the course can be cleared and
# how fast: the time it needs must be within the stage's x2.0 bonus limit.
#   python3 tools/stagegen/playbot.py [--jobs N] MAP.tmx|DIR ...
#
# The bot keeps to one route (the roomiest way through the walls and the standing obstacles) and
# decides each frame how far to move along it (up to the joystick's 2 points a frame, forwards or
# back, or not at all). It keeps every position it could be at, so it finds the right moment for
# each door, gate, stamp and traveller. Obstacles whose exact shape comes from the body
# definitions are taken as the circle they turn in, so the bot is never luckier than a player.
import argparse
import heapq
import math
import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import geometry as g  # noqa: E402
import tmxread as t  # noqa: E402

DT = 1.0 / 60.0
STICK_HALF = (48.0, 3.52)
HUB = 7.68
SPIN = 60.0                      # degrees a second, clockwise
MAX_FRAMES = 60 * 150
FRAME_SIZES = {1: (32, 32), 2: (64, 64), 3: (48, 48), 5: (64, 64), 6: (96, 24), 7: (64, 64), 8: (32, 32),
               10: (64, 64), 11: (64, 64)}
GATE_BASE, GATE_BAR_WIDTH, GATE_BAR_START = 24.0, 10.0, 50.0
STAMP_HALF = (64.0, 32.0)


# ------------------------------------------------------------------ shapes

class Box:
    __slots__ = ("c", "u", "hx", "hy")

    def __init__(self, c, u, hx, hy):
        self.c, self.u, self.hx, self.hy = c, u, hx, hy


def box_box(a, b):
    """Separating-axis overlap test of two turned boxes."""
    d = g.sub(b.c, a.c)
    for ax in (a.u, (-a.u[1], a.u[0]), b.u, (-b.u[1], b.u[0])):
        ra = a.hx * abs(g.dot(a.u, ax)) + a.hy * abs(g.cross(a.u, ax))
        rb = b.hx * abs(g.dot(b.u, ax)) + b.hy * abs(g.cross(b.u, ax))
        if abs(g.dot(d, ax)) > ra + rb:
            return False
    return True


def box_circle(a, c, r):
    d = g.sub(c, a.c)
    lx, ly = g.dot(d, a.u), g.cross(a.u, d)
    qx, qy = max(-a.hx, min(a.hx, lx)), max(-a.hy, min(a.hy, ly))
    return (lx - qx) ** 2 + (ly - qy) ** 2 <= r * r


def stick_hits_circle(stick, p, c, r):
    return box_circle(stick, c, r) or g.length(g.sub(c, p)) <= r + HUB


def stick_hits_box(stick, p, b):
    return box_box(stick, b) or box_circle(b, p, HUB)


def rotation_axis(rotation_deg):
    a = -math.radians(rotation_deg)
    return (math.cos(a), math.sin(a))


# ------------------------------------------------------------------ moving obstacles

class PathMover:
    """A point travelling a path at constant speed, as the path component moves its owner."""

    def __init__(self, start, path, speed, loop):
        self.p, self.path, self.speed, self.loop = start, path, speed, loop
        self.target = 0 if path and speed > 0 else None
        self.range_sq = max(1.0, speed * 3 / 60.0) ** 2
        self.finished = not loop and self.target is None

    def step(self, dt):
        if self.target is None:
            return
        d = g.norm(g.sub(self.path[self.target], self.p))
        self.p = g.add(self.p, g.mul(d, self.speed * dt))
        e = g.sub(self.path[self.target], self.p)
        if g.dot(e, e) < self.range_sq:
            self.target += 1
            if self.target >= len(self.path):
                if self.loop:
                    self.target = 0
                else:
                    self.target = None
                    self.finished = True


class World:
    def __init__(self, md):
        self.md = md
        self.time = 0.0
        self.circles = []           # static circles (c, r)
        self.movers = []            # (PathMover, r)
        self.discs = []             # [c, r, status, timer, rmin, rmax, vmin, vmax, dmin, dmax]
        self.gates = []             # [c, u, scale, h, status, timer, props]
        self.stamps = []
        self.generators = []
        self.released = []
        self.pads = [list(p) + [False] for p in md.pads]
        edges = g.polygon_edges(md.outline)
        self.borders = []
        for a, b in edges:
            d = g.sub(b, a)
            L = g.length(d)
            u = g.norm(d) if L > 0 else (1.0, 0.0)
            self.borders.append(Box(g.mul(g.add(a, b), 0.5), u, L * 0.5 + 2, 4.0))
        # borders sorted into bands of height, so a test looks only at the ones nearby
        self.bands = {}
        for k, (a, b) in enumerate(edges):
            lo, hi = min(a[1], b[1]) - 60, max(a[1], b[1]) + 60
            for band in range(int(lo // 64), int(hi // 64) + 1):
                self.bands.setdefault(band, []).append(self.borders[k])
        for o in md.raw_enemies:
            self.add_enemy(o)
        for key, gt in sorted(md.raw_gates.items()):
            b = gt["base"]
            x, y, w, h = t.rect(b)
            rot = t.float_value(b, "rotation", 0.0)
            scale = min(w / GATE_BASE, h / GATE_BASE)
            self.gates.append({"c": check.centre_of(b), "axis": rotation_axis(rot), "scale": scale, "w": w, "hgt": h,
                               "h": GATE_BAR_START, "status": 0, "timer": 0.0,
                               "max": gt["max"] / scale, "min": gt["min"] / scale,
                               "grow": t.float_value(b, "grow_speed", 0.0), "shrink": t.float_value(b, "shrink_speed", 0.0),
                               "stop_max": t.float_value(b, "stop_1", 0.0), "stop_min": t.float_value(b, "stop_0", 0.0)})
        for key, base in sorted(md.raw_stamps.items()):
            path = md.raw_paths[t.str_value(base, "move")]
            rot = t.float_value(base, "rotation", 0.0)
            self.stamps.append({"c": check.centre_of(base), "axis": rotation_axis(rot),
                                "d": g.length(g.sub(path[0], path[1])) * 0.5, "y": None, "status": 0, "timer": 0.0,
                                "press": t.float_value(base, "stamp_speed", 0.0),
                                "release": t.float_value(base, "release_speed", 0.0),
                                "open": t.float_value(base, "stop_0", 0.0), "closed": t.float_value(base, "stop_1", 0.0)})
            self.stamps[-1]["y"] = self.stamps[-1]["d"]

    @staticmethod
    def radius(ty, w, h):
        fw, fh = FRAME_SIZES.get(ty, (32, 32))
        s = min(w / fw, h / fh)
        if ty in (1, 8, 11):
            return fw * s * 0.5
        return math.hypot(fw * s, fh * s) * 0.5          # the circle a body-definition shape turns in

    def add_enemy(self, o):
        ty = check.enemy_type(o)
        if ty == 0:
            return
        x, y, w, h = t.rect(o)
        c = check.centre_of(o)
        path = self.md.raw_paths.get(t.str_value(o, "move"), [])
        speed = t.float_value(o, "speed", 0.0)
        loop = t.bool_value(o, "loop", True)
        gen = t.str_value(o, "generator")
        if len(gen) > 1:
            m = self.md.raw_machines[gen]
            mx, my, mw, mh = t.rect(m)
            fw, fh = (64, 32) if ty == 8 else (32, 32)
            s = min(mw / fw, mh / fh)
            self.circles.append(((mx + mw / 2, my + mh / 2), fw * s * 0.5))
            self.generators.append({"left": t.float_value(m, "interval", 1.0), "interval": t.float_value(m, "interval", 1.0),
                                    "start": (x + w / 2, y + h / 2), "path": path, "speed": speed, "loop": loop,
                                    "r": self.radius(ty, w, h)})
            return
        if ty == 11:
            fw = 64.0
            r0 = fw * min(w / fw, h / fw) * 0.5
            self.discs.append({"c": c, "r": r0, "status": 1, "timer": 0.0, "rmin": w * 0.5, "rmax": h * 0.5,
                               "vmin": t.float_value(o, "scale_min_speed", 0.0),
                               "vmax": t.float_value(o, "scale_max_speed", 0.0),
                               "dmin": t.float_value(o, "scale_min_delay", 0.0),
                               "dmax": t.float_value(o, "scale_max_delay", 0.0)})
            return
        r = self.radius(ty, w, h)
        if path and speed != 0 and ty not in (1, 8):
            self.movers.append((PathMover(c, path, speed, loop), r))
        else:
            self.circles.append((c, r))

    def step(self):
        dt = DT
        self.time += dt
        for m, _ in self.movers:
            m.step(dt)
        for e in self.released:
            e[0].step(dt)
        self.released = [e for e in self.released if not e[0].finished]
        for d in self.discs:
            r = d["r"]
            if d["status"] == 1:
                r -= dt * d["vmin"]
                if r <= d["rmin"]:
                    r, d["status"] = d["rmin"], 0
            elif d["status"] == 0:
                d["timer"] += dt
                if d["timer"] >= d["dmin"]:
                    d["timer"], d["status"] = 0.0, 3
            elif d["status"] == 3:
                r += dt * d["vmax"]
                if r >= d["rmax"]:
                    r, d["status"] = d["rmax"], 2
            else:
                d["timer"] += dt
                if d["timer"] >= d["dmax"]:
                    d["timer"], d["status"] = 0.0, 1
            d["r"] = r
        for gt in self.gates:
            if gt["status"] == 0:
                h = gt["h"] + dt * gt["grow"]
                if h > gt["max"]:
                    h, gt["status"], gt["timer"] = gt["max"], 2, 0.0
                gt["h"] = h
            elif gt["status"] == 1:
                h = gt["h"] - dt * gt["shrink"]
                if h < gt["min"]:
                    h, gt["status"], gt["timer"] = gt["min"], 3, 0.0
                gt["h"] = h
            elif gt["status"] == 2:
                gt["timer"] += dt
                if gt["timer"] > gt["stop_max"]:
                    gt["status"] = 1
            else:
                gt["timer"] += dt
                if gt["timer"] > gt["stop_min"]:
                    gt["status"] = 0
        for sp in self.stamps:
            half = STAMP_HALF[1] * 0.5
            if sp["status"] == 0:
                sp["y"] = sp["d"]
                sp["timer"] += dt
                if sp["timer"] >= sp["open"]:
                    sp["timer"], sp["status"] = 0.0, 1
            elif sp["status"] == 1:
                sp["y"] -= sp["press"] * dt
                if sp["y"] <= half:
                    sp["y"], sp["status"] = half, 2
            elif sp["status"] == 2:
                sp["timer"] += dt
                if sp["timer"] >= sp["closed"]:
                    sp["timer"], sp["status"] = 0.0, 3
            else:
                sp["y"] += sp["release"] * dt
                if sp["y"] >= sp["d"]:
                    sp["y"], sp["status"] = sp["d"], 0
        for gen in self.generators:
            gen["left"] -= dt
            if gen["left"] <= 0:
                self.released.append((PathMover(gen["start"], gen["path"], gen["speed"], gen["loop"]), gen["r"]))
                gen["left"] = gen["interval"]

    def hits(self, p, rotation):
        """Does the stick at p, turned `rotation` degrees clockwise, touch anything now?"""
        stick = Box(p, rotation_axis(rotation), STICK_HALF[0], STICK_HALF[1])
        reach = STICK_HALF[0] + 4
        for b in self.bands.get(int(p[1] // 64), ()):
            if stick_hits_box(stick, p, b):
                return True
        near = reach + 70
        for c, r in self.circles:
            if abs(c[0] - p[0]) < near + r and abs(c[1] - p[1]) < near + r and stick_hits_circle(stick, p, c, r):
                return True
        for m, r in self.movers + self.released:
            if abs(m.p[1] - p[1]) < near + r and stick_hits_circle(stick, p, m.p, r):
                return True
        for d in self.discs:
            if abs(d["c"][1] - p[1]) < near + d["r"] and stick_hits_circle(stick, p, d["c"], d["r"]):
                return True
        for gt in self.gates:
            c, u = gt["c"], gt["axis"]
            if abs(c[1] - p[1]) > near + gt["h"] * gt["scale"]:
                continue
            if stick_hits_box(stick, p, Box(c, u, gt["w"] * 0.5, gt["hgt"] * 0.5)):
                return True
            # the bar lies along the gate's own vertical axis: across u
            if stick_hits_box(stick, p, Box(c, u, GATE_BAR_WIDTH * 0.5 * gt["scale"], gt["h"] * 0.5 * gt["scale"])):
                return True
        for sp in self.stamps:
            c, u = sp["c"], sp["axis"]
            if abs(c[1] - p[1]) > near + sp["d"] + 40:
                continue
            up = (-u[1], u[0])
            for sign in (1, -1):
                hc = g.add(c, g.mul(up, sign * sp["y"]))
                if stick_hits_box(stick, p, Box(hc, u, STAMP_HALF[0] * 0.5, STAMP_HALF[1] * 0.5)):
                    return True
        return False

    def pad_touched(self, p, rotation):
        a = rotation_axis(rotation)
        ea, eb = g.add(p, g.mul(a, -48)), g.add(p, g.mul(a, 48))
        for pad in self.pads:
            if pad[2]:
                continue
            c, r = pad[0], 20.0
            if g.dot(g.sub(c, p), g.sub(c, p)) <= r * r + 64 or segment_circle(ea, eb, 16.0, c, r):
                pad[2] = True
                return True
        return False


def segment_circle(a, b, w, q, r):
    d, e = g.sub(q, a), g.sub(b, a)
    ee = g.dot(e, e)
    if ee == 0:
        return False
    tt = g.dot(d, e) / ee
    l = g.sub(d, g.mul(e, tt))
    n = g.norm(l)
    a2, b2 = g.add(a, g.mul(n, w * 0.25)), g.add(b, g.mul(n, w * 0.25))
    if g.dot(l, l) > w * w * 0.5 + r * r:
        return False
    if 0 <= tt <= 1:
        m = g.mul(g.add(a2, b2), 0.5)
        return g.dot(g.sub(m, q), g.sub(m, q)) <= ee * 0.5 + r * r
    return min(g.dot(g.sub(q, a2), g.sub(q, a2)), g.dot(g.sub(q, b2), g.sub(q, b2))) <= r * r


# ------------------------------------------------------------------ the route and the play

def roomy_route(md, goal_line):
    """Grid route from the start to the goal line that keeps well away from walls and standing
    obstacles where it can: each step costs more the closer it passes to them."""
    grid = check.Grid(md, True)
    src = grid.cell(md.start)
    goals = set(check.cells_on_line(grid, *goal_line))
    dist = {src: 0.0}
    prev = {}
    heap = [(0.0, src)]
    end = None
    while heap:
        dcur, (i, j) = heapq.heappop(heap)
        if dcur > dist.get((i, j), 1e18):
            continue
        if (i, j) in goals:
            end = (i, j)
            break
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
            a, b = i + di, j + dj
            if not grid.ok(a, b):
                continue
            c = grid.clear[b][a]
            if c < check.PASS_CLEAR:
                continue
            # where the stick cannot spin the route goes only when it must (narrow doors)
            step = check.GRID * (1.4142 if di and dj else 1.0) * ((1.0 + 30.0 / c) if c >= 58 else 25.0)
            nd = dcur + step
            if nd < dist.get((a, b), 1e18):
                dist[(a, b)] = nd
                prev[(a, b)] = (i, j)
                heapq.heappush(heap, (nd, (a, b)))
    if end is None:
        return None
    cells = [end]
    while cells[-1] in prev:
        cells.append(prev[cells[-1]])
    cells.reverse()
    pts = [md.start] + [((i + 0.5) * check.GRID, (j + 0.5) * check.GRID) for i, j in cells[1:]]
    # smooth the staircase of cells a little, then sample every point of length
    for _ in range(3):
        pts = [pts[0]] + [g.mul(g.add(g.add(pts[k - 1], pts[k + 1]), g.mul(pts[k], 2)), 0.25)
                          for k in range(1, len(pts) - 1)] + [pts[-1]]
    samples = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        L = g.length(g.sub(b, a))
        acc = g.length(g.sub(a, samples[-1]))
        s = 1.0 - acc if acc < 1.0 else 0.0
        while s <= L:
            samples.append(g.add(a, g.mul(g.sub(b, a), s / L)))
            s += 1.0
    return samples


LANE = 4.0          # points between side-by-side positions across the route
LANES = 7           # on each side of the route
STEP = 2            # frames per decision: the bot moves up to 4 points per decision
BEHIND = 100        # how far behind its front-most place the bot still keeps positions


def play(path):
    """Plays the map; a bot caught by an obstacle tries again keeping more room behind it."""
    result = None
    for behind in (BEHIND, 2.6 * BEHIND):
        result = play_once(path, behind)
        if result[1] is not None or "caught" not in "".join(result[2]):
            return result
    return result


def play_once(path, behind):
    errors = []
    md = check.build_model(path, errors)
    if md is None or errors:
        return path, None, ["does not read cleanly: " + "; ".join(errors[:2])]
    collect_raw(md)
    goal_line = md.goal_line
    route = roomy_route(md, goal_line)
    if route is None:
        return path, None, ["no route to the goal"]
    # sideways directions along the route, to step off it to either side
    normals = []
    for k in range(len(route)):
        a, b = route[max(0, k - 6)], route[min(len(route) - 1, k + 6)]
        normals.append(g.left_normal(g.norm(g.sub(b, a))))
    inside = {}

    def spot(u, lane):
        p = g.add(route[u], g.mul(normals[u], lane * LANE))
        key = (u, lane)
        if key not in inside:
            inside[key] = g.point_in_polygon(p, md.outline)
        return p if inside[key] else None

    world = World(md)
    goal = t.int_value(md.goal, "score", 100)
    b20 = t.float_value(md.goal, "bonus_2.0", 25.0)
    spin = SPIN
    rotation = 0.0
    if world.hits(md.start, 0.0):
        return path, None, ["the stick touches something at the start"]
    reach = {(0, 0)}
    flips = 0
    last = len(route) - 1
    moves = [(du, dk) for du in (-4, -3, -2, -1, 0, 1, 2, 3, 4) for dk in (-1, 0, 1)
             if abs(du) + abs(dk) * LANE <= 2 * STEP]
    frame = 0
    while frame < MAX_FRAMES:
        for _ in range(STEP):
            world.step()
            rotation += DT * spin
            frame += 1
        top = max(u for u, _ in reach)
        cand = set()
        for u, k in reach:
            if u < top - behind:
                continue
            for du, dk in moves:
                v, j = u + du, k + dk
                if 0 <= v <= last and -LANES <= j <= LANES:
                    cand.add((v, j))
        nxt = set()
        for v, j in cand:
            p = spot(v, j)
            if p is not None and not world.hits(p, rotation):
                nxt.add((v, j))
        reach = nxt
        if not reach:
            return path, None, ["the bot was caught at %.1f s, %d points along" % (frame * DT, top)]
        top_state = max(reach)
        p = spot(*top_state)
        # a spin pad reverses the spin as the stick passes it (the bot is at its front-most place)
        if world.pads and world.pad_touched(p, rotation):
            spin = -spin
            flips += 1
            reach = {top_state}
        a, b = goal_line
        if segment_circle(a, b, 32.0, p, 8.0):
            return path, {"time": round(frame * DT, 2), "b20": b20, "score": goal, "pads": flips}, []
    return path, None, ["the bot did not reach the goal in %d s" % (MAX_FRAMES // 60)]


def collect_raw(md):
    """The enemy group's objects sorted by kind, as the builder's first pass sorts them."""
    md.raw_enemies, md.raw_paths, md.raw_gates, md.raw_stamps, md.raw_machines = [], {}, {}, {}, {}
    gr = t.group(md.map, "enemy")
    if gr is None:
        return
    for o in gr["objects"]:
        parts = t.split_name(o.get("name", ""))
        name = o.get("name", "")
        if len(parts) == 4 and parts[2] == "path":
            md.raw_paths.setdefault(name, t.polyline_points(o))
        elif len(parts) == 2 and parts[0] == "enemy":
            md.raw_enemies.append(o)
        elif len(parts) == 3 and parts[0] == "enemy" and parts[2] == "base":
            key = "enemy_" + parts[1]
            if o.get("type") == "gate":
                md.raw_gates.setdefault(key, {}).setdefault("base", o)
            elif o.get("type") == "9":
                md.raw_stamps.setdefault(key, o)
        elif len(parts) == 4 and parts[0] == "enemy" and parts[2] == "stick":
            md.raw_gates.setdefault("enemy_" + parts[1], {}).setdefault(parts[3], float(o["height"]))
        elif len(parts) == 3 and parts[2] == "machine":
            md.raw_machines.setdefault(name, o)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Plays stage maps and checks the x2.0 bonus limit is reachable.")
    ap.add_argument("paths", nargs="+")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args(argv)
    files = check.collect(args.paths)
    with Pool(max(1, min(args.jobs, len(files)))) as pool:
        results = pool.map(play, files)
    failed = 0
    for path, res, errors in results:
        name = os.path.basename(path)
        if errors:
            failed += 1
            for e in errors:
                print("%s: %s" % (path, e))
            continue
        verdict = "ok" if res["time"] <= res["b20"] else "SLOWER than bonus_2.0"
        print("%s: cleared in %.2f s (bonus_2.0 %g s, %d spin pads) %s" % (name, res["time"], res["b20"], res["pads"],
                                                                         verdict))
        if res["time"] > res["b20"]:
            failed += 1
    print("%d passed, %d failed" % (len(files) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
