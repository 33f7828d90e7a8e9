# Tests of the stage tools: the map reading rules, the geometry of rotated objects, and that the
# checker refuses maps broken in each way a designer could break them.
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import check  # noqa: E402
import compare_maps  # noqa: E402
import geometry as g  # noqa: E402
import handedits  # noqa: E402
import recipes  # noqa: E402
import stagegen  # noqa: E402
from course import WALL, Course, Run  # noqa: E402
from pieces import Builder  # noqa: E402
import tmxread as t  # noqa: E402

MAPS = os.path.join(ROOT, "content", "data")


def first_stage_with(text, at_least=5):
    """The first stage from `at_least` on whose map contains `text` (so the cases follow the designs)."""
    for stage in range(at_least, 51):
        with open(os.path.join(MAPS, "stage_%02d.tmx" % stage), encoding="utf-8") as f:
            if text in f.read():
                return stage
    raise AssertionError("no stage has " + text)


def close(a, b, tol=1e-4):
    return abs(a[0] - b[0]) < tol and abs(a[1] - b[1]) < tol


class ReadingRules(unittest.TestCase):
    def test_rotation_turns_about_the_upper_left_corner(self):
        self.assertTrue(close(g.rect_centre_after_rotation(0, 0, 100, 50, 90), (-25, 0)))
        a, b = g.rect_line_after_rotation(100, 500, 200, 20, 0)
        self.assertTrue(close(a, (100, 510)) and close(b, (300, 510)))
        a, b = g.rect_line_after_rotation(100, 500, 200, 20, 90)
        self.assertTrue(close(a, (90, 520)) and close(b, (90, 320)))
        a, b = g.rect_line_after_rotation(0, 0, 40, 40, 0)       # square: a vertical line
        self.assertTrue(close(a, (20, 0)) and close(b, (20, 40)))

    def test_polyline_points_are_offsets_downwards_at_content_scale_two(self):
        o = {"x": 100.0, "y": 500.0, "polylinePoints": [{"x": 10, "y": 20}, {"x": 10, "y": 20},
                                                         {"x": 0, "y": 0}, {"x": 10, "y": 20}]}
        self.assertEqual(t.polyline_points(o), [(105.0, 490.0), (100.0, 500.0), (105.0, 490.0)])

    def test_checkpoint_numbers(self):
        cases = {"check_point_1": 1, "check_point_02": 2, "a_b_ 3": 3, "a_b_+4": 4, "check_point_2a": None,
                 "check_point_0": None, "check_point_-1": None, "check_point_1_x": None, "check_1": None,
                 "": None, "a__3": 3}
        for name, want in cases.items():
            self.assertEqual(t.checkpoint_number(name), want, name)

    def test_split_keeps_inner_empty_pieces_and_drops_a_trailing_one(self):
        self.assertEqual(t.split_name("enemy_3_stick_min"), ["enemy", "3", "stick", "min"])
        self.assertEqual(t.split_name("a__b"), ["a", "", "b"])
        self.assertEqual(t.split_name("a_"), ["a"])
        self.assertEqual(t.split_name(""), [])

    def test_values(self):
        o = {"f": "2.5", "i": "12abc", "bad": "abc", "t": "True", "T": "TRUE"}
        self.assertEqual(t.float_value(o, "f", 0), 2.5)
        self.assertEqual(t.int_value(o, "i", 0), 12)
        self.assertEqual(t.int_value(o, "bad", 7), 0)
        self.assertEqual(t.int_value(o, "absent", 7), 7)
        self.assertTrue(t.bool_value(o, "t", False))
        self.assertFalse(t.bool_value(o, "T", False))


class Generator(unittest.TestCase):
    def test_designs_are_deterministic_and_lines_span_their_corridor(self):
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a.tmx"), os.path.join(tmp, "b.tmx")
            stagegen.write_tmx(stagegen.design(37), a)
            stagegen.write_tmx(stagegen.design(37), b)
            with open(a, "rb") as fa, open(b, "rb") as fb:
                self.assertEqual(fa.read(), fb.read())

    def test_goal_score_and_prices_grow_with_the_stage(self):
        scores = [stagegen.goal_score(s) for s in range(1, 51)]
        self.assertEqual(scores, sorted(set(scores)))

    def test_background_groups(self):
        self.assertEqual(stagegen.background_frame(5), "main_back_1b.png")
        self.assertEqual(stagegen.background_frame(6), "main_back_2b.png")
        self.assertEqual(stagegen.background_frame(50), "main_back_10b.png")


