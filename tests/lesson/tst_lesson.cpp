// The lesson played through the layer's own interface: runs by hand and
// automatically, x typed into the real prompt, Pause and Stop, the timer and
// the five buttons. Nothing here knows the toolkit, so the same test runs on
// each backend.

#include "Unit1.h"

#include "lessonrows.h"
#include "texts.h"
#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/dialogs.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Colours by the lesson's names, so that a failure reads as the window does.
namespace doctest {
template <>
struct StringMaker<TColor> {
    static String convert(TColor colour);
};
} // namespace doctest

doctest::String doctest::StringMaker<TColor>::convert(TColor colour)
{
    return lesson_texts::ColourName(colour).c_str();
}

namespace {

using lesson_texts::Finished;
using lesson_texts::NotTwoDigit;
using lesson_texts::Prompt;
using lesson_texts::ReadColour;
using lesson_texts::TwoDigit;
const String PromptCaption = lesson_texts::DialogTitle;

// The pace of the tests that let the timer run on its own.
constexpr int Short = 50;
// A re-armed timer that waits this long ticks only when a test brings it on.
constexpr int Held = 60000;
// No wait in this test comes near it unless something hangs.
constexpr int Deadline = 10000;

// A list doctest can print.
template <class T>
struct List {
    std::vector<T> items;
    bool operator==(const List &) const = default;

    friend std::ostream &operator<<(std::ostream &out, const List &list)
    {
        out << '[';
        for (size_t i = 0; i < list.items.size(); ++i)
            out << (i ? ", " : "") << doctest::toString(list.items[i]);
        return out << ']';
    }
};

using Lines = List<String>;

// What the window shows and holds at one moment.
struct Snapshot {
    int highlighted = 0; // the one yellow row (from 1); 0 none; -1 rows coloured otherwise
    int selected = 0;    // the one selected row; 0 none; -1 more than one
    String cell = u"?!";
    TColor cellColour = clInfoBk;
    Lines screen;
    std::string buttons = "Start Auto"; // the enabled ones
    int nextStep = 0;
    bool automatic = false;
    bool timerOn = false;
    bool timerRunning = false;
    List<TColor> rowText; // text colour of each code row
};

int selectedRow(const TForm1 &form)
{
    int found = 0;
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        if (!form.ACodeString[i]->selected())
            continue;
        if (found)
            return -1;
        found = int(i) + 1;
    }
    return found;
}

std::string enabledButtons(const TForm1 &form)
{
    const std::pair<const TBitBtn *, const char *> buttons[] = {
        {form.bbStart, "Start"}, {form.bbNext, "Next"}, {form.bbStop, "Stop"},
        {form.bbAuto, "Auto"},   {form.bbPauseAuto, "Pause"},
    };
    std::string names;
    for (const auto &[button, name] : buttons) {
        if (button->enabled())
            names += (names.empty() ? "" : " ") + std::string(name);
    }
    return names;
}

Snapshot snapshot(const TForm1 &form)
{
    Snapshot s;
    s.highlighted = highlightedRow(form);
    s.selected = selectedRow(form);
    s.cell = form.z_x->caption();
    s.cellColour = form.z_x->color();
    s.screen.items = form.mOut->lines();
    s.buttons = enabledButtons(form);
    s.nextStep = form.NextStep;
    s.automatic = form.Auto;
    s.timerOn = form.Timer1->enabled();
    s.timerRunning = form.Timer1->running();
    for (const TLabel *row : form.ACodeString)
        s.rowText.items.push_back(row->controlFont().color);
    return s;
}

// Each field that differs is a failure of its own, at the caller's line: the
// checks are written out where the macro is used.
#define CHECK_WINDOW(actual, wanted)                                                                  \
    [](const Snapshot &window, const Snapshot &expected) {                                           \
        CHECK_EQ(window.highlighted, expected.highlighted);                                           \
        CHECK_EQ(window.selected, expected.selected);                                                 \
        CHECK_EQ(window.cell, expected.cell);                                                         \
        CHECK_EQ(window.cellColour, expected.cellColour);                                             \
        CHECK_EQ(window.screen, expected.screen);                                                     \
        CHECK_EQ(window.buttons, expected.buttons);                                                   \
        CHECK_EQ(window.nextStep, expected.nextStep);                                                 \
        CHECK_EQ(window.automatic, expected.automatic);                                               \
        CHECK_EQ(window.timerOn, expected.timerOn);                                                   \
        CHECK_EQ(window.timerRunning, expected.timerRunning);                                         \
        CHECK_EQ(window.rowText, expected.rowText);                                                   \
    }((actual), (wanted))

const char *const HandButtons = "Next Stop Pause";
const char *const AutoButtons = "Stop Pause";

// The window at rest with `screen` on the screen and every row's text in `text`.
Snapshot atRest(Lines screen, TColor text = clBlack)
{
    Snapshot s;
    s.screen = std::move(screen);
    s.rowText.items.assign(lesson_texts::Listing.size(), text);
    return s;
}

void light(Snapshot &s, int row)
{
    s.highlighted = row;
    s.selected = row;
}

// The screen at the end of a run that read `typed`.
Lines endScreen(const String &typed, bool twoDigit)
{
    return Lines{{Prompt + typed, twoDigit ? TwoDigit : NotTwoDigit, Finished}};
}

// The window after each statement of a run that reads `typed`, shown in the
// cell as `cell`: after state 0, after reading, after the condition, after
// the verdict, and after the end. `text` is the rows' colour before the run.
std::vector<Snapshot> runSteps(const String &typed, const String &cell, bool twoDigit, bool automatic,
                               TColor text)
{
    std::vector<Snapshot> steps;
    Snapshot s = atRest({}, text);
    light(s, 4);
    s.screen = Lines{{Prompt}};
    s.buttons = automatic ? AutoButtons : HandButtons;
    s.nextStep = 1;
    s.automatic = automatic;
    s.timerOn = automatic;
    s.timerRunning = automatic;
    steps.push_back(s);

    light(s, 5);
    s.cell = cell;
    s.cellColour = clYellow;
    s.screen = Lines{{Prompt + typed}};
    s.nextStep = 2;
    steps.push_back(s);

    light(s, 6);
    s.cellColour = ReadColour;
    s.nextStep = twoDigit ? 10 : 20;
    s.rowText.items[5] = twoDigit ? clGreen : clMaroon;
    s.rowText.items[6] = clGreen;
    s.rowText.items[7] = clMaroon;
    s.rowText.items[8] = clMaroon;
    steps.push_back(s);

    light(s, twoDigit ? 7 : 9);
    s.screen.items.push_back(twoDigit ? TwoDigit : NotTwoDigit);
    s.nextStep = 70;
    steps.push_back(s);

    steps.push_back(atRest(endScreen(typed, twoDigit)));
    return steps;
}

