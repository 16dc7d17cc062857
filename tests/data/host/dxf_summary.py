"""Reads a DXF file with ezdxf, runs its audit and prints what the tests compare, one item a
line, fields separated by tabs:

    audit   ERRORS  FIXES
    header  NAME    VALUE
    layer   NAME    RGB     SHOWN   LINETYPE
    entity  TYPE    LAYER   RGB     LINETYPE  X  Y  X2|R  Y2|START  END  TEXT  HEIGHT  WIDTH  ANGLE  FONT  HALIGN  VALIGN

RGB is the entity's colour resolved as a CAD program shows it (the true colour, else the
colour index, through the layer when the entity takes the layer's), as six hexadecimal
digits red first; the foreground colour index 7 prints as 000000. LINETYPE likewise.
"""
import sys

import ezdxf
from ezdxf.colors import DXF_DEFAULT_COLORS


def index_rgb(index):
    if index == 7:
        return "000000"
    return "%06x" % DXF_DEFAULT_COLORS[abs(index)]


def colour(e, layers):
    if e.dxf.hasattr("true_color"):
        return "%06x" % e.dxf.true_color
    index = e.dxf.get("color", 256)
    if index == 256:
        return layers[e.dxf.layer.upper()][0]
    return index_rgb(index)


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    out = [f"audit\t{len(auditor.errors)}\t{len(auditor.fixes)}"]
    for name in ("$INSUNITS", "$ACADVER", "$LIMMIN", "$LIMMAX"):
        out.append(f"header\t{name}\t{doc.header.get(name)}")
    layers = {}
    for layer in doc.layers:
        if layer.dxf.hasattr("true_color"):
            rgb = "%06x" % layer.dxf.true_color
        else:
            rgb = index_rgb(layer.dxf.color)
        layers[layer.dxf.name.upper()] = (rgb, layer.dxf.linetype)
        out.append(f"layer\t{layer.dxf.name}\t{rgb}\t{int(layer.is_on())}\t{layer.dxf.linetype}")
    styles = {}
    for style in doc.styles:
        family = style.get_extended_font_data()[0] if style.has_extended_font_data else ""
        styles[style.dxf.name.upper()] = family or style.dxf.font
    for e in doc.modelspace():
        kind = e.dxftype()
        ltype = e.dxf.get("linetype", "ByLayer")
        if ltype.upper() == "BYLAYER":
            ltype = layers[e.dxf.layer.upper()][1]
        row = [kind, e.dxf.layer, colour(e, layers), ltype]
        if kind == "POINT":
            row += [e.dxf.location.x, e.dxf.location.y, 0, 0, 0]
        elif kind == "LINE":
            row += [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, 0]
        elif kind == "CIRCLE":
            row += [e.dxf.center.x, e.dxf.center.y, e.dxf.radius, 0, 0]
        elif kind == "ARC":
            row += [e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle,
                    e.dxf.end_angle]
        elif kind == "TEXT":
            h, v = e.dxf.get("halign", 0), e.dxf.get("valign", 0)
            at = e.dxf.align_point if (h or v) else e.dxf.insert
            row += [at.x, at.y, 0, 0, 0, e.plain_text(), e.dxf.height, e.dxf.get("width", 1),
                    e.dxf.get("rotation", 0), styles.get(e.dxf.get("style", "Standard").upper(), ""),
                    h, v]
        else:
            row += [0, 0, 0, 0, 0]
        out.append("entity\t" + "\t".join(repr(x) if isinstance(x, float) else str(x) for x in row))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
