#pragma once

// The lesson's texts of lesson/texts.h as the Qt tests compare them.

#include "lesson/texts.h"
#include "platform/qt/widget.h"

#include <QString>

namespace qt_texts {

using lesson_texts::ReadColour;

inline const QString Prompt = ToQString(lesson_texts::Prompt);
inline const QString TwoDigit = ToQString(lesson_texts::TwoDigit);
inline const QString NotTwoDigit = ToQString(lesson_texts::NotTwoDigit);
inline const QString Finished = ToQString(lesson_texts::Finished);
inline const QString DialogTitle = ToQString(lesson_texts::DialogTitle);

inline QString ColourName(TColor colour)
{
    return QString::fromStdString(lesson_texts::ColourName(colour));
}

} // namespace qt_texts