// ------------------------------------------------------------ the prompt

using Action = TPromptAccess::Action;

struct Answer {
    String text; // typed over the whole entry; empty deletes it
    Action action = Action::Ok;
};

// What a prompt showed when it opened, and the window behind it.
struct Seen {
    String caption;
    String prompt;
    String text;
    String selected;
    bool editFocused = false;
    int maxLength = 0;
    String typed; // the entry once the answer was typed
    Snapshot window;
};

// Answers each prompt through the real dialog with the next scripted answer.
class Prompts {
public:
    explicit Prompts(const TForm1 &form) : m_form(form)
    {
        SetPromptWatcher([this](TPromptAccess &prompt) { answer(prompt); });
    }
    ~Prompts() { SetPromptWatcher(nullptr); }
    Prompts(const Prompts &) = delete;
    Prompts &operator=(const Prompts &) = delete;

    void ok(const String &text) { answers.push_back({text, Action::Ok}); }
    // "ok:text", "enter:text", "cancel", "cancel:text", "esc", "esc:text" or "close".
    void script(std::initializer_list<std::u16string_view> lines)
    {
        for (const std::u16string_view line : lines) {
            const size_t colon = line.find(u':');
            const std::u16string_view kind = line.substr(0, colon);
            const String text(colon == line.npos ? std::u16string_view() : line.substr(colon + 1));
            Action action = Action::Ok;
            if (kind == u"enter")
                action = Action::Enter;
            else if (kind == u"cancel")
                action = Action::Cancel;
            else if (kind == u"esc")
                action = Action::Escape;
            else if (kind == u"close")
                action = Action::Close;
            else
                CHECK(kind == u"ok");
            answers.push_back({text, action});
        }
    }

    std::deque<Answer> answers;
    // Done behind each prompt while it is open, before it is answered.
    std::function<void()> whileOpen;
    std::vector<Seen> seen;
    // Prompts that came with no answer left; each got "1" so the run goes on.
    int unscripted = 0;

private:
    void answer(TPromptAccess &prompt)
    {
        Seen now{prompt.caption(), prompt.prompt(), prompt.text(), prompt.selectedText(), prompt.editFocused(),
                 prompt.maxLength(), {}, snapshot(m_form)};
        if (whileOpen)
            whileOpen();
        Answer next{u"1", Action::Ok};
        if (answers.empty()) {
            ++unscripted;
        } else {
            next = answers.front();
            answers.pop_front();
        }
        prompt.selectAll();
        prompt.type(next.text);
        now.typed = prompt.text();
        seen.push_back(std::move(now));
        prompt.answer(next.action);
    }

    const TForm1 &m_form;
};

// ------------------------------------------------------------ the window

// One lesson window, shown. The rows of a table take turns at one: making,
// showing and destroying a window is slow under Wine. The first row finds it
// as it first came up, each later one as the lesson's own Stop leaves it.
struct LessonWindow {
    TForm1 form;
    // The timer as the window set it up; a row may change both.
    TNotifyEvent ownTick = form.Timer1->OnTimer;
    int ownInterval = form.Timer1->interval();
    bool used = false;

    LessonWindow()
    {
        form.show();
        CHECK(TApplication::processMessagesUntil([this] { return form.shown(); }, Deadline));
        TApplication::processMessages();
    }

    LessonWindow(const LessonWindow &) = delete;
    LessonWindow &operator=(const LessonWindow &) = delete;
};

// A row's turn at the window, with its prompts answered from a script.
struct Lesson {
    LessonWindow &window;
    TForm1 &form;
    Prompts prompts{form};
    // NextStep at each tick of the timer, and the window after its step.
    std::vector<int> ticks;
    std::vector<Snapshot> afterTick;
    bool held = false;
    // The window as the row found it.
    Snapshot rest = atRest({}, clWindowText);

    explicit Lesson(LessonWindow &shared) : window(shared), form(shared.form)
    {
        if (window.used)
            restart();
        window.used = true;
    }

    ~Lesson()
    {
        CHECK_EQ(prompts.unscripted, 0);
        CHECK_EQ(prompts.answers.size(), size_t(0));
        // No tick may reach this row's records once it is gone.
        form.Timer1->OnTimer = window.ownTick;
    }

    Lesson(const Lesson &) = delete;
    Lesson &operator=(const Lesson &) = delete;

    // The code rows' text colour before the row's first run.
    TColor restText() const { return rest.rowText.items.at(0); }

    // Stop ends whatever the row before left: its button where a run is on,
    // else the handler itself, as the run's last statement calls it. The
    // window must then be at rest, so that a Stop that leaves anything
    // behind fails here instead of passing it on. A run started and stopped
    // at once then leaves the same screen whatever that row did.
    void restart()
    {
        INFO("bringing the window back to rest for this row");
        form.Timer1->OnTimer = window.ownTick;
        form.Timer1->setInterval(window.ownInterval);
        if (form.bbStop->enabled())
            form.bbStop->click();
        else
            form.bbStopClick(nullptr);
        TApplication::processMessages();
        const Snapshot stopped = snapshot(form);
        CHECK_WINDOW(stopped, atRest(stopped.screen));
        CHECK_EQ(stopped.screen.items.empty() ? String() : stopped.screen.items.back(), Finished);

        CHECK_EQ(perform({"start", "stop"}), "");
        TApplication::processMessages();
        rest = atRest(Lines{{Prompt, Finished}});
        CHECK_WINDOW(snapshot(form), rest);
        CHECK(prompts.seen.empty());
    }

    // Every tick still goes to the window's own handler; the state it found
    // and the window it left are kept.
    void recordTicks()
    {
        form.Timer1->OnTimer = [this](TObject *sender) {
            ticks.push_back(form.NextStep);
            if (held)
                form.Timer1->setInterval(Held);
            form.Timer1Timer(sender);
            afterTick.push_back(snapshot(form));
        };
    }

    // The timer runs at the tests' pace, each tick the window's own.
    void pace()
    {
        held = false;
        form.Timer1->setInterval(Short);
        recordTicks();
    }

    // The timer ticks only when `tick` brings it on: whatever the window arms
    // waits a minute.
    void hold()
    {
        held = true;
        form.Timer1->setInterval(Held);
        recordTicks();
    }