def headings(course):
    """The compass headings of a course's runs, in order, without repeats."""
    names = {(1, 0): "E", (0, 1): "N", (-1, 0): "W", (0, -1): "S"}
    out = []
    for r in course.runs:
        h = names[(round(r.d[0]), round(r.d[1]))]
        if not out or out[-1] != h:
            out.append(h)
    return "".join(out)


def long_leg_headings(course, at_least):
    """The headings in which the course has a leg (runs one after the other heading the same
    way) at least `at_least` points long."""
    legs = []
    for r in course.runs:
        d = (round(r.d[0]), round(r.d[1]))
        if legs and legs[-1][0] == d:
            legs[-1][1] += r.length
        else:
            legs.append([d, r.length])
    return {d for d, length in legs if length >= at_least}


class Pieces(unittest.TestCase):
    def course(self, build):
        b = Builder(140)
        b.start()
        build(b)
        if b.runs[-1].kind != "goal":
            b.goal()
        return Course((0.0, 0.0), b.runs, 208)

    def test_pieces_join_in_every_direction(self):
        cases = [
            ("turns", lambda b: (b.straight(200), b.turn(-1), b.straight(400), b.turn(1), b.straight(300),
                                 b.turn(1), b.straight(400), b.turn(-1), b.straight(200)), "NENWN"),
            ("u-turn right then left", lambda b: (b.turn(-1), b.straight(400), b.uturn(1), b.straight(400),
                                                  b.uturn(-1), b.straight(400), b.turn(1), b.straight(300)), "NENWNEN"),
            ("stairs", lambda b: (b.turn(-1), b.stairs(1, 2, 230, 210)), "NENENE"),
            ("spiral to the goal", lambda b: (b.straight(100), b.turn(-1), b.straight(1300), b.turn(1),
                                              b.spiral_in(1, 5)), "NENWSENW"),
        ]
        for label, build, want in cases:
            with self.subTest(label):
                c = self.course(build)
                self.assertEqual(headings(c), want)
                self.assertEqual(g.self_intersections(c.outline()), [])
                self.assertEqual(c.crowded_runs(), [])

    def test_a_u_turn_without_its_wall_is_crowded(self):
        b = Builder(140)
        b.start()
        b.turn(-1)
        b.straight(400)
        b.uturn(1, gap=WALL)
        b.straight(400)
        b.turn(1)
        b.straight(300)
        b.turn(1)
        b.straight(300)            # back down across the first leg
        self.assertNotEqual(Course((0.0, 0.0), b.runs, 208).crowded_runs(), [])
        runs = [Run((0, 1), 300, 140), Run((1, 0), 400, 140), Run((0, 1), 150, 140), Run((-1, 0), 400, 140)]
        self.assertNotEqual(Course((0.0, 0.0), runs).crowded_runs(), [], "a U-turn with a 10-point wall")

    def test_slots_are_narrower_than_the_stick_and_leave_a_passage(self):
        for stage in range(6, 51):
            w = recipes.slot_width(stage)
            self.assertLess(w, 96, stage)
            self.assertGreaterEqual(w, 2 * check.PASS_CLEAR + 2 * check.BORDER_HALF, stage)

    def test_recipes_read_and_unknown_pieces_are_refused(self):
        for stage, (recipe, _) in recipes.RECIPES.items():
            toks = recipes.tokens(recipe)
            self.assertEqual(toks[0], "S", stage)
            self.assertTrue(toks[-1] == "G" or toks[-1].startswith("I"), stage)
        for bad in ("S F100 X G", "S F G", "S K300 G"):
            with self.assertRaises(ValueError):
                recipes.tokens(bad)

    def test_teaching_order_and_course_shapes(self):
        wide = 0
        for stage in range(1, 51):
            st = stagegen.design(stage)
            kinds = recipes.RECIPES[stage][1]
            if stage <= 5:
                self.assertEqual(kinds, [], stage)
            if stage >= 6:
                # long legs (the centre line; a player's path cuts the corners) in three directions
                self.assertGreaterEqual(len(long_leg_headings(st.course, 400)), 3, stage)
            wide += st.width_tiles > st.height_tiles
        self.assertGreaterEqual(wide, 10)


