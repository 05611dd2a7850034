// What the lesson's run leaves to the Qt half: the input of x through the real
// dialog (its owner and the edit's focus once the window system activates
// it), errors raised inside event handlers, a timer that cannot start, and
// the timer switched on and off. The runs themselves, by hand and
// automatically, Pause and Stop, are in tst_lesson, in every home.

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

#include <stdexcept>

using namespace qt_texts;

namespace {

// In milliseconds. It keeps the automatic runs short enough to finish well within the waiting
// limits below.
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
    // These two differ when the timer was switched on but could not be started: enabled is then
    // true and running false.
    bool timerOn = false;
    bool timerRunning = false;
    QStringList rowText;  // text colour of each code row

    // Compares every field, so a new one takes part at once. Add it to toString() as well, or a
    // mismatch in it prints two identical texts.
    bool operator==(const Snapshot &) const = default;
};

// QCOMPARE finds this overload through the argument's type and prints its result on failure. Qt
// Test frees the text with delete[], which is why it has to come from qstrdup.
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
    // The order of this table sets the order of names in Snapshot::buttons, and the lists compare
    // in order. The button constants below must follow it: Next, Stop, Pause.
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
// The sole difference from stepping by hand is Next, which is disabled while the run steps by
// itself.
const QStringList AutoButtons{u"Stop"_qs, u"Pause"_qs};

// The window after Stop or the end of a run, with `screen` on the screen.
Snapshot idle(const QStringList &screen, int rows)
{
    // Fields not set here keep their defaults, which are part of the expectation: no row lit,
    // NextStep 0, not automatic, timer off and not running.
    Snapshot s;
    s.cell = u"?!"_qs;
    s.cellColour = u"clInfoBk"_qs;
    s.screen = screen;
    s.buttons = IdleButtons;
    for (int i = 0; i < rows; ++i)
        s.rowText << u"clBlack"_qs;
    return s;
}

// Answers written as "ok:text", "enter:text", "cancel", "cancel:typed text",
// "esc" or "close".
void scriptAnswers(DialogScript &dialogs, const QStringList &answers)
{
    // Splits at the first colon only: "cancel:zz" gives the kind "cancel" and the text "zz", while
    // "esc" gives an empty text. Spaces are kept, so "ok:42 " really enters the trailing space. On
    // an unknown kind QFAIL records the failure but leaves only this helper, not the calling test.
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
    // The poll runs in whichever event loop is active, including the nested one of a modal box. A
    // box opened inside a tested call is therefore answered while that call is still waiting for
    // it.
    MessageBoxes()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { answer(); });
        m_poll.start(0);
    }

    QStringList texts;

private:
    void answer()
    {
        // The cast gives null both when no modal window is open and when the window is some other
        // dialog, so the scripted prompts for x are left alone.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The text is taken before the click, because the box may be gone once it is closed.
        texts << box->text();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer m_poll;
};

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row gets a new window and a new
// dialog script. The ticks and clock fields serve the tests that call recordTicks().
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rejectedEntries_data();
    void rejectedEntries();

    void throwingHandler_data();
    void throwingHandler();
    void timerCannotStart_data();
    void timerCannotStart();
    void timerSwitching_data();
    void timerSwitching();

private:
    struct Tick {
        // NextStep as it stood when the tick arrived, before its step was performed.
        int state;
        // Milliseconds since recordTicks() was called.
        qint64 at;
    };

    // Every tick goes on to the window's own handler; its state and time are kept.
    void recordTicks();
    // Plays "start", "next", "stop", "auto", "pause" (buttons) and "tick".
    QString perform(const QStringList &actions);
    void restoreHandlers();

    TForm1 *form = nullptr;
    DialogScript *dialogs = nullptr;
    QList<Tick> ticks;
    QElapsedTimer clock;
};

void TestEngine::init()
{
    ticks.clear();
    // The script is created before the window and deleted after it, so it is there for as long as
    // the window can open a dialog.
    dialogs = new DialogScript;
    form = new TForm1;
    form->show();
    // Keyboard focus exists only in an active window, so the focus checks need this wait.
    QVERIFY(QTest::qWaitForWindowActive(QtWidget(form)));
}

