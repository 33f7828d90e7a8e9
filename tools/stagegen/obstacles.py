# Obstacle recipes. Each places one obstacle at a run of the course, in the run's own frame
# (along, across), so a recipe works whichever way the run heads; the site placements at the end
# put them where the pieces make them matter: a gear guarding a turn, a traveller crossing a
# straight, a gate timing a slot, a stamp over a narrow pass, generators feeding a long run, an
# obstacle in the short lane of a fork. `level` runs from 0 (gentle) to 1 (hardest).
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
from mapobjects import axis_rotation, centred_rect, polyline_obj, prop  # noqa: E402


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
    if "traveller" in st.features:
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
    st.groups["enemy"].append(centred_rect(machine, spot, 36, 36, "", 0.0, [prop("interval", "float", interval)]))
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


def feat_gate(st, run, at, level, rng, halves_only=False):
    # a bar grows both ways from its base: from a wall, half of it reaches behind that wall,
    # so where another part of the course lies close behind, two half-length gates close instead;
    # where even a half would reach into it, there is no gate
    def behind(reach):
        return any(g.point_in_polygon(run.point(at + k, sd * (run.hw + e)), st.outline)
                   for sd in (-1, 1) for k in (-16, 0, 16) for e in range(8, int(reach) + 20, 8))
    if behind(run.width * 0.5 + 12):
        return
    both = halves_only or behind(run.width + 12) or (level > 0.5 and rng.random() < 0.5)
    key = st.next_enemy()
    rotation = axis_rotation(run.n)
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
# Placements relative to the pieces

def turn_guard(st, course, site, level, rng, kind="gear"):
    """A gear (or a mine) in the outer corner of a turn: a stick swinging wide meets it, so the
    turn is taken close round the inner corner."""
    run = course.runs[site.run_index]
    # only between long legs: on stairs and U-turns the corners come too close together for it
    if site.run_index + 1 >= len(course.runs) or run.length < 250 or course.runs[site.run_index + 1].length < 250:
        return False
    joint = g.add(run.p0, g.mul(run.d, run.length))
    corner = g.sub(g.add(joint, g.mul(run.d, run.hw)), g.mul(run.n, site.side * run.hw))
    into = g.norm(g.sub(joint, corner))
    size = rng.choice((40, 44)) if kind == "gear" else rng.choice((32, 36))
    p = g.add(corner, g.mul(into, size * (0.2 + 0.2 * level)))
    if kind == "gear":
        spin = rng.choice((-1, 1)) * round(60 + 120 * level)
        st.groups["enemy"].append(centred_rect(st.next_enemy(), p, size, size, "gear", 0.0,
                                               [prop("rotation_speed", "float", spin)]))
    else:
        st.groups["enemy"].append(centred_rect(st.next_enemy(), p, size, size, "mine"))
    return True


def generator_feed(st, course, site, level, rng):
    """Enemies released at the far end of a long run stream back along one wall towards the
    player; later stages feed from both walls at different beats."""
    run = course.runs[site.run_index]
    sides = (1, -1) if level > 0.55 else (rng.choice((1, -1)),)
    for k, side in enumerate(sides):
        size = rng.choice((24, 28))
        sink = 6 - 14 * level                    # how far its centre stays behind the wall line
        across = side * (run.hw + sink)
        far, near = run.length - course.end_guard(run, 1) - 24 - 60 * k, course.end_guard(run, 0) + 24
        name = st.next_enemy()
        machine, path = name + "_machine", name + "_path_1"
        start, finish = run.point(far, across), run.point(near, across)
        speed = round(60 + 50 * level)
        interval = round(max(1.8, 3.6 - 1.6 * level) + 0.7 * k + rng.uniform(0, 0.4), 1)
        otype = rng.choice(("mine", "8", "gear")) if level > 0.3 else "mine"
        st.groups["enemy"].append(centred_rect(name, start, size, size, otype, 0.0,
                                               [prop("generator", "string", machine), prop("move", "string", path),
                                                prop("speed", "float", speed), prop("loop", "bool", "false")]))
        spot = run.point(far + 10, side * (run.hw + 26))
        st.groups["enemy"].append(centred_rect(machine, spot, 36, 36, "", 0.0, [prop("interval", "float", interval)]))
        st.groups["enemy"].append(polyline_obj(path, [start, finish]))
        st.waits += interval * 0.3
    return True


def fork_island(st, course, site, feature, level, rng):
    """The row of mines that splits a fork's room into two lanes, and the hazard that makes the
    lane on the inside of the next turn (the shorter way) the riskier one."""
    run = course.runs[site.run_index]
    lane, island = site.extra["lane"], site.extra["island"]
    r = island * 0.5
    a0, a1 = 0.5 * lane + 20, run.length - 0.5 * lane - 20
    n = max(2, int((a1 - a0) // (2 * r - 4)) + 1)
    for k in range(n):
        p = run.point(a0 + (a1 - a0) * k / (n - 1), 0.0)
        st.groups["enemy"].append(centred_rect(st.next_enemy(), p, 2 * r, 2 * r, "mine"))
    side = site.side
    mid = side * (r + lane * 0.5)
    at = run.length * 0.5
    if feature == "turner":
        size = 40 + round(8 * level)
        spin = rng.choice((-1, 1)) * round(90 + 120 * level)
        st.groups["enemy"].append(centred_rect(st.next_enemy(), run.point(at, mid), size, size, "gear", 0.0,
                                               [prop("rotation_speed", "float", spin)]))
    elif feature == "traveller":
        name = st.next_enemy()
        path = name + "_path_1"
        a, b = run.point(at, side * (r + 18)), run.point(at, side * (r + lane - 18))
        st.groups["enemy"].append(centred_rect(name, a, 28, 28, "gear", 0.0,
                                               [prop("move", "string", path),
                                                prop("speed", "float", round(50 + 40 * level))]))
        st.groups["enemy"].append(polyline_obj(path, [a, b]))
    else:
        for k, along in enumerate((-45, 45)):
            off = (lane * 0.25) * (1 if k else -1)
            st.groups["enemy"].append(centred_rect(st.next_enemy(), run.point(at + along, mid + off), 28, 28, "mine"))
    return True


SITE_PREFERENCE = {
    "mines": ("turn", "straight", "room"),
    "turner": ("turn", "room", "straight"),
    "traveller": ("straight", "long", "room"),
    "pad": ("room", "straight"),
    "generator": ("long",),
    "disc": ("straight", "room"),
    "gate": ("slot", "straight"),
    "stamp": ("pass",),
}


def place(st, course, site, feature, level, rng):
    """Puts one obstacle of `feature` at `site`; False when the site does not take it."""
    run = course.runs[site.run_index]
    if site.kind == "fork":
        return fork_island(st, course, site, feature, level, rng)
    if site.kind == "turn":
        return turn_guard(st, course, site, level, rng, "gear" if feature == "turner" else "mine")
    if site.kind == "long" and feature == "generator":
        return generator_feed(st, course, site, level, rng)
    if site.kind == "slot" and feature == "gate":
        # the gate closes the way a little before the slot: wait for it, then pass the slot
        # lengthways (far enough from the slot that the two stay separate short doors)
        lead = course.runs[site.run_index - 1]
        return feat_gate(st, lead, lead.length - 170, level, rng, halves_only=True)
    before = len(st.groups["enemy"]) + len(st.groups["gimmick"])
    FEATURES[feature](st, run, site.at, level, rng)
    return len(st.groups["enemy"]) + len(st.groups["gimmick"]) > before
