// The window in a real X server: placed, sized and focused as on a desktop,
// and loading no more than it shows.

#include "Unit1.h"

#include "platform/application.h"
#include "platform/font.h"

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
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.grab();

    QCOMPARE(mappedFiles(QRegularExpression(u"/imageformats/"_qs)), QStringList());
    const QSet<QString> shown{ResolveFontFamily(u"Tahoma"_qs), ResolveFontFamily(u"Courier New"_qs)};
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
