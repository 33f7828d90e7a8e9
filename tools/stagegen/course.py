# A course as a centre line of straight runs, each with its own width, and the outline of the
# corridor around it. Everything here is in points, y up; the map writer turns it into pixels.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402

WALL = 56.0               # thinnest wall between two corridors that are not neighbours on the course


def half_pt(v):
    """Round to the half point: the map stores whole pixels at two pixels per point."""
    return round(v * 2) / 2.0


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
                # long enough to reach past the turn's inner corner, so the wall never doubles back
                piece = b.hw + 8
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


    def shifted(self, dx, dy, floor_below=None):
        """The same course moved by (dx, dy)."""
        for r in self.runs:
            r.p0 = None
        return Course((self.start[0] + dx, self.start[1] + dy), self.runs,
                      self.floor_below if floor_below is None else floor_below)

    def legs(self):
        """For each run, the number of its leg: runs heading the same way one after the other
        make one leg."""
        out = []
        for k, r in enumerate(self.runs):
            same = k > 0 and g.dot(self.runs[k - 1].d, r.d) > 0.999
            out.append(out[-1] if same else (out[-1] + 1 if out else 0))
        return out

    def crowded_runs(self):
        """Pairs of runs on legs that are not neighbours on the course yet lie closer than a wall
        apart. Legs two apart that head the same way (a stair's treads) meet at their corners and
        count as neighbours; legs two apart that head opposite ways (a U-turn) keep a wall."""
        out = []
        runs, legs = self.runs, self.legs()
        for i in range(len(runs)):
            for j in range(i + 1, len(runs)):
                a, b = runs[i], runs[j]
                apart = legs[j] - legs[i]
                if apart < 2:
                    continue
                need = a.hw + b.hw + WALL
                if apart == 2 and g.dot(a.d, b.d) > 0.99:
                    continue
                a1 = g.add(a.p0, g.mul(a.d, a.length))
                b1 = g.add(b.p0, g.mul(b.d, b.length))
                if g.segment_distance(a.p0, a1, b.p0, b1) < need - 1.0:
                    out.append((i, j))
        return out
