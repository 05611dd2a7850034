// The step engine and the run controls of the lesson window: statements played
// by hand and automatically, the input of x through the real dialog, Pause and
// Stop, the timer, and errors raised inside event handlers.

#include "Unit1.h"

#include "dialogscript.h"
#include "lessontexts.h"
#include "lessonrows.h"
#include "platform/qt/widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>
#include <stdexcept>

using namespace qt_texts;

namespace {

constexpr int ShortInterval = 20;

const QString NoTimers = u"Not enough timers available"_qs;

// What the window shows and holds at one moment.
struct Snapshot {
    int highlighted = 0;  // the one yellow row (1-based), 0: none, -1: rows coloured otherwise
    QString cell;
    QString cellColour;
    QStringList screen;
    QStringList buttons;  // the enabled ones
    int nextStep = 0;
    bool automatic = false;
    bool timerOn = false;
    bool timerRunning = false;
    QStringList rowText;  // text colour of each code row

    bool operator==(const Snapshot &) const = default;
};

char *toString(const Snapshot &s)
{
    QString text = u"row "_qs + QString::number(s.highlighted);
    text += u" | cell \""_qs + s.cell + u"\" on "_qs + s.cellColour;
    text += u" | screen ["_qs + s.screen.join(u" / "_qs) + u"]"_qs;
    text += u" | buttons ["_qs + s.buttons.join(u' ') + u"]"_qs;
    text += u" | NextStep "_qs + QString::number(s.nextStep);
    text += u" | Auto "_qs + (s.automatic ? u"true"_qs : u"false"_qs);
    text += u" | timer "_qs + (s.timerOn ? u"on"_qs : u"off"_qs) + (s.timerRunning ? u" running"_qs : QString());
    text += u" | text ["_qs + s.rowText.join(u' ') + u"]"_qs;
    return qstrdup(text.toUtf8().constData());
}

Snapshot snapshot(const TForm1 &form)
{
    Snapshot s;
    s.highlighted = highlightedRow(form);
    s.cell = ToQString(form.z_x->caption());
    s.cellColour = ColourName(form.z_x->color());
    s.screen = ToQStringList(form.mOut->lines());
    const std::pair<TBitBtn *, const char *> buttons[] = {
        {form.bbStart, "Start"}, {form.bbNext, "Next"},   {form.bbStop, "Stop"},
        {form.bbAuto, "Auto"},   {form.bbPauseAuto, "Pause"},
    };
    for (const auto &[button, name] : buttons) {
        if (button->enabled())
            s.buttons << QString::fromLatin1(name);
    }
    s.nextStep = form.NextStep;
    s.automatic = form.Auto;
    s.timerOn = form.Timer1->enabled();
    s.timerRunning = form.Timer1->running();
    for (const TLabel *row : form.ACodeString)
        s.rowText << ColourName(row->controlFont().color);
    return s;
}

const QStringList IdleButtons{u"Start"_qs, u"Auto"_qs};
const QStringList HandButtons{u"Next"_qs, u"Stop"_qs, u"Pause"_qs};
const QStringList AutoButtons{u"Stop"_qs, u"Pause"_qs};

// The window after Stop or the end of a run, with `screen` on the screen.
Snapshot idle(const QStringList &screen, int rows)
{
    Snapshot s;
    s.cell = u"?!"_qs;
    s.cellColour = u"clInfoBk"_qs;
    s.screen = screen;
    s.buttons = IdleButtons;
    for (int i = 0; i < rows; ++i)
        s.rowText << u"clBlack"_qs;
    return s;
}

// Row text colours after the condition of row 6 was decided.
void colourDecision(Snapshot &s, bool twoDigit)
{
    s.rowText[5] = twoDigit ? u"clGreen"_qs : u"clMaroon"_qs;
    s.rowText[6] = u"clGreen"_qs;
    s.rowText[7] = u"clMaroon"_qs;
    s.rowText[8] = u"clMaroon"_qs;
}

// The rest of a run whose first statement was performed: the entry read,
// the condition decided, its output written and the end, one `advance` (a
// click on Next or a timer tick) each, checked against `expected` after each.
void playAfterPrompt(TForm1 &form, const DialogScript &dialogs, Snapshot expected,
                     const std::function<void()> &advance, const QString &typed, int value,
                     const QString &cell, bool twoDigit)
{
    advance();
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(form.x_x, value);
    expected.highlighted = 5;
    expected.cell = cell;
    expected.cellColour = u"clYellow"_qs;
    expected.screen = QStringList{Prompt + typed};
    expected.nextStep = 2;
    QCOMPARE(snapshot(form), expected);

    advance();
    expected.highlighted = 6;
    expected.cellColour = u"read orange"_qs;
    expected.nextStep = twoDigit ? 10 : 20;
    colourDecision(expected, twoDigit);
    QCOMPARE(snapshot(form), expected);

    advance();
    expected.highlighted = twoDigit ? 7 : 9;
    expected.screen << (twoDigit ? TwoDigit : NotTwoDigit);
    expected.nextStep = 70;
    QCOMPARE(snapshot(form), expected);

    advance();
    QCOMPARE(snapshot(form), idle({Prompt + typed, twoDigit ? TwoDigit : NotTwoDigit, Finished}, 10));
}

// Answers written as "ok:text", "enter:text", "cancel", "cancel:typed text",
// "esc" or "close".
void scriptAnswers(DialogScript &dialogs, const QStringList &answers)
{
    for (const QString &answer : answers) {
        const qsizetype colon = answer.indexOf(u':');
        const QString kind = colon < 0 ? answer : answer.left(colon);
        const QString text = colon < 0 ? QString() : answer.mid(colon + 1);
        if (kind == u"ok")
            dialogs.then(text, DialogScript::Action::Ok);
        else if (kind == u"enter")
            dialogs.then(text, DialogScript::Action::Enter);
        else if (kind == u"cancel")
            dialogs.then(text, DialogScript::Action::Cancel);
        else if (kind == u"esc")
            dialogs.then(text, DialogScript::Action::Escape);
        else if (kind == u"close")
            dialogs.then(text, DialogScript::Action::Close);
        else
            QFAIL(qPrintable(u"unknown answer "_qs + answer));
    }
}

// Answers the error message boxes that open, keeping their texts.
class MessageBoxes : public QObject {
public:
    MessageBoxes()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { answer(); });
        m_poll.start(0);
    }

    QStringList texts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer m_poll;
};

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowCreated();
    void handRun_data();
    void handRun();
    void rejectedEntries_data();
    void rejectedEntries();
    void secondRunStartsEmpty_data();
    void secondRunStartsEmpty();

    void autoPerformsFirstStatementAtOnce();
    void autoTicks_data();
    void autoTicks();
    void reArm_data();
    void reArm();
    void autoRunToEnd_data();
    void autoRunToEnd();

    void pauseInHandStepping_data();
    void pauseInHandStepping();
    void pauseTwiceCancelsTick_data();
    void pauseTwiceCancelsTick();
    void pauseInAutoMode_data();
    void pauseInAutoMode();
    void stopFromEachSituation_data();
    void stopFromEachSituation();

    void unknownStepChangesNothing_data();
    void unknownStepChangesNothing();

    void throwingHandler_data();
    void throwingHandler();
    void timerCannotStart_data();
    void timerCannotStart();
    void timerSwitching_data();
    void timerSwitching();

