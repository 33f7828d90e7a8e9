# Keeps the generator from overwriting a map someone changed after it was written. Each map the
# generator writes carries, as the map property "generated", a digest of everything the game
# reads from it; a map whose content no longer matches its digest was edited (a Tiled re-save
# that changes nothing the game reads keeps it matching).
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmxread as t  # noqa: E402

PROPERTY = "generated"


def _number(text):
    try:
        v = float(text)
    except ValueError:
        return text
    return repr(round(v, 6))


def digest(path):
    """A digest of what the game reads from the map at `path` (the map's notes left out)."""
    m = t.read_map(path)
    parts = [repr((m["width"], m["height"], m["tilewidth"], m["tileheight"]))]
    for gr in m["groups"]:
        parts.append(repr((gr["name"], gr["offset"])))
        for o in gr["objects"]:
            props = sorted((name, ptype, _number(v) if ptype in ("int", "float") else v)
                           for name, (ptype, v) in o["_props"].items())
            pts = [(p["x"], p["y"]) for p in o.get("polylinePoints", [])]
            parts.append(repr((o["name"], o["type"], o["x"], o["y"], o["width"], o["height"],
                               _number(o.get("rotation", "0")), pts, props)))
    return hashlib.sha1("\n".join(parts).encode("utf-8")).hexdigest()[:16]


def edited(path):
    """True when the map at `path` was changed since the generator wrote it (or carries no
    digest at all, so it was not written by the generator); False for a missing file."""
    if not os.path.exists(path):
        return False
    try:
        stored = t.read_map(path)["properties"].get(PROPERTY)
        return stored != digest(path)
    except t.MapError:
        return True