    // The pending tick, now, through the real timer; an error or nothing.
    std::string tick()
    {
        if (!form.Timer1->running())
            return "tick: no tick is pending";
        hurry();
        const size_t before = ticks.size();
        if (!TApplication::processMessagesUntil([&] { return ticks.size() > before; }, Deadline))
            return "tick: none came";
        return ticks.size() == before + 1 ? "" : "tick: more than one came";
    }

    // The pending tick, due in `Short` ms instead.
    void hurry()
    {
        if (!form.Timer1->running())
            return;
        form.Timer1->setEnabled(false);
        form.Timer1->setInterval(Short);
        form.Timer1->setEnabled(true);
        if (held)
            form.Timer1->setInterval(Held);
    }

    // A hand run that reads 42, `nexts` statements past the first.
    void runByHand(int nexts)
    {
        prompts.ok(u"42");
        form.bbStart->click();
        for (int i = 0; i < nexts; ++i)
            form.bbNext->click();
    }

    // "start", "next", "stop", "auto", "pause" (buttons, which must be
    // enabled) and "tick"; an error or nothing.
    std::string perform(std::initializer_list<std::string_view> actions)
    {
        for (const std::string_view action : actions) {
            if (action == "tick") {
                if (std::string failure = tick(); !failure.empty())
                    return failure;
                continue;
            }
            TBitBtn *button = action == "start"   ? form.bbStart
                              : action == "next"  ? form.bbNext
                              : action == "stop"  ? form.bbStop
                              : action == "auto"  ? form.bbAuto
                              : action == "pause" ? form.bbPauseAuto
                                                  : nullptr;
            if (!button)
                return "unknown action " + std::string(action);
            if (!button->enabled())
                return std::string(action) + ": the button is disabled";
            button->click();
        }
        return {};
    }
};

// Lets `ms` of messages and ticks pass.
void pass(int ms)
{
    TApplication::processMessagesUntil([] { return false; }, ms);
}

std::string joined(std::initializer_list<std::string_view> actions)
{
    std::string text;
    for (const std::string_view action : actions)
        text += (text.empty() ? "" : " ") + std::string(action);
    return text;
}

} // namespace

// ------------------------------------------------------------ at rest

TEST_CASE("the window at rest")
{
    // A window of its own: this is how it first comes up.
    LessonWindow window;
    Lesson lesson(window);
    CHECK_WINDOW(snapshot(lesson.form), atRest({}, clWindowText));
    CHECK_EQ(lesson.form.Timer1->interval(), 1000);
    CHECK_EQ(lesson.form.x_x, 0);
    CHECK_EQ(lesson.form.ACodeString.size(), size_t(10));
    Lines captions;
    for (const TLabel *row : lesson.form.ACodeString)
        captions.items.push_back(row->caption());
    CHECK_EQ(captions, Lines{lesson_texts::Listing});

    // At rest the timer stays off: nothing happens however long one waits.
    pass(3 * Short);
    CHECK_WINDOW(snapshot(lesson.form), atRest({}, clWindowText));
    CHECK(lesson.prompts.seen.empty());
}

// ------------------------------------------------------------ the buttons

TEST_CASE("the enabled buttons in each situation")
{
    struct Row {
        const char *name;
        std::initializer_list<std::string_view> actions;
        std::initializer_list<std::u16string_view> answers;
        const char *buttons;
        bool automatic;
        bool timerOn;
    };
    const Row rows[] = {
        {"at rest", {}, {}, "Start Auto", false, false},
        {"by hand, after Start", {"start"}, {}, HandButtons, false, false},
        {"by hand, after reading", {"start", "next"}, {u"ok:42"}, HandButtons, false, false},
        {"by hand, verdict shown", {"start", "next", "next", "next"}, {u"ok:42"}, HandButtons, false, false},
        {"by hand, at the end", {"start", "next", "next", "next", "next"}, {u"ok:42"}, "Start Auto", false, false},
        {"by hand, Pause", {"start", "pause"}, {}, AutoButtons, true, true},
        {"by hand, Pause twice", {"start", "pause", "pause"}, {}, HandButtons, false, false},
        {"by hand, Stop", {"start", "next", "stop"}, {u"ok:42"}, "Start Auto", false, false},
        {"Auto", {"auto"}, {}, AutoButtons, true, true},
        {"Auto, after reading", {"auto", "tick"}, {u"ok:7"}, AutoButtons, true, true},
        {"Auto, Pause", {"auto", "tick", "pause"}, {u"ok:7"}, HandButtons, false, false},
        {"Auto, Pause twice", {"auto", "tick", "pause", "pause"}, {u"ok:7"}, AutoButtons, true, true},
        {"Auto, Pause, Next", {"auto", "tick", "pause", "next"}, {u"ok:7"}, HandButtons, false, false},
        {"Auto, at the end", {"auto", "tick", "tick", "tick", "tick"}, {u"ok:7"}, "Start Auto", false, false},
        {"Auto, Stop", {"auto", "tick", "stop"}, {u"ok:7"}, "Start Auto", false, false},
        {"Start after an automatic run", {"auto", "tick", "tick", "tick", "tick", "start"}, {u"ok:7"},
         HandButtons, false, false},
        {"Auto after a hand run", {"start", "next", "stop", "auto"}, {u"ok:7"}, AutoButtons, true, true},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.hold();
        lesson.prompts.script(row.answers);
        CHECK_EQ(lesson.perform(row.actions), "");
        CHECK_EQ(enabledButtons(lesson.form), row.buttons);
        CHECK_EQ(lesson.form.Auto, row.automatic);
        CHECK_EQ(lesson.form.Timer1->enabled(), row.timerOn);
        CHECK_EQ(lesson.form.Timer1->running(), row.timerOn);
        CHECK_EQ(lesson.prompts.seen.size(), row.answers.size());
    }
}

TEST_CASE("a disabled button does nothing")
{
    struct Row {
        std::initializer_list<std::string_view> actions;
        const char *button;
    };
    const Row rows[] = {
        {{}, "Next"},          {{}, "Stop"},          {{}, "Pause"},
        {{"start"}, "Start"},  {{"start"}, "Auto"},
        {{"auto"}, "Start"},   {{"auto"}, "Next"},    {{"auto"}, "Auto"},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(joined(row.actions), ", then ", row.button);
        Lesson lesson(window);
        lesson.hold();
        CHECK_EQ(lesson.perform(row.actions), "");
        const Snapshot before = snapshot(lesson.form);
        const std::string_view name = row.button;
        TBitBtn *button = name == "Start"  ? lesson.form.bbStart
                          : name == "Next" ? lesson.form.bbNext
                          : name == "Stop" ? lesson.form.bbStop
                          : name == "Auto" ? lesson.form.bbAuto
                                           : lesson.form.bbPauseAuto;
        CHECK(!button->enabled());
        button->click();
        TApplication::processMessages();
        CHECK_WINDOW(snapshot(lesson.form), before);
        CHECK(lesson.prompts.seen.empty());
        CHECK(lesson.ticks.empty());
    }
}