private:
    struct Tick {
        int state;
        qint64 at;
    };

    // Every tick goes on to the window's own handler; its state and time are kept.
    void recordTicks();
    QList<int> tickStates() const;
    // Plays "start", "next", "stop", "auto", "pause" (buttons) and "tick".
    QString perform(const QStringList &actions);
    void pauseStates();
    // A hand run answered with 42, `nexts` statements past Start, its ticks
    // recorded at `interval`.
    void handRunTo(int nexts, int interval);
    void restoreHandlers();

    TForm1 *form = nullptr;
    DialogScript *dialogs = nullptr;
    QList<Tick> ticks;
    QElapsedTimer clock;
};

void TestEngine::init()
{
    ticks.clear();
    dialogs = new DialogScript;
    form = new TForm1;
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(QtWidget(form)));
}

void TestEngine::cleanup()
{
    delete form;
    form = nullptr;
    const int unscripted = dialogs->unscripted;
    const size_t left = dialogs->answers.size();
    delete dialogs;
    dialogs = nullptr;
    QCOMPARE(unscripted, 0);
    QCOMPARE(left, size_t(0));
}

void TestEngine::recordTicks()
{
    clock.start();
    TForm1 *window = form;
    form->Timer1->OnTimer = [this, window](TObject *sender) {
        ticks.append({window->NextStep, clock.elapsed()});
        window->Timer1Timer(sender);
    };
}

QList<int> TestEngine::tickStates() const
{
    QList<int> states;
    for (const Tick &tick : ticks)
        states << tick.state;
    return states;
}

QString TestEngine::perform(const QStringList &actions)
{
    for (const QString &action : actions) {
        TBitBtn *button = nullptr;
        if (action == u"start")
            button = form->bbStart;
        else if (action == u"next")
            button = form->bbNext;
        else if (action == u"stop")
            button = form->bbStop;
        else if (action == u"auto")
            button = form->bbAuto;
        else if (action == u"pause")
            button = form->bbPauseAuto;
        else if (action == u"tick")
            form->Timer1Timer(nullptr);
        else
            return u"unknown action "_qs + action;
        if (button) {
            if (!button->enabled())
                return action + u": button disabled"_qs;
            button->click();
        }
    }
    return {};
}

