// The toolkit layer on its own: docking, labels, fonts, memos and panels.

#include "layerprint.h"

#include "platform/controls.h"
#include "platform/font.h"
#include "platform/qt/widget.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>

#include <array>
#include <utility>
#include <vector>

namespace {

// A bare container of a known size to dock children in.
struct Box {
    Box(int w, int h) : root(new TPanel(nullptr))
    {
        root->setBevelOuter(TBevel::None);
        root->setBounds(0, 0, w, h);
    }
    // Children are created with root as their owner, so this frees the ones a test has not already
    // deleted itself.
    ~Box() { delete root; }
    // The size serves as both width and height until docking overrides one or both: a Left panel
    // keeps its width, a Client panel keeps neither. Bounds and margins are set before the
    // alignment, so docking starts from the final values.
    TPanel *panel(TAlign align, int size, TMargins margins = {})
    {
        auto *p = new TPanel(root);
        p->setBounds(0, 0, size, size);
        p->setAlignMargins(margins.left, margins.top, margins.right, margins.bottom);
        p->setAlign(align);
        return p;
    }
    TPanel *root;
};

// Grabbing a widget renders its children too, so a pixel read from a container shows whatever is
// docked there. The coordinates are image pixels, which equal the control's own only at a device
// pixel ratio of 1.
QRgb at(const TControl *control, int x, int y)
{
    return QtWidget(control)->grab().toImage().pixel(x, y);
}

} // namespace

// QTest runs the private slots in order and calls a test once for each row of the _data slot that
// shares its name. Tests that need controls build their own Box, so no control outlives its test.
class TestLayer : public QObject {
    Q_OBJECT

private slots:
    void labelHeightFollowsFont_data();
    void labelHeightFollowsFont();
    void disabledLabelIsEmbossed();
    void labelKeepsLeadingBlanks();
    void standInFaces_data();
    void standInFaces();
    void resolvedFamily_data();
    void resolvedFamily();
    void memoLines();
    void parentBackground();
    void labelLinks_data();
    void labelLinks();
};

void TestLayer::labelHeightFollowsFont_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("textHeight");
    // The line heights the window was laid out with.
    QTest::newRow("window font") << 11 << 13;
    QTest::newRow("captions") << 19 << 23;
    QTest::newRow("code rows") << 24 << 29;
}

void TestLayer::labelHeightFollowsFont()
{
    QFETCH(int, height);
    QFETCH(int, textHeight);
    Box box(200, 100);
    auto *label = new TLabel(box.root);
    // No bounds are set on this label, so the height checked below can come only from the font and
    // the docking.
    label->setControlFont(TFont{u"Tahoma", height, false, clWindowText});
    label->setAlign(TAlign::Top);
    QCOMPARE(label->height(), textHeight);
    // A label placed by bounds keeps its own height.
    auto *placed = new TLabel(box.root);
    // The bounds come before the font, so a label that wrongly resized on a font change would be
    // caught. 7 is smaller than every text height in the table, so such a resize could not pass
    // unnoticed.
    placed->setBounds(0, 50, 40, 7);
    placed->setControlFont(TFont{u"Tahoma", height, false, clWindowText});
    QCOMPARE(placed->height(), 7);
}

