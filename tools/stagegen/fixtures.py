#!/usr/bin/env python3
# Writes the small fixture maps that the world builder's tests read (tests/fixtures/stages/),
# each exercising one reading or building rule, and expected.json: what each map must build
# into, or the missing thing it must be refused for. The expectations are worked out here, in
# Python, from the same rules the game follows, so the C++ builder is checked against an
# independent reading.
#   python3 tools/stagegen/fixtures.py [--verify] [DIR]
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
import tmxread as t  # noqa: E402

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
        'width="{w}" height="{h}" tilewidth="32" tileheight="32" infinite="0" nextlayerid="{layers}" '
        'nextobjectid="{objects}">\n')

# A 320 x 320 point map (20 x 20 tiles of 32 pixels at two pixels per point). Pixel coordinates
# below are the file's own: y grows downwards from the top of the map (640 pixels high).
SQUARE = '0,0 512,0 512,-512 0,-512'


def obj(oid, name, x, y, w=None, h=None, otype=None, rotation=None, props=(), polyline=None):
    attrs = 'id="%d" name="%s"' % (oid, name)
    if otype:
        attrs += ' type="%s"' % otype
    attrs += ' x="%s" y="%s"' % (x, y)
    if w is not None:
        attrs += ' width="%s" height="%s"' % (w, h)
    if rotation is not None:
        attrs += ' rotation="%s"' % rotation
    inner = ""
    if props:
        inner += "   <properties>\n"
        for p in sorted(props):
            name_, value = p[0], p[1]
            ptype = p[2] if len(p) > 2 else None
            inner += '    <property name="%s"%s value="%s"/>\n' % (name_, ' type="%s"' % ptype if ptype else "", value)
        inner += "   </properties>\n"
    if polyline is not None:
        inner += '   <polyline points="%s"/>\n' % polyline
    if not inner:
        return "  <object %s/>\n" % attrs
    return "  <object %s>\n%s  </object>\n" % (attrs, inner)


class MapText:
    def __init__(self, w=20, h=20):
        self.w, self.h = w, h
        self.groups = []
        self.next_id = 1

    def group(self, name, objects, extra=""):
        self.groups.append((name, objects, extra))
        return self

    def id(self):
        self.next_id += 1
        return self.next_id - 1

    def text(self):
        body = ""
        for k, (name, objects, extra) in enumerate(self.groups):
            if objects:
                body += ' <objectgroup id="%d" name="%s"%s>\n%s </objectgroup>\n' % (k + 1, name, extra, "".join(objects))
            else:
                body += ' <objectgroup id="%d" name="%s"%s/>\n' % (k + 1, name, extra)
        return HEAD.format(w=self.w, h=self.h, layers=len(self.groups) + 1, objects=self.next_id) + body + "</map>\n"


def base_map(m, start=True, outline=True, checkpoints=True, goal=True, goal_point=True, goal_props=True,
             outline_points=SQUARE, outline_closed=False):
    """A plain square course from (32, 32) to (288, 288) points with everything a stage needs."""
    if outline:
        pts = outline_points + (" 0,0" if outline_closed else "")     # from the lower-left corner, upwards
        m.group("main_shape", [obj(m.id(), "course", 64, 576, polyline=pts)])
    if start:
        m.group("start_point", [obj(m.id(), "start_point", 128, 448, 64, 64)])
    if checkpoints:
        m.group("check_point", [
            obj(m.id(), "check_point_1", 64, 360, 512, 32, props=[("percent", "30", "float")]),
            obj(m.id(), "check_point_2", 64, 260, 512, 32, props=[("percent", "60", "float")])])
    if goal:
        objs = []
        props = [("score", "1200", "int"), ("bonus_1.5", "30", "float"), ("bonus_2.0", "20", "float"),
                 ("cost_item_small", "400", "int"), ("cost_item_slow", "300", "int"),
                 ("cost_item_defender", "500", "int")] if goal_props else []
        objs.append(obj(m.id(), "goal_area", 64, 160, 512, 32, props=props))
        if goal_point:
            objs.append(obj(m.id(), "goal_point", 288, 96, 64, 64))
        m.group("goal_area", objs)
    return m


