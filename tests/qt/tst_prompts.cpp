// Many prompts in one window leave nothing behind. The style draws the
// prompt's buttons and frames from its pixmap cache, keyed by the palette of
// each widget it draws; a prompt whose widgets came with new palettes each
// time added a new set of pictures to the cache with every prompt, for as
// long as the window stayed open. Here the style used is the program's own,
// watched: every palette it is asked to draw the prompt with is recorded.
// A dialog shown again must not gather anything either: the toolkit's focus
// connection for its window, made at every activation, is counted by how
// often a focus change in the prompt is passed on.
//
// Runs offscreen, and on the X server as tst_prompts_xcb.

#include "Unit1.h"

#include "dialogscript.h"
#include "platform/application.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Passes everything to the program's style and notes the palettes that the
// prompt is drawn with, by their cache key: the style's cache is keyed by it.
class PaletteWatch : public QProxyStyle {
public:
    explicit PaletteWatch(QStyle *style) : QProxyStyle(style) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        note(option, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        note(option, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QSet<qint64> keys;
    mutable int drawn = 0;

private:
    void note(const QStyleOption *option, const QWidget *widget) const
    {
        if (widget && widget->window()->objectName() == u"InputQuery") {
            keys.insert(option->palette.cacheKey());
            ++drawn;
        }
    }
};

using Action = DialogScript::Action;

struct Entry {
    QString text;
    Action action;
};

} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void manyPromptsKeepOneSet_data();
    void manyPromptsKeepOneSet();

private:
    PaletteWatch *watch = nullptr;
};

void TestPrompts::initTestCase()
{
    // Whatever the program's style is, watched from outside.
    watch = new PaletteWatch(QStyleFactory::create(QApplication::style()->name()));
    QApplication::setStyle(watch);
}

void TestPrompts::manyPromptsKeepOneSet_data()
{
    QTest::addColumn<QList<Entry>>("run");  // what one run answers, prompt by prompt
    QTest::addColumn<int>("runs");

    QTest::newRow("accepted at once") << QList<Entry>{{u"12"_qs, Action::Ok}} << 40;
    QTest::newRow("by Enter") << QList<Entry>{{u"97"_qs, Action::Enter}} << 40;
    QTest::newRow("refused, cancelled, escaped, closed, accepted")
        << QList<Entry>{{u"abc"_qs, Action::Ok}, {u"5"_qs, Action::Cancel}, {u"6"_qs, Action::Escape},
                        {u"7"_qs, Action::Close}, {u"-32001"_qs, Action::Ok}, {u"$1F"_qs, Action::Ok}}
        << 10;
}

void TestPrompts::manyPromptsKeepOneSet()
{
    QFETCH(QList<Entry>, run);
    QFETCH(int, runs);

    auto form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(form.get())));
    DialogScript dialogs;
    // A prompt answered at once may close before its first paint. While it
    // is open the focus goes to OK and back: each move is announced once.
    int announced = 0;
    QList<int> announcedPerPrompt;
    const QMetaObject::Connection counting =
        connect(qApp, &QGuiApplication::focusObjectChanged, this, [&announced] { ++announced; });
    dialogs.whileOpen = [&](QDialog *dialog) {
        if (!dialog) {
            announcedPerPrompt.append(-1);  // no prompt dialog among the windows
            return;
        }
        if (QTest::qWaitForWindowExposed(dialog))
            dialog->repaint();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000)) {
            announcedPerPrompt.append(-1);  // never became the active window
            return;
        }
        const int before = announced;
        dialog->findChild<QPushButton *>(u"OK"_qs)->setFocus(Qt::TabFocusReason);
        dialog->findChild<QLineEdit *>()->setFocus(Qt::BacktabFocusReason);
        announcedPerPrompt.append(announced - before);
    };
    watch->keys.clear();

    qsizetype keysAfterFirst = 0, widgetsAfterFirst = 0, windowsAfterFirst = 0;
    for (int i = 0; i < runs; ++i) {
        for (const Entry &entry : run)
            dialogs.then(entry.text, entry.action);
        const int drawnBefore = watch->drawn;
        form->bbStart->click();
        form->bbNext->click();
        QVERIFY2(watch->drawn > drawnBefore, "the prompt was not drawn");
        QCOMPARE(form->NextStep, 2);
        form->bbStop->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 0) {
            keysAfterFirst = watch->keys.size();
            widgetsAfterFirst = QApplication::allWidgets().size();
            windowsAfterFirst = QGuiApplication::allWindows().size();
        }
    }
    disconnect(counting);
    QCOMPARE(dialogs.seen.size(), runs * run.size());
    QCOMPARE(dialogs.unscripted, 0);

    // Each run's first prompt is empty, later ones hold the last OK entry.
    for (int i = 0; i < dialogs.seen.size(); ++i) {
        const qsizetype within = i % run.size();
        QString expected;
        for (qsizetype j = 0; j < within; ++j)
            if (run[j].action == Action::Ok || run[j].action == Action::Enter)
                expected = run[j].text;
        QCOMPARE(dialogs.seen[i].initialText, expected);
        QCOMPARE(dialogs.seen[i].selectedText, expected);
    }

    // The prompts after the first were drawn with the palettes of the first:
    // the style found their pictures cached and added none.
    QVERIFY(keysAfterFirst > 0);
    QCOMPARE(watch->keys.size(), keysAfterFirst);
    QCOMPARE(QApplication::allWidgets().size(), widgetsAfterFirst);
    QCOMPARE(QGuiApplication::allWindows().size(), windowsAfterFirst);
    // However many prompts came before, the toolkit hears of a focus change
    // in the prompt once, not once for every earlier showing.
    QCOMPARE(announcedPerPrompt.size(), dialogs.seen.size());
    for (int i = 0; i < announcedPerPrompt.size(); ++i)
        QVERIFY2(announcedPerPrompt[i] == 2, qPrintable(u"prompt "_qs + QString::number(i + 1) + u": "_qs
                                                         + QString::number(announcedPerPrompt[i])
                                                         + u" announcements of two focus moves"_qs
                                                         + u" (-1: not found or not active)"_qs));

    // The prompt goes with its window.
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

int main(int argc, char *argv[])
{
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIP   : needs an X server (run the tests through tools/test.sh)");
        return 0;
    }
    TApplication app(argc, argv);
    TestPrompts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prompts.moc"
