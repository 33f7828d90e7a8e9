# The course vocabulary: pieces that join in any of the four directions. A recipe is a list of
# pieces; a Builder walks them like a turtle, heading up at the start, and collects the runs of
# the centre line together with the sites where obstacles belong (a turn's inner corner, the
# middle of a straight, a slot, a long run, a fork's lanes).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import geometry as g  # noqa: E402
from course import WALL, Run  # noqa: E402

HEADINGS = [(1.0, 0.0), (0.0, 1.0), (-1.0, 0.0), (0.0, -1.0)]     # east, north, west, south
START_RUN = 200.0          # the start room: with the next 100 points, the first turn shows on the first screen
GOAL_RUN = 250.0


class Site:
    """A place an obstacle recipe may use: `kind` is turn, straight, slot, long, room or fork."""

    def __init__(self, kind, run_index, at, side=0, extra=None):
        self.kind = kind
        self.run_index = run_index
        self.at = at               # along the run, from its start
        self.side = side           # turns: +1 when the course turns left (inner corner on the left)
        self.extra = extra or {}
        self.used = False


class Builder:
    def __init__(self, width):
        self.width = float(width)
        self.heading = 1
        self.runs = []
        self.sites = []

    @property
    def d(self):
        return HEADINGS[self.heading]

    def _run(self, length, width=None, kind="corridor"):
        self.runs.append(Run(self.d, length, self.width if width is None else width, kind))
        return len(self.runs) - 1

    # -- the pieces ---------------------------------------------------------------------------

    def start(self, width=None):
        self._run(START_RUN, max(self.width, 170.0) if width is None else width, "start")

    def goal(self):
        self._run(GOAL_RUN, 240.0, "goal")

    def straight(self, length, sites=True):
        i = self._run(length)
        if sites:
            self.sites.append(Site("straight", i, length * 0.5))
            if length >= 420:
                self.sites.append(Site("long", i, length * 0.5))
        return i

    def turn(self, side):
        """A square corner: side +1 turns left, -1 right. The next piece starts at the corner."""
        if self.runs:
            self.sites.append(Site("turn", len(self.runs) - 1, self.runs[-1].length, side))
        self.heading = (self.heading + (1 if side > 0 else -1)) % 4

    def uturn(self, side, gap=WALL):
        """Back the other way beside the way in, a wall of `gap` points between."""
        self.turn(side)
        self._run(self.width + gap)
        self.turn(side)

    def slot(self, width, length=20.0, lead=90.0):
        """A short door narrower than the stick: it only passes lengthways, so the spin is timed."""
        self._run(lead)
        i = self._run(length, width, "throat")
        self.sites.append(Site("slot", i, length * 0.5, 0, {"width": width}))
        self._run(lead)

    def narrow(self, width, length=110.0, lead=80.0):
        """A short pass with room for the stick but little more: where a stamp presses."""
        self._run(lead)
        i = self._run(length, width, "room")
        self.sites.append(Site("pass", i, length * 0.5, 0, {"width": width}))
        self._run(lead)

    def room(self, length, width):
        i = self._run(length, width, "room")
        self.sites.append(Site("room", i, length * 0.5))
        return i

    def stairs(self, side, steps, tread, rise):
        """Zig-zag steps: a tread ahead, a rise to one side, again and again."""
        for k in range(steps):
            self.straight(tread, sites=k % 2 == 0)
            self.turn(side)
            self.straight(rise, sites=False)
            self.turn(-side)
        self.straight(tread)

    def spiral_in(self, side, legs):
        """Square legs all turning the same way, each pair shorter by a corridor and a wall, wound
        inwards to the goal room in the middle (the room is wider than a corridor: the innermost
        legs leave it space)."""
        step = self.width + WALL + 80
        for k in range(legs):
            self.straight(720 + step * ((legs - 1 - k) // 2))
            self.turn(side)
        self._run(150.0)
        self.goal()

    def fork(self, length, lane, island=34.0, risky_side=1):
        """A room split along its length by a row of mines: two lanes. The lane on `risky_side`
        is the inside of the next turn (the shorter way) and gets the obstacle."""
        width = 2 * lane + island
        self._run(90.0)
        i = self._run(length, width, "room")
        self.sites.append(Site("fork", i, length * 0.5, risky_side, {"lane": lane, "island": island}))
        self._run(90.0)
        return i

    def heading_vector(self):
        return g.norm(self.d)