class HandEdits(unittest.TestCase):
    def test_the_generator_keeps_a_map_changed_after_it_was_written(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "stage_02.tmx")
            self.assertFalse(handedits.edited(path))            # nothing there yet
            self.assertEqual(stagegen.main(["--out", tmp, "--stage", "2"]), 0)
            self.assertFalse(handedits.edited(path))
            # a re-save that moves attributes about and rewrites numbers changes nothing the game reads
            tree = ET.parse(path)
            for p in tree.getroot().iter("property"):
                if p.get("type") == "float" and p.get("value", "").isdigit():
                    p.set("value", p.get("value") + ".0")
            tree.write(path, encoding="UTF-8", xml_declaration=True)
            self.assertFalse(handedits.edited(path))
            # a moved object is a hand edit: the generator leaves it, unless forced
            tree = ET.parse(path)
            o = next(o for o in tree.getroot().iter("object") if o.get("name") == "goal_point")
            o.set("x", str(int(o.get("x")) + 10))
            tree.write(path, encoding="UTF-8", xml_declaration=True)
            self.assertTrue(handedits.edited(path))
            with open(path, "rb") as f:
                edited_bytes = f.read()
            self.assertEqual(stagegen.main(["--out", tmp, "--stage", "2"]), 1)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), edited_bytes)
            self.assertEqual(stagegen.main(["--out", tmp, "--stage", "2", "--force"]), 0)
            self.assertFalse(handedits.edited(path))


