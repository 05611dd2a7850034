#pragma once

// What the lesson's benchmarks share beside the harness: the lesson window
// shown, and brought to the state a step expects.

#include "harness.h"

#include "Unit1.h"

#include "lesson/texts.h"
#include "platform/application.h"
#include "platform/convert.h"
#include "platform/dialogs.h"

#include <cstdio>

using bench::median;

// Shows `f` and handles what showing it left; false, said on stderr for
// `program`, if it was not shown in time.
inline bool showSettled(TForm1 &f, const char *program)
{
    f.show();
    if (!TApplication::processMessagesUntil([&] { return f.shown(); }, 10000)) {
        std::fprintf(stderr, "%s: the window was not shown\n", program);
        return false;
    }
    TApplication::processMessages();
    return true;
}

// Answers an open prompt through its controls with `answer`; one that
// nobody expected (no answer ready) is counted in `unanswered` and still
// gets a number, or it would ask again.
inline void answerPrompt(TPromptAccess &prompt, const String &answer, int &unanswered)
{
    if (answer.empty())
        ++unanswered;
    prompt.selectAll();
    prompt.type(answer.empty() ? String(u"1") : answer);
    prompt.answer(TPromptAccess::Action::Ok);
}

// Brings `f` to where the lesson is just before `step` runs: the row before
// it lit, x and the screen as a run reading 42 (7 for state 20) leaves them.
inline void reachState(TForm1 &f, int step)
{
    using namespace lesson_texts;
    f.bbStopClick(nullptr);
    const int x = step == 20 ? 7 : 42;
    switch (step) {
    case 0:
        f.mOut->setLines({Prompt + u"42", TwoDigit, Finished});
        break;
    case 1:
        f.HighlightLine(4);
        f.mOut->setLines({Prompt});
        break;
    case 2:
        f.HighlightLine(5);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.mOut->setLines({Prompt + IntToStr(x)});
        break;
    case 10:
    case 20:
        f.HighlightLine(6);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.MarkRead(f.z_x);
        f.mOut->setLines({Prompt + IntToStr(x)});
        break;
    case 70:
        f.HighlightLine(7);
        f.x_x = x;
        f.ShowValue(f.z_x, IntToStr(x), true);
        f.MarkRead(f.z_x);
        f.mOut->setLines({Prompt + IntToStr(x), TwoDigit});
        break;
    default:
        break;
    }
    f.NextStep = step;
}