void TestLayer::disabledLabelIsEmbossed()
{
    Box box(120, 40);
    auto *label = new TLabel(box.root);
    label->setBounds(0, 0, 120, 40);
    label->setColor(Rgb(40, 60, 200));  // unlike either emboss colour
    label->setControlFont(TFont{u"Tahoma", 30, true, clSilver});
    label->setCaption(u"Эк");
    label->setEnabled(false);
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb light = ToQColor(clBtnHighlight).rgb();
    // Counts exact matches only. Smoothed glyph edges blend into the background and match neither
    // colour, which is why the font is large and bold and the limits below are low.
    auto count = [](const QImage &image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QImage image = QtWidget(label)->grab().toImage();
    QVERIFY(count(image, shadow) > 20);
    QVERIFY(count(image, light) > 5);
    // Not one pixel may have the font's own colour: a disabled label is drawn entirely in the two
    // emboss colours.
    QCOMPARE(count(image, ToQColor(clSilver).rgb()), 0);
    // The light copy lies one pixel right and below the shadow text: the
    // text's top-left corner is shadow, its bottom-right edge light.
    bool offsetCopy = false;
    // Both loops start at 1 because each pixel is compared with its upper left neighbour. One
    // light pixel diagonally below a shadow pixel is enough.
    for (int y = 1; y < image.height() && !offsetCopy; ++y)
        for (int x = 1; x < image.width() && !offsetCopy; ++x)
            offsetCopy = image.pixel(x, y) == light && image.pixel(x - 1, y - 1) == shadow;
    QVERIFY(offsetCopy);

    label->setEnabled(true);
    const QImage enabled = QtWidget(label)->grab().toImage();
    QVERIFY(count(enabled, ToQColor(clSilver).rgb()) > 20);
    // The same label must drop the light copy once it is enabled, so the emboss cannot be left
    // over from the earlier drawing.
    QCOMPARE(count(enabled, light), 0);
}

void TestLayer::labelKeepsLeadingBlanks()
{
    Box box(300, 40);
    // Returns the leftmost column holding any pixel that is not pure white, or -1 if the label
    // drew nothing. Columns form the outer loop, so the first hit is the left edge of the text.
    auto makeLabel = [&](const String &text) {
        auto *label = new TLabel(box.root);
        label->setBounds(0, 0, 300, 40);
        label->setColor(clWhite);
        label->setControlFont(TFont{u"Tahoma", 24, true, clBlack});
        label->setCaption(text);
        const QImage image = QtWidget(label)->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return x;
        return -1;
    };
    const int plain = makeLabel(u"end.");
    const int indented = makeLabel(u"    end.");
    const int trailing = makeLabel(u"end.    ");
    QVERIFY(plain >= 0);
    // Four blanks at this size must shift the text by clearly more than a rounding difference,
    // while blanks at the end must not move it at all.
    QVERIFY(indented > plain + 10);
    QCOMPARE(trailing, plain);
}

void TestLayer::standInFaces_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("dialog face") << u"Tahoma"_qs << false;
    QTest::newRow("screen face") << u"Courier New"_qs << true;
}

void TestLayer::standInFaces()
{
    QFETCH(QString, requested);
    QFETCH(bool, fixedPitch);
    const QString family = ResolveFontFamily(FromQString(requested));
    QVERIFY(!family.isEmpty());
    QVERIFY(QFontDatabase::families().contains(family));
    QVERIFY(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic));
    const QFont font = ToQFont(TFont{FromQString(requested), 24, true, clBlack});
    QCOMPARE(font.pixelSize(), 24);
    QVERIFY(font.bold());
    // QFont repeats what was requested; QFontInfo reports the face actually matched, so only the
    // latter can prove the pitch.
    QCOMPARE(QFontInfo(font).fixedPitch(), fixedPitch);
    if (!fixedPitch) {
        // The longest listing line fits the code rows' width at the rows' size.
        QFontMetrics metrics(font);
        QVERIFY(metrics.horizontalAdvance(u"    writeln('Не двузначное число');"_qs) <= 434);
    }
}