void TestEngine::restoreHandlers()
{
    TForm1 *window = form;
    window->bbStart->OnClick = [window](TObject *sender) { window->bbStartClick(sender); };
    window->bbAuto->OnClick = [window](TObject *sender) { window->bbAutoClick(sender); };
    window->Timer1->OnTimer = [window](TObject *sender) { window->Timer1Timer(sender); };
}

// ------------------------------------------------------------ hand stepping

void TestEngine::windowCreated()
{
    Snapshot expected = idle({}, 10);
    const Snapshot created = snapshot(*form);
    expected.rowText = created.rowText;  // the listing's own text colour
    QCOMPARE(created, expected);
    QCOMPARE(form->Timer1->interval(), 1000);
    QCOMPARE(int(form->ACodeString.size()), 10);
    QStringList captions;
    for (const TLabel *row : form->ACodeString)
        captions << ToQString(row->caption());
    QCOMPARE(captions, ToQStringList(TForm1::LessonListing()));
}

void TestEngine::handRun_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("twoDigit");

    QTest::newRow("42") << u"42"_qs << 42 << u"42"_qs << true;
    QTest::newRow("10, lowest two-digit") << u"10"_qs << 10 << u"10"_qs << true;
    QTest::newRow("99, highest two-digit") << u"99"_qs << 99 << u"99"_qs << true;
    QTest::newRow("$1F is 31") << u"$1F"_qs << 31 << u"31"_qs << true;
    QTest::newRow("leading spaces") << u"  42"_qs << 42 << u"42"_qs << true;
    QTest::newRow("9") << u"9"_qs << 9 << u"9"_qs << false;
    QTest::newRow("100") << u"100"_qs << 100 << u"100"_qs << false;
    QTest::newRow("0") << u"0"_qs << 0 << u"0"_qs << false;
    QTest::newRow("-10") << u"-10"_qs << -10 << u"-10"_qs << false;
    QTest::newRow("-99") << u"-99"_qs << -99 << u"-99"_qs << false;
    QTest::newRow("$FFFFFFFF is -1") << u"$FFFFFFFF"_qs << -1 << u"-1"_qs << false;
    QTest::newRow("-0") << u"-0"_qs << 0 << u"0"_qs << false;
    QTest::newRow("largest") << u"2147483647"_qs << INT_MAX << u"2147483647"_qs << false;
    QTest::newRow("smallest") << u"-2147483648"_qs << INT_MIN << u"-2147483648"_qs << false;
}

void TestEngine::handRun()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, cell);
    QFETCH(bool, twoDigit);
    dialogs->ok(typed);

    Snapshot expected = snapshot(*form);

    form->bbStart->click();
    expected.highlighted = 4;
    expected.screen = QStringList{Prompt};
    expected.buttons = HandButtons;
    expected.nextStep = 1;
    QCOMPARE(snapshot(*form), expected);
    QVERIFY(dialogs->seen.isEmpty());

    playAfterPrompt(*form, *dialogs, expected, [this] { form->bbNext->click(); }, typed, value, cell, twoDigit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialogs->seen.size(), 1);
    QCOMPARE(dialogs->unscripted, 0);
}