def f_minimal():
    return base_map(MapText()), "the smallest complete stage: outline, start, two checkpoints, goal and prices"


def f_defaults():
    m = MapText()
    base_map(m, checkpoints=False, goal_props=False)
    m.group("check_point", [obj(m.id(), "check_point_1", 64, 360, 512, 32)])
    m.group("enemy", [obj(m.id(), "enemy_3", 300, 300, 64, 64, otype="gear")])
    return m, "no optional property: goal score 100, bonus (35, 1.5) (25, 2.0), every price 2147483647, " \
              "checkpoint percent 0; a gear with nothing else stands still"


def f_rotation():
    m = MapText(20, 40)      # 320 x 640 points; 1280 pixels high
    m.group("main_shape", [obj(m.id(), "course", 16, 1264, polyline="0,0 608,0 608,-1248 0,-1248")])
    m.group("start_point", [obj(m.id(), "start_point", 288, 1100, 64, 64)])
    # checkpoint 1 turned by 30 degrees about its upper-left corner (pixel 100, 800)
    m.group("check_point", [
        obj(m.id(), "check_point_1", 100, 800, 300, 20, rotation="30", props=[("percent", "25", "float")]),
        obj(m.id(), "check_point_2", 300, 400, 40, 300, props=[("percent", "50", "float")])])
    m.group("enemy", [
        # 100 x 50 points turned 90 degrees at x 0, y 0 (bottom-left, in points): centre (-25, 0)
        obj(m.id(), "enemy_1", 0, 1180, 200, 100, otype="gear", rotation="90"),
        obj(m.id(), "enemy_2_base", 320, 600, 48, 48, otype="gate", rotation="90",
            props=[("grow_speed", "100", "float"), ("shrink_speed", "200", "float"), ("stop_0", "1", "float"),
                   ("stop_1", "0.5", "float")]),
        obj(m.id(), "enemy_2_stick_max", 320, 600, 16, 400),
        obj(m.id(), "enemy_2_stick_min", 320, 600, 16, 40),
        obj(m.id(), "enemy_3_base", 200, 300, 80, 80, otype="9", rotation="30",
            props=[("move", "enemy_3_path_1"), ("stamp_speed", "300", "float"),
                   ("release_speed", "100", "float"), ("stop_0", "2", "float"), ("stop_1", "0.5", "float")]),
        obj(m.id(), "enemy_3_path_1", 240, 340, polyline="0,0 0,480 100,480")])
    # the goal rectangle of 200 x 20 points at x 100, y 500 (points, bottom-left), turned 90 degrees
    m.group("goal_area", [
        obj(m.id(), "goal_area", 200, 240, 400, 40, rotation="90", props=[("score", "2000", "int")]),
        obj(m.id(), "goal_point", 400, 60, 64, 64)])
    return m, "rectangles turn clockwise about their upper-left corner: a 100 x 50 enemy turned 90 at (0, 0) " \
              "centres at (-25, 0); the goal 200 x 20 at (100, 500) turned 90 runs from (90, 520) to (90, 320)"


def f_group_offset():
    m = MapText()
    base_map(m, start=False, outline=False)
    m.group("main_shape", [obj(m.id(), "course", 32, 544, polyline=SQUARE)], ' x="1" y="1"')
    m.group("start_point", [obj(m.id(), "start_point", 96, 416, 64, 64)], ' x="1" y="1"')
    m.group("enemy", [obj(m.id(), "enemy_1", 200, 200, 32, 32, otype="room",
                          props=[("move", "enemy_1_path_1"), ("speed", "40", "float")]),
                      obj(m.id(), "enemy_1_path_1", 216, 216, polyline="0,0 100,0 100,100")], ' x="2" y="3"')
    return m, "object groups offset by x, y tiles: rectangles move by the offset once; polyline points " \
              "get the offset on their object's origin and again on every point"


