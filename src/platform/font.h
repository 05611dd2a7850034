#pragma once

#include "platform/color.h"
#include "platform/types.h"

// A font as the layout names it: a face, a character height in pixels (the em
// height at 96 dpi), boldness and a text colour. A face that is not installed
// is replaced by the nearest installed face that shows Cyrillic.
struct TFont {
    String name = dialogFace();
    int height = 11;
    bool bold = false;
    TColor color = clWindowText;
    // The face's Cyrillic character set, for text that must show in Russian
    // even where the face would otherwise be mapped by the desktop's locale.
    bool cyrillic = false;
    // A line under or through the text.
    bool underline = false;
    bool strikeOut = false;

    // Height of one line of text, as a label sized to its text uses it.
    int textHeight() const;

    // The desktop's default face for dialogs.
    static String dialogFace();

    friend bool operator==(const TFont &, const TFont &) = default;
};

// Installed faces that keep a layout drawn for `requested`, best first:
// metric-compatible faces, then narrow before wide so long lines still fit.
TStrings FontStandIns(const String &requested);

// Line spacing, in em, of the faces the window was laid out with; 0 for any
// other. A stand-in face spaces its lines differently; keeping the layout's
// spacing keeps every row and label where the layout puts it.
double DesignLineSpacing(const String &requested);
