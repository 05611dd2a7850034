// The high-contrast look of the real window, started as --contrast high
// starts it, measured from its pixels alone: every text against the ground
// it stands on, the statement performed against the other rows, the lines
// under and through the rows of the conditional statement as the outcome
// says, the memory cell's three states, the buttons, the tabs and the prompt.
// What each element should show comes from what the lesson does (the
// number typed, the statement reached), never from the colours it asks for.
//
// Runs offscreen, and on the X server as tst_contrast_xcb.

#include "Unit1.h"

#include "dialogscript.h"
#include "platform/application.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

constexpr double TextRatio = 4.5;  // text against its ground
constexpr double MarkRatio = 3.0;  // a band, a ring, a fill against the rest

double Ratio(QRgb a, QRgb b)
{
    return ContrastRatio(Rgb(qRed(a), qGreen(a), qBlue(a)), Rgb(qRed(b), qGreen(b), qBlue(b)));
}

QString Name(QRgb c)
{
    return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The lowest ratio seen for each kind of element, printed at the end.
std::map<QString, double> &lowest()
{
    static std::map<QString, double> seen;
    return seen;
}

void Note(const QString &what, double ratio)
{
    auto [it, added] = lowest().emplace(what, ratio);
    if (!added)
        it->second = std::min(it->second, ratio);
}

// A control's rectangle in the window's pixels.
QRect AreaOf(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QRect AreaOf(const TControl *control, const TForm1 &form)
{
    return AreaOf(QtWidget(control), QtWidget(&form));
}

// The colour most of an area has: the ground the rest stands on.
QRgb Ground(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[image.pixel(x, y) | 0xff000000u];
    return std::max_element(count.cbegin(), count.cend(), [](int a, int b) { return a < b; }).key();
}

// A pixel drawn over the ground rather than the ground itself (or the soft
// edge of a glyph): the marks the tests read.
bool Inked(QRgb pixel, QRgb ground)
{
    return Ratio(pixel, ground) >= MarkRatio;
}

// The colour text is drawn in, as far as its pixels show it. Smoothing only
// blends a glyph's edge towards the ground, and small text has few pixels in
// the full colour, so it is the colour that the strongest hundredth of the
// inked pixels reach, and at least three of them: a stray pixel does not
// count. Text drawn in a weaker colour has no pixel stronger than it.
std::optional<QRgb> Ink(const QImage &image, const QRect &area, QRgb ground)
{
    QList<std::pair<double, QRgb>> inked;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QRgb c = image.pixel(x, y) | 0xff000000u; Inked(c, ground))
                inked.append({Ratio(c, ground), c});
    if (inked.size() < 10)
        return std::nullopt;
    std::sort(inked.begin(), inked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    return inked[std::max<qsizetype>(2, inked.size() / 100)].second;
}

// Checks that `area` shows text readable on its ground; notes the ratio.
#define CHECK_TEXT(image, area, what)                                                                          \
    do {                                                                                                       \
        const QRgb ground_ = Ground(image, area);                                                              \
        const std::optional<QRgb> ink_ = Ink(image, area, ground_);                                            \
        QVERIFY2(ink_, qPrintable(QStringLiteral("%1: no text on %2").arg(what, Name(ground_))));              \
        const double ratio_ = Ratio(*ink_, ground_);                                                           \
        Note(what, ratio_);                                                                                    \
        QVERIFY2(ratio_ >= TextRatio, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")                        \
                                                     .arg(what, Name(*ink_), Name(ground_))                    \
                                                     .arg(ratio_, 0, 'f', 2)));                                \
    } while (false)

enum class Line { None, Under, Through };

const char *LineName(Line line)
{
    return line == Line::None ? "none" : line == Line::Under ? "under" : "through";
}

// A line across a row of text, found as a pixel row inked along nearly all
// the text's width (no glyph has a stroke that long), and placed by its
// height within the text: near the foot under it, about the middle through it.
Line LineAcross(const QImage &image, const QRect &area)
{
    const QRgb ground = Ground(image, area);
    int left = area.right() + 1, right = area.left() - 1;
    QList<int> runs;  // the longest inked run of each pixel row
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0, longest = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Inked(image.pixel(x, y), ground)) {
                left = std::min(left, x);
                right = std::max(right, x);
                longest = std::max(longest, ++run);
            } else {
                run = 0;
            }
        }
        runs.append(longest);
    }
    if (right < left)
        return Line::None;
    const int width = right - left + 1;
    QList<int> lineRows;
    int top = -1, bottom = -1;  // the text's extent without the line
    for (int i = 0; i < runs.size(); ++i) {
        if (runs[i] >= width * 8 / 10) {
            lineRows.append(i);
        } else if (runs[i] > 0) {
            if (top < 0)
                top = i;
            bottom = i;
        }
    }
    if (lineRows.isEmpty() || top < 0 || bottom <= top)
        return Line::None;
    const double middle = (lineRows.first() + lineRows.last()) / 2.0;
    const double height = (middle - top) / (bottom - top);
    if (height >= 0.75)
        return Line::Under;
    if (height >= 0.25 && height <= 0.72)
        return Line::Through;
    return Line::None;
}

enum class Cell { Plain, Filled, Ringed };

const char *CellName(Cell cell)
{
    return cell == Cell::Plain ? "plain" : cell == Cell::Filled ? "filled" : "ringed";
}

// The memory cell read along its middle row from its left edge inwards:
// filled when its inside stands out from the panel around it, ringed when a
// band of a colour of its own lies between the edge and the inside.
Cell CellLook(const QImage &image, const QRect &cell, QRgb around, double *markRatio)
{
    const int y = cell.center().y();
    // Left of the caption, which is centred.
    const QRgb inside = image.pixel(cell.left() + cell.width() / 5, y) | 0xff000000u;
    if (Ratio(inside, around) >= MarkRatio) {
        *markRatio = Ratio(inside, around);
        return Cell::Filled;
    }
    // Runs of one colour from the edge inwards; the edge's lines are 1 px each.
    for (int x = cell.left(); x < cell.left() + cell.width() / 5;) {
        const QRgb c = image.pixel(x, y) | 0xff000000u;
        int end = x;
        while (end < cell.left() + cell.width() / 5 && (image.pixel(end, y) | 0xff000000u) == c)
            ++end;
        if (end - x >= 3 && c != inside && Ratio(c, inside) >= MarkRatio) {
            *markRatio = std::min(Ratio(c, inside), Ratio(c, around));
            return Cell::Ringed;
        }
        x = end;
    }
    *markRatio = 0;
    return Cell::Plain;
}

// Pixels of `area` that are not its ground: a glyph drawn or not.
int Marks(const QImage &image, const QRect &area, QRgb ground)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) != ground;
    return n;
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void handRun_data();
    void handRun();
    void captions();
    void buttons();
    void tabs();
    void prompt();
    void messageBox();

