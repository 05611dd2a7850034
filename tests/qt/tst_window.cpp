// The whole window: layout, start state, button pictures and the keyboard.

#include "Unit1.h"

#include "layerprint.h"

#include "platform/qt/widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>

namespace {

// The grey counted to tell whether a button's picture is drawn; `buttonPictures` takes a lighter
// one for bbAuto.
QRgb darkDisc() { return qRgb(64, 64, 64); }

int countNear(const QImage &image, QRgb colour, QRect area, int tolerance = 24)
{
    // The tolerance covers the sum of the three channel differences, not each one. Against (64,
    // 64, 64) with a tolerance of 12, (68, 68, 68) counts and (69, 68, 68) does not. The
    // comparison yields 0 or 1, which is added to the count. `area` is in image pixels and must
    // lie inside the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += std::abs(qRed(c) - qRed(colour)) + std::abs(qGreen(c) - qGreen(colour))
                     + std::abs(qBlue(c) - qBlue(colour))
                 <= tolerance;
        }
    return n;
}

// Columns where two renderings of a button differ, within `area`.
QList<int> differingColumns(const QImage &a, const QImage &b, QRect area)
{
    // The `break` enters a column once however many of its pixels differ, and columns are visited
    // left to right. So the first and last entries are the edges of what changed, and an empty
    // list means the area is identical.
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.append(x);
                break;
            }
    return columns;
}

} // namespace

// Each test function, and each data row, gets its own form from `init`, so clicks and captions
// changed in one do not reach the next. The form starts hidden: tests of layout or drawing can
// work on it as it is, while the keyboard tests call `activate` first. Positions computed in
// widget units are used directly as image pixels, which holds at a device pixel ratio of 1.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void windowFrame();
    void startState();
    void texts();
    void buttonPictures_data();
    void buttonPictures();
    void disabledCaptionStaysPut();

    void tabTabSpaceStarts();
    void disabledFocusReturnsToWindow();
    void arrowsWalkEnabledButtons();
    void enterPressesButton();
    void ctrlTabTurnsPages();
    void tabsTurnByClickAndArrows();
    void listingCopies();

private:
    // Owned by the fixture: created in `init`, deleted in `cleanup`, and null between tests.
    TForm1 *form = nullptr;
    void activate();
    QWidget *focused() const { return QApplication::focusWidget(); }
};

void TestWindow::init()
{
    form = new TForm1;
}

void TestWindow::cleanup()
{
    delete form;
    form = nullptr;
}

void TestWindow::activate()
{
    // `focused` reads the application's focus widget, which is null until one of its windows is
    // active. The form therefore has to be shown, then activated, then waited for before a test
    // sends keys to whatever has the focus.
    form->show();
    QApplication::setActiveWindow(QtWidget(form));
    QVERIFY(QTest::qWaitForWindowActive(QtWidget(form)));
}

void TestWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");  // left, top, width, height inside the parent
    // The name serves both as the row's label and as the key that `geometry` looks up, so a new
    // row also needs an entry in the map there. The rectangles fit together: on TabSheet1 the
    // heights of Panel7, Panel8 and Panel6 add up to 27 + 444 + 42 = 513, and the widths of Panel8
    // and Panel2 to 481 + 417 = 898. A change to one usually moves its neighbours.
    const auto row = [](const char *name, QRect r) { QTest::newRow(name) << QString::fromLatin1(name) << r; };
    row("PageControl1", {0, 0, 906, 541});
    row("TabSheet1", {4, 24, 898, 513});
    row("Panel7", {0, 0, 898, 27});
    row("Label4", {1, 1, 896, 25});
    row("Panel6", {0, 471, 898, 42});
    row("bbStart", {0, 1, 81, 40});
    row("bbNext", {81, 1, 75, 40});
    row("bbStop", {156, 1, 75, 40});
    row("bbAuto", {249, 1, 81, 40});
    row("bbPauseAuto", {330, 1, 81, 40});
    row("Label9", {715, 25, 180, 13});
    row("Panel8", {0, 27, 481, 444});
    row("NPanel", {1, 1, 30, 442});
    row("Panel1", {31, 1, 15, 442});
    row("CodePanel", {46, 1, 434, 442});
    row("Panel2", {481, 27, 417, 444});
    row("Label3", {4, 2, 411, 23});
    row("Label2", {147, 37, 25, 29});
    row("z_x", {142, 71, 134, 81});
    row("Panel5", {1, 177, 415, 266});
    row("Label8", {3, 1, 411, 23});
    row("mOut", {0, 25, 415, 241});
    row("TabSheet2", {4, 24, 898, 513});
    row("Memo1", {0, 0, 898, 513});
}

void TestWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    const std::map<QString, TControl *> controls{
        {u"PageControl1"_qs, form->PageControl1}, {u"TabSheet1"_qs, form->TabSheet1},
        {u"Panel7"_qs, form->Panel7},             {u"Label4"_qs, form->Label4},
        {u"Panel6"_qs, form->Panel6},             {u"bbStart"_qs, form->bbStart},
        {u"bbNext"_qs, form->bbNext},             {u"bbStop"_qs, form->bbStop},
        {u"bbAuto"_qs, form->bbAuto},             {u"bbPauseAuto"_qs, form->bbPauseAuto},
        {u"Label9"_qs, form->Label9},             {u"Panel8"_qs, form->Panel8},
        {u"NPanel"_qs, form->NPanel},             {u"Panel1"_qs, form->Panel1},
        {u"CodePanel"_qs, form->CodePanel},       {u"Panel2"_qs, form->Panel2},
        {u"Label3"_qs, form->Label3},             {u"Label2"_qs, form->Label2},
        {u"z_x"_qs, form->z_x},                   {u"Panel5"_qs, form->Panel5},
        {u"Label8"_qs, form->Label8},             {u"mOut"_qs, form->mOut},
        {u"TabSheet2"_qs, form->TabSheet2},       {u"Memo1"_qs, form->Memo1},
    };
    // `at` throws for a name with no entry, so a misspelt row cannot pass unnoticed.
    TControl *control = controls.at(name);
    // The control's own bounds and the Qt widget's geometry are held separately and must agree.
    // Both are checked again after showing, since that is when Qt may still lay out or resize
    // widgets.
    QCOMPARE(ToQRect(control->bounds()), rect);
    QCOMPARE(QtWidget(control)->geometry(), rect);
    // The same once the window is on screen.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(form)));
    QCOMPARE(ToQRect(control->bounds()), rect);
    QCOMPARE(QtWidget(control)->geometry(), rect);
}

void TestWindow::windowFrame()
{
    QWidget *window = QtWidget(form);
    QCOMPARE(window->windowTitle(), u"Условный оператор. Двузначное ли число?"_qs);
    QCOMPARE(window->size(), QSize(906, 541));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), QSize(906, 541));
    QCOMPARE(window->maximumSize(), QSize(906, 541));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(form->color(), clBtnFace);
    QCOMPARE(window->font().pixelSize(), 11);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect desktop = window->screen()->virtualGeometry();
    const QPoint centre = window->frameGeometry().center();
    // Halving odd and even sizes can put the two centres one pixel apart, hence the tolerance.
    QVERIFY2(std::abs(centre.x() - desktop.center().x()) <= 1 && std::abs(centre.y() - desktop.center().y()) <= 1,
             "the window opens at the centre of the desktop");
    // Placed once: moved by the user, it stays where it was put.
    window->hide();
    // The window is moved while hidden, so the second `show` would pull it back to the centre if
    // placing were repeated each time.
    window->move(10, 10);
    form->show();
    QCOMPARE(window->pos(), QPoint(10, 10));
}

void TestWindow::startState()
{
    QCOMPARE(form->PageControl1->activePageIndex(), 0);
    // `isHidden` is used because the form is not shown yet: `isVisible` would be false for both
    // pages, whichever is active.
    QVERIFY(!QtWidget(form->TabSheet1)->isHidden());
    QVERIFY(QtWidget(form->TabSheet2)->isHidden());
    QCOMPARE(ToQString(form->z_x->caption()), u"?!"_qs);
    QCOMPARE(form->z_x->color(), clInfoBk);
    QCOMPARE(form->mOut->count(), 0);
    QVERIFY(QtWidget(form->bbStart)->isEnabled());
    QVERIFY(!QtWidget(form->bbNext)->isEnabled());
    QVERIFY(!QtWidget(form->bbStop)->isEnabled());
    QVERIFY(QtWidget(form->bbAuto)->isEnabled());
    QVERIFY(!QtWidget(form->bbPauseAuto)->isEnabled());
    QVERIFY(!form->Timer1->enabled());
    QCOMPARE(form->Timer1->interval(), 1000);
    for (TLabel *label : {form->Label2, form->Label3, form->Label8})
        QVERIFY(!QtWidget(label)->isEnabled());
    for (TLabel *row : form->ACodeString)
        QCOMPARE(row->color(), clWhite);
    // Focus is checked last, as it needs the window on screen and active; the checks above
    // describe the form before it is first shown.
    activate();
    QCOMPARE(focused(), QtFocusWidget(form->PageControl1));
}

