// The window in a real X server: placed, sized and focused as on a desktop,
// and loading no more than it shows.

#include "Unit1.h"

#include "platform/application.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>

class TestRealWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensCentredAndFixed();
    void loadsOnlyWhatItShows();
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
    QWidget *window = QtWidget(&form);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(906, 541));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const QRect desktop = window->screen()->virtualGeometry();
    QTRY_VERIFY((window->frameGeometry().center() - desktop.center()).manhattanLength() <= 2);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), QtFocusWidget(form.PageControl1));

    // The window draws what it holds: the highlight shows on the real screen.
    const QPoint row = QtWidget(form.ACodeString[3])->mapTo(window, QPoint(form.ACodeString[3]->width() - 3, 5));
    auto onScreen = [&] { return window->screen()->grabWindow(window->winId()).toImage().pixel(row); };
    QCOMPARE(onScreen(), qRgb(255, 255, 255));
    form.bbStart->click();
    QTRY_COMPARE(onScreen(), qRgb(255, 255, 0));
}

namespace {

// Files mapped into this process whose path matches `pattern`.
QStringList mappedFiles(const QRegularExpression &pattern)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/'))).trimmed();
        if (line.contains('/') && pattern.match(path).hasMatch())
            files.insert(path);
    }
    return files.values();
}

} // namespace

// Started and painted, the lesson has loaded the faces it shows and nothing
// more: no other face for what names none, no image-format plugin.
void TestRealWindow::loadsOnlyWhatItShows()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs /proc");
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    QtWidget(&form)->grab();

    QCOMPARE(mappedFiles(QRegularExpression(u"/imageformats/"_qs)), QStringList());
    const QSet<QString> shown{ResolveFontFamily(u"Tahoma"), ResolveFontFamily(u"Courier New")};
    const QStringList faces = mappedFiles(QRegularExpression(u"\\.(ttf|otf|ttc|pfb)$"_qs,
                                                             QRegularExpression::CaseInsensitiveOption));
    QVERIFY(!faces.isEmpty());
    for (const QString &file : faces)
        QVERIFY2(shown.contains(QRawFont(file, 12).familyName()), qPrintable(file));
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