void TestEngine::cleanup()
{
    // Everything is freed and both counts are copied out before the comparisons, since a failing
    // QCOMPARE returns at once and would leave the objects behind. The two zeros mean that no
    // dialog opened without a prepared answer and that no prepared answer was left over.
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
    // The clock starts here and not at the first tick, so call this right before switching the
    // timer on or the recorded times come out too large.
    clock.start();
    TForm1 *window = form;
    form->Timer1->OnTimer = [this, window](TObject *sender) {
        // The state is recorded before the handler is called, because the handler moves NextStep
        // on.
        ticks.append({window->NextStep, clock.elapsed()});
        window->Timer1Timer(sender);
    };
}

// Returns an empty string on success, otherwise a text naming the action that failed, and stops
// there. A "tick" calls the window's handler directly, so it needs neither a running timer nor any
// waiting.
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
            // Clicking a disabled Qt button does nothing, so without this check a script could
            // skip a step unnoticed.
            if (!button->enabled())
                return action + u": button disabled"_qs;
            button->click();
        }
    }
    return {};
}

void TestEngine::restoreHandlers()
{
    // Puts back the three handlers that throwingHandler() may have replaced. The timer's interval
    // and enabled state are not touched, so the caller sets those itself.
    TForm1 *window = form;
    window->bbStart->OnClick = [window](TObject *sender) { window->bbStartClick(sender); };
    window->bbAuto->OnClick = [window](TObject *sender) { window->bbAutoClick(sender); };
    window->Timer1->OnTimer = [window](TObject *sender) { window->Timer1Timer(sender); };
}

// ------------------------------------------------------------ the prompt

void TestEngine::rejectedEntries_data()
{
    QTest::addColumn<QStringList>("answers");
    // One entry per dialog, so this list is as long as the answers: the refused text comes back in
    // the next dialog, and the first one opens empty.
    QTest::addColumn<QStringList>("shown");  // each dialog's text when it opened, all selected
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<int>("value");

    QTest::newRow("letters") << QStringList{u"ok:abc"_qs, u"ok:42"_qs} << QStringList{QString(), u"abc"_qs}
                             << u"42"_qs << 42;
    // Cancel, Esc and the close box do not end the input. The prompt opens again until a number is
    // accepted.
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
    // This one is a well-formed integer and is refused all the same, so the entry has to pass more
    // than a number check.
    QTest::newRow("-32001") << QStringList{u"ok:-32001"_qs, u"ok:5"_qs} << QStringList{QString(), u"-32001"_qs}
                            << u"5"_qs << 5;
    QTest::newRow("-32001 twice") << QStringList{u"ok:-32001"_qs, u"ok:-32001"_qs, u"ok:0"_qs}
                                  << QStringList{QString(), u"-32001"_qs, u"-32001"_qs} << u"0"_qs << 0;
    // The hexadecimal form must meet the same refusal: 0x10000 - 0x82FF = 32001, so as a signed
    // 32-bit value $FFFF82FF is -32001.
    QTest::newRow("$FFFF82FF is -32001") << QStringList{u"ok:$FFFF82FF"_qs, u"ok:5"_qs}
                                         << QStringList{QString(), u"$FFFF82FF"_qs} << u"5"_qs << 5;
    // One more than the largest 32-bit signed integer, 2147483647, so it does not fit in an int.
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
    // "zz" is typed over the "q" and then cancelled, so the third dialog offers "q" again: only a
    // confirmed entry replaces the remembered text.
    QTest::newRow("Cancel drops what was typed")
        << QStringList{u"ok:q"_qs, u"cancel:zz"_qs, u"ok:3"_qs} << QStringList{QString(), u"q"_qs, u"q"_qs}
        << u"3"_qs << 3;
    // "def" replaces "abc" because it was confirmed. Esc and the close box then leave it alone, so
    // the last three dialogs all open with "def".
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
    // Filled by the hook below, one entry per dialog, and checked only after the click on Next has
    // returned.
    QList<bool> editFocused;
    QList<QWidget *> owners;
    // The hook runs while a dialog is open, inside the click on Next. It records the window first,
    // then waits up to two seconds for the dialog to become active, since hasFocus() is true only
    // in the active window.
    dialogs->whileOpen = [&](QDialog *dialog) {
        whileOpen << snapshot(*form);
        owners << (dialog ? dialog->parentWidget() : nullptr);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        const bool active =
            dialog && QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000);
        editFocused << (active && edit && edit->hasFocus());
    };

    form->bbStart->click();
    // Taken after Start as the base for the final comparison. Fields that are not changed later,
    // such as the buttons and the timer, must be the same once x has been read.
    Snapshot expected = snapshot(*form);
    // This one click runs through all the dialogs and returns once an entry is accepted.
    form->bbNext->click();
    // The hook captures local lists by reference, so it is cleared before they go out of scope.
    dialogs->whileOpen = nullptr;

    // Both sizes are checked before the loop, which indexes all the lists by the same i.
    QCOMPARE(dialogs->seen.size(), shown.size());
    QCOMPARE(editFocused.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const DialogScript::Seen &seen = dialogs->seen.at(i);
        QCOMPARE(seen.title, DialogTitle);
        QCOMPARE(seen.prompt, Prompt);
        QCOMPARE(seen.initialText, shown.at(i));
        // The offered text is fully selected, so the user's next keystroke replaces it.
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

    // The cell shows the number that was read, while the screen shows the text as it was entered,
    // behind the prompt on the same line.
    expected.cell = QString::number(value);
    expected.cellColour = u"clYellow"_qs;
    expected.screen = QStringList{Prompt + accepted};
    expected.nextStep = 2;
    QCOMPARE(snapshot(*form), expected);
    QCOMPARE(form->x_x, value);
    QCOMPARE(dialogs->unscripted, 0);
}

