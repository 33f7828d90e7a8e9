#!/usr/bin/env python3
# Makes the fifty stage maps (Tiled TMX) from the course recipes in recipes.py, deterministically.
#   python3 tools/stagegen/stagegen.py [--out content/data] [--stage N] [--force]
# A recipe's pieces (pieces.py) become a centre line of runs (course.py); the outline is the
# corridor around it, and the obstacles (obstacles.py) go to the sites the pieces leave. A map
# that was changed since the generator wrote it (in Tiled, by hand) is not overwritten.
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
import handedits  # noqa: E402
import obstacles  # noqa: E402
from course import Course, half_pt  # noqa: E402
from mapobjects import Stage, centred_rect, line_obj, polyline_obj, prop  # noqa: E402
from pieces import Builder  # noqa: E402
from recipes import (INTRODUCTIONS, RECIPES, STAGE_COUNT, corridor_width, goal_score,  # noqa: E402,F401
                     pass_width, room_width, slot_width, tokens)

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
MARGIN = 80               # map beyond the outline: room for generators' machines behind the walls
# Floor below the start room: it lets the view centre the stick from the first frame, so the stick
# starts above the on-screen joystick rather than under it.
START_FLOOR = 13 * 32 // 2

# Stages a designer has finished by hand in Tiled: the generator leaves their maps alone (it
# neither overwrites nor verifies them); the checker still checks them like every other map.
HAND_EDITED = set()
# Stages still on their earlier course (a straight climb), kept with its track until the recipe's
# course has a clearing track of its own; the generator leaves these maps alone too.
EARLIER_COURSE = {29, 31, 32, 33, 34, 35, 38, 41, 43, 44, 45, 46, 47, 48, 49, 50}


