// The code view, the memory cell and the screen of the lesson window.

#include "Unit1.h"

#include "layerprint.h"

#include "platform/qt/widget.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <ranges>

namespace {

// Grabbing renders the control, so the tests compare what is painted and not just what the colour
// property claims. The point is in the control's own coordinates.
QColor pixel(const TControl *control, QPoint at)
{
    return QtWidget(control)->grab().toImage().pixelColor(at);
}

// Where a row's own background shows: far right, where no listing line reaches.
QPoint backgroundSpot(const TControl *row)
{
    return {row->width() - 3, row->height() / 2};
}

} // namespace

// Each test builds its own TForm1, so no state passes between tests or data rows. Qt Test pairs a
// slot with its table by the _data suffix, so the two must be renamed together.
class TestDisplays : public QObject {
    Q_OBJECT

private slots:
    void listingBecomesRows_data();
    void listingBecomesRows();
    void rowLooks();
    void highlightLine_data();
    void highlightLine();
    void highlightOnEmptyListing();
    void listingTextIsExact();

    void cellState_data();
    void cellState();
    void cellOtherStatesKeepColour_data();
    void cellOtherStatesKeepColour();
    void showValue();
    void cellFrame();
    void wideValueIsCutAtBothSides();

    void screenLook();
    void appendToLastLine_data();
    void appendToLastLine();
    void longLineWrapsButStaysOneLine();
};

void TestDisplays::listingBecomesRows_data()
{
    QTest::addColumn<QStringList>("listing");
    QTest::newRow("lesson") << ToQStringList(TForm1::LessonListing());
    QTest::newRow("empty") << QStringList();
    QTest::newRow("one line") << QStringList{u"end."_qs};
    // An empty line at either end must still get a row and a number: these three lines give three
    // rows.
    QTest::newRow("blank lines") << QStringList{QString(), u"  x"_qs, QString()};
}

void TestDisplays::listingBecomesRows()
{
    QFETCH(QStringList, listing);
    TForm1 form(FromQStringList(listing));
    // The three sizes are checked first, because a failed QCOMPARE returns from the test and so
    // keeps the loop below from indexing past an end.
    QCOMPARE(form.ACodeString.size(), size_t(listing.size()));
    const std::vector<TControl *> &numbers = form.NPanel->controls();
    QCOMPARE(numbers.size(), size_t(listing.size()));
    QCOMPARE(form.CodePanel->controls().size(), size_t(listing.size()));

    // Starting at -1 lets the first row sit at top 0 and still pass the strict comparison. Two
    // rows sharing the same top fail it.
    int previousTop = -1;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        TLabel *row = form.ACodeString[size_t(i)];
        // The panel hands out plain TControl pointers. A control of another type gives null here
        // and ends the test before it is used.
        auto *number = dynamic_cast<TLabel *>(numbers[size_t(i)]);
        QVERIFY(number);
        QCOMPARE(ToQString(row->caption()), listing[i]);
        QCOMPARE(ToQString(number->caption()), QString::number(i + 1));
        QCOMPARE(row->parent(), form.CodePanel);
        QVERIFY2(row->top() > previousTop, "rows run top to bottom in listing order");
        QCOMPARE(number->top(), row->top());
        QCOMPARE(number->height(), row->height());
        // A row has to fill the panel's client width, or its background colour would not run
        // across the whole line.
        QCOMPARE(row->width(), form.CodePanel->clientArea().width);
        previousTop = row->top();
    }
}