// ------------------------------------------------------------------ errors

void TestEngine::throwingHandler_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    QTest::newRow("Start button") << u"Start"_qs << u"boom"_qs;
    QTest::newRow("Auto button") << u"Auto"_qs << u"boom"_qs;
    QTest::newRow("timer tick") << u"tick"_qs << u"boom"_qs;
    // The text travels through the exception as UTF-8 bytes and has to reach the message box with
    // its letters intact.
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
            // The timer is switched off before the throw. Otherwise it would go on throwing every
            // 20 ms, giving more than one box and a snapshot that differs from the first.
            window->Timer1->setEnabled(false);
            throw std::runtime_error(what);
        };
        form->Timer1->setInterval(ShortInterval);
        form->Timer1->setEnabled(true);
        // The waiting runs the event loop, in which both the tick and the answering of the box
        // take place. With a button, the error is raised inside click() itself and no wait is
        // needed.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), qsizetype(1), 2000);
    } else {
        TBitBtn *button = source == u"Start" ? form->bbStart : form->bbAuto;
        button->OnClick = [what](TObject *) { throw std::runtime_error(what); };
        button->click();
    }
    QCOMPARE(boxes.texts, QStringList{message});
    // The handler that would have started the run was replaced, so apart from the message nothing
    // in the window may have changed.
    QCOMPARE(snapshot(*form), before);

    // The window goes on working, by hand and automatically.
    restoreHandlers();
    form->Timer1->setInterval(1000);
    // The answer is queued first because the first "next" opens the dialog. Start and four Nexts
    // make up a full run by hand, and 42 leads to the two-digit branch.
    dialogs->ok(u"42"_qs);
    const QString failure = perform({u"start"_qs, u"next"_qs, u"next"_qs, u"next"_qs, u"next"_qs});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(snapshot(*form), idle({Prompt + u"42"_qs, TwoDigit, Finished}, 10));

    // 7 is below 10, so the automatic run takes the other branch.
    dialogs->ok(u"7"_qs);
    form->Timer1->setInterval(ShortInterval);
    form->bbAuto->click();
    const QStringList screen{Prompt + u"7"_qs, NotTwoDigit, Finished};
    // The screen is polled until the closing line is there, and only then is the rest of the
    // window compared with the idle state.
    QTRY_COMPARE_WITH_TIMEOUT(ToQStringList(form->mOut->lines()), screen, 3000);
    QCOMPARE(snapshot(*form), idle(screen, 10));
    // Still just the one message, so neither run raised a further error.
    QCOMPARE(boxes.texts, QStringList{message});
}

void TestEngine::timerCannotStart_data()
{
    QTest::addColumn<QStringList>("actions");  // the last one switches the timer on
    QTest::addColumn<QString>("then");

    QTest::newRow("Auto, then Pause") << QStringList{u"auto"_qs} << u"pause"_qs;
    QTest::newRow("Auto, then Stop") << QStringList{u"auto"_qs} << u"stop"_qs;
    // A run started by hand becomes automatic through Pause, so this row switches the timer on by
    // that way instead of by Auto.
    QTest::newRow("Pause by hand, then Pause") << QStringList{u"start"_qs, u"pause"_qs} << u"pause"_qs;
    QTest::newRow("Pause by hand, then Stop") << QStringList{u"start"_qs, u"pause"_qs} << u"stop"_qs;
}

