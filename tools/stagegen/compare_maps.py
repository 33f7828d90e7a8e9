#!/usr/bin/env python3
# Compares two stage maps as the game reads them: same groups in the same order, and in each
# the same objects with the same name, type, rectangle, rotation, outline points and properties.
#   python3 tools/stagegen/compare_maps.py A.tmx B.tmx    (exit 0 when they read the same)
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmxread as t  # noqa: E402


def same_value(ptype, a, b):
    if ptype in ("int", "float"):
        try:
            return abs(float(a) - float(b)) < 1e-6
        except ValueError:
            return a == b
    return a == b


def differences(path_a, path_b):
    a, b = t.read_map(path_a), t.read_map(path_b)
    out = []
    for key in ("width", "height", "tilewidth", "tileheight"):
        if a[key] != b[key]:
            out.append("map %s %s != %s" % (key, a[key], b[key]))
    ga = [gr["name"] for gr in a["groups"]]
    gb = [gr["name"] for gr in b["groups"]]
    if ga != gb:
        out.append("object groups differ: %s != %s" % (ga, gb))
        return out
    for gra, grb in zip(a["groups"], b["groups"]):
        if gra["offset"] != grb["offset"]:
            out.append('group "%s" offset %s != %s' % (gra["name"], gra["offset"], grb["offset"]))
        if len(gra["objects"]) != len(grb["objects"]):
            out.append('group "%s" has %d objects, then %d' % (gra["name"], len(gra["objects"]), len(grb["objects"])))
            continue
        for oa, ob in zip(gra["objects"], grb["objects"]):
            label = '%s/%s' % (gra["name"], oa["name"])
            for key in ("name", "type", "x", "y", "width", "height"):
                if oa.get(key) != ob.get(key):
                    out.append("%s: %s %r != %r" % (label, key, oa.get(key), ob.get(key)))
            ra, rb = t.float_value(oa, "rotation", 0.0), t.float_value(ob, "rotation", 0.0)
            if abs(ra - rb) > 1e-6:
                out.append("%s: rotation %g != %g" % (label, ra, rb))
            if oa.get("polylinePoints") != ob.get("polylinePoints"):
                out.append("%s: outline points differ" % label)
            pa, pb = oa["_props"], ob["_props"]
            if set(pa) != set(pb):
                out.append("%s: properties %s != %s" % (label, sorted(pa), sorted(pb)))
                continue
            for name in pa:
                if not same_value(pa[name][0], pa[name][1], pb[name][1]):
                    out.append("%s: property %s %r != %r" % (label, name, pa[name][1], pb[name][1]))
    return out


def main(argv):
    if len(argv) != 3:
        print("usage: compare_maps.py A.tmx B.tmx", file=sys.stderr)
        return 2
    try:
        diffs = differences(argv[1], argv[2])
    except t.MapError as e:
        print("%s: %s" % (argv[1], e))
        return 1
    for d in diffs:
        print("%s: %s" % (argv[2], d))
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