void TestLayer::resolvedFamily_data()
{
    // Liberation comes with the lesson's faces (tools/setup.sh); the missing
    // family has no stand-ins and falls to the desktop's general font.
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << u"Liberation Sans"_qs << u"Liberation Sans"_qs;
    QTest::newRow("installed, other case") << u"liberation mono"_qs << u"Liberation Mono"_qs;
    // The expected family is asked of the desktop at run time, because it differs between
    // machines.
    QTest::newRow("missing") << u"No Such Face 4711"_qs
                             << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void TestLayer::resolvedFamily()
{
    QFETCH(QString, requested);
    QFETCH(QString, expected);
    // This skips every row, the missing family included, since the check does not look at which
    // row is running.
    if (!QFontDatabase::families().contains(u"Liberation Sans"_qs))
        QSKIP("the lesson's faces are not installed (tools/setup.sh faces)");
    QCOMPARE(ResolveFontFamily(FromQString(requested)).toLower(), expected.toLower());
    // Asked again, from the cache of names already resolved.
    QCOMPARE(ResolveFontFamily(FromQString(requested)).toLower(), expected.toLower());
    // Guards the table itself: a row must either expect the family it asks for, whatever the case,
    // or ask for one that is not installed.
    QVERIFY(QString::compare(expected, requested, Qt::CaseInsensitive) == 0 || !QFontDatabase::families().contains(requested));
}

void TestLayer::memoLines()
{
    Box box(200, 100);
    auto *memo = new TMemo(box.root);
    memo->setAlign(TAlign::Client);
    // A plain text editor holds one empty paragraph even when nothing was added, so the memo must
    // tell no lines from one blank line. The empty string added below does count as a line.
    QCOMPARE(memo->count(), 0);
    memo->add(u"one");
    memo->add(String());
    memo->add(u"  three  ");
    QCOMPARE(memo->count(), 3);
    QCOMPARE(ToQString(memo->line(1)), QString());
    QCOMPARE(ToQString(memo->line(2)), u"  three  "_qs);
    memo->setLine(1, u"two");
    QCOMPARE(ToQStringList(memo->lines()), (QStringList{u"one"_qs, u"two"_qs, u"  three  "_qs}));
    QCOMPARE(QtEditor(memo)->toPlainText(), u"one\ntwo\n  three  "_qs);
    // Writing past the end neither fails nor grows the memo, and reading at -1 gives an empty
    // string.
    memo->setLine(5, u"ignored");
    QCOMPARE(memo->count(), 3);
    QCOMPARE(ToQString(memo->line(-1)), QString());
    memo->clear();
    QCOMPARE(memo->count(), 0);
    QCOMPARE(QtEditor(memo)->toPlainText(), QString());
}

void TestLayer::parentBackground()
{
    Box box(60, 40);
    box.root->setColor(Rgb(10, 200, 30));
    auto *own = box.panel(TAlign::Left, 30);
    own->setBevelOuter(TBevel::None);
    own->setColor(Rgb(200, 10, 10));
    auto *shared = box.panel(TAlign::Client, 0);
    shared->setBevelOuter(TBevel::None);
    shared->setColor(Rgb(200, 10, 10));
    shared->setParentBackground(true);
    // The Left panel covers x 0 to 29 and the Client panel x 30 to 59, so 10 and 45 fall well
    // inside each. Both panels were given the same red, so only the parent background flag can
    // explain the green at 45.
    QCOMPARE(at(box.root, 10, 20), qRgb(200, 10, 10));
    QCOMPARE(at(box.root, 45, 20), qRgb(10, 200, 30));
}

namespace {

// Two labels and two panels, linked and destroyed step by step.
struct LinkStep {
    // Name passes the panel to the label's setFocusControl and uses both indices; the other two
    // delete one control and use only its own index.
    enum { Name, DropLabel, DropPanel } what;
    int label = -1; // -1 with Name: the label names nothing
    int panel = -1;
};

struct LinkCase {
    const char *name;
    std::vector<LinkStep> steps;
    // This array and the next describe the same links from both ends, so they must agree: named
    // {-1, 0} goes with labelled {1, -1}, meaning label 1 names panel 0. Entries for a destroyed
    // control are not checked.
    std::array<int, 2> named;    // the panel each label left names; -1: none
    std::array<int, 2> labelled; // the label that names each panel left
};

// The rows also settle who wins: a panel has one label at a time, so when label 1 names panel 0,
// label 0 is left naming nothing.
const LinkCase LinkCases[] = {
    {"the control goes first", {{LinkStep::Name, 0, 0}, {LinkStep::DropPanel, -1, 0}}, {-1, -1}, {-1, -1}},
    {"the label goes first", {{LinkStep::Name, 0, 0}, {LinkStep::DropLabel, 0}}, {-1, -1}, {-1, -1}},
    {"a label names another control", {{LinkStep::Name, 0, 0}, {LinkStep::Name, 0, 1}}, {1, -1}, {-1, 0}},
    {"a label names another control, which goes",
     {{LinkStep::Name, 0, 0}, {LinkStep::Name, 0, 1}, {LinkStep::DropPanel, -1, 1}}, {-1, -1}, {-1, -1}},
    {"a label names nothing", {{LinkStep::Name, 0, 0}, {LinkStep::Name, 0, -1}}, {-1, -1}, {-1, -1}},
    {"a second label names the control", {{LinkStep::Name, 0, 0}, {LinkStep::Name, 1, 0}}, {-1, 0}, {1, -1}},
    {"a second label names the control, which goes",
     {{LinkStep::Name, 0, 0}, {LinkStep::Name, 1, 0}, {LinkStep::DropPanel, -1, 0}}, {-1, -1}, {-1, -1}},
    {"a second label names the control, and the first goes",
     {{LinkStep::Name, 0, 0}, {LinkStep::Name, 1, 0}, {LinkStep::DropLabel, 0}}, {-1, 0}, {1, -1}},
};

} // namespace

void TestLayer::labelLinks_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(LinkCases)); ++i)
        QTest::newRow(LinkCases[i].name) << i;
}