// ------------------------------------------------------------ by hand

struct RunRow {
    const char *name;
    String typed;
    int32_t value;
    String cell;
    bool twoDigit;
};

const RunRow RunRows[] = {
    {"42", u"42", 42, u"42", true},
    {"10, lowest two-digit", u"10", 10, u"10", true},
    {"99, highest two-digit", u"99", 99, u"99", true},
    {"$1F is 31", u"$1F", 31, u"31", true},
    {"leading spaces", u"  42", 42, u"42", true},
    {"9", u"9", 9, u"9", false},
    {"100", u"100", 100, u"100", false},
    {"0", u"0", 0, u"0", false},
    {"-10", u"-10", -10, u"-10", false},
    {"-99", u"-99", -99, u"-99", false},
    {"$FFFFFFFF is -1", u"$FFFFFFFF", -1, u"-1", false},
    {"-0", u"-0", 0, u"0", false},
    {"largest", u"2147483647", INT32_MAX, u"2147483647", false},
    {"smallest", u"-2147483648", INT32_MIN, u"-2147483648", false},
};

TEST_CASE("a run by hand, statement by statement")
{
    LessonWindow window;
    for (const RunRow &row : RunRows) {
        for (const Action key : {Action::Ok, Action::Enter}) {
            INFO(row.name, ", ", key == Action::Ok ? "OK" : "Enter");
            Lesson lesson(window);
            lesson.prompts.answers.push_back({row.typed, key});
            const std::vector<Snapshot> steps = runSteps(row.typed, row.cell, row.twoDigit, false, lesson.restText());

            lesson.form.bbStart->click();
            CHECK_WINDOW(snapshot(lesson.form), steps[0]);
            CHECK(lesson.prompts.seen.empty());

            lesson.form.bbNext->click();
            CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
            if (!lesson.prompts.seen.empty()) {
                // While asking: row 5 lit, the cell untouched, the prompt on the screen.
                Snapshot asking = steps[0];
                light(asking, 5);
                CHECK_WINDOW(lesson.prompts.seen[0].window, asking);
            }
            CHECK_EQ(lesson.form.x_x, row.value);
            CHECK_WINDOW(snapshot(lesson.form), steps[1]);

            for (size_t step = 2; step < steps.size(); ++step) {
                INFO("Next ", step);
                lesson.form.bbNext->click();
                CHECK_WINDOW(snapshot(lesson.form), steps[step]);
            }
            CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
            // Stop leaves x as it was.
            CHECK_EQ(lesson.form.x_x, row.value);
        }
    }
}

// What StrToIntDef accepts, as the prompt sees it: an accepted entry ends
// the prompt with its number, echoed on the screen exactly as typed; a
// refused one brings the prompt back holding it, all selected.
TEST_CASE("typed entries")
{
    struct Row {
        String typed;
        bool accepted;
        int32_t value;
    };
    const Row rows[] = {
        {u"42", true, 42},
        {u" 7", true, 7},
        {u"   42", true, 42},
        {u"+5", true, 5},
        {u"-10", true, -10},
        {u"-0", true, 0},
        {u"+0", true, 0},
        {u"010", true, 10},
        {u"$1F", true, 31},
        {u"$1f", true, 31},
        {u"x1F", true, 31},
        {u"X1f", true, 31},
        {u"0x10", true, 16},
        {u"0X10", true, 16},
        {u"-$1F", true, -31},
        {u"+$10", true, 16},
        {u"-0x1F", true, -31},
        {u"$7FFFFFFF", true, INT32_MAX},
        {u"$80000000", true, INT32_MIN},
        {u"$FFFFFFFF", true, -1},
        {u"$00000000001", true, 1},
        {u"2147483647", true, INT32_MAX},
        {u"-2147483648", true, INT32_MIN},
        {u"-32000", true, -32000},
        {u"-32002", true, -32002},
        {String(253, u' ') + u"42", true, 42},
        {u"00000000000000000000000000042", true, 42},
        {u"$0000000000FF", true, 255},
        {u"abc", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"+", false, 0},
        {u"-", false, 0},
        {u"$", false, 0},
        {u"0x", false, 0},
        {u"x", false, 0},
        {u"42 ", false, 0},
        {u"- 42", false, 0},
        {u"+-5", false, 0},
        {u"--5", false, 0},
        {u"4 2", false, 0},
        {u"12a", false, 0},
        {u"1e3", false, 0},
        {u"1.5", false, 0},
        {u"\t42", false, 0},
        {u"$G", false, 0},
        {u"$100000000", false, 0},
        {u"-32001", false, 0},
        {u"$FFFF82FF", false, 0},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"\u0664\u0662", false, 0},
        {u"\uFF14\uFF12", false, 0},
        // Foreign, invisible and wide characters come back exactly as typed.
        {u"сорок два", false, 0},
        {u"\u200F42", false, 0},
        {u"\u202A42\u202C", false, 0},
        {u"4\u200B2", false, 0},
        {u"\u00A042", false, 0},
        {u"42\U0001F600", false, 0},
        {String(255, u'я'), false, 0},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO("typed ", row.typed);
        Lesson lesson(window);
        lesson.prompts.ok(row.typed);
        if (!row.accepted)
            lesson.prompts.ok(u"7");
        lesson.form.bbStart->click();
        lesson.form.bbNext->click();

        const std::vector<Seen> &seen = lesson.prompts.seen;
        CHECK_EQ(seen.size(), size_t(row.accepted ? 1 : 2));
        if (!seen.empty())
            CHECK_EQ(seen[0].typed, row.typed);
        if (!row.accepted && seen.size() == 2) {
            CHECK_EQ(seen[1].text, row.typed);
            CHECK_EQ(seen[1].selected, row.typed);
            // Behind the second prompt the cell never showed the refused entry.
            CHECK_EQ(seen[1].window.cell, u"?!");
            CHECK_EQ(seen[1].window.cellColour, clInfoBk);
        }
        const int32_t value = row.accepted ? row.value : 7;
        CHECK_EQ(lesson.form.x_x, value);
        CHECK_EQ(lesson.form.z_x->caption(), IntToStr(value));
        CHECK_EQ(lesson.form.z_x->color(), clYellow);
        CHECK_EQ(Lines{lesson.form.mOut->lines()}, Lines{{Prompt + (row.accepted ? row.typed : String(u"7"))}});
        CHECK_EQ(lesson.form.NextStep, 2);
    }
}