void TestEngine::rejectedEntries_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("shown");  // each dialog's text when it opened, all selected
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<int>("value");

    QTest::newRow("letters") << QStringList{u"ok:abc"_qs, u"ok:42"_qs} << QStringList{QString(), u"abc"_qs}
                             << u"42"_qs << 42;
    QTest::newRow("Cancel first") << QStringList{u"cancel"_qs, u"ok:7"_qs} << QStringList{QString(), QString()}
                                  << u"7"_qs << 7;
    QTest::newRow("Esc first") << QStringList{u"esc"_qs, u"ok:7"_qs} << QStringList{QString(), QString()}
                               << u"7"_qs << 7;
    QTest::newRow("close box first") << QStringList{u"close"_qs, u"ok:7"_qs} << QStringList{QString(), QString()}
                                     << u"7"_qs << 7;
    QTest::newRow("trailing space") << QStringList{u"ok:42 "_qs, u"ok:42"_qs} << QStringList{QString(), u"42 "_qs}
                                    << u"42"_qs << 42;
    QTest::newRow("space after minus") << QStringList{u"ok:- 42"_qs, u"ok:5"_qs}
                                       << QStringList{QString(), u"- 42"_qs} << u"5"_qs << 5;
    QTest::newRow("-32001") << QStringList{u"ok:-32001"_qs, u"ok:5"_qs} << QStringList{QString(), u"-32001"_qs}
                            << u"5"_qs << 5;
    QTest::newRow("-32001 twice") << QStringList{u"ok:-32001"_qs, u"ok:-32001"_qs, u"ok:0"_qs}
                                  << QStringList{QString(), u"-32001"_qs, u"-32001"_qs} << u"0"_qs << 0;
    QTest::newRow("$FFFF82FF is -32001") << QStringList{u"ok:$FFFF82FF"_qs, u"ok:5"_qs}
                                         << QStringList{QString(), u"$FFFF82FF"_qs} << u"5"_qs << 5;
    QTest::newRow("2147483648") << QStringList{u"ok:2147483648"_qs, u"ok:5"_qs}
                                << QStringList{QString(), u"2147483648"_qs} << u"5"_qs << 5;
    QTest::newRow("lone $") << QStringList{u"ok:$"_qs, u"ok:5"_qs} << QStringList{QString(), u"$"_qs} << u"5"_qs
                            << 5;
    QTest::newRow("lone 0x") << QStringList{u"ok:0x"_qs, u"ok:5"_qs} << QStringList{QString(), u"0x"_qs}
                             << u"5"_qs << 5;
    QTest::newRow("lone +") << QStringList{u"ok:+"_qs, u"ok:5"_qs} << QStringList{QString(), u"+"_qs} << u"5"_qs
                            << 5;
    QTest::newRow("empty") << QStringList{u"ok:"_qs, u"ok:5"_qs} << QStringList{QString(), QString()} << u"5"_qs
                           << 5;
    QTest::newRow("Cancel keeps the rejected entry")
        << QStringList{u"ok:abc"_qs, u"cancel"_qs, u"ok:12"_qs} << QStringList{QString(), u"abc"_qs, u"abc"_qs}
        << u"12"_qs << 12;
    QTest::newRow("Cancel drops what was typed")
        << QStringList{u"ok:q"_qs, u"cancel:zz"_qs, u"ok:3"_qs} << QStringList{QString(), u"q"_qs, u"q"_qs}
        << u"3"_qs << 3;
    QTest::newRow("several refusals")
        << QStringList{u"ok:abc"_qs, u"ok:def"_qs, u"esc"_qs, u"close"_qs, u"enter:-5"_qs}
        << QStringList{QString(), u"abc"_qs, u"def"_qs, u"def"_qs, u"def"_qs} << u"-5"_qs << -5;
    QTest::newRow("Enter answers") << QStringList{u"enter:y1"_qs, u"enter:99"_qs}
                                   << QStringList{QString(), u"y1"_qs} << u"99"_qs << 99;
}

void TestEngine::rejectedEntries()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shown);
    QFETCH(QString, accepted);
    QFETCH(int, value);
    scriptAnswers(*dialogs, answers);

    // What the window showed behind each dialog, and whether the dialog's edit
    // held the keyboard focus once the window system had activated the dialog
    // (it does so a moment after the dialog shows).
    QList<Snapshot> whileOpen;
    QList<bool> editFocused;
    QList<QWidget *> owners;
    dialogs->whileOpen = [&](QDialog *dialog) {
        whileOpen << snapshot(*form);
        owners << (dialog ? dialog->parentWidget() : nullptr);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        const bool active =
            dialog && QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000);
        editFocused << (active && edit && edit->hasFocus());
    };

    form->bbStart->click();
    Snapshot expected = snapshot(*form);
    form->bbNext->click();
    dialogs->whileOpen = nullptr;

    QCOMPARE(dialogs->seen.size(), shown.size());
    QCOMPARE(editFocused.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const DialogScript::Seen &seen = dialogs->seen.at(i);
        QCOMPARE(seen.title, DialogTitle);
        QCOMPARE(seen.prompt, Prompt);
        QCOMPARE(seen.initialText, shown.at(i));
        QCOMPARE(seen.selectedText, shown.at(i));
        QCOMPARE(seen.maxLength, 255);
        QVERIFY(editFocused.at(i));
        // Every repeated prompt still belongs to the window, so it stays above it.
        QCOMPARE(owners.at(i), QtWidget(form));
    }

    // While asking: row 5 lit, the cell untouched, the prompt on the screen.
    expected.highlighted = 5;
    QCOMPARE(whileOpen.size(), shown.size());
    for (const Snapshot &open : whileOpen) {
        QCOMPARE(open.highlighted, 5);
        QCOMPARE(open.cell, u"?!"_qs);
        QCOMPARE(open.cellColour, u"clInfoBk"_qs);
        QCOMPARE(open.screen, QStringList{Prompt});
    }

    expected.cell = QString::number(value);
    expected.cellColour = u"clYellow"_qs;
    expected.screen = QStringList{Prompt + accepted};
    expected.nextStep = 2;
    QCOMPARE(snapshot(*form), expected);
    QCOMPARE(form->x_x, value);
    QCOMPARE(dialogs->unscripted, 0);
}