// Whichever of a label and the control it names goes first, the other is
// left naming nothing: a link left behind would point at freed memory,
// which changing the label's caption then writes through.
void TestLayer::labelLinks()
{
    QFETCH(int, index);
    const LinkCase &c = LinkCases[index];
    Box box(200, 100);
    TLabel *labels[2];
    TPanel *panels[2];
    for (int i = 0; i < 2; ++i) {
        labels[i] = new TLabel(box.root);
        labels[i]->setCaption(i ? u"second" : u"first");
        panels[i] = box.panel(TAlign::None, 20);
        panels[i]->setCaption(u"own");
    }
    // A step must not use a label that an earlier step dropped, as its slot is null by then.
    for (const LinkStep &step : c.steps) {
        switch (step.what) {
        case LinkStep::Name:
            labels[step.label]->setFocusControl(step.panel < 0 ? nullptr : panels[step.panel]);
            break;
        case LinkStep::DropLabel:
            // The slot is emptied as the control is deleted, so the checks below can skip it and
            // root's destructor is left with the rest.
            delete std::exchange(labels[step.label], nullptr);
            break;
        case LinkStep::DropPanel:
            delete std::exchange(panels[step.panel], nullptr);
            break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!labels[i])
            continue;
        const int named = c.named[size_t(i)];
        QCOMPARE(labels[i]->focusControl(), named < 0 ? nullptr : panels[named]);
        // The caption changes after all the steps, so the panel checks below see whether a live
        // link passes on the new words. With label 1 naming panel 0, that panel must read "second,
        // again", while panel 1 still reads "own".
        labels[i]->setCaption(i ? u"second, again" : u"first, again");
    }
    for (int i = 0; i < 2; ++i) {
        if (!panels[i])
            continue;
        const int label = c.labelled[size_t(i)];
        QCOMPARE(panels[i]->label(), label < 0 ? nullptr : labels[label]);
        // A screen reader reads the label's words, or the panel's own.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(QtAccessibleWidget(panels[i]));
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), label < 0 ? u"own"_qs : ToQString(labels[label]->caption()));
    }
}

QTEST_MAIN(TestLayer)
#include "tst_layer.moc"
