#!/usr/bin/env python3
"""Prints where the widgets of a Qt Designer form lie: one line "name x y width height" per
widget, in pixels from the form's top-left corner (children are placed relative to their parent
in the form, so the parents' offsets are added up). The top-level widget gives the window's size.

Usage: form_geometry.py <form.ui> [name ...]   (no names: every widget of the form)
Exit status 1 when a name is not in the form or a widget has no geometry (it lies in a layout).
"""
import sys
import xml.etree.ElementTree as ET


def rect_of(widget):
    rect = widget.find("property[@name='geometry']/rect")
    if rect is None:
        return None
    return [int(rect.find(field).text) for field in ("x", "y", "width", "height")]


def walk(widget, origin, top, found):
    rect = rect_of(widget)
    name = widget.get("name")
    if rect is None:
        found[name] = None
        return
    x, y, width, height = rect
    # The top-level widget's own place is where the window manager puts the window.
    at = (0, 0) if top else (origin[0] + x, origin[1] + y)
    found[name] = (at[0], at[1], width, height)
    for child in widget.findall("widget"):
        walk(child, at, False, found)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = ET.parse(argv[1]).getroot()
    found = {}
    walk(root.find("widget"), (0, 0), True, found)
    names = argv[2:] or list(found)
    status = 0
    for name in names:
        rect = found.get(name)
        if rect is None:
            print(f"{argv[1]}: no geometry for '{name}'", file=sys.stderr)
            status = 1
            continue
        print(name, *rect)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
