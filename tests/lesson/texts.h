#pragma once

// What the lesson shows, written out once for every C++ test that checks it,
// in the layer's own types so that each home's tests can read it. Written
// here by hand, never taken from the program: a test that compared the
// program with itself could not fail. The Python tests read the same texts
// from texts.json beside this file.

#include "platform/color.h"
#include "platform/types.h"

#include <cstdio>
#include <string>

namespace lesson_texts {

// The listing row by row, its blanks exactly: the indents, the space after
// "else" and the four after the last writeln are the program's own.
inline const TStrings Listing = {
    u"program lab;",
    u"var x: integer;",
    u"begin",
    u"  write('Введите x: ');",
    u"  readln(x);",
    u"  if (x >= 10) and (x < 100) then",
    u"    writeln('Двузначное число')",
    u"  else ",
    u"    writeln('Не двузначное число');    ",
    u"end.",
};

inline const String Title = u"Условный оператор. Двузначное ли число?";
inline const String Prompt = u"Введите x: ";
inline const String DialogTitle = u"Ввод целого числа";
inline const String TwoDigit = u"Двузначное число";
inline const String NotTwoDigit = u"Не двузначное число";
inline const String Finished = u"Программа закончена...";

// The memory cell's colour while x is read.
inline constexpr TColor ReadColour = Rgb(255, 194, 128);

// Colours by the lesson's names, so that a failure reads as the window does.
inline std::string ColourName(TColor colour)
{
    struct Named {
        TColor colour;
        const char *name;
    };
    static const Named names[] = {
        {clWhite, "clWhite"},   {clYellow, "clYellow"}, {clGreen, "clGreen"},
        {clMaroon, "clMaroon"}, {clBlack, "clBlack"},   {clInfoBk, "clInfoBk"},
        {clWindowText, "clWindowText"}, {ReadColour, "read orange"},
    };
    for (const Named &named : names) {
        if (named.colour == colour)
            return named.name;
    }
    char text[32];
    std::snprintf(text, sizeof text, colour.isSystem() ? "system colour %u" : "#%06X", unsigned(colour.rgb()));
    return text;
}

} // namespace lesson_texts
