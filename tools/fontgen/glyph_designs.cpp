// The stroke designs of printable ASCII and the Latin-1 letters and signs.
#include "tools/fontgen/glyph_designs.h"

namespace fontgen {

namespace {

// Codes 32 .. 126.
const char* const ascii[95] = {
    "",                                              // space
    "21-24 26",                                      // !
    "11-12 31-32",                                   // "
    "11-16 31-36 02-42 05-45",                       // #
    "42-31-11-02-13-33-44-45-36-16-05 20-27",        // $
    "06-41 01-11-12-02-01 35-45-46-36-35",           // %
    "46-12-21-32-04-05-16-26-44",                    // &
    "21-22",                                         // '
    "31-22-25-36",                                   // (
    "11-22-25-16",                                   // )
    "13-33 12-34 32-14 22-24",                       // *
    "22-26 04-44",                                   // +
    "25-26-17",                                      // ,
    "04-44",                                         // -
    "26",                                            // .
    "06-41",                                         // /
    "11-31-42-45-36-16-05-02-11 32-15",              // 0
    "12-21-26 16-36",                                // 1
    "02-11-31-42-43-06-46",                          // 2
    "02-11-31-42-43-34-24 34-45-36-16-05",           // 3
    "31-04-44 31-36",                                // 4
    "41-01-03-33-44-45-36-16-05",                    // 5
    "31-11-02-05-16-36-45-44-33-03",                 // 6
    "01-41-42-25-26",                                // 7
    "11-31-42-33-13-02-11 33-44-45-36-16-05-04-13",  // 8
    "16-36-45-42-31-11-02-03-14-44",                 // 9
    "23 26",                                         // :
    "23 25-26-17",                                   // ;
    "42-14-46",                                      // <
    "03-43 05-45",                                   // =
    "02-34-06",                                      // >
    "02-11-31-42-43-24 26",                          // ?
    "34-32-22-23-24-34-44-42-31-11-02-05-16-46",     // @
    "06-03-21-43-46 04-44",                          // A
    "06-01-31-42-33-03 33-44-45-36-06",              // B
    "42-31-11-02-05-16-36-45",                       // C
    "01-31-42-45-36-06-01",                          // D
    "41-01-06-46 03-33",                             // E
    "41-01-06 03-33",                                // F
    "42-31-11-02-05-16-36-45-44-24",                 // G
    "01-06 41-46 03-43",                             // H
    "11-31 21-26 16-36",                             // I
    "11-41 31-35-26-16-05",                          // J
    "01-06 41-14 23-46",                             // K
    "01-06-46",                                      // L
    "06-01-23-41-46",                                // M
    "06-01-46-41",                                   // N
    "11-31-42-45-36-16-05-02-11",                    // O
    "06-01-31-42-33-03",                             // P
    "11-31-42-45-36-16-05-02-11 24-46",              // Q
    "06-01-31-42-33-03 23-46",                       // R
    "42-31-11-02-13-33-44-45-36-16-05",              // S
    "01-41 21-26",                                   // T
    "01-05-16-36-45-41",                             // U
    "01-04-26-44-41",                                // V
    "01-06-24-46-41",                                // W
    "01-46 41-06",                                   // X
    "01-23-41 23-26",                                // Y
    "01-41-42-05-06-46",                             // Z
    "31-11-16-36",                                   // [
    "01-46",                                         // backslash
    "11-31-36-16",                                   // ]
    "02-21-42",                                      // ^
    "08-48",                                         // _
    "11-22",                                         // `
    "13-33-44-46-16-05-14-44",                       // a
    "01-06-36-45-44-33-03",                          // b
    "43-13-04-05-16-46",                             // c
    "41-46-16-05-04-13-43",                          // d
    "04-44-33-13-04-05-16-46",                       // e
    "41-31-22-26 13-33",                             // f
    "43-13-04-05-16-46 43-47-38-08",                 // g
    "01-06 03-33-44-46",                             // h
    "21 13-23-26 16-36",                             // i
    "31 23-33-37-28-18",                             // j
    "01-06 33-05 14-36",                             // k
    "11-21-26 16-36",                                // l
    "03-06 03-13-24-26 24-33-44-46",                 // m
    "03-06 04-13-33-44-46",                          // n
    "13-33-44-45-36-16-05-04-13",                    // o
    "08-03-33-44-45-36-06",                          // p
    "48-43-13-04-05-16-46",                          // q
    "03-06 04-13-33-44",                             // r
    "43-13-04-34-45-36-06",                          // s
    "11-15-26-36 03-33",                             // t
    "03-05-16-46 43-46",                             // u
    "03-04-26-44-43",                                // v
    "03-05-16-25-36-45-43 24-25",                    // w
    "03-46 43-06",                                   // x
    "03-05-16-46 43-47-38-08",                       // y
    "03-43-06-46",                                   // z
    "31-22-23-14-25-36",                             // {
    "21-27",                                         // |
    "11-22-23-34-25-16",                             // }
    "04-13-23-34-43",                                // ~
};

// Signs of 160 .. 191 and the letters of 192 .. 255 that are no base letter
// with a mark.
struct Own {
    // Latin-1 code, the key glyphDesign searches for.
    uint8_t code;
    // Strokes are written as points of two digits, column then row, with columns 0 to 4 from the
    // left and rows counted downwards. A hyphen draws on to the next point, a space starts a new
    // stroke, and a point standing alone is a dot. For plus-minus, "22-24 03-43 06-46" is an
    // upright in column 2 from row 2 to row 4, a bar across row 3 and another across row 6.
    const char* strokes;
};

// Together with the accented table this covers each code from 160 to 255 exactly once. Keep it so
// when adding or moving an entry: glyphDesign searches this table first, so a code present in both
// would take its strokes from here and its accented entry would be ignored.
const Own own[] = {
    {160, ""},                                                 // no-break space
    {161, "22 24-27"},                                         // inverted !
    {162, "43-13-04-05-16-46 22-27"},                          // cent
    {163, "42-31-21-12-16 04-34 06-46"},                       // pound
    {164, "12-32-34-14-12 01 41 05 45"},                       // currency
    {165, "01-23-41 23-26 04-44"},                             // yen
    {166, "21-23 25-27"},                                      // broken bar
    {167, "41-11-02-13-33-44-35-15-04-13 35-46-06"},           // section
    {168, "11 31"},                                            // diaeresis
    {169, "11-31-42-45-36-16-05-02-11 33-23-24-34"},           // copyright
    {170, "11-31-33-13-12-32 04-44"},                          // feminine ordinal
    {171, "13-04-15 33-24-35"},                                // left guillemet
    {172, "04-44-45"},                                         // not
    {173, "14-34"},                                            // soft hyphen
    {174, "11-31-42-45-36-16-05-02-11 14-12-32-33-13 23-34"},  // registered
    {175, "01-41"},                                            // macron
    {176, "21-32-23-12-21"},                                   // degree
    {177, "22-24 03-43 06-46"},                                // plus-minus
    {178, "01-21-22-03-23"},                                   // superscript two
    {179, "01-21-23-03 12-22"},                                // superscript three
    {180, "31-22"},                                            // acute
    {181, "03-07 05-16-36-45 43-46"},                          // micro
    {182, "46-41-11-02-03-14-34 31-36"},                       // pilcrow
    {183, "24"},                                               // middle dot
    {184, "27-38-18"},                                         // cedilla
    {185, "12-21-23 13-33"},                                   // superscript one
    {186, "11-31-33-13-11 05-45"},                             // masculine ordinal
    {187, "13-24-15 33-44-35"},                                // right guillemet
    {188, "01-03 06-41 44-46 34-44"},                          // one quarter
    {189, "01-03 06-41 34-44-35-36-46"},                       // one half
    {190, "01-11-13-03 06-41 44-46 34-44"},                    // three quarters
    {191, "45-36-16-05-04-23 21"},                             // inverted ?
    {198, "06-02-11-41 21-26-46 04-34"},                       // AE
    {208, "11-31-42-45-36-16-11 03-23"},                       // ETH
    {215, "13-35 33-15"},                                      // multiplication
    {216, "11-31-42-45-36-16-05-02-11 06-41"},                 // O with stroke
    {222, "01-06 02-32-43-34-04"},                             // THORN
    {223, "06-02-11-31-42-33-44-45-36-26"},                    // sharp s
    {230, "13-23-26-16-05-14-24 24-44-33-23 26-46"},           // ae
    {240, "13-33-44-45-36-16-05-04-13 44-21 22-42"},           // eth
    {247, "22 04-44 26"},                                      // division
    {248, "13-33-44-45-36-16-05-04-13 06-43"},                 // o with stroke
    {254, "01-08 03-33-44-45-36-06"},                          // thorn
};

// A letter made of a base letter and a mark, held as a reference rather than as strokes, so that a
// change to the design of 'e' reaches all its accented forms. The base has to be a code for which
// glyphDesign returns strokes, that is an ASCII letter or dotlessI, because one lookup of the base
// must be enough to reach them.
struct Accented {
    uint8_t code;
    uint8_t base;
    Mark mark;
};

// 'i' under a mark loses its dot: the dotless i is code 1 of this table only.
constexpr uint8_t dotlessI = 1;
// The same strokes as 'i' in the ascii table, less the leading "21" that draws its dot. The two
// are separate strings, so a change to the body of 'i' must be made here too or the accented forms
// will no longer match it.
constexpr const char* dotlessIStrokes = "13-23-26 16-36";

// The four accented small i's, 236 to 239, use dotlessI as their base, since with a plain 'i' the
// dot would be drawn as well as the mark. Capital 'I' has no dot and is used as it is.
const Accented accented[] = {
    {192, 'A', Mark::Grave},           {193, 'A', Mark::Acute},          {194, 'A', Mark::Circumflex},
    {195, 'A', Mark::Tilde},           {196, 'A', Mark::Diaeresis},      {197, 'A', Mark::Ring},
    {199, 'C', Mark::Cedilla},         {200, 'E', Mark::Grave},          {201, 'E', Mark::Acute},
    {202, 'E', Mark::Circumflex},      {203, 'E', Mark::Diaeresis},      {204, 'I', Mark::Grave},
    {205, 'I', Mark::Acute},           {206, 'I', Mark::Circumflex},     {207, 'I', Mark::Diaeresis},
    {209, 'N', Mark::Tilde},           {210, 'O', Mark::Grave},          {211, 'O', Mark::Acute},
    {212, 'O', Mark::Circumflex},      {213, 'O', Mark::Tilde},          {214, 'O', Mark::Diaeresis},
    {217, 'U', Mark::Grave},           {218, 'U', Mark::Acute},          {219, 'U', Mark::Circumflex},
    {220, 'U', Mark::Diaeresis},       {221, 'Y', Mark::Acute},          {224, 'a', Mark::Grave},
    {225, 'a', Mark::Acute},           {226, 'a', Mark::Circumflex},     {227, 'a', Mark::Tilde},
    {228, 'a', Mark::Diaeresis},       {229, 'a', Mark::Ring},           {231, 'c', Mark::Cedilla},
    {232, 'e', Mark::Grave},           {233, 'e', Mark::Acute},          {234, 'e', Mark::Circumflex},
    {235, 'e', Mark::Diaeresis},       {236, dotlessI, Mark::Grave},     {237, dotlessI, Mark::Acute},
    {238, dotlessI, Mark::Circumflex}, {239, dotlessI, Mark::Diaeresis}, {241, 'n', Mark::Tilde},
    {242, 'o', Mark::Grave},           {243, 'o', Mark::Acute},          {244, 'o', Mark::Circumflex},
    {245, 'o', Mark::Tilde},           {246, 'o', Mark::Diaeresis},      {249, 'u', Mark::Grave},
    {250, 'u', Mark::Acute},           {251, 'u', Mark::Circumflex},     {252, 'u', Mark::Diaeresis},
    {253, 'y', Mark::Acute},           {255, 'y', Mark::Diaeresis},
};

}  // namespace

// Finds the design of a code in one of two forms. A glyph with its own drawing comes back with
// strokes, base 0 and Mark::None. An accented letter comes back with null strokes, a base code and
// a mark, so a caller must test for this before reading the strokes. The parts are not joined
// here: glyphDesign(base) gives the letter's strokes and markStrokes(mark) the mark's. The strokes
// point at string literals, which live as long as the program and must not be freed.
GlyphDesign glyphDesign(uint8_t code) {
    // Code 1 lies below the 32 at which fontSource starts, so using it for the dotless i takes no
    // cell away from a real character.
    if (code == dotlessI) return GlyphDesign{dotlessIStrokes, 0, Mark::None};
    // The bounds match the 95 entries of the table, whose order is that of the codes: 32 gives
    // index 0 and 126 gives index 94. 'A', code 65, gives index 33. An entry added or dropped in
    // the middle would shift all the characters after it.
    if (code >= 32 && code <= 126) return GlyphDesign{ascii[code - 32], 0, Mark::None};
    for (const Own& o : own) {
        if (o.code == code) return GlyphDesign{o.strokes, 0, Mark::None};
    }
    for (const Accented& a : accented) {
        // Code 233 gives null strokes, base 'e' and Mark::Acute, while 238 gives base 1, the
        // dotless i, and Mark::Circumflex.
        if (a.code == code) return GlyphDesign{nullptr, a.base, a.mark};
    }
    // Reached by the codes that no table holds: 0, 2 to 31 and 127 to 159. They get the default
    // design rather than an error.
    return GlyphDesign{};
}

// Gives a mark's strokes in the same notation as the letters. Marks above the letter use rows 0
// and 1, so they sit one row higher than the free-standing signs: the acute is "30-21" here but
// "31-22" as code 180. The result is a string literal for any value, never null, and needs no
// freeing.
const char* markStrokes(Mark mark) {
    switch (mark) {
        case Mark::Grave: return "10-21";
        case Mark::Acute: return "30-21";
        case Mark::Circumflex: return "11-20-31";
        // A zigzag rising from column 0, dipping at column 2 and rising again to column 3.
        case Mark::Tilde: return "01-10-21-30";
        // Two single points parted by a space, hence two dots; a hyphen would join them into a
        // bar.
        case Mark::Diaeresis: return "10 30";
        // Ends on the point it began with, which closes the outline.
        case Mark::Ring: return "10-30-31-11-10";
        // The one mark below the letter, in rows 7 and 8 under the foot of the capitals at row 6.
        // It repeats the strokes of the free-standing cedilla, code 184, so the two should be
        // changed together.
        case Mark::Cedilla: return "27-38-18";
        // Mark::None ends up here, and so would a new mark that was given no case of its own: it
        // would compile but get no strokes from this function.
        default: return "";
    }
}

}  // namespace fontgen