def f_outline(closed):
    m = MapText()
    pts = "0,0 512,0 512,-512 256,-300 0,-512"
    base_map(m, outline_points=pts, outline_closed=closed)
    return m, ("the outline drawn closed (last point repeats the first)" if closed else
               "the same outline drawn open") + ": both build the same floor and five border edges"


def f_duplicates():
    m = MapText()
    base_map(m, outline_points="0,0 0,0 512,0 512,0 512,-512 256,-256 512,0 0,-512 0,-512")
    m.group("enemy", [obj(m.id(), "enemy_1", 300, 300, 32, 32, otype="gear",
                          props=[("move", "enemy_1_path_1"), ("speed", "60", "float")]),
                      obj(m.id(), "enemy_1_path_1", 100, 300, polyline="0,0 0,0 100,0 0,0 0,0")])
    return m, "consecutive repeated points collapse into one; a point repeated later is kept"


def f_gate_order():
    m = MapText()
    base_map(m)
    gprops = [("grow_speed", "120", "float"), ("shrink_speed", "120", "float")]
    m.group("enemy", [
        obj(m.id(), "enemy_2_stick_max", 400, 300, 16, 200),
        obj(m.id(), "enemy_10_base", 200, 300, 48, 48, otype="gate", props=gprops),
        obj(m.id(), "enemy_2_base", 400, 300, 48, 48, otype="gate", props=gprops),
        obj(m.id(), "enemy_1_stick_min", 100, 300, 16, 20),
        obj(m.id(), "enemy_10_stick_min", 200, 300, 16, 30),
        obj(m.id(), "enemy_1_base", 100, 300, 48, 48, otype="gate", props=gprops),
        obj(m.id(), "enemy_2_stick_min", 400, 300, 16, 40),
        obj(m.id(), "enemy_10_stick_max", 200, 300, 16, 300),
        obj(m.id(), "enemy_1_stick_max", 100, 300, 16, 100),
        obj(m.id(), "enemy_1_stick_max", 100, 300, 16, 999),      # a second max: the first is kept
        obj(m.id(), "enemy_7_base", 300, 100, 48, 48, otype="box"),  # neither gate nor stamp: ignored
        obj(m.id(), "enemy_4_base", 300, 420, 40, 40, otype="9",
            props=[("move", "enemy_4_path_1"), ("stamp_speed", "200", "float"), ("release_speed", "100", "float")]),
        obj(m.id(), "enemy_4_path_1", 320, 300, polyline="0,0 0,240 50,50"),
        obj(m.id(), "enemy_30_base", 420, 420, 40, 40, otype="9",
            props=[("move", "enemy_4_path_1"), ("stamp_speed", "200", "float"), ("release_speed", "100", "float")])])
    return m, "gates and stamps are built in the text order of their keys (enemy_1, enemy_10, enemy_2; " \
              "enemy_30 before enemy_4) whatever the order in the file; a base of type box is ignored"


def f_checkpoint_names():
    m = MapText()
    base_map(m, checkpoints=False)
    def cp(name, pct, y):
        return obj(m.id(), name, 64, y, 512, 32, props=[("percent", pct, "float")])
    m.group("check_point", [cp("cp_a_3", "70", 200), cp("check_point_1", "20", 400), cp("x_y_02", "45", 300),
                            cp("check_point_2a", "1", 350), cp("check_point_0", "2", 350),
                            cp("check_point_-1", "3", 350), cp("check_point_1_x", "4", 350),
                            cp("again_point_1", "99", 350)])
    return m, "numbers from the third part of three-part names: 02 is 2; 2a, 0, -1 and four parts are " \
              "skipped; a repeated number keeps the first object"


def f_checkpoint_gap():
    m = MapText()
    base_map(m, checkpoints=False)
    m.group("check_point", [obj(m.id(), "check_point_%d" % n, 64, 400 - 60 * k, 512, 32,
                                props=[("percent", str(20 * (k + 1)), "float")]) for k, n in enumerate((1, 2, 4))])
    return m, "checkpoints 1, 2 and 4: number 3 is missing and the map is refused"