void TestWindow::texts()
{
    QCOMPARE(ToQString(form->PageControl1->page(0)->caption()), u"Демонстрация"_qs);
    QCOMPARE(ToQString(form->PageControl1->page(1)->caption()), u"Скопировать текст программы"_qs);
    QCOMPARE(ToQString(form->Label4->caption()), u"Задание: определить является ли число двузначным."_qs);
    QCOMPARE(ToQString(form->Label3->caption()), u"Память:"_qs);
    QCOMPARE(ToQString(form->Label2->caption()), u"X:"_qs);
    QCOMPARE(ToQString(form->Label8->caption()), u"Экран:"_qs);
    QCOMPARE(ToQString(form->bbStart->caption()), u"Start"_qs);
    QCOMPARE(ToQString(form->bbNext->caption()), u"Next"_qs);
    QCOMPARE(ToQString(form->bbStop->caption()), u"Stop"_qs);
    QCOMPARE(ToQString(form->bbAuto->caption()), u"Auto"_qs);
    QCOMPARE(ToQString(form->bbPauseAuto->caption()), u"Pause"_qs);
    QVERIFY(!form->Label9->caption().empty());
    // The credit fits its one line.
    QVERIFY(QFontMetrics(QtWidget(form->Label9)->font()).horizontalAdvance(ToQString(form->Label9->caption()))
            <= form->Label9->width());
    // The task line is centred and drawn at the top of its label.
    const QImage image = QtWidget(form->Label4)->grab().toImage();
    // The box of drawn pixels starts inside out, so the first one found sets all three edges. If
    // nothing is drawn, `top` stays at the image height, 25, and the check below fails.
    int top = image.height(), left = image.width(), right = -1;
    // The bottom left corner stands for the background, which works as long as the text does not
    // reach it.
    const QRgb face = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face) {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(top <= 3);
    // Ink from column 201 to 695 has its middle at 448, exactly half of 896. Three pixels of slack
    // allow for the uneven space around letters.
    QVERIFY(std::abs((left + right) / 2 - image.width() / 2) <= 3);
}

void TestWindow::buttonPictures_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabledAtStart");
    QTest::newRow("Start") << u"bbStart"_qs << true;
    QTest::newRow("Next") << u"bbNext"_qs << false;
    QTest::newRow("Stop") << u"bbStop"_qs << false;
    QTest::newRow("Auto") << u"bbAuto"_qs << true;
    QTest::newRow("Pause") << u"bbPauseAuto"_qs << false;
}

void TestWindow::buttonPictures()
{
    QFETCH(QString, button);
    QFETCH(bool, enabledAtStart);
    const std::map<QString, TBitBtn *> buttons{{u"bbStart"_qs, form->bbStart},
                                               {u"bbNext"_qs, form->bbNext},
                                               {u"bbStop"_qs, form->bbStop},
                                               {u"bbAuto"_qs, form->bbAuto},
                                               {u"bbPauseAuto"_qs, form->bbPauseAuto}};
    TBitBtn *b = buttons.at(button);
    const QRgb disc = button == u"bbAuto" ? qRgb(128, 128, 128) : darkDisc();
    QWidget *widget = QtWidget(b);
    // Leaves out the frame, 3 pixels at the left and top and 4 at the right and bottom, so its
    // greys are not counted as picture. An 81 by 40 button leaves 74 by 33.
    const QRect inside = widget->rect().adjusted(3, 3, -4, -4);
    // Both lambdas grab the button anew at each call, so they see the state set just before.
    auto discPixels = [&] { return countNear(widget->grab().toImage(), disc, inside, 12); };
    auto magentaPixels = [&] { return countNear(widget->grab().toImage(), qRgb(255, 0, 255), widget->rect(), 60); };

    QCOMPARE(widget->isEnabled(), enabledAtStart);
    // Compares two booleans: a button enabled at start must show more than 100 disc pixels, a
    // disabled one must not.
    QCOMPARE(discPixels() > 100, enabledAtStart);
    // Each button is then taken through both states whatever it started in, so the ones disabled
    // at start have their picture checked too.
    b->setEnabled(true);
    QVERIFY(discPixels() > 100);
    QCOMPARE(magentaPixels(), 0);  // the background colour is keyed out
    b->setEnabled(false);
    QCOMPARE(discPixels(), 0);
    QCOMPARE(magentaPixels(), 0);
}