private:
    // What the whole window shows after a step: the row performed (0: none),
    // the lines the rows carry, the cell.
    void checkWindow(TForm1 &form, int performed, const std::map<int, Line> &lines, Cell cell, const QString &when);
};

void TestContrast::initTestCase()
{
    QVERIFY(HighContrast());
}

void TestContrast::cleanupTestCase()
{
    for (const auto &[what, ratio] : lowest())
        std::printf("lowest ratio, %s: %.2f:1\n", qPrintable(what), ratio);
}

void TestContrast::handRun_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("42") << 42;
    QTest::newRow("100") << 100;
}

void TestContrast::checkWindow(TForm1 &form, int performed, const std::map<int, Line> &lines, Cell cell,
                               const QString &when)
{
    TApplication::processMessages();
    const QImage image = QtWidget(&form)->grab().toImage();
    const int rows = int(form.ACodeString.size());
    QCOMPARE(rows, 10);

    // The row performed stands out from the others as a band.
    const QRgb page = Ground(image, AreaOf(form.CodePanel, form));
    for (int n = 1; n <= rows; ++n) {
        const QRect row = AreaOf(form.ACodeString[size_t(n - 1)], form);
        const QRgb ground = Ground(image, row);
        const QString what = QStringLiteral("%1, row %2").arg(when).arg(n);
        if (n == performed) {
            const double band = Ratio(ground, page);
            Note(u"band against the other rows"_qs, band);
            QVERIFY2(band >= MarkRatio, qPrintable(QStringLiteral("%1: the band %2 on %3 is %4:1")
                                                       .arg(what, Name(ground), Name(page))
                                                       .arg(band, 0, 'f', 2)));
        } else {
            QVERIFY2(ground == page, qPrintable(what + u": stands out, not performed"_qs));
        }
        CHECK_TEXT(image, row, n == performed ? u"row text on the band"_qs : u"row text"_qs);
        CHECK_TEXT(image, AreaOf(form.NPanel->controls()[size_t(n - 1)], form), u"row number"_qs);
        const auto expected = lines.find(n);
        const Line line = LineAcross(image, row);
        const Line want = expected == lines.end() ? Line::None : expected->second;
        QVERIFY2(line == want, qPrintable(QStringLiteral("%1: a line %2 it, expected %3")
                                              .arg(what, LineName(line), LineName(want))));
    }

    // The cell: plain, filled or ringed, its caption readable on its inside.
    const QRect cellArea = AreaOf(form.z_x, form);
    const QRgb around = Ground(image, AreaOf(form.Panel2, form));
    double markRatio = 0;
    const Cell seen = CellLook(image, cellArea, around, &markRatio);
    QVERIFY2(seen == cell, qPrintable(QStringLiteral("%1: the cell is %2, expected %3")
                                          .arg(when, CellName(seen), CellName(cell))));
    if (seen != Cell::Plain) {
        Note(seen == Cell::Filled ? u"cell filled against the panel"_qs : u"cell ring against window and inside"_qs,
             markRatio);
    }
    CHECK_TEXT(image, cellArea.adjusted(cellArea.width() / 4, 12, -cellArea.width() / 4, -12), u"cell caption"_qs);

    // The screen's text.
    if (form.mOut->count() > 0)
        CHECK_TEXT(image, AreaOf(QtEditor(form.mOut)->viewport(), QtWidget(&form)), u"screen text"_qs);
}