void TestEngine::secondRunStartsEmpty_data()
{
    QTest::addColumn<QStringList>("firstRun");
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("after a finished run") << QStringList{u"start"_qs, u"next"_qs, u"next"_qs, u"next"_qs, u"next"_qs}
                                          << QStringList{u"ok:abc"_qs, u"ok:42"_qs};
    QTest::newRow("after Stop") << QStringList{u"start"_qs, u"next"_qs, u"stop"_qs}
                                << QStringList{u"ok:17"_qs};
    QTest::newRow("after an automatic run")
        << QStringList{u"auto"_qs, u"tick"_qs, u"tick"_qs, u"tick"_qs, u"tick"_qs} << QStringList{u"ok:5"_qs};
}

void TestEngine::secondRunStartsEmpty()
{
    QFETCH(QStringList, firstRun);
    QFETCH(QStringList, answers);
    scriptAnswers(*dialogs, answers);
    const QString failure = perform(firstRun);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(form->NextStep, 0);
    const qsizetype before = dialogs->seen.size();
    QCOMPARE(before, answers.size());

    dialogs->ok(u"8"_qs);
    form->bbStart->click();
    form->bbNext->click();
    QCOMPARE(dialogs->seen.size(), before + 1);
    QCOMPARE(dialogs->seen.last().initialText, QString());
    QCOMPARE(dialogs->seen.last().selectedText, QString());
    QCOMPARE(ToQString(form->z_x->caption()), u"8"_qs);
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt + u"8"_qs});
}

// ------------------------------------------------------- automatic stepping

void TestEngine::autoPerformsFirstStatementAtOnce()
{
    // A finished run leaves lines on the screen and the rows in black.
    dialogs->ok(u"42"_qs);
    const QString failure = perform({u"start"_qs, u"next"_qs, u"next"_qs, u"next"_qs, u"next"_qs});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Snapshot expected = idle({Prompt + u"42"_qs, TwoDigit, Finished}, 10);
    QCOMPARE(snapshot(*form), expected);

    form->bbAuto->click();
    expected.highlighted = 4;
    expected.screen = QStringList{Prompt};
    expected.buttons = AutoButtons;
    expected.nextStep = 1;
    expected.automatic = true;
    expected.timerOn = true;
    expected.timerRunning = true;
    QCOMPARE(snapshot(*form), expected);
    QCOMPARE(form->Timer1->interval(), 1000);
    QCOMPARE(dialogs->seen.size(), 1);
}

void TestEngine::autoTicks_data()
{
    handRun_data();
}

void TestEngine::autoTicks()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, cell);
    QFETCH(bool, twoDigit);
    dialogs->ok(typed);

    Snapshot expected = snapshot(*form);
    form->bbAuto->click();
    expected.highlighted = 4;
    expected.screen = QStringList{Prompt};
    expected.buttons = AutoButtons;
    expected.nextStep = 1;
    expected.automatic = true;
    expected.timerOn = true;
    expected.timerRunning = true;
    QCOMPARE(snapshot(*form), expected);

    playAfterPrompt(*form, *dialogs, expected, [this] { form->Timer1Timer(nullptr); }, typed, value, cell,
                    twoDigit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialogs->unscripted, 0);
}

void TestEngine::reArm_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("timerBefore");
    QTest::addColumn<int>("following");
    QTest::addColumn<bool>("timerAfter");

    for (const bool automatic : {true, false}) {
        const char *mode = automatic ? "Auto" : "by hand";
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", name, mode); };
        row("state 0") << 0 << 0 << automatic << false << 1 << automatic;
        row("state 1") << 1 << 0 << automatic << false << 2 << automatic;
        row("state 2, two-digit") << 2 << 42 << automatic << false << 10 << automatic;
        row("state 2, other") << 2 << 7 << automatic << false << 20 << automatic;
        row("state 10") << 10 << 42 << automatic << false << 70 << automatic;
        row("state 20") << 20 << 7 << automatic << false << 70 << automatic;
        row("state 70, timer on") << 70 << 42 << automatic << true << 0 << false;
        row("state 70, timer off") << 70 << 42 << automatic << false << 0 << false;
    }
}

void TestEngine::reArm()
{
    QFETCH(int, step);
    QFETCH(int, x);
    QFETCH(bool, automatic);
    QFETCH(bool, timerBefore);
    QFETCH(int, following);
    QFETCH(bool, timerAfter);
    if (step == 1)
        dialogs->ok(u"42"_qs);

    form->Auto = automatic;
    form->NextStep = step;
    form->x_x = x;
    form->Timer1->setEnabled(timerBefore);
    form->ExecuteStep();
    QCOMPARE(form->NextStep, following);
    QCOMPARE(form->Timer1->enabled(), timerAfter);
    QCOMPARE(form->Timer1->running(), timerAfter);
    QCOMPARE(form->Auto, step == 70 ? false : automatic);
    QCOMPARE(dialogs->seen.size(), step == 1 ? 1 : 0);
}