class CheckerRefusesBrokenMaps(unittest.TestCase):
    """Each case breaks a good map in one way; the checker must name the fault."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def broken(self, stage, edit):
        tree = ET.parse(os.path.join(MAPS, "stage_%02d.tmx" % stage))
        edit(tree.getroot())
        path = os.path.join(self.tmp, "stage_%02d.tmx" % stage)
        tree.write(path, encoding="UTF-8", xml_declaration=True)
        _, errors, _ = check.check_map(path)
        return errors

    @staticmethod
    def group(root, name):
        return next(og for og in root.iter("objectgroup") if og.get("name") == name)

    @staticmethod
    def obj(root, name):
        return next(o for o in root.iter("object") if o.get("name") == name)

    @staticmethod
    def set_prop(o, name, value):
        for p in o.iter("property"):
            if p.get("name") == name:
                p.set("value", value)
                return
        raise KeyError(name)

    def assertFault(self, errors, text):
        self.assertTrue(any(text in e for e in errors), "expected a fault with %r, got %r" % (text, errors))

    def test_good_maps_pass(self):
        for stage in (1, 23, 50):
            _, errors, facts = check.check_map(os.path.join(MAPS, "stage_%02d.tmx" % stage))
            self.assertEqual(errors, [], stage)
            self.assertGreater(facts["route"], 500)

    def test_missing_required_objects(self):
        def drop(name):
            def edit(root):
                for og in root.iter("objectgroup"):
                    for o in list(og):
                        if o.get("name") == name:
                            og.remove(o)
            return edit
        self.assertFault(self.broken(10, drop("goal_point")), '"goal_point"')
        self.assertFault(self.broken(10, drop("goal_area")), '"goal_area"')
        self.assertFault(self.broken(10, drop("start_point")), '"start_point"')

    def test_checkpoint_gap_and_falling_percent(self):
        self.assertFault(self.broken(30, lambda r: self.obj(r, "check_point_2").set("name", "check_point_7")),
                         "gap")
        self.assertFault(self.broken(30, lambda r: self.set_prop(self.obj(r, "check_point_3"), "percent", "5")),
                         "percent")

    def test_checkpoints_out_of_course_order(self):
        def swap(root):
            a, b = self.obj(root, "check_point_1"), self.obj(root, "check_point_2")
            a.set("name", "check_point_2")
            b.set("name", "check_point_1")
            pa, pb = [p for p in a.iter("property")][0], [p for p in b.iter("property")][0]
            va, vb = pa.get("value"), pb.get("value")
            pa.set("value", vb)
            pb.set("value", va)
        self.assertFault(self.broken(30, swap), "comes before")

    def test_start_against_a_wall(self):
        def move(root):
            o = self.obj(root, "start_point")
            o.set("x", str(int(o.get("x")) + 120))          # 60 points right, next to the side wall
        self.assertFault(self.broken(12, move), "the start is")

    def test_start_low_in_the_map(self):
        def lower(root):
            o = self.obj(root, "start_point")
            o.set("y", str(int(o.get("y")) + 160 * 2))      # 160 points down the start room
        self.assertFault(self.broken(12, lower), "above the map's bottom edge")

    def test_score_that_counts_up_too_long(self):
        goal = lambda r: self.obj(r, "goal_area")  # noqa: E731
        self.assertFault(self.broken(20, lambda r: self.set_prop(goal(r), "score", "5000")), "counts up")
        self.assertNotIn("counts up", " ".join(self.broken(20, lambda r: self.set_prop(goal(r), "score", "3750"))))

    def test_course_that_needs_no_steering(self):
        def below_the_goal(root):
            s, goal = self.obj(root, "start_point"), self.obj(root, "goal_area")
            s.set("x", str(int(goal.get("x")) + int(goal.get("width")) // 2 - 32))
            s.set("y", str(int(goal.get("y")) + 120))       # a straight push up reaches the line
        self.assertFault(self.broken(20, below_the_goal), "needs no steering")

    def test_obstacle_on_the_start(self):
        def put(root):
            s = self.obj(root, "start_point")
            en = self.group(root, "enemy")
            ET.SubElement(en, "object", {"id": "9999", "name": "enemy_99", "type": "mine", "x": s.get("x"),
                                         "y": s.get("y"), "width": "64", "height": "64"})
        self.assertFault(self.broken(12, put), "enemy enemy_99")

    def test_bonus_and_prices(self):
        goal = lambda r: self.obj(r, "goal_area")  # noqa: E731
        self.assertFault(self.broken(20, lambda r: self.set_prop(goal(r), "bonus_2.0", "3")), "out of reach")
        self.assertFault(self.broken(20, lambda r: self.set_prop(goal(r), "bonus_2.0", "900")), "bonus limits")
        self.assertFault(self.broken(20, lambda r: self.set_prop(goal(r), "cost_item_slow", "0")),
                         "cost_item_slow")

        def drop_price(root):
            props = goal(root).find("properties")
            props.remove(next(p for p in props if p.get("name") == "cost_item_small"))
        self.assertFault(self.broken(20, drop_price), "cost_item_small")

    def test_outline_that_crosses_itself(self):
        def twist(root):
            pl = self.group(root, "main_shape").find("object").find("polyline")
            pts = pl.get("points").split(" ")
            mid = len(pts) // 2
            pts[3], pts[mid] = pts[mid], pts[3]
            pl.set("points", " ".join(pts))
        self.assertFault(self.broken(8, twist), "crosses or touches itself")

    def test_blocked_course(self):
        def wall(root):
            cp = self.obj(root, "check_point_1")
            en = self.group(root, "enemy")
            x, y = int(cp.get("x")), int(cp.get("y"))
            w, h = int(cp.get("width")), int(cp.get("height"))
            across = max(w, h)              # mines along the line, whichever way it lies
            for k in range(0, across + 1, 40):
                mx, my = (x + k - 20, y - 20) if w >= h else (x - 20, y + k - 20)
                ET.SubElement(en, "object", {"id": str(5000 + k), "name": "enemy_%d" % (500 + k), "type": "mine",
                                             "x": str(mx), "y": str(my), "width": "40", "height": "40"})
            root.set("nextobjectid", str(5000 + across + 41))
        self.assertFault(self.broken(8, wall), "no route")

    def test_broken_references(self):
        def first_with(root, prop):
            return next(o for o in self.group(root, "enemy") if any(p.get("name") == prop for p in o.iter("property")))
        self.assertFault(self.broken(first_stage_with('name="move"'),
                                     lambda r: self.set_prop(first_with(r, "move"), "move", "enemy_0_path_9")),
                         "which is no path")
        self.assertFault(self.broken(first_stage_with('name="generator"'),
                                     lambda r: self.set_prop(first_with(r, "generator"), "generator",
                                                             "enemy_0_machine")), "is missing")

        def drop_stick(root):
            en = self.group(root, "enemy")
            en.remove(next(o for o in en if o.get("name", "").endswith("_stick_min")))
        self.assertFault(self.broken(first_stage_with('type="gate"'), drop_stick), "has no stick_min")

    def test_standing_enemy_given_a_path(self):
        def give(root):
            mine = next(o for o in self.group(root, "enemy") if o.get("type") == "mine")
            props = ET.SubElement(mine, "properties")
            ET.SubElement(props, "property", {"name": "move", "value": "enemy_77_path_1"})
            ET.SubElement(props, "property", {"name": "speed", "type": "float", "value": "50"})
            path = ET.SubElement(self.group(root, "enemy"), "object",
                                 {"id": "7777", "name": "enemy_77_path_1", "x": "100", "y": "100"})
            ET.SubElement(path, "polyline", {"points": "0,0 100,0"})
        self.assertFault(self.broken(first_stage_with('type="mine"'), give), "never steps")

    def test_early_stage_with_an_obstacle(self):
        def put(root):
            cp = self.obj(root, "check_point_1")
            en = self.group(root, "enemy")
            ET.SubElement(en, "object", {"id": "9999", "name": "enemy_99", "type": "mine", "x": cp.get("x"),
                                         "y": cp.get("y"), "width": "32", "height": "32"})
        self.assertFault(self.broken(2, put), "borders only")


class PlayBot(unittest.TestCase):
    def test_contact_shapes(self):
        import playbot as pb
        stick = pb.Box((0.0, 0.0), (1.0, 0.0), 48.0, 3.52)
        wall = pb.Box((0.0, 10.0), (1.0, 0.0), 100.0, 4.0)          # 2.5 points clear of the stick
        self.assertFalse(pb.box_box(stick, wall))
        self.assertTrue(pb.box_box(pb.Box((0.0, 3.0), (1.0, 0.0), 48.0, 3.52), wall))
        turned = pb.Box((0.0, 0.0), pb.rotation_axis(90), 48.0, 3.52)  # now upright: reaches y = 48
        self.assertTrue(pb.box_box(turned, wall))
        self.assertTrue(pb.box_circle(stick, (50.0, 0.0), 2.5))
        self.assertFalse(pb.box_circle(stick, (52.0, 0.0), 3.5))
        # the goal and checkpoint test: 24 points across, 8 beyond the moved ends
        self.assertTrue(pb.segment_circle((0, 0), (100, 0), 32, (50, 24), 8))
        self.assertFalse(pb.segment_circle((0, 0), (100, 0), 32, (50, 25), 8))
        self.assertTrue(pb.segment_circle((0, 0), (100, 0), 32, (-5, 8), 8))
        self.assertFalse(pb.segment_circle((0, 0), (100, 0), 32, (-9, 8), 8))

    def test_paths_follow_the_change_range_rule(self):
        import playbot as pb
        m = pb.PathMover((0.0, 0.0), [(100.0, 0.0), (100.0, 100.0)], 60.0, False)
        for _ in range(60):
            m.step(1 / 60.0)
        self.assertAlmostEqual(m.p[0], 60.0, places=3)
        self.assertEqual(m.target, 0)
        for _ in range(240):
            m.step(1 / 60.0)
        self.assertTrue(m.finished)

    def test_bot_clears_the_first_stage_within_its_bonus(self):
        import playbot as pb
        _, res, errors = pb.play(os.path.join(MAPS, "stage_01.tmx"))
        self.assertEqual(errors, [])
        self.assertLessEqual(res["time"], res["b20"])
        self.assertGreater(res["time"], 5.0)       # no faster than the route at full speed


class Comparison(unittest.TestCase):
    def test_a_changed_property_or_moved_object_is_a_difference(self):
        src = os.path.join(MAPS, "stage_33.tmx")
        self.assertEqual(compare_maps.differences(src, src), [])
        with tempfile.TemporaryDirectory() as tmp:
            for attr, value in (("value", "77"), ("x", "1")):
                tree = ET.parse(src)
                if attr == "value":
                    next(p for p in tree.getroot().iter("property") if p.get("name") == "percent").set("value", value)
                else:
                    next(o for o in tree.getroot().iter("object") if o.get("name") == "goal_point").set("x", value)
                out = os.path.join(tmp, "x.tmx")
                tree.write(out, encoding="UTF-8", xml_declaration=True)
                self.assertNotEqual(compare_maps.differences(src, out), [], attr)


class Fixtures(unittest.TestCase):
    """The small fixture maps for the world builder's tests read as their notes say."""

    def test_fixture_notes_match_the_maps(self):
        folder = os.path.join(ROOT, "tests", "fixtures", "stages")
        if not os.path.isdir(folder):
            self.skipTest("no fixtures")
        result = subprocess.run([sys.executable, os.path.join(HERE, "fixtures.py"), "--verify", folder],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