def f_missing(kind):
    m = MapText()
    if kind == "start":
        base_map(m, start=False)
        m.group("start_point", [obj(m.id(), "start", 128, 448, 64, 64)])
        note = 'the start_point group has no object named "start_point"'
    elif kind == "goal_point":
        base_map(m, goal_point=False)
        note = 'the goal_area group has no "goal_point"'
    elif kind == "outline_points":
        base_map(m, outline=False)
        m.group("main_shape", [obj(m.id(), "course", 64, 64, 512, 512)])
        note = "the outline is a rectangle without polyline points"
    elif kind == "gate_stick":
        base_map(m)
        m.group("enemy", [obj(m.id(), "enemy_5_base", 300, 300, 48, 48, otype="gate"),
                          obj(m.id(), "enemy_5_stick_max", 300, 300, 16, 200)])
        note = "gate enemy_5 has no stick_min"
    elif kind == "gate_base":
        base_map(m)
        m.group("enemy", [obj(m.id(), "enemy_6_stick_min", 300, 300, 16, 20),
                          obj(m.id(), "enemy_6_stick_max", 300, 300, 16, 200)])
        note = "gate enemy_6 has stick limits but no base"
    elif kind == "stamp_path":
        base_map(m)
        m.group("enemy", [obj(m.id(), "enemy_8_base", 300, 300, 40, 40, otype="9",
                              props=[("move", "enemy_8_path_1"), ("stamp_speed", "200", "float")])])
        note = "stamp enemy_8 moves along a path that is not there"
    elif kind == "machine":
        base_map(m)
        m.group("enemy", [obj(m.id(), "enemy_9", 300, 300, 32, 32, otype="mine",
                              props=[("generator", "enemy_9_machine")])])
        note = 'generator enemy_9 names the machine "enemy_9_machine", which is missing'
    elif kind == "path_points":
        base_map(m)
        m.group("enemy", [obj(m.id(), "enemy_2", 300, 300, 32, 32, otype="gear",
                              props=[("move", "enemy_2_path_1"), ("speed", "30", "float")]),
                          obj(m.id(), "enemy_2_path_1", 300, 300, 32, 32)])
        note = "path enemy_2_path_1 is a rectangle without polyline points"
    return m, note


def f_enemies():
    m = MapText()
    base_map(m)
    e = []
    e.append(obj(m.id(), "enemy_1", 100, 200, 64, 64, otype="mine"))
    e.append(obj(m.id(), "enemy_2", 200, 200, 64, 64, otype="gear", props=[("rotation_speed", "90", "float")]))
    e.append(obj(m.id(), "enemy_3", 300, 200, 48, 48, otype="bound",
                 props=[("move", "enemy_3_path_1"), ("speed", "20", "float"), ("loop", "False", "bool")]))
    e.append(obj(m.id(), "enemy_3_path_1", 324, 224, polyline="0,0 100,0"))
    e.append(obj(m.id(), "enemy_4", 400, 200, 64, 64, otype="room",
                 props=[("move", "enemy_4_path_1"), ("speed", "120", "float")]))
    e.append(obj(m.id(), "enemy_4_path_1", 432, 232, polyline="0,0 0,100 -100,100"))
    e.append(obj(m.id(), "enemy_5", 100, 300, 32, 32, otype="8"))
    e.append(obj(m.id(), "enemy_6", 200, 300, 64, 64, otype="10"))
    e.append(obj(m.id(), "enemy_7", 300, 300, 40, 120, otype="11",
                 props=[("scale_min_speed", "30", "float"), ("scale_max_speed", "30", "float"),
                        ("scale_min_delay", "1", "float"), ("scale_max_delay", "1", "float")]))
    e.append(obj(m.id(), "enemy_8", 400, 300, 96, 24, props=[("png", "main_enemy_6")]))
    e.append(obj(m.id(), "enemy_9", 100, 400, 64, 64, otype="", props=[("png", "main_enemy_7")]))
    e.append(obj(m.id(), "enemy_10", 200, 400, 64, 64, otype="box"))                 # unknown: nothing
    e.append(obj(m.id(), "enemy_11", 300, 400, 32, 32, otype="mine", props=[("generator", "x")]))
    e.append(obj(m.id(), "enemy_12", 400, 400, 32, 32, otype="mine",
                 props=[("generator", "enemy_12_machine"), ("move", "enemy_12_path_1"),
                        ("speed", "80", "float"), ("loop", "false", "bool")]))
    e.append(obj(m.id(), "enemy_12_machine", 460, 380, 64, 64, props=[("interval", "2", "float")]))
    e.append(obj(m.id(), "enemy_12_path_1", 416, 416, polyline="0,0 -300,0"))
    e.append(obj(m.id(), "enemy_x_path_1", 100, 100, polyline="0,0 10,10"))        # a path, not an enemy
    m.group("enemy", e)
    m.group("gimmick", [obj(m.id(), "spin_pad_1", 120, 120, 80, 80)])
    return m, "one of each obstacle type by type text or png; a one-letter generator is a plain enemy; " \
              "loop absent loops, False runs once; an unknown type builds nothing"