void TestEngine::autoRunToEnd_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("screen");
    QTest::addColumn<QList<int>>("states");

    QTest::newRow("two-digit") << QStringList{u"ok:42"_qs}
                               << QStringList{Prompt + u"42"_qs, TwoDigit, Finished} << QList<int>{1, 2, 10, 70};
    QTest::newRow("one digit after a refusal")
        << QStringList{u"ok:abc"_qs, u"cancel"_qs, u"ok:7"_qs} << QStringList{Prompt + u"7"_qs, NotTwoDigit, Finished}
        << QList<int>{1, 2, 20, 70};
}

void TestEngine::autoRunToEnd()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, screen);
    QFETCH(QList<int>, states);
    scriptAnswers(*dialogs, answers);
    form->Timer1->setInterval(ShortInterval);
    recordTicks();

    form->bbAuto->click();
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt});
    QTRY_COMPARE_WITH_TIMEOUT(ToQStringList(form->mOut->lines()), screen, 3000);
    QCOMPARE(snapshot(*form), idle(screen, 10));
    QCOMPARE(tickStates(), states);
    QCOMPARE(dialogs->seen.size(), answers.size());

    // The run is over: no tick follows.
    QTest::qWait(4 * ShortInterval);
    QCOMPARE(tickStates(), states);
    QCOMPARE(snapshot(*form), idle(screen, 10));
}

// ------------------------------------------------------------ Pause and Stop

void TestEngine::pauseStates()
{
    QTest::addColumn<int>("nexts");          // Next clicks after Start before Pause
    QTest::addColumn<QList<int>>("states");  // the statements still to come

    QTest::newRow("before reading") << 0 << QList<int>{1, 2, 10, 70};
    QTest::newRow("before the condition") << 1 << QList<int>{2, 10, 70};
    QTest::newRow("before the verdict") << 2 << QList<int>{10, 70};
    QTest::newRow("before the end") << 3 << QList<int>{70};
}

void TestEngine::handRunTo(int nexts, int interval)
{
    dialogs->ok(u"42"_qs);
    form->bbStart->click();
    for (int i = 0; i < nexts; ++i)
        form->bbNext->click();
    form->Timer1->setInterval(interval);
    recordTicks();
}

void TestEngine::pauseInHandStepping_data()
{
    pauseStates();
}

void TestEngine::pauseInHandStepping()
{
    QFETCH(int, nexts);
    QFETCH(QList<int>, states);
    constexpr int interval = 80;
    handRunTo(nexts, interval);

    Snapshot expected = snapshot(*form);
    QCOMPARE(expected.nextStep, states.first());
    form->bbPauseAuto->click();
    expected.buttons = AutoButtons;
    expected.automatic = true;
    expected.timerOn = true;
    expected.timerRunning = true;
    QCOMPARE(snapshot(*form), expected);
    QCoreApplication::processEvents();
    QCOMPARE(snapshot(*form), expected);

    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 2000);
    QVERIFY2(ticks.first().at >= interval - 10, qPrintable(QString::number(ticks.first().at)));
    QTRY_COMPARE_WITH_TIMEOUT(form->NextStep, 0, 3000);
    QCOMPARE(tickStates(), states);
    QCOMPARE(snapshot(*form), idle({Prompt + u"42"_qs, TwoDigit, Finished}, 10));
}

void TestEngine::pauseTwiceCancelsTick_data()
{
    pauseStates();
}

void TestEngine::pauseTwiceCancelsTick()
{
    QFETCH(int, nexts);
    QFETCH(QList<int>, states);
    constexpr int interval = 40;
    handRunTo(nexts, interval);

    const Snapshot before = snapshot(*form);
    form->bbPauseAuto->click();
    QVERIFY(form->Timer1->enabled());
    form->bbPauseAuto->click();
    QCOMPARE(snapshot(*form), before);
    QTest::qWait(3 * interval);
    QCOMPARE(snapshot(*form), before);
    QVERIFY(ticks.isEmpty());

    // Hand stepping goes on where it stood.
    form->bbNext->click();
    QCOMPARE(form->NextStep, states.size() > 1 ? states.at(1) : 0);
    QCOMPARE(form->Timer1->enabled(), false);
}

void TestEngine::pauseInAutoMode_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<int>("following");  // NextStep after the next hand step

    QTest::newRow("before reading") << 0 << 2;
    QTest::newRow("before the condition") << 1 << 10;
    QTest::newRow("before the verdict") << 2 << 70;
    QTest::newRow("before the end") << 3 << 0;
}

void TestEngine::pauseInAutoMode()
{
    QFETCH(int, ticksBefore);
    QFETCH(int, following);
    dialogs->ok(u"42"_qs);
    form->bbAuto->click();
    for (int i = 0; i < ticksBefore; ++i)
        form->Timer1Timer(nullptr);

    Snapshot expected = snapshot(*form);
    QVERIFY(expected.timerOn);
    form->bbPauseAuto->click();
    expected.buttons = HandButtons;
    expected.automatic = false;
    expected.timerOn = false;
    expected.timerRunning = false;
    QCOMPARE(snapshot(*form), expected);

    form->bbNext->click();
    QCOMPARE(form->NextStep, following);
    QCOMPARE(form->Timer1->enabled(), false);
    QCOMPARE(form->Auto, false);
}