void TestEngine::timerCannotStart()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, then);
    MessageBoxes boxes;
    // Qt refuses to start a timer with a negative interval, which stands in here for a system that
    // has none left.
    form->Timer1->setInterval(-1);
    recordTicks();

    // Has to come before the action that triggers Qt's warning. It also makes the test fail if the
    // warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"startTimer"_qs));
    const QString failure = perform(actions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(boxes.texts, QStringList{NoTimers});

    // The snapshot is taken from the window and its main fields are checked one by one. After that
    // it serves as the reference for the wait and for Pause.
    Snapshot expected = snapshot(*form);
    QCOMPARE(expected.highlighted, 4);
    QCOMPARE(expected.screen, QStringList{Prompt});
    QCOMPARE(expected.buttons, AutoButtons);
    QCOMPARE(expected.nextStep, 1);
    QCOMPARE(expected.automatic, true);
    // The timer stays enabled although it is not running, so the window still counts as automatic
    // and Pause or Stop is needed to leave that state.
    QCOMPARE(expected.timerOn, true);
    QCOMPARE(expected.timerRunning, false);

    // Automatic stepping halts.
    QTest::qWait(150);
    QCOMPARE(snapshot(*form), expected);
    QVERIFY(ticks.isEmpty());
    // No dialog was opened either, so the step that reads x was not reached.
    QVERIFY(dialogs->seen.isEmpty());

    if (then == u"pause") {
        // Pause turns the stalled run into one stepped by hand. Only the buttons, the mode and the
        // enabled flag change, while the row, the screen and NextStep stay.
        form->bbPauseAuto->click();
        expected.buttons = HandButtons;
        expected.automatic = false;
        expected.timerOn = false;
        QCOMPARE(snapshot(*form), expected);
        dialogs->ok(u"42"_qs);
        form->bbNext->click();
        QCOMPARE(form->NextStep, 2);
        QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt + u"42"_qs});
        // The step by hand must not switch the timer on again.
        QCOMPARE(form->Timer1->enabled(), false);
    } else {
        form->bbStop->click();
        QCOMPARE(snapshot(*form), idle({Prompt, Finished}, 10));
    }
    // Leaving the stalled state raises no second error.
    QCOMPARE(boxes.texts, QStringList{NoTimers});
}

// ------------------------------------------------------------------- timer

void TestEngine::timerSwitching_data()
{
    QTest::addColumn<QString>("second");  // what happens 120 ms after switching on
    QTest::addColumn<int>("earliest");    // the tick's window, from the first switch; -1: none
    QTest::addColumn<int>("latest");

    // With 200 ms set, the tick is due at about 200 ms. Had the second switching on at 120 ms
    // restarted the count, it would come at about 320 ms, outside the window of 150 to 300.
    QTest::newRow("on while on keeps the interval") << u"on"_qs << 150 << 300;
    // Here the count does restart at 120 ms, so the tick is due at about 320 ms. A tick left over
    // from the first start would come at about 200 ms, before the earliest time allowed.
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
    // 120 ms is well short of the interval. A tick by now would make the measurement that follows
    // meaningless.
    QVERIFY(ticks.isEmpty());
    // The steps follow each other without a pause: "off on" calls setEnabled(false) and then
    // setEnabled(true).
    for (const QString &step : second.split(u' '))
        form->Timer1->setEnabled(step == u"on");
    QCOMPARE(form->Timer1->enabled(), second.endsWith(u"on"));

    if (earliest < 0) {
        // Waits for two full intervals, so a tick that was merely delayed by the switching would
        // still be caught.
        QTest::qWait(2 * interval);
        QVERIFY(ticks.isEmpty());
        QCOMPARE(form->NextStep, 0);
        QVERIFY(!form->Timer1->running());
        return;
    }
    // The limit is 500 ms beyond the latest time allowed, so a late tick is still recorded and the
    // check below can report its actual time.
    QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), latest + 500);
    const qint64 at = ticks.first().at;
    QVERIFY2(at >= earliest && at < latest, qPrintable(u"tick after %1 ms"_qs.arg(at)));
    // The tick went to the window: state 0 was performed.
    QCOMPARE(form->NextStep, 1);
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt});
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