void TestContrast::handRun()
{
    QFETCH(int, x);
    // What the lesson does with x: the condition, and the branch it takes.
    const bool holds = x >= 10 && x < 100;
    const Line yes = holds ? Line::Under : Line::Through, no = holds ? Line::Through : Line::Under;
    const std::map<int, Line> decided{{6, yes}, {7, yes}, {8, no}, {9, no}};

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    DialogScript script;
    script.ok(QString::number(x));

    checkWindow(form, 0, {}, Cell::Plain, u"at rest"_qs);
    form.bbStart->click();
    checkWindow(form, 4, {}, Cell::Plain, u"write"_qs);
    form.bbNext->click();
    checkWindow(form, 5, {}, Cell::Filled, u"readln"_qs);
    form.bbNext->click();
    checkWindow(form, 6, decided, Cell::Ringed, u"the condition"_qs);
    form.bbNext->click();
    checkWindow(form, holds ? 7 : 9, decided, Cell::Ringed, u"the branch"_qs);
    form.bbNext->click();
    checkWindow(form, 0, {}, Cell::Plain, u"at the end"_qs);
    QCOMPARE(script.unscripted, 0);
}

// The labels that name the parts, the task and the version, disabled or not.
void TestContrast::captions()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    const QImage image = QtWidget(&form)->grab().toImage();
    const std::pair<TLabel *, QString> labels[] = {
        {form.Label3, u"memory caption (disabled)"_qs}, {form.Label8, u"screen caption (disabled)"_qs},
        {form.Label2, u"x caption (disabled)"_qs},      {form.Label4, u"task line"_qs},
        {form.Label9, u"version line"_qs},
    };
    for (const auto &[label, what] : labels)
        CHECK_TEXT(image, AreaOf(label, form), what);
    // Still disabled, and drawn so: in a colour of their own, lighter than
    // the task's, not black like it.
    const QRect task = AreaOf(form.Label4, form);
    const QRgb enabledInk = *Ink(image, task, Ground(image, task));
    for (TLabel *label : {form.Label2, form.Label3, form.Label8}) {
        QVERIFY(!QtWidget(label)->isEnabled());
        const QRect area = AreaOf(label, form);
        const QRgb ground = Ground(image, area);
        const QRgb ink = *Ink(image, area, ground);
        QVERIFY2(Ratio(ink, ground) < Ratio(enabledInk, ground),
                 qPrintable(ToQString(label->caption()) + u" looks enabled: "_qs + Name(ink)));
    }
}

// An enabled button shows its picture, a disabled one none; both captions
// readable; the focus shows.
void TestContrast::buttons()
{
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(QtWidget(&form));
    QVERIFY(QTest::qWaitForWindowActive(QtWidget(&form)));
    struct Row {
        TBitBtn *button;
        bool atRest, inRun;
    };
    const Row rows[] = {
        {form.bbStart, true, false}, {form.bbNext, false, true},   {form.bbStop, false, true},
        {form.bbAuto, true, false},  {form.bbPauseAuto, false, true},
    };
    DialogScript script;
    for (const bool inRun : {false, true}) {
        if (inRun)
            form.bbStart->click();
        TApplication::processMessages();
        for (const Row &row : rows) {
            QWidget *widget = QtWidget(row.button);
            const bool enabled = inRun ? row.inRun : row.atRest;
            QCOMPARE(widget->isEnabled(), enabled);
            const QImage image = widget->grab().toImage();
            const QRect inside = widget->rect().adjusted(3, 3, -3, -3);
            const QRgb face = Ground(image, inside);
            const int textWidth = QFontMetrics(widget->font()).horizontalAdvance(ToQString(row.button->caption()));
            const int glyphLeft = (widget->width() - (24 + 4 + textWidth)) / 2;
            const QRect glyph(glyphLeft, (widget->height() - 24) / 2, 24, 24);
            const QRect caption(glyph.right() + 3, inside.top(), inside.right() - glyph.right() - 3, inside.height());
            const QString what = QStringLiteral("%1 %2").arg(ToQString(row.button->caption()),
                                                              enabled ? u"enabled"_qs : u"disabled"_qs);
            const int marks = Marks(image, glyph, face);
            QVERIFY2(enabled ? marks > 100 : marks == 0,
                     qPrintable(QStringLiteral("%1: %2 px of a picture").arg(what).arg(marks)));
            CHECK_TEXT(image, caption, enabled ? u"button caption"_qs : u"disabled button caption"_qs);
        }
    }
    // The focus rectangle: pixels of its own, readable on the face.
    QWidget *next = QtFocusWidget(form.bbNext);
    QtFocusWidget(form.bbStop)->setFocus();
    const QImage unfocused = QtWidget(form.bbNext)->grab().toImage();
    next->setFocus();
    QVERIFY(next->hasFocus());
    const QImage focused = QtWidget(form.bbNext)->grab().toImage();
    const QRgb face = Ground(focused, focused.rect());
    int shown = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            shown += focused.pixel(x, y) != unfocused.pixel(x, y) && Inked(focused.pixel(x, y), face);
    QVERIFY2(shown > 40, qPrintable(QStringLiteral("the focus shows in %1 px").arg(shown)));
}

