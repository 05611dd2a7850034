#pragma once

// What the lesson shows, written out once for the tests that check it.

#include "platform/color.h"

#include <QString>

namespace lesson_texts {

inline constexpr TColor ReadColour = Rgb(255, 194, 128);

inline const QString Prompt = QStringLiteral("Введите x: ");
inline const QString TwoDigit = QStringLiteral("Двузначное число");
inline const QString NotTwoDigit = QStringLiteral("Не двузначное число");
inline const QString Finished = QStringLiteral("Программа закончена...");
inline const QString DialogTitle = QStringLiteral("Ввод целого числа");

} // namespace lesson_texts