// Cancel, Esc, the close box and refused entries bring the prompt back at
// once, with the last entry that OK or Enter gave, all of it selected.
TEST_CASE("the prompt comes back until a number is given")
{
    struct Row {
        const char *name;
        std::initializer_list<std::u16string_view> answers;
        std::initializer_list<std::u16string_view> shown; // each prompt's entry when it opened
        String accepted;
        int32_t value;
    };
    const Row rows[] = {
        {"letters", {u"ok:abc", u"ok:42"}, {u"", u"abc"}, u"42", 42},
        {"Cancel first", {u"cancel", u"ok:7"}, {u"", u""}, u"7", 7},
        {"Esc first", {u"esc", u"ok:7"}, {u"", u""}, u"7", 7},
        {"close box first", {u"close", u"ok:7"}, {u"", u""}, u"7", 7},
        {"empty", {u"ok:", u"ok:5"}, {u"", u""}, u"5", 5},
        {"-32001", {u"ok:-32001", u"ok:5"}, {u"", u"-32001"}, u"5", 5},
        {"-32001 twice", {u"ok:-32001", u"ok:-32001", u"ok:0"}, {u"", u"-32001", u"-32001"}, u"0", 0},
        {"Cancel keeps the refused entry", {u"ok:abc", u"cancel", u"ok:12"}, {u"", u"abc", u"abc"}, u"12", 12},
        {"Cancel drops what was typed", {u"ok:q", u"cancel:zz", u"ok:3"}, {u"", u"q", u"q"}, u"3", 3},
        {"Esc drops what was typed", {u"ok:q", u"esc:zz", u"ok:3"}, {u"", u"q", u"q"}, u"3", 3},
        {"several refusals", {u"ok:abc", u"ok:def", u"esc", u"close", u"enter:-5"},
         {u"", u"abc", u"def", u"def", u"def"}, u"-5", -5},
        {"Enter answers", {u"enter:y1", u"enter:99"}, {u"", u"y1"}, u"99", 99},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.prompts.script(row.answers);
        lesson.form.bbStart->click();
        Snapshot asking = snapshot(lesson.form);
        light(asking, 5);
        lesson.form.bbNext->click();

        const std::vector<Seen> &seen = lesson.prompts.seen;
        CHECK_EQ(seen.size(), row.shown.size());
        size_t i = 0;
        for (const std::u16string_view shown : row.shown) {
            if (i >= seen.size())
                break;
            INFO("prompt ", i + 1);
            CHECK_EQ(seen[i].caption, PromptCaption);
            CHECK_EQ(seen[i].prompt, Prompt);
            CHECK_EQ(seen[i].text, shown);
            CHECK_EQ(seen[i].selected, shown);
            CHECK_EQ(seen[i].maxLength, 255);
            CHECK(seen[i].editFocused);
            CHECK_WINDOW(seen[i].window, asking);
            ++i;
        }
        Snapshot read = asking;
        read.cell = IntToStr(row.value);
        read.cellColour = clYellow;
        read.screen = Lines{{Prompt + row.accepted}};
        read.nextStep = 2;
        CHECK_WINDOW(snapshot(lesson.form), read);
        CHECK_EQ(lesson.form.x_x, row.value);
    }
}

TEST_CASE("the box takes 255 characters")
{
    LessonWindow window;
    Lesson lesson(window);
    lesson.prompts.ok(String(300, u'1'));
    lesson.prompts.ok(u"12");
    lesson.form.bbStart->click();
    lesson.form.bbNext->click();
    const std::vector<Seen> &seen = lesson.prompts.seen;
    CHECK_EQ(seen.size(), size_t(2));
    if (seen.size() == 2) {
        CHECK_EQ(seen[0].typed, String(255, u'1'));
        CHECK_EQ(seen[1].text, String(255, u'1'));
    }
    CHECK_EQ(lesson.form.z_x->caption(), u"12");
}

// A press behind the open prompt, as an accessibility client's action or a
// script makes one, changes nothing there: the step that asks ends when x is
// read, and only the prompt's own answer ends it.
TEST_CASE("a button pressed behind the open prompt does nothing")
{
    LessonWindow window;
    for (const char *name : {"Next", "Stop", "Pause"}) {
        INFO(name, " pressed behind the prompt");
        Lesson lesson(window);
        TBitBtn *const button = std::string_view(name) == "Next"   ? lesson.form.bbNext
                                : std::string_view(name) == "Stop" ? lesson.form.bbStop
                                                                   : lesson.form.bbPauseAuto;
        lesson.prompts.ok(u"42");
        // Once: a second prompt, if the press opened one, is only answered.
        bool pressed = false;
        lesson.prompts.whileOpen = [button, &pressed] {
            if (std::exchange(pressed, true))
                return;
            CHECK(button->enabled());
            button->click();
        };
        lesson.form.bbStart->click();
        Snapshot asking = snapshot(lesson.form);
        light(asking, 5);
        lesson.form.bbNext->click();
        lesson.prompts.whileOpen = nullptr;
        TApplication::processMessages();
        CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
        Snapshot read = asking;
        read.cell = u"42";
        read.cellColour = clYellow;
        read.screen = Lines{{Prompt + u"42"}};
        read.nextStep = 2;
        CHECK_WINDOW(snapshot(lesson.form), read);
        CHECK(!lesson.form.Timer1->running());
    }
}

TEST_CASE("every run's first prompt is empty")
{
    struct Row {
        const char *name;
        std::initializer_list<std::string_view> firstRun;
        std::initializer_list<std::u16string_view> answers;
    };
    const Row rows[] = {
        {"after a finished run", {"start", "next", "next", "next", "next"}, {u"ok:abc", u"ok:42"}},
        {"after Stop", {"start", "next", "stop"}, {u"ok:17"}},
        {"after an automatic run", {"auto", "tick", "tick", "tick", "tick"}, {u"ok:5"}},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.hold();
        lesson.prompts.script(row.answers);
        CHECK_EQ(lesson.perform(row.firstRun), "");
        CHECK_EQ(lesson.form.NextStep, 0);
        const size_t before = lesson.prompts.seen.size();
        CHECK_EQ(before, row.answers.size());

        lesson.prompts.ok(u"8");
        CHECK_EQ(lesson.perform({"start", "next"}), "");
        CHECK_EQ(lesson.prompts.seen.size(), before + 1);
        if (lesson.prompts.seen.size() == before + 1) {
            CHECK_EQ(lesson.prompts.seen.back().text, u"");
            CHECK_EQ(lesson.prompts.seen.back().selected, u"");
        }
        CHECK_EQ(lesson.form.z_x->caption(), u"8");
        CHECK_EQ(Lines{lesson.form.mOut->lines()}, Lines{{Prompt + u"8"}});
    }
}