void TestContrast::tabs()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    QTabBar *bar = QtTabBar(form.PageControl1);
    QVERIFY(bar);
    for (int page : {0, 1}) {
        form.PageControl1->setActivePageIndex(page);
        TApplication::processMessages();
        const QImage image = bar->grab().toImage();
        for (int i = 0; i < bar->count(); ++i)
            CHECK_TEXT(image, bar->tabRect(i).adjusted(3, 3, -3, -3),
                       i == page ? u"current tab"_qs : u"other tab"_qs);
    }
}

// The prompt's question, its edit box with text plain and selected, and its
// buttons.
void TestContrast::prompt()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    DialogScript script;
    script.ok(u"42"_qs);
    bool looked = false;
    script.whileOpen = [&looked](QDialog *dialog) {
        if (!dialog)
            return;
        auto *label = dialog->findChild<QLabel *>();
        auto *edit = dialog->findChild<QLineEdit *>();
        if (!label || !edit)
            return;
        edit->setText(u"-32001"_qs);
        edit->deselect();
        const QImage plain = dialog->grab().toImage();
        CHECK_TEXT(plain, AreaOf(label, dialog), u"prompt question"_qs);
        CHECK_TEXT(plain, AreaOf(edit, dialog).adjusted(3, 3, -3, -3), u"prompt edit text"_qs);
        for (auto *button : dialog->findChildren<QPushButton *>())
            CHECK_TEXT(plain, AreaOf(button, dialog).adjusted(3, 3, -3, -3), u"prompt button caption"_qs);

        // Selected: the selection stands out from the box, its text from it.
        edit->selectAll();
        const QImage selected = dialog->grab().toImage();
        const QRect box = AreaOf(edit, dialog).adjusted(3, 3, -3, -3);
        const QRgb ground = Ground(selected, box);
        const std::optional<QRgb> selection = Ink(selected, box, ground);
        QVERIFY2(selection, "no selection shows");
        QRect marked;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if ((selected.pixel(x, y) | 0xff000000u) == *selection)
                    marked |= QRect(x, y, 1, 1);
        Note(u"selection against the edit box"_qs, Ratio(*selection, ground));
        CHECK_TEXT(selected, marked, u"selected text"_qs);
        looked = true;
    };
    form.bbStart->click();
    form.bbNext->click();
    QVERIFY2(looked, "the prompt was not seen open");
    QCOMPARE(form.NextStep, 2);
}

// An error message box: its text and its button's caption.
void TestContrast::messageBox()
{
    const QString text = u"Not enough timers available"_qs;
    bool looked = false;
    QTimer watch;
    int polls = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox *box = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QMessageBox *>(window); found && found->isVisible())
                box = found;
        if (!box) {
            // Never shown: ended rather than left waiting for a click.
            if (++polls > 500 && QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        watch.stop();
        const QImage image = box->grab().toImage();
        [&] {
            for (auto *label : box->findChildren<QLabel *>())
                if (label->text() == text)
                    CHECK_TEXT(image, AreaOf(label, box), u"message box text"_qs);
            for (auto *button : box->findChildren<QPushButton *>())
                CHECK_TEXT(image, AreaOf(button, box).adjusted(3, 3, -3, -3), u"message box button caption"_qs);
            looked = true;
        }();
        box->done(QMessageBox::Ok);
    });
    watch.start(10);
    ShowErrorMessage(FromQString(text));
    QVERIFY2(looked, "the message box was not seen open, or a text on it is hard to read");
}

int main(int argc, char *argv[])
{
    // As the program does with --contrast high: asked for before the
    // application object exists.
    RequestHighContrast(true);
    TApplication app(argc, argv);
    TestContrast test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
