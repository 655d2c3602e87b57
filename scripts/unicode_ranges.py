#!/usr/bin/env python3
"""Writes common/address_code_points.cpp: the code points an address to be
opened may not carry, and the letters, marks and digits its host may carry
beyond ASCII, each as sorted ranges that neither overlap nor touch, for a
binary search.

    python3 scripts/unicode_ranges.py

The general categories come from this Python's unicodedata. Refused are
format (Cf), separators (Zs, Zl, Zp), controls (Cc), private use (Co),
surrogates (Cs) and unassigned (Cn), and with them the default-ignorable
code points that are in none of those categories. Default_Ignorable_Code_Point
(DerivedCoreProperties.txt) is Other_Default_Ignorable_Code_Point plus
Variation_Selector plus Cf, less a few Cf and White_Space ones that are
refused here anyway; the first two are listed below from PropList.txt.
They change seldom, but a new Unicode version may add to them: the script
stops on a Python of another Unicode version until the lists are checked
against that version's PropList.txt and LISTS_CHECKED_FOR is moved on.

The host's letters are the general categories of IDNA2008's LetterDigits
(RFC 5892): Ll, Lu, Lo, Lm, Mn, Mc and Nd.
"""
import os
import sys
import unicodedata

LISTS_CHECKED_FOR = "14.0.0"

# PropList.txt, Other_Default_Ignorable_Code_Point.
OTHER_DEFAULT_IGNORABLE = [
    (0x034F, 0x034F), (0x115F, 0x1160), (0x17B4, 0x17B5), (0x2065, 0x2065),
    (0x3164, 0x3164), (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0xE0000, 0xE0000),
    (0xE0002, 0xE001F), (0xE0080, 0xE00FF), (0xE01F0, 0xE0FFF),
]
# PropList.txt, Variation_Selector.
VARIATION_SELECTORS = [
    (0x180B, 0x180D), (0x180F, 0x180F), (0xFE00, 0xFE0F), (0xE0100, 0xE01EF),
]
REFUSED_CATEGORIES = {"Cf", "Zs", "Zl", "Zp", "Cc", "Co", "Cs", "Cn"}
HOST_LETTER_CATEGORIES = {"Ll", "Lu", "Lo", "Lm", "Mn", "Mc", "Nd"}

OUTPUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "common", "address_code_points.cpp")


def ranges_of(wanted, start):
    ranges = []
    for c in range(start, 0x110000):
        if wanted(c):
            if ranges and ranges[-1][1] == c - 1:
                ranges[-1][1] = c
            else:
                ranges.append([c, c])
    return ranges


def table(name, ranges_name, comment, ranges):
    rows = ["    " + " ".join("{0x%05X, 0x%05X}," % tuple(r) for r in ranges[i:i + 4])
            for i in range(0, len(ranges), 4)]
    return ("\n// %s\n"
            "const CodePointRange %s[] = {\n%s\n};\n"
            "const CodePointTable %s = {%s, sizeof %s / sizeof %s[0]};\n"
            % (comment, ranges_name, "\n".join(rows), name, ranges_name, ranges_name, ranges_name))


def source():
    listed = {c for first, last in OTHER_DEFAULT_IGNORABLE + VARIATION_SELECTORS
              for c in range(first, last + 1)}
    refused = ranges_of(lambda c: c in listed or unicodedata.category(chr(c)) in REFUSED_CATEGORIES, 0)
    letters = ranges_of(lambda c: unicodedata.category(chr(c)) in HOST_LETTER_CATEGORIES, 0x80)
    return ("// Written by scripts/unicode_ranges.py from Unicode %s: do not edit.\n"
            "#include \"common/address_code_points.h\"\n"
            % unicodedata.unidata_version
            + table("kRefusedCodePoints", "refusedRanges",
                    "Default-ignorable, and the general categories Cf, Zs, Zl, Zp, Cc, Co, Cs and Cn.", refused)
            + table("kHostLetters", "hostLetterRanges",
                    "Beyond ASCII, the general categories Ll, Lu, Lo, Lm, Mn, Mc and Nd.", letters))


def main():
    if unicodedata.unidata_version != LISTS_CHECKED_FOR:
        sys.exit("unicode_ranges.py: this Python has Unicode %s; check the lists against its "
                 "PropList.txt, then set LISTS_CHECKED_FOR" % unicodedata.unidata_version)
    with open(OUTPUT, "w", newline="\n") as out:
        out.write(source())


if __name__ == "__main__":
    main()
