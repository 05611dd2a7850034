#pragma once

// The code view as the tests read it, whichever toolkit draws it.

#include "Unit1.h"

#include <cstddef>

// The one yellow row (from 1); 0 for none, -1 when a row is coloured otherwise.
inline int highlightedRow(const TForm1 &form)
{
    int found = 0;
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        const TColor colour = form.ACodeString[i]->color();
        if (colour == clYellow && found == 0)
            found = int(i) + 1;
        else if (colour != clWhite)
            return -1;
    }
    return found;
}