void TestDisplays::rowLooks()
{
    TForm1 form;
    // Index 5 is the sixth line of the default listing, the one with the if. The number at the
    // same index belongs to it.
    TLabel *row = form.ACodeString[5];
    auto *number = static_cast<TLabel *>(form.NPanel->controls()[5]);
    QCOMPARE(row->controlFont().height, 24);
    QVERIFY(row->controlFont().bold);
    QCOMPARE(row->controlFont().color, clWindowText);
    // The face the rows ask for, by name: the stand-in drawn for it is the
    // layer's own business (tst_layer).
    QCOMPARE(row->controlFont().name, String(u"Tahoma"));
    QCOMPARE(number->controlFont().name, String(u"Tahoma"));
    QVERIFY(number->controlFont().bold);
    QCOMPARE(number->controlFont().height, 24);
    QCOMPARE(number->controlFont().color, Rgb(233, 233, 233));
    QCOMPARE(row->color(), clWhite);
    QCOMPARE(pixel(row, backgroundSpot(row)), QColor(Qt::white));

    // The number is drawn at the right of its column, in the pale grey.
    const QImage image = QtWidget(number)->grab().toImage();
    // The scan keeps the largest x at which a pixel is not pure white. It stays -1 if nothing was
    // drawn.
    int rightmostInk = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                rightmostInk = std::max(rightmostInk, x);
    // In a column 40 pixels wide, for example, the last ink must be at x = 35 or further right.
    QVERIFY(rightmostInk > image.width() - 6);
    // The outermost ink column may hold only smoothed edge pixels blended with white, so the exact
    // grey is looked for one and two columns further in.
    QVERIFY(std::ranges::any_of(std::views::iota(0, image.height()), [&](int y) {
        return image.pixelColor(rightmostInk - 2, y) == QColor(233, 233, 233)
               || image.pixelColor(rightmostInk - 1, y) == QColor(233, 233, 233);
    }));
}

void TestDisplays::highlightLine_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("marked");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("if") << 6 << 6;
    QTest::newRow("last") << 10 << 10;
    // The lesson has ten lines, so 11 is the first number beyond them. Such numbers mark no row,
    // the same as 0.
    QTest::newRow("past end") << 11 << 0;
    QTest::newRow("negative") << -1 << 0;
    // Turning this 1-based number into an index by subtracting 1 would overflow an int, so the
    // range has to be checked on the number itself.
    QTest::newRow("int min") << int(INT32_MIN) << 0;
    QTest::newRow("int max") << int(INT32_MAX) << 0;
}

void TestDisplays::highlightLine()
{
    QFETCH(int, n);
    QFETCH(int, marked);
    TForm1 form;
    form.HighlightLine(3);
    form.HighlightLine(n);
    for (int row = 1; row <= 10; ++row) {
        TLabel *label = form.ACodeString[size_t(row - 1)];
        // Each of the ten rows is checked, by property and by painted pixel, so a second yellow
        // row or a missed repaint fails.
        const TColor expected = row == marked ? clYellow : clWhite;
        QCOMPARE(label->color(), expected);
        QCOMPARE(pixel(label, backgroundSpot(label)), ToQColor(expected));
    }
}

void TestDisplays::highlightOnEmptyListing()
{
    TForm1 form(TStrings{});
    form.HighlightLine(1);
    form.HighlightLine(0);
    QVERIFY(form.ACodeString.empty());
    QVERIFY(form.CodePanel->controls().empty());
}

void TestDisplays::listingTextIsExact()
{
    TForm1 form;
    // The trailing spaces in the eighth and ninth lines are part of the expected text, so an
    // editor that strips line ends breaks this test.
    const QStringList expected{
        u"program lab;"_qs,
        u"var x: integer;"_qs,
        u"begin"_qs,
        u"  write('Введите x: ');"_qs,
        u"  readln(x);"_qs,
        u"  if (x >= 10) and (x < 100) then"_qs,
        u"    writeln('Двузначное число')"_qs,
        u"  else "_qs,
        u"    writeln('Не двузначное число');    "_qs,
        u"end."_qs,
    };
    QCOMPARE(ToQStringList(form.Memo1->lines()), expected);
    // Joining puts a line break between lines but none after the last, so an extra empty line at
    // the end of the editor would show up here.
    QCOMPARE(QtEditor(form.Memo1)->toPlainText(), expected.join(u'\n'));
    QVERIFY(ToQString(form.Memo1->line(7)).endsWith(u"e "_qs));
    QVERIFY(ToQString(form.Memo1->line(8)).endsWith(u";    "_qs));
    for (size_t i = 0; i < form.ACodeString.size(); ++i)
        QCOMPARE(ToQString(form.ACodeString[i]->caption()), expected[qsizetype(i)]);
}

void TestDisplays::cellState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("read") << -1 << QColor(255, 194, 128);
    QTest::newRow("idle") << 0 << ToQColor(clInfoBk);
    QTest::newRow("written") << 1 << QColor(255, 255, 0);
}

