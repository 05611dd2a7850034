// A whole lesson in one window: a run by hand and an automatic run, each with
// the number typed into the real dialog, then the window is deleted. In the
// AddressSanitizer build tools/test.sh runs this with LeakSanitizer on, so
// anything a run or the window's teardown leaves behind fails the test.

#include "Unit1.h"

#include "dialogscript.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

const QString Prompt = u"Введите x: "_qs;
const QString TwoDigit = u"Двузначное число"_qs;
const QString NotTwoDigit = u"Не двузначное число"_qs;
const QString Finished = u"Программа закончена..."_qs;

// Idle: only Start and Auto can be pressed, no tick is pending.
bool idle(const TForm1 &form)
{
    return form.bbStart->enabled() && form.bbAuto->enabled() && !form.bbNext->enabled()
        && !form.bbStop->enabled() && !form.bbPauseAuto->enabled() && !form.Timer1->enabled()
        && !form.Auto && form.NextStep == 0;
}

// Owned by a component, so it goes when its owner frees what it owns.
class Witness : public TComponent {
public:
    Witness(TComponent *owner, bool &gone) : TComponent(owner), m_gone(gone) {}
    ~Witness() override { m_gone = true; }

private:
    bool &m_gone;
};

} // namespace

class TestLeakRun : public QObject {
    Q_OBJECT

private slots:
    void handThenAutomaticRun();
};

void TestLeakRun::handThenAutomaticRun()
{
    DialogScript dialogs;
    auto *form = new TForm1;
    bool formGone = false, timerGone = false;
    new Witness(form, formGone);
    new Witness(form->Timer1, timerGone);
    QPointer<QWidget> window(QtWidget(form));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(idle(*form));

    // By hand: Start, Next (the dialog), Next three times to the end.
    dialogs.ok(u"42"_qs);
    form->bbStart->click();
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{Prompt});
    form->bbNext->click();
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(form->x_x, 42);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(form->bbNext->enabled(), qPrintable(u"Next disabled before step "_qs + QString::number(i + 3)));
        form->bbNext->click();
    }
    QVERIFY(idle(*form));
    QCOMPARE(ToQStringList(form->mOut->lines()), (QStringList{Prompt + u"42"_qs, TwoDigit, Finished}));

    // Automatically, with a refused entry first so the dialog is asked twice.
    form->Timer1->setInterval(10);
    dialogs.ok(u"abc"_qs);
    dialogs.ok(u"7"_qs);
    form->bbAuto->click();
    QVERIFY(!idle(*form));
    QTRY_VERIFY_WITH_TIMEOUT(idle(*form), 20000);
    QCOMPARE(ToQStringList(form->mOut->lines()), (QStringList{Prompt + u"7"_qs, NotTwoDigit, Finished}));
    QCOMPARE(dialogs.seen.size(), 3);
    QCOMPARE(dialogs.unscripted, 0);
    QVERIFY(dialogs.answers.empty());

    // Deleting the window takes everything it owns with it, and no other
    // window stays behind once the pending deletions have run.
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(formGone);
    QVERIFY(timerGone);
    QVERIFY(window.isNull());
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

QTEST_MAIN(TestLeakRun)
#include "tst_leakrun.moc"
