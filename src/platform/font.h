#pragma once

#include "platform/color.h"

#include <QFont>
#include <QString>

// A font as the layout names it: a face, a character height in pixels (the em
// size at 96 dpi), boldness and a text colour. A face that is not installed is
// replaced by the nearest installed face that shows Cyrillic.
struct TFont {
    QString name = dialogFace();
    int height = 11;
    bool bold = false;
    TColor color = clWindowText;

    QFont toQFont() const;
    // Height of one line of text, as a label sized to its text uses it.
    int textHeight() const;

    // The desktop's default face for dialogs.
    static QString dialogFace();
};

// The installed family that stands in for `requested`; resolved once per name.
QString ResolveFontFamily(const QString &requested);
