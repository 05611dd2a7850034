// Unusual things typed into the prompt: long, foreign, invisible or control
// characters. Nothing crashes or hangs, a refused entry comes back exactly as
// typed, and an accepted one is echoed exactly as typed.

#include "Unit1.h"

#include "dialogscript.h"
#include "platform/qt/widget.h"

#include <QTest>

// Each test clicks bbStart and bbNext on a fresh TForm1, while a DialogScript answers the modal
// prompt. Answers are queued before the clicks, because the prompt opens and closes inside
// bbNext->click(). A refused entry needs a second, valid answer to end the asking, and the
// reopened prompt is where the first text is checked. Accepted entries are compared twice: as a
// number in z_x and as raw text in mOut.
class TestEntries : public QObject {
    Q_OBJECT

private slots:
    void refusedComesBackAsTyped_data();
    void refusedComesBackAsTyped();
    void acceptedIsEchoedAsTyped_data();
    void acceptedIsEchoedAsTyped();
    void longEntryIsCutAt255();
};

void TestEntries::refusedComesBackAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("cyrillic") << u"сорок два"_qs;
    QTest::newRow("right-to-left mark") << u"\u200F42"_qs;
    QTest::newRow("left-to-right embedding") << u"\u202A42\u202C"_qs;
    QTest::newRow("zero width space") << u"4\u200B2"_qs;
    QTest::newRow("tab") << u"\t42"_qs;
    QTest::newRow("arabic digits") << u"\u0664\u0662"_qs;
    QTest::newRow("emoji") << u"42\U0001F600"_qs;
    QTest::newRow("no-break space") << u"\u00A042"_qs;
    // Exactly as long as the box allows, so this one must come back whole; longEntryIsCutAt255
    // covers what lies beyond.
    QTest::newRow("255 letters") << QString(255, u'я');
}

void TestEntries::refusedComesBackAsTyped()
{
    QFETCH(QString, typed);
    TForm1 form;
    form.show();
    DialogScript dialogs;
    dialogs.ok(typed);
    dialogs.ok(u"7"_qs);
    form.bbStart->click();
    form.bbNext->click();
    QCOMPARE(dialogs.unscripted, 0);
    QCOMPARE(dialogs.seen.size(), 2);
    QCOMPARE(dialogs.seen[1].initialText, typed);
    QCOMPARE(dialogs.seen[1].selectedText, typed);
    QCOMPARE(ToQString(form.z_x->caption()), u"7"_qs);
    // The refused text leaves no trace in the memo: only the accepted 7 follows the prompt.
    QCOMPARE(ToQStringList(form.mOut->lines()), QStringList{u"Введите x: 7"_qs});
}

void TestEntries::acceptedIsEchoedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    // 253 blanks and two digits make 255 characters, the most the box takes. One more blank would
    // push the 2 out and leave 4.
    QTest::newRow("253 spaces then 42") << QString(253, u' ') + u"42"_qs << u"42"_qs;
    QTest::newRow("leading zeros") << u"00000000000000000000000000042"_qs << u"42"_qs;
    QTest::newRow("hex with zeros") << u"$0000000000FF"_qs << u"255"_qs;
    QTest::newRow("negative zero") << u"-0"_qs << u"0"_qs;
}

void TestEntries::acceptedIsEchoedAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    TForm1 form;
    form.show();
    DialogScript dialogs;
    dialogs.ok(typed);
    form.bbStart->click();
    form.bbNext->click();
    QCOMPARE(dialogs.unscripted, 0);
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(ToQString(form.z_x->caption()), cell);
    QCOMPARE(ToQStringList(form.mOut->lines()), QStringList{u"Введите x: "_qs + typed});
}

void TestEntries::longEntryIsCutAt255()
{
    TForm1 form;
    form.show();
    DialogScript dialogs;
    dialogs.ok(QString(300, u'1'));  // the box takes only the first 255
    dialogs.ok(u"12"_qs);
    form.bbStart->click();
    form.bbNext->click();
    QCOMPARE(dialogs.unscripted, 0);
    QCOMPARE(dialogs.seen.size(), 2);
    // 255 ones are still refused, so a second prompt opens, and it holds the cut text instead of
    // the 300 characters sent.
    QCOMPARE(dialogs.seen[1].initialText, QString(255, u'1'));
    QCOMPARE(ToQString(form.z_x->caption()), u"12"_qs);
}

QTEST_MAIN(TestEntries)
#include "tst_entries.moc"