void TestEngine::stopFromEachSituation_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("screen");  // before Stop

    const QStringList read{Prompt + u"42"_qs};
    const QStringList verdict{Prompt + u"42"_qs, TwoDigit};
    QTest::newRow("by hand, after Start") << QStringList{u"start"_qs} << QStringList() << QStringList{Prompt};
    QTest::newRow("by hand, after reading")
        << QStringList{u"start"_qs, u"next"_qs} << QStringList{u"ok:42"_qs} << read;
    QTest::newRow("by hand, after the condition")
        << QStringList{u"start"_qs, u"next"_qs, u"next"_qs} << QStringList{u"ok:42"_qs} << read;
    QTest::newRow("by hand, verdict shown")
        << QStringList{u"start"_qs, u"next"_qs, u"next"_qs, u"next"_qs} << QStringList{u"ok:42"_qs} << verdict;
    QTest::newRow("by hand, tick pending after Pause")
        << QStringList{u"start"_qs, u"next"_qs, u"pause"_qs} << QStringList{u"ok:42"_qs} << read;
    QTest::newRow("Auto, tick pending") << QStringList{u"auto"_qs} << QStringList() << QStringList{Prompt};
    QTest::newRow("Auto, verdict shown") << QStringList{u"auto"_qs, u"tick"_qs, u"tick"_qs, u"tick"_qs}
                                         << QStringList{u"ok:42"_qs} << verdict;
    QTest::newRow("Auto, paused") << QStringList{u"auto"_qs, u"tick"_qs, u"pause"_qs} << QStringList{u"ok:42"_qs}
                                  << read;
}

void TestEngine::stopFromEachSituation()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, screen);
    scriptAnswers(*dialogs, answers);
    constexpr int interval = 40;
    form->Timer1->setInterval(interval);
    recordTicks();

    const QString failure = perform(actions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(ToQStringList(form->mOut->lines()), screen);

    form->bbStop->click();
    const Snapshot stopped = idle(screen + QStringList{Finished}, 10);
    QCOMPARE(snapshot(*form), stopped);
    QTest::qWait(3 * interval);
    QCOMPARE(snapshot(*form), stopped);
    QVERIFY(ticks.isEmpty());

    form->bbStart->click();
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt});
    QCOMPARE(highlightedRow(*form), 4);
    QCOMPARE(form->NextStep, 1);
}

// ------------------------------------------------------------ other states

void TestEngine::unknownStepChangesNothing_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("automatic");

    const std::pair<const char *, int> steps[] = {{"-1", -1},   {"3", 3},           {"69", 69},
                                                  {"71", 71},   {"1000", 1000},     {"INT_MIN", INT_MIN},
                                                  {"INT_MAX", INT_MAX}};
    for (const auto &[name, step] : steps) {
        QTest::addRow("%s, by hand", name) << step << false;
        QTest::addRow("%s, Auto", name) << step << true;
    }
}

void TestEngine::unknownStepChangesNothing()
{
    QFETCH(int, step);
    QFETCH(bool, automatic);
    dialogs->ok(u"42"_qs);
    form->bbStart->click();
    form->bbNext->click();
    form->bbNext->click();

    form->NextStep = step;
    form->Auto = automatic;
    const Snapshot before = snapshot(*form);
    const int x = form->x_x;
    form->ExecuteStep();
    QCOMPARE(snapshot(*form), before);
    form->bbNext->click();
    QCOMPARE(snapshot(*form), before);
    QCOMPARE(form->x_x, x);
    QCOMPARE(dialogs->seen.size(), 1);
}

// ------------------------------------------------------------------ errors

void TestEngine::throwingHandler_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    QTest::newRow("Start button") << u"Start"_qs << u"boom"_qs;
    QTest::newRow("Auto button") << u"Auto"_qs << u"boom"_qs;
    QTest::newRow("timer tick") << u"tick"_qs << u"boom"_qs;
    QTest::newRow("Cyrillic text") << u"Start"_qs << u"Ошибка: нет данных"_qs;
}

