# Reads a stage map the way the game's map reader delivers it: object groups in file order,
# each object as a dictionary of points (y up from the bottom of the map, content scale 2).
import xml.etree.ElementTree as ET

CONTENT_SCALE = 2.0


class MapError(Exception):
    pass


def _int(text, what):
    try:
        return int(float(text)) if text is not None else 0
    except ValueError:
        raise MapError("%s is not a number: %r" % (what, text))


def read_map(path):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        raise MapError("not a readable XML map: %s" % e)
    if root.tag != "map":
        raise MapError("root element is <%s>, not <map>" % root.tag)
    m = {"attrs": dict(root.attrib), "groups": [], "properties": {}}
    for name in ("width", "height", "tilewidth", "tileheight"):
        if name not in root.attrib:
            raise MapError("<map> lacks the attribute %s" % name)
        m[name] = _int(root.attrib[name], "map " + name)
    m["height_px"] = m["height"] * m["tileheight"]
    m["size"] = (m["width"] * m["tilewidth"] / CONTENT_SCALE, m["height_px"] / CONTENT_SCALE)
    props = root.find("properties")
    if props is not None:
        for p in props.findall("property"):
            m["properties"][p.get("name")] = p.get("value", p.text or "")
    for og in root.findall("objectgroup"):
        ox = _int(og.get("x"), "group x") * m["tilewidth"]
        oy = _int(og.get("y"), "group y") * m["tileheight"]
        group = {"name": og.get("name", ""), "id": og.get("id"), "offset": (ox, oy), "objects": []}
        for el in og.findall("object"):
            group["objects"].append(read_object(el, m, ox, oy))
        m["groups"].append(group)
    return m


def read_object(el, m, ox, oy):
    s = CONTENT_SCALE
    x = _int(el.get("x"), "object x")
    y = _int(el.get("y"), "object y")
    w = _int(el.get("width"), "object width")
    h = _int(el.get("height"), "object height")
    o = {"id": el.get("id"), "name": el.get("name", ""), "type": el.get("type", ""),
         "x": (x + ox) / s, "y": (m["height_px"] - y - oy - h) / s, "width": w / s, "height": h / s}
    if el.get("rotation") is not None:
        o["rotation"] = el.get("rotation")
    props = el.find("properties")
    o["_props"] = {}
    if props is not None:
        for p in props.findall("property"):
            value = p.get("value", p.text or "")
            o[p.get("name")] = value
            o["_props"][p.get("name")] = (p.get("type", "string"), value)
    poly = el.find("polyline")
    if poly is None:
        poly = el.find("polygon")
        if poly is not None:
            o["_closed_polygon"] = True
    if poly is not None:
        pts = []
        for pair in poly.get("points", "").split(" "):
            if not pair:
                continue
            a, b = pair.split(",")
            pts.append({"x": _int(a, "point x") + int(ox), "y": _int(b, "point y") + int(oy)})
        o["polylinePoints"] = pts
    return o


# value helpers with the game's reading rules

def float_value(o, key, default):
    if key not in o:
        return default
    text = str(o[key]).strip()
    try:
        return float(text)
    except ValueError:
        import re
        mt = re.match(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", text)
        return float(mt.group(0)) if mt else 0.0


def int_value(o, key, default):
    if key not in o:
        return default
    import re
    mt = re.match(r"\s*[+-]?\d+", str(o[key]))
    return int(mt.group(0)) if mt else 0


def str_value(o, key, default=""):
    return str(o[key]) if key in o else default


def bool_value(o, key, default):
    v = o.get(key)
    if v in ("true", "True"):
        return True
    if v in ("false", "False"):
        return False
    return default


def rect(o):
    return (float(o["x"]), float(o["y"]), float(o["width"]), float(o["height"]))


def polyline_points(o):
    """The outline or path in world points, consecutive repeats collapsed."""
    origin = (float_value(o, "x", 0.0), float_value(o, "y", 0.0))
    out = []
    for e in o["polylinePoints"]:
        p = (e["x"] / CONTENT_SCALE + origin[0], -e["y"] / CONTENT_SCALE + origin[1])
        if out and abs(out[-1][0] - p[0]) < 1.1920929e-7 and abs(out[-1][1] - p[1]) < 1.1920929e-7:
            continue
        out.append(p)
    return out


def split_name(text):
    """Pieces between underscores; a trailing underscore adds no empty piece."""
    if text == "":
        return []
    parts = text.split("_")
    if parts[-1] == "":
        parts.pop()
    return parts


def checkpoint_number(name):
    """The checkpoint number of a three-part name, or None when the name does not qualify."""
    parts = split_name(name)
    if len(parts) != 3:
        return None
    text = parts[2].lstrip(" \t\n\r\f\v")
    import re
    if not re.fullmatch(r"[+-]?\d+", text):
        return None
    n = int(text)
    return n if n > 0 else None


def group(m, name):
    for gr in m["groups"]:
        if gr["name"] == name:
            return gr
    return None


def object_named(gr, name):
    for o in gr["objects"]:
        if o.get("name", "") == name:
            return o
    return None