def background_frame(stage):
    return "main_back_%db.png" % ((stage - 1) // 5 + 1)


def border_colour(stage):
    if 11 <= stage <= 15 or 21 <= stage <= 25 or 41 <= stage <= 45:
        return "pink"
    if 6 <= stage <= 10 or 36 <= stage <= 40 or 46 <= stage <= 50:
        return "yellow"
    return "blue"


# --------------------------------------------------------------------------------------------
# From a recipe to a course

def lay_out(stage, rng, jitter):
    """The recipe's pieces walked into a list of runs; straight lengths vary by up to `jitter`."""
    recipe, features = RECIPES[stage]
    width = corridor_width(stage)
    b = Builder(width)
    for tok in tokens(recipe):
        head, rest = tok[0], tok[1:]
        if tok == "S":
            b.start()
        elif tok == "G":
            b.goal()
        elif tok in ("L", "R"):
            b.turn(1 if tok == "L" else -1)
        elif tok in ("UL", "UR"):
            b.uturn(1 if tok == "UL" else -1)
        elif tok == "T":
            b.slot(slot_width(stage), 16 + 8 * (stage % 2))
        elif tok == "P":
            b.narrow(pass_width(stage))
        elif head == "F":
            b.straight(round(float(rest) * (1 + rng.uniform(-jitter, jitter))))
        elif head == "M":
            b.room(float(rest), room_width(stage))
        elif head == "K":
            b.fork(float(rest[1:]), max(124.0, width - 10), 34.0, 1 if rest[0] == "+" else -1)
        elif head == "Z":
            b.stairs(1 if rest[0] == "+" else -1, int(rest[1:]), width + 90, width + 70)
        elif head == "I":
            b.spiral_in(1 if rest[0] == "+" else -1, int(rest[1:]))
    return b


def fits(course):
    poly = course.outline()
    return not g.self_intersections(poly) and not course.crowded_runs()


def placed(course):
    """The course moved so that its outline (with a margin) starts at the map's origin."""
    poly = course.outline()
    dx = MARGIN - min(p[0] for p in poly)
    dy = MARGIN - min(p[1] for p in poly)
    return course.shifted(half_pt(dx), half_pt(dy))


# --------------------------------------------------------------------------------------------
# The stage

def design(stage, variant=None):
    if variant is None:
        variant = VARIANTS.get(stage, 0)
    rng = random.Random(7919 * stage + 104729 * variant)
    recipe, features = RECIPES[stage]
    level = (stage - 1) / 49.0
    for attempt in range(40):
        b = lay_out(stage, rng, 0.0 if attempt == 0 and variant == 0 else 0.08)
        course = Course((0.0, 0.0), b.runs, START_FLOOR)
        if fits(course):
            break
    else:
        raise SystemExit("stage %d: the recipe's pieces run into each other" % stage)
    course = placed(course)

    st = Stage(stage)
    st.features = list(features)
    st.course = course
    st.outline = course.outline()
    st.groups["main_shape"].append(polyline_obj("course", st.outline + [st.outline[0]]))

    start_run = course.runs[0]
    st.groups["start_point"].append(centred_rect("start_point", start_run.point(75), 32, 32))

    throats_seen = sum(1 for r in course.runs if r.kind == "throat")
    st.waits += 1.2 * throats_seen
    place_obstacles(st, course, b.sites, features, level, rng)
    place_lines(st, course, stage, level)

    top = max(p[1] for p in st.outline)
    right = max(p[0] for p in st.outline)
    st.height_tiles = int(math.ceil((top + MARGIN) * SCALE / TILE))
    st.width_tiles = int(math.ceil((right + MARGIN) * SCALE / TILE))
    st.props = {"stage": ("int", stage), "background": ("string", background_frame(stage)),
                "border": ("string", border_colour(stage)), "recipe": ("string", recipe),
                "design_min_width": ("float", min(r.width for r in course.runs)),
                "design_course_length": ("float", round(course.total, 1))}
    return st


def place_obstacles(st, course, sites, features, level, rng):
    """Each site takes the next of the stage's obstacle kinds that belongs there; a fork always
    gets its island. Introductions use fewer sites."""
    if not features:
        return
    density = 0.55 if st.number in INTRODUCTIONS else min(1.0, 0.7 + 0.45 * level)
    turn = 0
    for k, site in enumerate(sites):
        fitting = [f for f in features if site.kind in obstacles.SITE_PREFERENCE[f]]
        if site.kind == "fork":
            fitting = [features[turn % len(features)]]
        elif not fitting:
            continue
        must = site.kind in ("fork", "slot", "pass", "long")
        if not must and math.floor((k + 1) * density) == math.floor(k * density):
            continue
        if site.kind == "slot" and rng.random() > 0.5 + 0.5 * level:
            continue
        feature = fitting[turn % len(fitting)]
        turn += 1
        obstacles.place(st, course, site, feature, level, rng)


def place_lines(st, course, stage, level):
    """Checkpoints spread along the course, each on a straight piece, then the goal line and
    marker in the goal room, with the goal's score, bonus limits and prices."""
    start_run, goal_run = course.runs[0], course.runs[-1]
    s_from, s_to = start_run.length, goal_run.s0
    n_cp = min(5, 2 + stage // 13)
    for k in range(1, n_cp + 1):
        s = s_from + (s_to - s_from) * k / (n_cp + 1)
        for step in range(800):
            trial = s + (step // 2 + 1) * 4 * (1 if step % 2 else -1) if step else s
            r, at = course.frame_at(trial)
            if course.straight_at(r, at):
                break
        else:
            raise SystemExit("stage %d: no straight piece for checkpoint %d" % (stage, k))
        pct = round(90.0 * k / (n_cp + 1) / 5) * 5
        a, b = r.point(at, -r.hw), r.point(at, r.hw)
        st.groups["check_point"].append(line_obj("check_point_%d" % k, a, b, [prop("percent", "float", pct)]))

    score = goal_score(stage)
    ga, gb = goal_run.point(80, -goal_run.hw), goal_run.point(80, goal_run.hw)
    good_time = (course.total - start_run.length - goal_run.length + 155) / 95.0 + st.waits
    b20 = math.ceil(good_time * 1.15 + 2)
    # never below a clean clearing run's time (plus a tenth): a good player reaches x2.0
    if stage in PLAY_TIMES:
        b20 = max(b20, math.ceil(PLAY_TIMES[stage] * 1.1 + 1))
    b15 = max(math.ceil(good_time * 1.6 + 5), b20 + math.ceil(b20 * 0.35))
    goal_props = [prop("score", "int", score), prop("bonus_1.5", "float", b15), prop("bonus_2.0", "float", b20),
                  prop("cost_item_small", "int", int(round(score * 0.4 / 10) * 10)),
                  prop("cost_item_slow", "int", int(round(score * 0.3 / 10) * 10)),
                  prop("cost_item_defender", "int", int(round(score * 0.5 / 10) * 10))]
    st.groups["goal_area"].append(line_obj("goal_area", ga, gb, goal_props))
    st.groups["goal_area"].append(centred_rect("goal_point", goal_run.point(165), 32, 32))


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
    """Writes the map with its digest (see handedits.py): the map is rendered once without it to
    take the digest of what the game reads, then for good."""
    st.props.pop(handedits.PROPERTY, None)
    _write_tmx(st, path)
    st.props[handedits.PROPERTY] = ("string", handedits.digest(path))
    _write_tmx(st, path)


def _write_tmx(st, path):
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
                 'nextobjectid="%d">' % (st.width_tiles, st.height_tiles, TILE, TILE, layer_id, obj_id))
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
                print("stage %d: draw %d passes" % (stage, variant), flush=True)
                return stage, variant, []
        return stage, None, errors


def search(stages):
    from multiprocessing import Pool
    with Pool(min(6, os.cpu_count() or 1)) as pool:
        found = pool.map(_search, stages, chunksize=1)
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
    ap.add_argument("--force", action="store_true", help="overwrite maps even where they were edited by hand")
    args = ap.parse_args(argv)
    stages = [s for s in (args.stage or range(1, STAGE_COUNT + 1)) if s not in HAND_EDITED | EARLIER_COURSE]
    if args.search:
        if search(list(stages)):
            return 1
    if args.playtest:
        for stage in stages:
            path = os.path.join(args.out, "stage_%02d.tmx" % stage)
            if not args.force and handedits.edited(path):
                print("%s: changed since it was generated; not play-tested over" % path)
                return 1
            write_tmx(design(stage), path)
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
    kept = 0
    for stage in stages:
        path = os.path.join(args.out, "stage_%02d.tmx" % stage)
        if not args.force and handedits.edited(path):
            print("%s: changed since it was generated; left alone (fold the edit into the recipe, add the "
                  "stage to HAND_EDITED, or pass --force to overwrite it)" % path)
            kept += 1
            continue
        write_tmx(design(stage), path)
    return 1 if kept else 0


if __name__ == "__main__":
    sys.exit(main())