void TestDisplays::cellState()
{
    QFETCH(int, state);
    QFETCH(QColor, colour);
    TForm1 form;
    // Every state is entered from all three states, itself included, so the resulting colour
    // cannot depend on the one before.
    for (int before : {-1, 0, 1}) {
        form.SetCellState(form.z_x, before);
        form.SetCellState(form.z_x, state);
        QCOMPARE(ToQColor(form.z_x->color()), colour);
        // Inside the frame, in the band, and in the caption area away from the text.
        QCOMPARE(pixel(form.z_x, {3, 3}), colour);
        QCOMPARE(pixel(form.z_x, {8, 8}), colour);
        QCOMPARE(pixel(form.z_x, {form.z_x->width() - 9, form.z_x->height() - 9}), colour);
    }
}

void TestDisplays::cellOtherStatesKeepColour_data()
{
    QTest::addColumn<int>("state");
    // Only -1, 0 and 1 select a colour. Any other number must leave the present one alone,
    // whichever it is.
    QTest::newRow("2") << 2;
    QTest::newRow("-2") << -2;
    QTest::newRow("int min") << int(INT32_MIN);
}

void TestDisplays::cellOtherStatesKeepColour()
{
    QFETCH(int, state);
    TForm1 form;
    for (int before : {-1, 0, 1}) {
        form.SetCellState(form.z_x, before);
        const QColor was = pixel(form.z_x, {8, 8});
        form.SetCellState(form.z_x, state);
        QCOMPARE(pixel(form.z_x, {8, 8}), was);
    }
}

void TestDisplays::showValue()
{
    TForm1 form;
    QCOMPARE(ToQString(form.z_x->caption()), u"?!"_qs);
    QCOMPARE(form.z_x->color(), clInfoBk);

    // The cell is marked read first, so that passing false can be seen to change the caption only.
    // With true, further down, the same call also turns the cell to the written colour.
    form.MarkRead(form.z_x);
    form.ShowValue(form.z_x, u"42", false);
    QCOMPARE(ToQString(form.z_x->caption()), u"42"_qs);
    QCOMPARE(pixel(form.z_x, {8, 8}), QColor(255, 194, 128));

    form.ShowValue(form.z_x, u"7", true);
    QCOMPARE(ToQString(form.z_x->caption()), u"7"_qs);
    QCOMPARE(pixel(form.z_x, {8, 8}), QColor(255, 255, 0));

    // Going idle resets the colour but keeps the value on show.
    form.MarkIdle(form.z_x);
    QCOMPARE(pixel(form.z_x, {8, 8}), ToQColor(clInfoBk));
    QCOMPARE(ToQString(form.z_x->caption()), u"7"_qs);
}

void TestDisplays::cellFrame()
{
    TForm1 form;
    // The written state is used because its yellow can be told apart from the frame colours and
    // from the maroon caption.
    form.MarkWritten(form.z_x);
    const QImage image = QtWidget(form.z_x)->grab().toImage();
    const int w = image.width(), h = image.height();
    // Sunken edge: shadow at the outer top-left, highlight at the outer bottom-right.
    QCOMPARE(image.pixel(0, h / 2), ToQColor(clBtnShadow).rgb());
    QCOMPARE(image.pixel(w - 1, h / 2), ToQColor(clBtnHighlight).rgb());
    // Raised bevel inside it: highlight top-left, shadow bottom-right.
    QCOMPARE(image.pixel(2, h / 2), ToQColor(clBtnHighlight).rgb());
    // The frame is probed from the outside in: pixel 0 is the sunken edge, pixel 2 the raised
    // bevel and pixel 3 the band. The far sides mirror this with w - 1 and w - 3.
    QCOMPARE(image.pixel(w / 2, 2), ToQColor(clBtnHighlight).rgb());
    QCOMPARE(image.pixel(w - 3, h / 2), ToQColor(clBtnShadow).rgb());
    QCOMPARE(image.pixel(w / 2, h - 3), ToQColor(clBtnShadow).rgb());
    // Then the band in the cell's own colour.
    QCOMPARE(image.pixel(3, h / 2), QColor(255, 255, 0).rgb());
    // The caption is maroon and centred.
    int inkLeft = w, inkRight = -1;
    // Only fully maroon pixels count, so smoothed glyph edges are passed over. The search starts
    // at 4 to stay inside the frame and band.
    for (int y = 0; y < h; ++y)
        for (int x = 4; x < w - 4; ++x)
            if (image.pixel(x, y) == QColor(128, 0, 0).rgb()) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    // Without ink the bounds stay at w and -1, which fails here before the centring is worked out.
    QVERIFY(inkRight > inkLeft);
    // With w = 60 and ink from 20 to 41 the middle is 30, an offset of 0. Up to 3 pixels either
    // way are accepted.
    QVERIFY(std::abs((inkLeft + inkRight) / 2 - w / 2) <= 3);
}