// ------------------------------------------------------------ automatically

TEST_CASE("an automatic run, tick by tick")
{
    struct Row {
        const char *name;
        std::initializer_list<std::u16string_view> answers;
        String typed; // the accepted entry
        String cell;
        bool twoDigit;
    };
    const Row rows[] = {
        {"42", {u"ok:42"}, u"42", u"42", true},
        {"7 after a refusal and Cancel", {u"ok:abc", u"cancel", u"ok:7"}, u"7", u"7", false},
        {"$1F by Enter", {u"enter:$1F"}, u"$1F", u"31", true},
        {"-10 after the close box", {u"close", u"ok:-10"}, u"-10", u"-10", false},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.prompts.script(row.answers);
        lesson.pace();
        const std::vector<Snapshot> steps = runSteps(row.typed, row.cell, row.twoDigit, true, lesson.restText());

        // The first statement at once, the prompt only on the first tick.
        lesson.form.bbAuto->click();
        CHECK_WINDOW(snapshot(lesson.form), steps[0]);
        CHECK(lesson.prompts.seen.empty());

        CHECK(TApplication::processMessagesUntil([&] { return lesson.ticks.size() >= 4; }, Deadline));
        const List<int> states{{1, 2, row.twoDigit ? 10 : 20, 70}};
        CHECK_EQ(List<int>{lesson.ticks}, states);
        CHECK_EQ(lesson.afterTick.size(), size_t(4));
        for (size_t i = 0; i < lesson.afterTick.size() && i + 1 < steps.size(); ++i) {
            INFO("tick ", i + 1);
            CHECK_WINDOW(lesson.afterTick[i], steps[i + 1]);
        }
        // While the prompt is open the timer is off: no tick can come.
        CHECK_EQ(lesson.prompts.seen.size(), row.answers.size());
        for (const Seen &seen : lesson.prompts.seen) {
            Snapshot asking = steps[0];
            light(asking, 5);
            asking.timerOn = false;
            asking.timerRunning = false;
            CHECK_WINDOW(seen.window, asking);
        }

        // The run is over: no tick follows.
        pass(4 * Short);
        CHECK_EQ(lesson.ticks.size(), size_t(4));
        CHECK_WINDOW(snapshot(lesson.form), steps.back());
    }
}

TEST_CASE("Auto after a finished run starts afresh at once")
{
    LessonWindow window;
    Lesson lesson(window);
    lesson.prompts.ok(u"42");
    lesson.form.bbStart->click();
    for (int i = 0; i < 4; ++i)
        lesson.form.bbNext->click();
    CHECK_WINDOW(snapshot(lesson.form), atRest(endScreen(u"42", true)));

    // The last run's screen and colours go; the first statement is performed
    // and the timer armed at the lesson's pace, before any prompt.
    lesson.form.bbAuto->click();
    CHECK_WINDOW(snapshot(lesson.form), runSteps(u"42", u"42", true, true, clBlack)[0]);
    CHECK_EQ(lesson.form.Timer1->interval(), 1000);
    CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
}

TEST_CASE("the timer drives an automatic run to its end")
{
    // The window's own tick handler, as the window set it up.
    LessonWindow window;
    Lesson lesson(window);
    lesson.prompts.ok(u"55");
    lesson.form.Timer1->setInterval(Short);
    lesson.form.bbAuto->click();
    const Lines end = endScreen(u"55", true);
    CHECK(TApplication::processMessagesUntil([&] { return Lines{lesson.form.mOut->lines()} == end; }, Deadline));
    CHECK_WINDOW(snapshot(lesson.form), atRest(end));
    CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
}

// With Auto each statement but the last switches the timer on; by hand none.
TEST_CASE("each statement re-arms the timer in automatic mode only")
{
    struct Row {
        const char *name;
        int32_t step;
        int32_t x;
        bool timerBefore;
        int32_t following;
    };
    const Row rows[] = {
        {"state 0", 0, 0, false, 1},
        {"state 1", 1, 0, false, 2},
        {"state 2, two-digit", 2, 42, false, 10},
        {"state 2, other", 2, 7, false, 20},
        {"state 10", 10, 42, false, 70},
        {"state 20", 20, 7, false, 70},
        {"state 70, timer on", 70, 42, true, 0},
        {"state 70, timer off", 70, 42, false, 0},
    };
    LessonWindow window;
    for (const bool automatic : {true, false}) {
        for (const Row &row : rows) {
            INFO(row.name, ", ", automatic ? "Auto" : "by hand");
            Lesson lesson(window);
            lesson.hold();
            if (row.step == 1)
                lesson.prompts.ok(u"42");
            lesson.form.Auto = automatic;
            lesson.form.NextStep = row.step;
            lesson.form.x_x = row.x;
            lesson.form.Timer1->setEnabled(row.timerBefore);
            lesson.form.ExecuteStep();
            const bool timerAfter = automatic && row.step != 70;
            CHECK_EQ(lesson.form.NextStep, row.following);
            CHECK_EQ(lesson.form.Timer1->enabled(), timerAfter);
            CHECK_EQ(lesson.form.Timer1->running(), timerAfter);
            CHECK_EQ(lesson.form.Auto, row.step == 70 ? false : automatic);
            CHECK_EQ(lesson.prompts.seen.size(), size_t(row.step == 1 ? 1 : 0));
        }
    }
}

TEST_CASE("a state the engine does not know changes nothing")
{
    LessonWindow window;
    for (const int32_t step : {-1, 3, 69, 71, 1000, INT32_MIN, INT32_MAX}) {
        for (const bool automatic : {false, true}) {
            INFO(step, ", ", automatic ? "Auto" : "by hand");
            Lesson lesson(window);
            lesson.prompts.ok(u"42");
            CHECK_EQ(lesson.perform({"start", "next", "next"}), "");
            lesson.form.NextStep = step;
            lesson.form.Auto = automatic;
            const Snapshot before = snapshot(lesson.form);
            lesson.form.ExecuteStep();
            CHECK_WINDOW(snapshot(lesson.form), before);
            lesson.form.bbNext->click();
            CHECK_WINDOW(snapshot(lesson.form), before);
            CHECK_EQ(lesson.form.x_x, 42);
            CHECK_EQ(lesson.prompts.seen.size(), size_t(1));
        }
    }
}