FIXTURES = [
    ("minimal", f_minimal), ("defaults", f_defaults), ("rotation", f_rotation), ("group_offset", f_group_offset),
    ("outline_closed", lambda: f_outline(True)), ("outline_open", lambda: f_outline(False)),
    ("duplicate_points", f_duplicates), ("gate_key_order", f_gate_order), ("checkpoint_names", f_checkpoint_names),
    ("checkpoint_gap", f_checkpoint_gap), ("missing_start", lambda: f_missing("start")),
    ("missing_goal_point", lambda: f_missing("goal_point")),
    ("missing_outline_points", lambda: f_missing("outline_points")),
    ("gate_missing_stick", lambda: f_missing("gate_stick")), ("gate_missing_base", lambda: f_missing("gate_base")),
    ("stamp_missing_path", lambda: f_missing("stamp_path")), ("generator_missing_machine", lambda: f_missing("machine")),
    ("path_missing_points", lambda: f_missing("path_points")), ("enemies", f_enemies),
]


# --------------------------------------------------------------------------------------------
# What each map builds into, by the builder's rules

class Refused(Exception):
    pass


def r2(v):
    return round(v, 3) + 0.0


def pt(p):
    return [r2(p[0]), r2(p[1])]


ENEMY_TYPES = {"gear": 2, "mine": 1, "bound": 3, "room": 5, "8": 8, "9": 9, "10": 10, "11": 11}