void TestEngine::throwingHandler()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const std::string what = message.toStdString();
    MessageBoxes boxes;
    TForm1 *window = form;

    const Snapshot before = snapshot(*form);
    if (source == u"tick") {
        form->Timer1->OnTimer = [window, what](TObject *) {
            window->Timer1->setEnabled(false);
            throw std::runtime_error(what);
        };
        form->Timer1->setInterval(ShortInterval);
        form->Timer1->setEnabled(true);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), qsizetype(1), 2000);
    } else {
        TBitBtn *button = source == u"Start" ? form->bbStart : form->bbAuto;
        button->OnClick = [what](TObject *) { throw std::runtime_error(what); };
        button->click();
    }
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(snapshot(*form), before);

    // The window goes on working, by hand and automatically.
    restoreHandlers();
    form->Timer1->setInterval(1000);
    dialogs->ok(u"42"_qs);
    const QString failure = perform({u"start"_qs, u"next"_qs, u"next"_qs, u"next"_qs, u"next"_qs});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(snapshot(*form), idle({Prompt + u"42"_qs, TwoDigit, Finished}, 10));

    dialogs->ok(u"7"_qs);
    form->Timer1->setInterval(ShortInterval);
    form->bbAuto->click();
    const QStringList screen{Prompt + u"7"_qs, NotTwoDigit, Finished};
    QTRY_COMPARE_WITH_TIMEOUT(ToQStringList(form->mOut->lines()), screen, 3000);
    QCOMPARE(snapshot(*form), idle(screen, 10));
    QCOMPARE(boxes.texts, QStringList{message});
}

void TestEngine::timerCannotStart_data()
{
    QTest::addColumn<QStringList>("actions");  // the last one switches the timer on
    QTest::addColumn<QString>("then");

    QTest::newRow("Auto, then Pause") << QStringList{u"auto"_qs} << u"pause"_qs;
    QTest::newRow("Auto, then Stop") << QStringList{u"auto"_qs} << u"stop"_qs;
    QTest::newRow("Pause by hand, then Pause") << QStringList{u"start"_qs, u"pause"_qs} << u"pause"_qs;
    QTest::newRow("Pause by hand, then Stop") << QStringList{u"start"_qs, u"pause"_qs} << u"stop"_qs;
}

void TestEngine::timerCannotStart()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, then);
    MessageBoxes boxes;
    form->Timer1->setInterval(-1);
    recordTicks();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"startTimer"_qs));
    const QString failure = perform(actions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(boxes.texts, QStringList{NoTimers});

    Snapshot expected = snapshot(*form);
    QCOMPARE(expected.highlighted, 4);
    QCOMPARE(expected.screen, QStringList{Prompt});
    QCOMPARE(expected.buttons, AutoButtons);
    QCOMPARE(expected.nextStep, 1);
    QCOMPARE(expected.automatic, true);
    QCOMPARE(expected.timerOn, true);
    QCOMPARE(expected.timerRunning, false);

    // Automatic stepping halts.
    QTest::qWait(150);
    QCOMPARE(snapshot(*form), expected);
    QVERIFY(ticks.isEmpty());
    QVERIFY(dialogs->seen.isEmpty());

    if (then == u"pause") {
        form->bbPauseAuto->click();
        expected.buttons = HandButtons;
        expected.automatic = false;
        expected.timerOn = false;
        QCOMPARE(snapshot(*form), expected);
        dialogs->ok(u"42"_qs);
        form->bbNext->click();
        QCOMPARE(form->NextStep, 2);
        QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt + u"42"_qs});
        QCOMPARE(form->Timer1->enabled(), false);
    } else {
        form->bbStop->click();
        QCOMPARE(snapshot(*form), idle({Prompt, Finished}, 10));
    }
    QCOMPARE(boxes.texts, QStringList{NoTimers});
}

// ------------------------------------------------------------------- timer

void TestEngine::timerSwitching_data()
{
    QTest::addColumn<QString>("second");  // what happens 120 ms after switching on
    QTest::addColumn<int>("earliest");    // the tick's window, from the first switch; -1: none
    QTest::addColumn<int>("latest");

    QTest::newRow("on while on keeps the interval") << u"on"_qs << 150 << 300;
    QTest::newRow("off and on starts afresh") << u"off on"_qs << 300 << 600;
    QTest::newRow("off cancels the tick") << u"off"_qs << -1 << -1;
}

void TestEngine::timerSwitching()
{
    QFETCH(QString, second);
    QFETCH(int, earliest);
    QFETCH(int, latest);
    constexpr int interval = 200;
    form->Timer1->setInterval(interval);
    recordTicks();

    form->Timer1->setEnabled(true);
    QVERIFY(form->Timer1->running());
    QTest::qWait(120);
    QVERIFY(ticks.isEmpty());
    for (const QString &step : second.split(u' '))
        form->Timer1->setEnabled(step == u"on");
    QCOMPARE(form->Timer1->enabled(), second.endsWith(u"on"));

    if (earliest < 0) {
        QTest::qWait(2 * interval);
        QVERIFY(ticks.isEmpty());
        QCOMPARE(form->NextStep, 0);
        QVERIFY(!form->Timer1->running());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), latest + 500);
    const qint64 at = ticks.first().at;
    QVERIFY2(at >= earliest && at < latest, qPrintable(u"tick after %1 ms"_qs.arg(at)));
    // The tick went to the window: state 0 was performed.
    QCOMPARE(form->NextStep, 1);
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt});
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