void TestDisplays::wideValueIsCutAtBothSides()
{
    TForm1 form;
    // This is the longest text an int can give, 11 characters, and it is wider than the cell.
    form.ShowValue(form.z_x, u"-2147483648", true);
    const QImage image = QtWidget(form.z_x)->grab().toImage();
    const int w = image.width(), h = image.height();
    // Here any pixel that is not pure yellow counts as ink, so a glyph cut at the border is
    // noticed even if only its smoothed edge is left.
    auto inkInColumn = [&](int x) {
        for (int y = 4; y < h - 4; ++y)
            if (image.pixel(x, y) != QColor(255, 255, 0).rgb())
                return true;
        return false;
    };
    QVERIFY2(inkInColumn(4) && inkInColumn(w - 5), "text reaches both sides of the caption area");
    // The frame is untouched by the overflowing text.
    for (int y = 1; y < h - 1; ++y)
        QCOMPARE(image.pixel(0, y), ToQColor(clBtnShadow).rgb());
    for (int y = 3; y < h - 3; ++y)
        QCOMPARE(image.pixel(3, y), QColor(255, 255, 0).rgb());
}

void TestDisplays::screenLook()
{
    TForm1 form;
    QPlainTextEdit *edit = QtEditor(form.mOut);
    QVERIFY(edit->isReadOnly());
    // A QPlainTextEdit always holds at least one block, even when empty, so the line count of 0
    // cannot simply be its block count.
    QCOMPARE(form.mOut->count(), 0);
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 251, 240));
    QCOMPARE(edit->font().pixelSize(), 27);
    QVERIFY(edit->font().bold());
    // QFontInfo describes the font really in use, not the one requested, so a substitute without
    // fixed pitch or Cyrillic letters is caught.
    QVERIFY(QFontInfo(edit->font()).fixedPitch());
    QVERIFY(QFontDatabase::writingSystems(QFontInfo(edit->font()).family()).contains(QFontDatabase::Cyrillic));
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Nothing the user types reaches it.
    form.show();
    // The window is shown and the editor focused so that the keys go to a widget that could take
    // them. Otherwise the unchanged text would prove little.
    edit->setFocus();
    QTest::keyClicks(edit, u"abc"_qs);
    QCOMPARE(form.mOut->count(), 0);
    QCOMPARE(edit->toPlainText(), QString());
}

void TestDisplays::appendToLastLine_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("one line") << QStringList{u"Введите x: "_qs} << QStringList{u"Введите x: 42"_qs};
    QTest::newRow("two lines") << QStringList{u"a"_qs, u"b"_qs} << QStringList{u"a"_qs, u"b42"_qs};
    // An empty last line is filled in place, while a screen with no lines at all gets its first
    // one.
    QTest::newRow("empty last") << QStringList{u"a"_qs, QString()} << QStringList{u"a"_qs, u"42"_qs};
    QTest::newRow("no lines") << QStringList{} << QStringList{u"42"_qs};
}

void TestDisplays::appendToLastLine()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TForm1 form;
    for (const QString &line : before)
        form.mOut->add(FromQString(line));
    form.AppendToLastLine(form.mOut, u"42");
    QCOMPARE(ToQStringList(form.mOut->lines()), after);
    QCOMPARE(QtEditor(form.mOut)->toPlainText(), after.join(u'\n'));
}

void TestDisplays::longLineWrapsButStaysOneLine()
{
    TForm1 form;
    // Wrapping depends on the laid-out width, so the window is shown before the 71-character line
    // is added.
    form.show();
    const QString longLine = u"Введите x: "_qs + QString(60, u'9');
    form.mOut->add(FromQString(longLine));
    QCOMPARE(form.mOut->count(), 1);
    QCOMPARE(ToQString(form.mOut->line(0)), longLine);
    // The block's layout counts visual lines, whereas count() above counts the lines that were
    // added. One added line may therefore cover several visual ones.
    QVERIFY(QtEditor(form.mOut)->document()->firstBlock().layout()->lineCount() > 1);
}

QTEST_MAIN(TestDisplays)
#include "tst_displays.moc"