def expect(path):
    m = t.read_map(path)
    out = {"size": pt(m["size"])}
    for gr in m["groups"]:
        name, objs = gr["name"], gr["objects"]
        if name == "start_point":
            o = t.object_named(gr, "start_point")
            if o is None:
                raise Refused('no object named "start_point"')
            x, y, w, h = t.rect(o)
            out["start"] = pt((x + w / 2, y + h / 2))
        elif name == "main_shape":
            for o in objs:
                if "polylinePoints" not in o:
                    raise Refused('outline "%s" has no polylinePoints' % o["name"])
                pts = t.polyline_points(o)
                if len(pts) > 1 and pts[-1] == pts[0]:
                    pts = pts[:-1]
                if not pts:
                    raise Refused("the outline is empty")
                out["outline"] = [pt(p) for p in pts]
                out["borderFixtures"] = len(pts)
                out["borderSprites"] = 3 * len(pts)
        elif name == "goal_area":
            for o in objs:
                if o.get("name", "") != "goal_area":
                    continue
                x, y, w, h = t.rect(o)
                a, b = g.rect_line_after_rotation(x, y, w, h, t.float_value(o, "rotation", 0.0))
                b15 = t.float_value(o, "bonus_1.5", 35.0)
                b20 = min(t.float_value(o, "bonus_2.0", 25.0), b15)
                out["goal"] = {"a": pt(a), "b": pt(b), "score": t.int_value(o, "score", 100),
                               "bonus": [[r2(b15), 1.5], [r2(b20), 2.0]]}
                out["itemCost"] = {"0": t.int_value(o, "cost_item_slow", 2147483647),
                                   "1": t.int_value(o, "cost_item_defender", 2147483647),
                                   "2": t.int_value(o, "cost_item_small", 2147483647)}
            gp = t.object_named(gr, "goal_point")
            if gp is None:
                raise Refused('no object named "goal_point"')
            x, y, w, h = t.rect(gp)
            out["goalPoint"] = pt((x + w / 2, y + h / 2))
        elif name == "check_point":
            found = {}
            for o in objs:
                n = t.checkpoint_number(o.get("name", ""))
                if n is None or n in found:
                    continue
                x, y, w, h = t.rect(o)
                a, b = g.rect_line_after_rotation(x, y, w, h, t.float_value(o, "rotation", 0.0))
                found[n] = {"idx": n, "percent": r2(t.float_value(o, "percent", 0.0)), "a": pt(a), "b": pt(b),
                            "from": o["name"]}
            for k in range(1, len(found) + 1):
                if k not in found:
                    raise Refused("checkpoint %d is missing" % k)
            out["checkpoints"] = [found[k] for k in range(1, len(found) + 1)]
        elif name == "gimmick":
            out.setdefault("gimmicks", [])
            for o in objs:
                x, y, w, h = t.rect(o)
                out["gimmicks"].append({"x": r2(x + w / 2), "y": r2(y + h / 2), "width": r2(w), "height": r2(h)})
        elif name == "enemy":
            expect_enemies(objs, out)
    return out


