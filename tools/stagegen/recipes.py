# The fifty course recipes and the curves that set their widths. A recipe is a line of pieces
# read left to right by a turtle that starts heading up:
#   S        the start room            G        the goal room
#   F400     straight on, 400 points   L  R     a square turn left / right
#   UL  UR   a U-turn to the left / right, back beside the way in
#   T        a slot narrower than the stick (the spin must be timed to pass it lengthways)
#   P        a short narrow pass (room for the stick, little more: stamps press here)
#   M300     a wide room, 300 points long
#   K+300    a fork: a room split by a row of mines; the lane on the left (+) or right (-) is
#            the inside of the next turn, the shorter way, and gets the stage's hazard
#   Z+3      stairs: three steps, each a tread ahead and a rise to the left (+) / right (-)
#   I+6      a spiral wound inwards to the goal: six legs turning left (+) / right (-)
# Obstacles go to the sites the pieces leave (see obstacles.SITE_PREFERENCE).
import re

STAGE_COUNT = 50
SPIN_FREE_WIDTH = 112     # narrowest corridor in which the stick spins without touching

# (recipe, obstacle kinds) for each stage, in the teaching order: borders, mines, turning
# enemies, travellers, spin pads, generators, doors, growing discs, gates, stamps, then all mixed
RECIPES = {
    # borders only: steering through wide turns, a U-turn, stairs, a square wave
    1: ("S F100 R F500 L F420 G", []),
    2: ("S F100 L F440 R F300 R F480 L F200 G", []),
    3: ("S F100 R F480 UL F480 R F250 G", []),
    4: ("S F100 R Z+3 F150 L F460 G", []),
    5: ("S F100 R F450 L F440 R F350 R F440 L F350 L F200 G", []),
    # mines, then gears: single hazards on turns and straights; the first slots
    6: ("S F100 R F480 L F300 L F480 R F200 T F150 G", ["mines"]),
    7: ("S F100 L F500 R F200 T F200 R F480 UL F480 R F200 G", ["mines"]),
    8: ("S F100 R F460 UL F460 UR F460 L F150 T F200 G", ["turner"]),
    9: ("S F100 R F300 T F200 L Z-3 F200 L F460 R F200 G", ["turner"]),
    10: ("S F100 R F460 L F200 T F240 R K-300 R F460 L F400 L F200 G", ["mines", "turner"]),
    # travellers crossing the straights
    11: ("S F100 R F520 L F300 L F520 R F200 T F200 G", ["traveller"]),
    12: ("S F100 L F480 R F200 T F200 R F480 UL F300 T F200 R F200 G", ["traveller"]),
    13: ("S F100 R F500 UL F500 UR F500 L F200 T F150 G", ["traveller"]),
    14: ("S F100 R F440 L K+300 L F480 R F200 T F200 R F300 G", ["traveller", "mines"]),
    15: ("S F100 R F300 T F200 L F460 R F400 R F200 T F240 L F400 L F200 G", ["traveller", "turner", "mines"]),
    # spin pads: the spin turns round where the way ahead wants the other side
    16: ("S F100 R F500 L M280 L F500 R F200 T F150 G", ["pad"]),
    17: ("S F100 L F460 R M300 T F200 R F460 UL F300 T F200 R F200 G", ["pad"]),
    18: ("S F100 R F480 L F150 M300 F150 L F480 R F200 T F150 G", ["pad", "mines"]),
    19: ("S F100 L F480 R F200 T F200 R F520 L F300 T F150 L F300 G", ["pad", "traveller"]),
    20: ("S F100 R F300 T F200 L F480 R K+300 R F440 L F300 T F200 L F200 G", ["pad", "traveller", "turner"]),
    # generators feeding long runs, then doors on their own
    21: ("S F100 R F560 L F300 L F560 R F200 T F150 G", ["generator"]),
    22: ("S F100 L F560 R F200 T F200 R F560 UL F400 T F200 R F200 G", ["generator"]),
    23: ("S F100 R F200 T F200 UL F200 T F200 UR F200 T F200 L F200 T F200 G", []),
    24: ("S F100 R F560 L F200 T F240 R F300 R F560 L F300 T F200 L F200 G", ["generator"]),
    25: ("S F100 L F560 R F200 T F200 R F560 L K-300 R F400 T F200 L F200 G", ["generator", "traveller", "mines"]),
    # growing discs sunk in the walls: doors that open and close
    26: ("S F100 R F480 L F300 L F480 R F200 T F150 G", ["disc"]),
    27: ("S F100 L F460 R F200 T F200 R F460 UL F460 R F200 G", ["disc"]),
    28: ("S F100 R F300 T F200 L Z-3 F200 L F300 T F200 R F300 G", ["disc"]),
    29: ("S F100 L F480 R F300 T F200 R F480 UL F300 T F200 R F300 G", ["disc", "traveller"]),
    30: ("S F100 R F520 L F200 T F260 R F300 T F200 R F520 L F300 L F200 G", ["disc", "generator", "turner"]),
    # gates timing the slots
    31: ("S F100 R F300 T F200 L F300 T F200 L F400 R F200 T F150 G", ["gate"]),
    32: ("S F100 L F460 R F200 T F200 R F460 UL F200 T F200 R F200 T F150 G", ["gate"]),
    33: ("S F100 R F480 UL F200 T F260 UR F480 L F200 T F150 G", ["gate", "disc"]),
    34: ("S F100 L F300 T F200 R Z+3 F200 R F480 UL F300 T F200 R F200 G", ["gate", "traveller"]),
    35: ("S F100 R F560 L F200 T F260 R F300 T F200 R F560 L F300 T F200 L F200 G", ["gate", "generator", "mines"]),
    # stamps over the narrow passes
    36: ("S F100 R F300 P F200 L F400 L F300 P F200 R F200 G", ["stamp"]),
    37: ("S F100 L F200 P F260 R F200 T F200 R F300 P F200 UL F460 R F200 G", ["stamp"]),
    38: ("S F100 R F300 P F200 L F200 T F240 R F300 T F200 R F440 L F300 P F200 L F200 G", ["stamp", "gate"]),
    39: ("S F100 L F560 R F200 P F200 R F560 UL F300 T F200 R F200 G", ["stamp", "generator"]),
    40: ("S F100 R F300 P F200 L F300 T F200 L Z-3 F200 L F460 R F200 G", ["stamp", "disc", "turner"]),
    # everything combined, tighter and longer, ending in spirals
    41: ("S F100 R F480 L K+300 L F480 R F200 T F200 R F300 P F150 G", ["turner", "traveller", "gate"]),
    42: ("S F100 R F300 T F200 L F300 P F200 R F500 R F300 T F200 L F500 L F200 G", ["disc", "stamp", "pad", "mines"]),
    43: ("S F100 R F560 UL F560 UR F300 T F200 L F300 T F200 I+5", ["generator", "gate", "turner"]),
    44: ("S F100 L F300 P F200 R Z+3 F200 R F480 UL F300 T F200 R F300 T F150 G", ["traveller", "stamp", "disc"]),
    45: ("S F100 R F560 L K-300 R F560 R F300 T F200 L F400 T F150 L F200 G", ["gate", "generator", "pad", "turner"]),
    46: ("S F100 R F300 P F200 L F300 T F200 R F480 R F300 T F200 L F480 L F200 T F150 G",
         ["stamp", "gate", "traveller", "mines"]),
    47: ("S F100 R F560 UL F560 UR F200 T F200 L F300 T F200 I-5", ["disc", "generator", "turner", "pad"]),
    48: ("S F100 R F300 T F200 L F300 P F200 R F480 R F300 T F200 L F480 L F200 T F150 G",
         ["gate", "stamp", "traveller", "disc"]),
    49: ("S F100 R F560 L K+300 L F560 R F200 T F200 R F300 T F200 L F300 T F150 G", ["generator", "turner", "gate", "mines"]),
    50: ("S F100 L F300 P F200 R F560 UL F300 T F200 UR F560 L F200 T F200 L F300 T F200 I+5",
         ["stamp", "gate", "disc", "generator", "traveller", "turner"]),
}

