// The window in a real X server: placed, sized and focused as on a desktop.

#include "Unit1.h"

#include "platform/application.h"

#include <QScreen>
#include <QTest>

class TestRealWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensCentredAndFixed();
};

void TestRealWindow::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs a real X server (run the tests through tools/test.sh)");
}

void TestRealWindow::opensCentredAndFixed()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(906, 541));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const QRect desktop = form.screen()->virtualGeometry();
    QTRY_VERIFY((form.frameGeometry().center() - desktop.center()).manhattanLength() <= 2);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.PageControl1->focusTarget());

    // The window draws what it holds: the highlight shows on the real screen.
    const QPoint row = form.ACodeString[3]->mapTo(&form, QPoint(form.ACodeString[3]->width() - 3, 5));
    auto onScreen = [&] { return form.screen()->grabWindow(form.winId()).toImage().pixel(row); };
    QCOMPARE(onScreen(), qRgb(255, 255, 255));
    form.bbStart->click();
    QTRY_COMPARE(onScreen(), qRgb(255, 255, 0));
}

int main(int argc, char *argv[])
{
    // Without an X server the test still starts, to say it was skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    TestRealWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realwindow.moc"
