// Every caption of the lesson window is painted whole. In each state a run
// puts the window in, its client area is copied as it was painted, and each
// caption is drawn again here, with its control's font and colours over its
// background and nothing to cut it off; every pixel of that ink must be found
// in the copy, the text's advance box across its control. A caption cut off
// where its last glyph reaches past its advance ("Autc" for "Auto") is not.
//
//   tst_captions [--scale FACTOR] [--contrast high] [doctest options]
//
// CAPTION_PICTURES=folder (a Windows path) keeps the window in each state and
// each button enabled and disabled there, as BMP files.

#include "Unit1.h"

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/commandline.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/win32/control.h"
#include "platform/win32/paint.h"
#include "pixels.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int Deadline = 10000;
// No tick of the automatic run comes while the test looks.
constexpr int Held = 600000;

using pixels::Canvas;
using pixels::Picture;

// --------------------------------------------------------------- captions

// One colour of a caption's text, drawn `offset` pixels right and down.
struct Layer {
    COLORREF colour;
    int offset;
};

struct Caption {
    std::string name; // for messages
    String text;
    HFONT font;
    RECT area; // the control, in the client area's pixels
    std::vector<Layer> layers;
    const TControl *control;
};

using pixels::AreaOf;

std::string Named(const char *kind, const String &text, bool enabled)
{
    return std::string(kind) + " " + testing::quoted(ToUtf8(text)) + (enabled ? "" : " (disabled)");
}