// ------------------------------------------------------------ Pause and Stop

struct PauseRow {
    const char *name;
    int steps;                          // statements done after the first
    std::initializer_list<int> remaining; // the states still to come
};

const PauseRow PauseRows[] = {
    {"before reading", 0, {1, 2, 10, 70}},
    {"before the condition", 1, {2, 10, 70}},
    {"before the verdict", 2, {10, 70}},
    {"before the end", 3, {70}},
};

TEST_CASE("Pause in a hand run goes on automatically")
{
    LessonWindow window;
    for (const PauseRow &row : PauseRows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.runByHand(row.steps);
        lesson.pace();

        Snapshot expected = snapshot(lesson.form);
        CHECK_EQ(expected.nextStep, *row.remaining.begin());
        lesson.form.bbPauseAuto->click();
        expected.buttons = AutoButtons;
        expected.automatic = true;
        expected.timerOn = true;
        expected.timerRunning = true;
        CHECK_WINDOW(snapshot(lesson.form), expected);
        CHECK(lesson.ticks.empty());

        CHECK(TApplication::processMessagesUntil([&] { return lesson.form.NextStep == 0; }, Deadline));
        CHECK_EQ(List<int>{lesson.ticks}, List<int>{row.remaining});
        CHECK_WINDOW(snapshot(lesson.form), atRest(endScreen(u"42", true)));
    }
}

TEST_CASE("Pause twice in a hand run cancels the tick")
{
    LessonWindow window;
    for (const PauseRow &row : PauseRows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.runByHand(row.steps);
        lesson.pace();

        const Snapshot before = snapshot(lesson.form);
        lesson.form.bbPauseAuto->click();
        CHECK(lesson.form.Timer1->running());
        lesson.form.bbPauseAuto->click();
        CHECK_WINDOW(snapshot(lesson.form), before);
        pass(3 * Short);
        CHECK_WINDOW(snapshot(lesson.form), before);
        CHECK(lesson.ticks.empty());

        // Hand stepping goes on where it stood.
        lesson.form.bbNext->click();
        const std::vector<int> remaining(row.remaining);
        CHECK_EQ(lesson.form.NextStep, remaining.size() > 1 ? remaining[1] : 0);
        CHECK_EQ(lesson.form.Timer1->enabled(), false);
        CHECK(lesson.ticks.empty());
    }
}

TEST_CASE("Pause in an automatic run, both ways")
{
    LessonWindow window;
    for (const PauseRow &row : PauseRows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.prompts.ok(u"42");
        lesson.hold();
        lesson.form.bbAuto->click();
        for (int i = 0; i < row.steps; ++i)
            CHECK_EQ(lesson.tick(), "");
        const std::vector<int> remaining(row.remaining);

        // To hand stepping: Next offered, the timer off.
        Snapshot expected = snapshot(lesson.form);
        CHECK(expected.timerRunning);
        CHECK_EQ(expected.nextStep, remaining[0]);
        lesson.hurry(); // so that a tick not cancelled would come in the wait below
        lesson.form.bbPauseAuto->click();
        expected.buttons = HandButtons;
        expected.automatic = false;
        expected.timerOn = false;
        expected.timerRunning = false;
        CHECK_WINDOW(snapshot(lesson.form), expected);
        pass(3 * Short);
        CHECK_WINDOW(snapshot(lesson.form), expected);
        CHECK_EQ(lesson.ticks.size(), size_t(row.steps));

        // One statement by hand, then back to automatic stepping.
        lesson.form.bbNext->click();
        CHECK_EQ(lesson.form.NextStep, remaining.size() > 1 ? remaining[1] : 0);
        CHECK_EQ(lesson.form.Timer1->enabled(), false);
        CHECK_EQ(lesson.form.Auto, false);
        if (remaining.size() == 1) {
            // That was the end.
            CHECK_WINDOW(snapshot(lesson.form), atRest(endScreen(u"42", true)));
            continue;
        }
        lesson.pace();
        lesson.form.bbPauseAuto->click();
        expected = snapshot(lesson.form);
        CHECK_EQ(expected.buttons, AutoButtons);
        CHECK(expected.automatic);
        CHECK(expected.timerOn);
        CHECK(expected.timerRunning);
        CHECK(TApplication::processMessagesUntil([&] { return lesson.form.NextStep == 0; }, Deadline));
        const List<int> ticked{std::vector<int>(lesson.ticks.begin() + row.steps, lesson.ticks.end())};
        const List<int> rest{std::vector<int>(remaining.begin() + 1, remaining.end())};
        CHECK_EQ(ticked, rest);
        CHECK_WINDOW(snapshot(lesson.form), atRest(endScreen(u"42", true)));
    }
}

TEST_CASE("Stop from each situation")
{
    struct Row {
        const char *name;
        std::initializer_list<std::string_view> actions;
        std::initializer_list<std::u16string_view> answers;
        std::initializer_list<String> screen; // before Stop
    };
    const String read = Prompt + u"42";
    const Row rows[] = {
        {"by hand, after Start", {"start"}, {}, {Prompt}},
        {"by hand, after reading", {"start", "next"}, {u"ok:42"}, {read}},
        {"by hand, after the condition", {"start", "next", "next"}, {u"ok:42"}, {read}},
        {"by hand, verdict shown", {"start", "next", "next", "next"}, {u"ok:42"}, {read, TwoDigit}},
        {"by hand, tick pending after Pause", {"start", "next", "pause"}, {u"ok:42"}, {read}},
        {"right after Auto", {"auto"}, {}, {Prompt}},
        {"Auto, after reading", {"auto", "tick"}, {u"ok:42"}, {read}},
        {"Auto, after the condition", {"auto", "tick", "tick"}, {u"ok:42"}, {read}},
        {"Auto, verdict shown", {"auto", "tick", "tick", "tick"}, {u"ok:42"}, {read, TwoDigit}},
        {"Auto, paused", {"auto", "tick", "pause"}, {u"ok:42"}, {read}},
    };
    LessonWindow window;
    for (const Row &row : rows) {
        INFO(row.name);
        Lesson lesson(window);
        lesson.hold();
        lesson.prompts.script(row.answers);
        CHECK_EQ(lesson.perform(row.actions), "");
        CHECK_EQ(Lines{lesson.form.mOut->lines()}, Lines{row.screen});
        const size_t ticks = lesson.ticks.size();

        // A pending tick would come within the wait below; Stop cancels it.
        lesson.hurry();
        lesson.form.bbStop->click();
        Lines after{row.screen};
        after.items.push_back(Finished);
        CHECK_WINDOW(snapshot(lesson.form), atRest(after));
        pass(3 * Short);
        CHECK_WINDOW(snapshot(lesson.form), atRest(after));
        CHECK_EQ(lesson.ticks.size(), ticks);

        // The next run starts afresh, with the screen cleared.
        lesson.form.bbStart->click();
        CHECK_EQ(Lines{lesson.form.mOut->lines()}, Lines{{Prompt}});
        CHECK_EQ(highlightedRow(lesson.form), 4);
        CHECK_EQ(lesson.form.NextStep, 1);
    }
}

