#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Zorvane help authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Builds the faces the viewer embeds from Debian's font packages.

Each face is cut down to the characters the viewer can show and renamed, so it
never clashes with an installed face of the same family. The output is
deterministic: rerun it after a package update and commit what changes.

Needs: fonts-liberation2 fonts-noto-core fonts-freefarsi python3-fonttools (sudo tools/install-deps.sh --fonts)
Usage: tools/fonts/make-fonts.py [output-dir [arabic-width]]   (default: resources/fonts 0.96)
"""
import pathlib
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:  # said plainly in main()
    subset = TTFont = None

LATIN = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [0x2026]
ARABIC = (list(range(0x0600, 0x0700)) + list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00))
          + [0x20, 0xA0, 0x200C, 0x200D, 0x200E, 0x200F])

# The Arabic face sets text a little wider than the layout's Arial did; narrowed to this much it matches
# on average and leaves the body text's gaps for the insets open (see the help window's tests).
ARABIC_WIDTH = 0.96

# (source file, family, style, characters, output file)
FACES = [
    ("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
     "Zorvane Help Sans", "Bold", LATIN, "HelpSans-Bold.ttf"),
    ("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
     "Zorvane Help UI", "Regular", LATIN, "HelpUI-Regular.ttf"),
    ("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
     "Zorvane Help UI", "Bold", LATIN, "HelpUI-Bold.ttf"),
    ("/usr/share/fonts/truetype/freefarsi/FreeFarsi.ttf",
     "Zorvane Help Arabic", "Regular", ARABIC, "HelpArabic-Regular.ttf"),
    ("/usr/share/fonts/truetype/freefarsi/FreeFarsi-Bold.ttf",
     "Zorvane Help Arabic", "Bold", ARABIC, "HelpArabic-Bold.ttf"),
]
# The Debian package of each source folder.
PACKAGES = {"liberation2": "fonts-liberation2", "noto": "fonts-noto-core", "freefarsi": "fonts-freefarsi"}


def missing_packages():
    missing = [PACKAGES[pathlib.Path(source).parent.name] for source, *_ in FACES if not pathlib.Path(source).exists()]
    if TTFont is None:
        missing.append("python3-fonttools")
    return sorted(set(missing))


def rename(font, family, style):
    full = f"{family} {style}"
    ps = f"{family}-{style}".replace(" ", "")
    names = font["name"]
    # Only the names that identify the face change; copyright and licence stay.
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17, 21, 22)]
    for name_id, value in ((1, family), (2, style), (3, f"{ps};zorvane-help"), (4, full), (6, ps)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)


def scale_x(font, factor):
    """Narrows a face by `factor`: outlines, advances and positioning, so marks still sit right."""
    if factor == 1:
        return
    glyf, hmtx = font["glyf"], font["hmtx"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite():
            for component in glyph.components:
                component.x = round(component.x * factor)
        elif glyph.numberOfContours > 0:
            glyph.coordinates.scale((factor, 1))
            glyph.coordinates.toInt()
        advance, _ = hmtx[name]
        glyph.recalcBounds(glyf)
        hmtx[name] = (round(advance * factor), getattr(glyph, "xMin", 0))
    if "GPOS" in font:
        _scale_fields(font["GPOS"].table, factor, set())


def _scale_fields(obj, factor, seen):
    if id(obj) in seen:
        return
    seen.add(id(obj))
    if isinstance(obj, list):
        for item in obj:
            _scale_fields(item, factor, seen)
        return
    if not hasattr(obj, "__dict__"):
        return
    for key, value in vars(obj).items():
        if key in ("XCoordinate", "XPlacement", "XAdvance") and isinstance(value, int):
            setattr(obj, key, round(value * factor))
        elif not isinstance(value, (int, float, str, bytes)):
            _scale_fields(value, factor, seen)


def build(source, family, style, chars, target, width=1.0):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = True
    font = TTFont(source, recalcTimestamp=False)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=chars)
    sub.subset(font)
    rename(font, family, style)
    scale_x(font, width)
    font.save(target)


def main():
    missing = missing_packages()
    if missing:
        sys.exit("make-fonts.py: missing Debian packages: %s\n"
                 "install them with: sudo tools/install-deps.sh --fonts" % " ".join(missing))
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/fonts")
    out.mkdir(parents=True, exist_ok=True)
    width = float(sys.argv[2]) if len(sys.argv) > 2 else ARABIC_WIDTH
    for source, family, style, chars, name in FACES:
        build(source, family, style, chars, out / name, width if chars is ARABIC else 1.0)
        print(f"{name}: {(out / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
