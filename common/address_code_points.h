#pragma once

// Which code points an address to be opened may carry, by Unicode's own
// classes. Written by scripts/unicode_ranges.py; the Unicode version is
// named at the top of address_code_points.cpp.

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Ranges sorted by first that neither overlap nor touch.
struct CodePointTable {
    const CodePointRange* ranges;
    unsigned count;
};

// What shows as nothing, as a blank or as something other than itself: the
// default-ignorable code points (Default_Ignorable_Code_Point) and the
// general categories format (Cf), space, line and paragraph separator (Zs,
// Zl, Zp), control (Cc), private use (Co), surrogate (Cs) and unassigned
// (Cn).
extern const CodePointTable kRefusedCodePoints;

// The letters, marks and decimal digits beyond ASCII (Ll, Lu, Lo, Lm, Mn,
// Mc, Nd: IDNA2008's LetterDigits) that an internationalised host name is
// made of.
extern const CodePointTable kHostLetters;