// ------------------------------------------------------------ high contrast

namespace {

// The high-contrast look asked for while it lives, as --contrast high asks.
struct HighContrastAsked {
    HighContrastAsked() { RequestHighContrast(true); }
    ~HighContrastAsked() { RequestHighContrast(false); }
};

// What a high-contrast window shows: the row in the selection's colours,
// each row's line ('u' under, 's' through, '-' none), and the cell's look.
struct ContrastView {
    int band = 0;              // 0 none; -1 rows coloured otherwise
    std::string lines;         // one character a row
    std::string cell;          // "idle", "written", "read" or "other"
    bool grounds = false;      // code view, numbers and screen on the window colour
    bool operator==(const ContrastView &) const = default;

    friend std::ostream &operator<<(std::ostream &out, const ContrastView &v)
    {
        return out << "band " << v.band << ", lines " << v.lines << ", cell " << v.cell
                   << (v.grounds ? "" : ", grounds not the window's");
    }
};

ContrastView contrastView(const TForm1 &form)
{
    ContrastView v;
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        const TLabel *row = form.ACodeString[i];
        const TFont &font = row->controlFont();
        const bool banded = row->color() == clHighlight && font.color == clHighlightText;
        const bool plain = row->color() == clWindow && font.color == clWindowText;
        if (banded && v.band == 0)
            v.band = int(i) + 1;
        else if (!plain)
            v.band = -1;
        v.lines += font.underline && font.strikeOut ? '?' : font.underline ? 'u' : font.strikeOut ? 's' : '-';
    }
    const TPanel *cell = form.z_x;
    const TColor text = cell->controlFont().color;
    if (cell->color() == clWindow && cell->borderColor() == clWindow && text == clWindowText)
        v.cell = "idle";
    else if (cell->color() == clHighlight && cell->borderColor() == clHighlight && text == clHighlightText)
        v.cell = "written";
    else if (cell->color() == clWindow && cell->borderColor() == clHighlight && text == clWindowText)
        v.cell = "read";
    else
        v.cell = "other";
    v.grounds = form.CodePanel->color() == clWindow && form.NPanel->color() == clWindow
                && form.mOut->color() == clWindow;
    for (const TControl *number : form.NPanel->controls())
        v.grounds = v.grounds && number->color() == clWindow && number->controlFont().color == clGrayText;
    return v;
}

// The window after each statement of a run by hand, in high contrast: the
// line under the condition and the branch that runs when it holds, through
// them when it fails.
std::vector<ContrastView> contrastSteps(bool twoDigit)
{
    const std::string none = "----------";
    const std::string marked = twoDigit ? "-----uuss-" : "-----ssuu-";
    return {
        {4, none, "idle", true},
        {5, none, "written", true},
        {6, marked, "read", true},
        {twoDigit ? 7 : 9, marked, "read", true},
        {0, none, "idle", true},
    };
}

} // namespace

TEST_CASE("a run by hand in high contrast")
{
    HighContrastAsked high;
    REQUIRE(HighContrast());
    LessonWindow window;
    CHECK_EQ(contrastView(window.form), (ContrastView{0, "----------", "idle", true}));
    const struct {
        const char *name;
        const char16_t *typed;
        bool twoDigit;
    } rows[] = {{"42", u"42", true}, {"100", u"100", false}, {"10", u"10", true}, {"-5", u"-5", false}};
    // Each run ends at rest, so the next starts from there.
    TForm1 &form = window.form;
    Prompts prompts(form);
    for (const auto &row : rows) {
        INFO(row.name);
        prompts.ok(row.typed);
        const std::vector<ContrastView> steps = contrastSteps(row.twoDigit);
        form.bbStart->click();
        CHECK_EQ(contrastView(form), steps[0]);
        for (size_t step = 1; step < steps.size(); ++step) {
            INFO("Next ", step);
            form.bbNext->click();
            CHECK_EQ(contrastView(form), steps[step]);
        }
    }
    CHECK_EQ(prompts.seen.size(), std::size(rows));
    CHECK_EQ(prompts.unscripted, 0);
}

// A desktop that switches its contrast theme mid-run: the run's marks are
// drawn again in the look now in force, and come back as they were.
TEST_CASE("a change of look keeps the run's marks")
{
    LessonWindow window;
    for (const bool twoDigit : {true, false}) {
        INFO((twoDigit ? "42" : "100"));
        Lesson lesson(window);
        lesson.prompts.ok(twoDigit ? u"42" : u"100");
        const std::vector<Snapshot> standard = runSteps(twoDigit ? u"42" : u"100", twoDigit ? u"42" : u"100",
                                                        twoDigit, false, lesson.restText());
        const std::vector<ContrastView> contrast = contrastSteps(twoDigit);
        lesson.form.bbStart->click();
        lesson.form.bbNext->click();
        for (size_t step = 2; step < 4; ++step) {
            INFO("after statement ", step);
            lesson.form.bbNext->click();
            {
                HighContrastAsked high;
                lesson.form.systemColorsChanged();
                CHECK_EQ(contrastView(lesson.form), contrast[step]);
            }
            lesson.form.systemColorsChanged();
            CHECK_WINDOW(snapshot(lesson.form), standard[step]);
            for (const TLabel *row : lesson.form.ACodeString)
                CHECK_FALSE((row->controlFont().underline || row->controlFont().strikeOut));
            CHECK_EQ(lesson.form.z_x->borderColor(), ReadColour);
            CHECK_EQ(lesson.form.mOut->color(), clCream);
        }
        lesson.form.bbNext->click();
        CHECK_WINDOW(snapshot(lesson.form), standard[4]);
    }
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    return testing::run(argc, argv);
}