void TestWindow::disabledCaptionStaysPut()
{
    TBitBtn *b = form->bbNext;  // disabled at start
    QWidget *widget = QtWidget(b);
    const int textWidth = QFontMetrics(widget->font()).horizontalAdvance(ToQString(b->caption()));
    const int glyphLeft = (b->width() - (24 + 4 + textWidth)) / 2;
    // 28 is the picture's 24 plus the gap of 4. The place of the picture is kept even though a
    // disabled button does not draw it: with a width of 75 and a caption of 23, the picture would
    // start at (75 - 51) / 2 = 12 and the caption at 40.
    const int textLeft = glyphLeft + 28;
    const QImage withCaption = widget->grab().toImage();
    // With the button disabled there is no picture to shift when the caption goes, so the two
    // grabs differ only where the caption was drawn.
    b->setCaption(String());
    const QImage without = widget->grab().toImage();
    b->setCaption(u"Next");
    const QList<int> ink = differingColumns(withCaption, without, widget->rect().adjusted(2, 2, -3, -3));
    QVERIFY(!ink.isEmpty());
    // The first inked column may lie slightly off the text origin, because a letter has its own
    // side margin.
    QVERIFY2(ink.first() >= textLeft - 1 && ink.first() <= textLeft + 2, "the caption keeps its place");
    QVERIFY(ink.last() <= textLeft + textWidth + 1);

    b->setEnabled(true);
    const QImage enabled = widget->grab().toImage();
    // Enabled, the picture must fill the place computed above; its top is (40 - 24) / 2 = 8.
    QVERIFY(countNear(enabled, darkDisc(), QRect(glyphLeft, 8, 24, 24), 12) > 100);
}

void TestWindow::tabTabSpaceStarts()
{
    activate();
    // Keys go to `focused()` each time, not to a fixed widget, so every step starts from where the
    // last one left the focus.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), QtFocusWidget(form->mOut));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), QtFocusWidget(form->bbStart));
    QTest::keyClick(focused(), Qt::Key_Space);
    // Space presses bbStart, which moves the lesson to its first step: the prompt is printed and
    // row 3 is highlighted.
    QCOMPARE(form->NextStep, 1);
    QCOMPARE(ToQStringList(form->mOut->lines()), QStringList{u"Введите x: "_qs});
    QCOMPARE(form->ACodeString[3]->color(), clYellow);
    // Shift+Tab runs the order backwards through the enabled buttons.
    QtFocusWidget(form->bbPauseAuto)->setFocus();
    // The press on bbStart has changed which buttons are enabled. Going back from bbPauseAuto, the
    // focus passes over bbAuto, and from bbNext it passes over bbStart to reach mOut.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QtFocusWidget(form->bbStop));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QtFocusWidget(form->bbNext));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QtFocusWidget(form->mOut));
}

void TestWindow::disabledFocusReturnsToWindow()
{
    activate();
    QtFocusWidget(form->bbStart)->setFocus();
    QTest::keyClick(focused(), Qt::Key_Space);
    QVERIFY(!QtWidget(form->bbStart)->isEnabled());
    // bbStart disables itself when pressed while it holds the focus. The focus must then go to the
    // window itself and not on to the next button, so a second Space presses nothing by accident.
    QCOMPARE(focused(), QtWidget(form));
    // With the window holding the focus, Tab begins the order again at its first stop.
    QTest::keyClick(QtWidget(form), Qt::Key_Tab);
    QCOMPARE(focused(), QtFocusWidget(form->PageControl1));
}