bool Blank(const String &text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// What each kind of control shows of its caption, and in which colours: a
// button's text in the button text or grey text colour; a label's in its
// font's colour, or embossed when disabled (in high contrast flat in the
// grey text colour); a panel's in its font's colour.
void Collect(const TControl *control, std::vector<Caption> &out)
{
    if (!control->visible())
        return;
    const bool enabled = control->enabled();
    const HFONT font = win32::FontHandle(control->controlFont());
    const COLORREF fontColour = win32::ColorRef(control->controlFont().color);
    const auto add = [&](const char *kind, const String &text, std::vector<Layer> layers) {
        if (!Blank(text))
            out.push_back({Named(kind, text, enabled), text, font, AreaOf(control), std::move(layers), control});
    };
    if (const auto *button = dynamic_cast<const TBitBtn *>(control)) {
        add("TBitBtn", button->caption(), {{win32::ColorRef(enabled ? clBtnText : clGrayText), 0}});
    } else if (const auto *label = dynamic_cast<const TLabel *>(control)) {
        if (enabled)
            add("TLabel", label->caption(), {{fontColour, 0}});
        else if (HighContrast())
            add("TLabel", label->caption(), {{win32::ColorRef(clGrayText), 0}});
        else
            add("TLabel", label->caption(), {{win32::ColorRef(clBtnHighlight), 1}, {win32::ColorRef(clBtnShadow), 0}});
    } else if (const auto *panel = dynamic_cast<const TPanel *>(control)) {
        add("TPanel", panel->caption(), {{fontColour, 0}});
    }
    for (const TControl *child : control->controls())
        Collect(child, out);
}

// ------------------------------------------------------------------ ink

struct Dot {
    int x;
    int y;
    uint32_t pixel;
};

// A caption's text drawn over `background` with nothing to cut it off: each
// pixel it changes, from the top-left of its advance box.
struct Ink {
    SIZE advance{};
    std::vector<Dot> dots;
    RECT bounds{}; // of the dots
};

Ink InkOf(const Caption &caption, uint32_t background)
{
    Ink ink;
    const auto *text = win32::Wide(caption.text);
    const int length = int(caption.text.size());
    {
        Canvas measure(1, 1);
        SelectObject(measure.dc(), caption.font);
        GetTextExtentPoint32W(measure.dc(), text, length, &ink.advance);
    }
    // Room for any overhang on every side.
    const int margin = ink.advance.cy + 2;
    Canvas canvas(ink.advance.cx + 2 * margin, ink.advance.cy + 2 * margin);
    canvas.fill(background);
    SelectObject(canvas.dc(), caption.font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    for (const Layer &layer : caption.layers) {
        SetTextColor(canvas.dc(), layer.colour);
        RECT r{margin + layer.offset, margin + layer.offset, margin + layer.offset + ink.advance.cx,
               margin + layer.offset + ink.advance.cy};
        DrawTextW(canvas.dc(), text, length, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    const Picture drawn = canvas.picture();
    ink.bounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (drawn.at(x, y) == background)
                continue;
            ink.dots.push_back({x - margin, y - margin, drawn.at(x, y)});
            ink.bounds.left = std::min<LONG>(ink.bounds.left, x - margin);
            ink.bounds.top = std::min<LONG>(ink.bounds.top, y - margin);
            ink.bounds.right = std::max<LONG>(ink.bounds.right, x - margin + 1);
            ink.bounds.bottom = std::max<LONG>(ink.bounds.bottom, y - margin + 1);
        }
    }
    return ink;
}

// The colour most of the control's area has: what its caption is drawn on.
uint32_t Background(const Picture &shot, const RECT &area)
{
    std::map<uint32_t, int> count;
    for (int y = std::max(0, int(area.top)); y < std::min(shot.height, int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(shot.width, int(area.right)); ++x)
            ++count[shot.at(x, y)];
    uint32_t most = 0;
    int seen = -1;
    for (const auto &[pixel, n] : count) {
        if (n > seen) {
            most = pixel;
            seen = n;
        }
    }
    return most;
}

// The place in `area` where the ink matches the picture best: its advance
// box across the area, its ink from top to bottom inside it.
struct Match {
    bool fits = false; // there is such a place at all
    size_t wrong = SIZE_MAX;
    int x = 0;
    int y = 0;
    int wrongLeft = INT_MAX; // columns of the ink that differ there
    int wrongRight = INT_MIN;
};

Match Find(const Picture &shot, const Ink &ink, const RECT &area)
{
    Match best;
    const auto wrongAt = [&](int x, int y, size_t limit) {
        size_t wrong = 0;
        for (const Dot &dot : ink.dots) {
            const int px = x + dot.x, py = y + dot.y;
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height || shot.at(px, py) != dot.pixel) {
                if (++wrong >= limit)
                    break;
            }
        }
        return wrong;
    };
    for (int y = area.top - ink.bounds.top; y + ink.bounds.bottom <= area.bottom; ++y) {
        for (int x = area.left; x + ink.advance.cx <= area.right; ++x) {
            best.fits = true;
            const size_t wrong = wrongAt(x, y, best.wrong);
            if (wrong < best.wrong) {
                best.wrong = wrong;
                best.x = x;
                best.y = y;
                if (wrong == 0)
                    return best;
            }
        }
    }
    if (!best.fits)
        return best;
    for (const Dot &dot : ink.dots) {
        const int px = best.x + dot.x, py = best.y + dot.y;
        if (px < 0 || py < 0 || px >= shot.width || py >= shot.height || shot.at(px, py) != dot.pixel) {
            best.wrongLeft = std::min(best.wrongLeft, dot.x);
            best.wrongRight = std::max(best.wrongRight, dot.x);
        }
    }
    return best;
}

// --------------------------------------------------------------- window

// Every pixel of the caption's ink is in `shot`, where its control is.
bool FoundWhole(const Picture &shot, const Caption &caption)
{
    const uint32_t background = Background(shot, caption.area);
    const Ink ink = InkOf(caption, background);
    REQUIRE_FALSE(ink.dots.empty());
    const Match match = Find(shot, ink, caption.area);
    CHECK_MESSAGE(match.fits, "the text, ", ink.advance.cx, " x ", ink.advance.cy, ", does not fit its control, ",
                  caption.area.right - caption.area.left, " x ", caption.area.bottom - caption.area.top);
    if (match.fits) {
        CHECK_MESSAGE(match.wrong == 0, match.wrong, " of the ", ink.dots.size(), " pixels of its ink differ at best, at ",
                      match.x, ",", match.y, ", in its columns ", match.wrongLeft, " to ", match.wrongRight, " of ",
                      ink.bounds.left, " to ", ink.bounds.right - 1, " (advance ", ink.advance.cx, ")");
    }
    return match.fits && match.wrong == 0;
}

Picture Capture(TForm1 &form)
{
    const HWND window = win32::WindowOf(&form)->handle();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TApplication::processMessages();
    return pixels::Capture(window);
}

// ------------------------------------------------------------- pictures

std::string PictureFolder()
{
    const char *folder = std::getenv("CAPTION_PICTURES");
    return folder ? folder : "";
}

using pixels::SaveBmp;

std::string ScaleName()
{
    char text[16];
    std::snprintf(text, sizeof text, "%g", win32::ScaleFactor());
    return text;
}

// The scale and the look: runs in other looks keep files of their own.
std::string PictureName()
{
    return ScaleName() + (HighContrast() ? "-contrast" : "");
}

// ---------------------------------------------------------------- tests

std::string EnabledButtons(const TForm1 &form)
{
    std::string names;
    for (const TBitBtn *button : {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto})
        if (button->enabled())
            names += (names.empty() ? "" : " ") + ToUtf8(button->caption());
    return names;
}

struct Step {
    const char *state;
    std::function<void(TForm1 &)> act;
};

TEST_CASE("every caption of the window is drawn whole, in each state of a run")
{
    std::deque<String> answers{u"42", u"5"};
    size_t unanswered = 0;
    SetPromptWatcher([&](TPromptAccess &prompt) {
        String text = u"1";
        if (answers.empty()) {
            ++unanswered;
        } else {
            text = answers.front();
            answers.pop_front();
        }
        prompt.selectAll();
        prompt.type(text);
        prompt.answer(TPromptAccess::Action::Ok);
    });

    TForm1 form;
    form.Timer1->setInterval(Held);
    form.show();
    REQUIRE(TApplication::processMessagesUntil([&] { return form.shown(); }, Deadline));
    TApplication::processMessages();
    MESSAGE("scale ", ScaleName(), ", visual styles ", win32::VisualStyles() ? "on" : "off");

    const auto press = [](TBitBtn *TForm1::*button) {
        return [button](TForm1 &f) {
            REQUIRE_MESSAGE((f.*button)->enabled(), ToUtf8((f.*button)->caption()), " is disabled");
            (f.*button)->click();
        };
    };
    const Step steps[] = {
        {"at rest", [](TForm1 &) {}},
        {"by hand, after Start", press(&TForm1::bbStart)},
        {"by hand, x read", press(&TForm1::bbNext)},
        {"by hand, the condition", press(&TForm1::bbNext)},
        {"by hand, the verdict", press(&TForm1::bbNext)},
        {"by hand, Pause turns it automatic", press(&TForm1::bbPauseAuto)},
        {"at rest after Stop", press(&TForm1::bbStop)},
        {"automatic, after Auto", press(&TForm1::bbAuto)},
        {"automatic, paused", press(&TForm1::bbPauseAuto)},
        {"paused, x read", press(&TForm1::bbNext)},
        {"paused, the condition", press(&TForm1::bbNext)},
        {"automatic again", press(&TForm1::bbPauseAuto)},
        {"at rest after the automatic run", press(&TForm1::bbStop)},
    };

    const std::string folder = PictureFolder();
    std::set<std::string> buttonStates; // "Auto enabled", ...
    std::set<std::string> failed;
    int n = 0;
    for (const Step &step : steps) {
        step.act(form);
        TApplication::processMessages();
        const std::string state = std::string(step.state) + " [" + EnabledButtons(form) + "]";
        INFO("state: ", state);
        const Picture shot = Capture(form);
        std::vector<Caption> captions;
        Collect(&form, captions);
        std::vector<const TControl *> shown{form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto,
                                            form.Label2,  form.Label3, form.Label4, form.Label8, form.Label9,
                                            form.z_x};
        shown.insert(shown.end(), form.ACodeString.begin(), form.ACodeString.end());
        for (const TControl *control : shown)
            CHECK_MESSAGE(std::any_of(captions.begin(), captions.end(),
                                      [&](const Caption &c) { return c.control == control; }),
                          "a caption is missing: ", ToUtf8(control->text()));
        if (!folder.empty())
            SaveBmp(shot, {0, 0, shot.width, shot.height},
                    folder + "\\window-" + PictureName() + "-" + std::to_string(++n) + ".bmp");
        for (const Caption &caption : captions) {
            INFO(caption.name);
            if (!FoundWhole(shot, caption))
                failed.insert(caption.name);
            if (const auto *button = dynamic_cast<const TBitBtn *>(caption.control)) {
                const std::string seen = ToUtf8(button->caption()) + (button->enabled() ? "-enabled" : "-disabled");
                if (buttonStates.insert(seen).second && !folder.empty()) {
                    RECT around = caption.area;
                    InflateRect(&around, 2, 2);
                    SaveBmp(shot, around, folder + "\\button-" + PictureName() + "-" + seen + ".bmp");
                }
            }
        }
    }
    SetPromptWatcher({});
    std::string failedNames;
    for (const std::string &name : failed)
        failedNames += "\n  " + name;
    CHECK_MESSAGE(failed.empty(), "captions cut off:", failedNames);
    CHECK_EQ(unanswered, size_t(0));
    // Each button was seen both ways.
    for (const TBitBtn *button : {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto}) {
        INFO(ToUtf8(button->caption()));
        CHECK(buttonStates.count(ToUtf8(button->caption()) + "-enabled"));
        CHECK(buttonStates.count(ToUtf8(button->caption()) + "-disabled"));
    }
}

// Wine places the glyphs of a face it draws without antialiasing by their own
// advances, which can be wider than the metrics say ("A" in Liberation Sans at
// 11 px, a pixel each): a caption drawn only as wide as it measures loses its
// last columns. A row of them ends well past the advance box on such a face.
TEST_CASE("a button's caption is drawn whole, however far its glyphs are placed past its metrics")
{
    TForm1 form;
    form.Timer1->setInterval(Held);
    form.show();
    REQUIRE(TApplication::processMessagesUntil([&] { return form.shown(); }, Deadline));
    TApplication::processMessages();
    TBitBtn *button = form.bbAuto;
    for (const char16_t *text : {u"Auto", u"AAAo", u"VAVo", u"AVAWAo", u"Ay"}) {
        for (const bool enabled : {true, false}) {
            button->setCaption(text);
            button->setEnabled(enabled);
            TApplication::processMessages();
            const Picture shot = Capture(form);
            std::vector<Caption> captions;
            Collect(button, captions);
            REQUIRE_EQ(captions.size(), size_t(1));
            INFO(captions.front().name);
            CHECK(FoundWhole(shot, captions.front()));
        }
    }
}

} // namespace

// --scale FACTOR and --contrast high are read as the program reads them,
// before the application object; the rest goes to doctest.
int main(int argc, char **argv)
{
    std::vector<std::string> ours{argv[0]};
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--scale") == 0 || std::strcmp(argv[i], "--contrast") == 0) && i + 1 < argc) {
            ours.push_back(argv[i]);
            ours.push_back(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    const TCommandLine options = ReadCommandLine(ours);
    if (options.exitCode) {
        std::fputs(options.error.c_str(), stderr);
        return *options.exitCode;
    }
    if (options.highContrast)
        RequestHighContrast(true);
    if (options.scale > 0)
        TApplication::setScaleFactor(options.scale);
    int count = int(rest.size());
    TApplication application(count, rest.data());
    return testing::run(count, rest.data());
}
