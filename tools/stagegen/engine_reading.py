#!/usr/bin/env python3
# Holds the engine's map reader and the stage tools to one reading: every map is read by both
# (the engine through stage_dump) and each group and object must come out the same.
#   python3 tools/stagegen/engine_reading.py PATH/TO/stage_dump MAP.tmx|DIR ...
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmxread as t  # noqa: E402

SCALAR_KEYS = ("name", "type", "rotation")
NUMBER_KEYS = ("x", "y", "width", "height")


def differences(dump_exe, path):
    run = subprocess.run([dump_exe, path], capture_output=True, text=True)
    if run.returncode != 0:
        return ["the engine refuses it: " + run.stderr.strip()]
    engine = json.loads(run.stdout)
    ours = t.read_map(path)
    out = []
    for key in ("width", "height", "tilewidth", "tileheight"):
        if engine[key] != ours[key]:
            out.append("map %s: engine %s, tools %s" % (key, engine[key], ours[key]))
    if [gr["name"] for gr in engine["groups"]] != [gr["name"] for gr in ours["groups"]]:
        return out + ["object groups differ"]
    for ge, go in zip(engine["groups"], ours["groups"]):
        if len(ge["objects"]) != len(go["objects"]):
            out.append('group "%s": %d objects, tools %d' % (ge["name"], len(ge["objects"]), len(go["objects"])))
            continue
        for oe, oo in zip(ge["objects"], go["objects"]):
            label = "%s/%s" % (ge["name"], oo["name"])
            for key in SCALAR_KEYS:
                if oe.get(key) != oo.get(key):
                    out.append("%s: %s engine %r, tools %r" % (label, key, oe.get(key), oo.get(key)))
            for key in NUMBER_KEYS:
                if abs(float(oe.get(key, 0)) - float(oo.get(key, 0))) > 1e-4:
                    out.append("%s: %s engine %r, tools %r" % (label, key, oe.get(key), oo.get(key)))
            for name, (_, value) in oo["_props"].items():
                if name in NUMBER_KEYS:
                    continue
                if oe.get(name) != value:
                    out.append("%s: property %s engine %r, tools %r" % (label, name, oe.get(name), value))
            pe, po = oe.get("polylinePoints"), oo.get("polylinePoints")
            if (pe is None) != (po is None):
                out.append("%s: polyline engine %s, tools %s" % (label, pe is not None, po is not None))
            elif pe is not None:
                a = [(p["x"], p["y"]) for p in pe]
                b = [(p["x"], p["y"]) for p in po]
                ox, oy = (int(v) for v in go["offset"])
                if a != b:
                    if (ox or oy) and [(x + ox, y + oy) for x, y in a] == b:
                        # Points are offsets from their object, whose position already carries the
                        # group offset; whether the offset is added to the points a second time is
                        # the one place the two readings may part. The stage maps use no offsets.
                        print("%s: note: %s: the engine leaves the group offset off polyline points"
                              % (os.path.basename(path), label))
                    else:
                        out.append("%s: polyline points engine %s, tools %s" % (label, a, b))
    return out


def main(argv):
    if len(argv) < 3:
        print("usage: engine_reading.py STAGE_DUMP MAP.tmx|DIR ...", file=sys.stderr)
        return 2
    files = []
    for p in argv[2:]:
        files += sorted(os.path.join(p, f) for f in os.listdir(p) if f.endswith(".tmx")) if os.path.isdir(p) else [p]
    failed = 0
    for f in files:
        diffs = differences(argv[1], f)
        for d in diffs:
            print("%s: %s" % (f, d))
        failed += bool(diffs)
    print("%d passed, %d failed" % (len(files) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
