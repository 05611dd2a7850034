#pragma once

// What the benchmarks share: the lesson window brought to the state a step
// expects, and the median of a set of figures.

#include "Unit1.h"

#include "platform/convert.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Brings `f` to where the lesson is just before `step` runs: the row before
// it lit, x and the screen as a run reading 42 (7 for state 20) leaves them.
inline void reachState(TForm1 &f, int step)
{
    f.bbStopClick(nullptr);
    const String prompt = u"Введите x: ";
    const int x = step == 20 ? 7 : 42;
    switch (step) {
    case 0:
        f.mOut->setLines({prompt + u"42", u"Двузначное число", u"Программа закончена..."});
        break;
    case 1:
        f.HighlightLine(4);
        f.mOut->setLines({prompt});
        break;
    case 2:
        f.HighlightLine(5);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.mOut->setLines({prompt + IntToStr(x)});
        break;
    case 10:
    case 20:
        f.HighlightLine(6);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.MarkRead(f.z_x);
        f.mOut->setLines({prompt + IntToStr(x)});
        break;
    case 70:
        f.HighlightLine(7);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.MarkRead(f.z_x);
        f.mOut->setLines({prompt + IntToStr(x), u"Двузначное число"});
        break;
    default:
        break;
    }
    f.NextStep = step;
}

// NaN for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