void TestWindow::arrowsWalkEnabledButtons()
{
    activate();
    QWidget *start = QtFocusWidget(form->bbStart);
    QWidget *automatic = QtFocusWidget(form->bbAuto);
    start->setFocus();
    // Only bbStart and bbAuto are enabled at this point, so Right has to skip bbNext and bbStop.
    // Down from bbAuto finds no enabled button after it and wraps round to bbStart; Left and Up do
    // the same the other way.
    QTest::keyClick(focused(), Qt::Key_Right);
    QCOMPARE(focused(), automatic);
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), start);
    QTest::keyClick(focused(), Qt::Key_Left);
    QCOMPARE(focused(), automatic);
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(focused(), start);
    QCOMPARE(form->NextStep, 0);  // moving presses nothing
}

void TestWindow::enterPressesButton()
{
    activate();
    QtFocusWidget(form->bbStart)->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(form->NextStep, 1);
    QtFocusWidget(form->bbStop)->setFocus();
    // Return and the keypad's Enter are different key codes in Qt, so each is tried once. Stopping
    // needs the earlier start, which enables bbStop, and it sets the step back to 0.
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form->NextStep, 0);
    QCOMPARE(ToQString(form->mOut->lines().back()), u"Программа закончена..."_qs);
}

void TestWindow::ctrlTabTurnsPages()
{
    activate();
    QWidget *tabs = QtFocusWidget(form->PageControl1);
    QCOMPARE(focused(), tabs);
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->activePageIndex(), 1);
    QVERIFY(QtWidget(form->TabSheet1)->isHidden());
    QVERIFY(QtWidget(form->Memo1)->isVisible());
    // Ctrl+Tab wraps from the last page to the first, and with Shift from the first to the last.
    // That last turn also leaves the listing page open for the Tab checks below.
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->activePageIndex(), 0);
    QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->PageControl1->activePageIndex(), 1);
    // On the listing page Tab goes from the tabs to the listing and back.
    QTest::keyClick(tabs, Qt::Key_Tab);
    QCOMPARE(focused(), QtFocusWidget(form->Memo1));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), tabs);
}

void TestWindow::tabsTurnByClickAndArrows()
{
    activate();
    QWidget *tabs = QtFocusWidget(form->PageControl1);
    // The second tab starts right of the first one's caption.
    const int firstWidth = QFontMetrics(tabs->font()).horizontalAdvance(u"Демонстрация"_qs);
    // The click lands 40 pixels beyond the width of the first caption, enough to clear the padding
    // around it. The offset follows the font in use, so it needs no fixed tab width.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(firstWidth + 40, tabs->height() / 2));
    QCOMPARE(form->PageControl1->activePageIndex(), 1);
    QVERIFY(QtWidget(form->Memo1)->isVisible());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(10, tabs->height() / 2));
    QCOMPARE(form->PageControl1->activePageIndex(), 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(tabs->width() - 5, tabs->height() / 2));
    QCOMPARE(form->PageControl1->activePageIndex(), 0);  // past the last tab: nothing

    // Arrow keys turn pages from the tab bar, so it takes the focus again after the clicks.
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(form->PageControl1->activePageIndex(), 1);
    QTest::keyClick(tabs, Qt::Key_Right);
    // Unlike Ctrl+Tab, which wraps, Right on the last page leaves it open.
    QCOMPARE(form->PageControl1->activePageIndex(), 1);  // arrows stop at the ends
    QTest::keyClick(tabs, Qt::Key_Left);
    QCOMPARE(form->PageControl1->activePageIndex(), 0);
    QVERIFY(QtWidget(form->TabSheet2)->isHidden());
}

void TestWindow::listingCopies()
{
    activate();
    // The listing is on the second page, and a widget on a hidden page cannot take the focus, so
    // the page is turned first.
    form->PageControl1->setActivePageIndex(1);
    QWidget *memo = QtFocusWidget(form->Memo1);
    memo->setFocus();
    // Emptied first, so text left from an earlier copy cannot make the comparison pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), ToQStringList(TForm1::LessonListing()).join(u'\n'));
    // Read-only: typing changes nothing.
    QTest::keyClicks(memo, u"xyz"_qs);
    QCOMPARE(QtEditor(form->Memo1)->toPlainText(), ToQStringList(TForm1::LessonListing()).join(u'\n'));
    auto *edit = QtEditor(form->Memo1);
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit->font().pixelSize(), 24);
    QCOMPARE(edit->palette().color(QPalette::Base), ToQColor(clWindow));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