def expect_enemies(objs, out):
    paths, enemies, gates, stamps, machines = {}, [], {}, {}, {}
    for o in objs:
        name = o.get("name", "")
        parts = t.split_name(name)
        if len(parts) == 4 and parts[2] == "path":
            if "polylinePoints" not in o:
                raise Refused('path "%s" has no polylinePoints' % name)
            paths.setdefault(name, t.polyline_points(o))
        elif len(parts) == 2 and parts[0] == "enemy":
            enemies.append(o)
        elif len(parts) == 3 and parts[0] == "enemy" and parts[2] == "base":
            key = "enemy_" + parts[1]
            if o.get("type", "") == "gate":
                gates.setdefault(key, {}).setdefault("base", o)
            elif o.get("type", "") == "9":
                stamps.setdefault(key, {}).setdefault("base", o)
        elif len(parts) == 4 and parts[0] == "enemy" and parts[2] == "stick":
            gates.setdefault("enemy_" + parts[1], {}).setdefault(parts[3], float(o["height"]))
        elif len(parts) == 3 and parts[2] == "machine":
            machines.setdefault(name, o)
    out["enemies"], out["generators"] = [], []
    for o in enemies:
        ty = ENEMY_TYPES.get(o.get("type", ""), 0)
        if ty == 0:
            ty = {"main_enemy_6": 6, "main_enemy_7": 7}.get(t.str_value(o, "png"), 0)
        if ty == 0:
            continue
        x, y, w, h = t.rect(o)
        c = g.rect_centre_after_rotation(x, y, w, h, t.float_value(o, "rotation", 0.0))
        path = paths.get(t.str_value(o, "move"), [])
        speed = t.float_value(o, "speed", 0.0)
        loop = t.bool_value(o, "loop", True)
        gen = t.str_value(o, "generator")
        if len(gen) > 1:
            if gen not in machines:
                raise Refused('machine "%s" is missing' % gen)
            mo = machines[gen]
            mx, my, mw, mh = t.rect(mo)
            out["generators"].append({"name": o["name"], "type": ty, "x": r2(mx + mw / 2), "y": r2(my + mh / 2),
                                      "interval": r2(t.float_value(mo, "interval", 1.0)),
                                      "start": pt((x + w / 2, y + h / 2)), "enemySize": [r2(w), r2(h)],
                                      "pathPoints": [pt(p) for p in path], "speed": r2(speed), "loop": loop})
            continue
        e = {"name": o["name"], "type": ty, "list": "mine" if ty in (1, 8) else "rotate", "x": r2(c[0]),
             "y": r2(c[1]), "rotation": r2(t.float_value(o, "rotation", 0.0)), "rect": [r2(w), r2(h)],
             "pathPoints": [pt(p) for p in path] if speed != 0 else [], "speed": r2(speed), "loop": loop,
             "rotationSpeed": r2(t.float_value(o, "rotation_speed", 0.0))}
        if ty == 11:
            e["scaleMin"], e["scaleMax"] = r2(w * 0.5), r2(h * 0.5)
        out["enemies"].append(e)
    out["gates"], out["stamps"] = [], []
    for key in sorted(gates):
        gt = gates[key]
        for part in ("base", "min", "max"):
            if part not in gt:
                raise Refused('gate "%s" has no %s' % (key, part if part == "base" else "stick_" + part))
        b = gt["base"]
        x, y, w, h = t.rect(b)
        rot = t.float_value(b, "rotation", 0.0)
        c = g.rect_centre_after_rotation(x, y, w, h, rot)
        out["gates"].append({"key": key, "x": r2(c[0]), "y": r2(c[1]), "rotation": r2(rot), "rect": [r2(w), r2(h)],
                             "maxStickPoints": r2(gt["max"]), "minStickPoints": r2(gt["min"])})
    for key in sorted(stamps):
        b = stamps[key]["base"]
        path = paths.get(t.str_value(b, "move"))
        if not path or len(path) < 2:
            raise Refused('stamp "%s" has no path of two points' % key)
        x, y, w, h = t.rect(b)
        rot = t.float_value(b, "rotation", 0.0)
        c = g.rect_centre_after_rotation(x, y, w, h, rot)
        out["stamps"].append({"key": key, "x": r2(c[0]), "y": r2(c[1]), "rotation": r2(rot),
                              "moveDistance": r2(g.length(g.sub(path[0], path[1])) * 0.5)})


def build_all(folder):
    texts, notes = {}, {}
    for name, make in FIXTURES:
        m, note = make()
        texts[name + ".tmx"] = m.text()
        notes[name + ".tmx"] = note
    return texts, notes


def expectations(folder, notes):
    result = {}
    for fname in sorted(notes):
        entry = {"about": notes[fname]}
        try:
            entry["builds"] = True
            entry["world"] = expect(os.path.join(folder, fname))
        except Refused as e:
            entry["builds"] = False
            entry["refused"] = str(e)
        result[fname] = entry
    return json.dumps(result, indent=1, sort_keys=True) + "\n"


def main(argv):
    verify = "--verify" in argv
    args = [a for a in argv[1:] if a != "--verify"]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = args[0] if args else os.path.normpath(os.path.join(here, "..", "..", "tests", "fixtures", "stages"))
    texts, notes = build_all(folder)
    if verify:
        bad = 0
        for fname, text in texts.items():
            try:
                with open(os.path.join(folder, fname), encoding="utf-8") as f:
                    if f.read() != text:
                        raise OSError
            except OSError:
                print("%s: not what fixtures.py writes" % fname)
                bad += 1
        try:
            with open(os.path.join(folder, "expected.json"), encoding="utf-8") as f:
                if f.read() != expectations(folder, notes):
                    print("expected.json: not what the maps build into")
                    bad += 1
        except OSError:
            print("expected.json: missing")
            bad += 1
        print("%d passed, %d failed" % (len(texts) + 1 - bad, bad))
        return 1 if bad else 0
    os.makedirs(folder, exist_ok=True)
    for fname, text in texts.items():
        with open(os.path.join(folder, fname), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    with open(os.path.join(folder, "expected.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(expectations(folder, notes))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
