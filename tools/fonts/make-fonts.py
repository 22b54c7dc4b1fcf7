#!/usr/bin/python3
"""Builds the faces the viewer embeds from Debian's font packages.

Each face is cut down to the characters the viewer can show and renamed, so it
never clashes with an installed face of the same family. The output is
deterministic: rerun it after a package update and commit what changes.

Needs: fonts-liberation2 fonts-noto-core fonts-freefarsi python3-fonttools
Usage: tools/fonts/make-fonts.py [output-dir]   (default: resources/fonts)
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LATIN = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [0x2026]
ARABIC = (list(range(0x0600, 0x0700)) + list(range(0xFB50, 0xFE00)) + list(range(0xFE70, 0xFF00))
          + [0x20, 0xA0, 0x200C, 0x200D, 0x200E, 0x200F])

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


def rename(font, family, style):
    full = f"{family} {style}"
    ps = f"{family}-{style}".replace(" ", "")
    names = font["name"]
    # Only the names that identify the face change; copyright and licence stay.
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17, 21, 22)]
    for name_id, value in ((1, family), (2, style), (3, f"{ps};zorvane-help"), (4, full), (6, ps)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)


def build(source, family, style, chars, target):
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
    font.save(target)


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/fonts")
    out.mkdir(parents=True, exist_ok=True)
    for source, family, style, chars, name in FACES:
        build(source, family, style, chars, out / name)
        print(f"{name}: {(out / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