# stages on which an obstacle kind first appears: they get fewer obstacles than the rest
INTRODUCTIONS = {6, 8, 11, 16, 21, 23, 26, 31, 36}

TOKEN = re.compile(r"^(S|G|L|R|UL|UR|T|P|F\d+|M\d+|K[+-]\d+|Z[+-]\d+|I[+-]\d+)$")


def tokens(recipe):
    out = recipe.split()
    for tok in out:
        if not TOKEN.match(tok):
            raise ValueError("unknown piece %r in recipe %r" % (tok, recipe))
    return out


def corridor_width(stage):
    if stage <= 5:
        return 176 - 4 * (stage - 1)             # 176 .. 160
    if stage <= 20:
        return 160 - 1.5 * (stage - 6)           # 160 .. 139
    return max(128, 144 - 0.6 * (stage - 21))    # 144 .. 128


def slot_width(stage):
    """Slots narrower than the stick: the later, the tighter the spin must be timed."""
    return max(74, round(92 - (stage - 6) * 18 / 44))


def pass_width(stage):
    return max(SPIN_FREE_WIDTH + 8, round(136 - (stage - 36) * 1.2))


def room_width(stage):
    return 280 if stage < 30 else 264


def goal_score(stage):
    # the end-of-play count-up shows 300 points a second: a x2.0 clear of the last stage still
    # reaches the result screen within half a minute
    return 1000 + 50 * (stage - 1)
