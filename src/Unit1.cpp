/*
 * Plays a small Pascal program one statement at a time: its listing, the memory cell of x and its
 * imitated screen change together from step to step. The constructor builds the controls and wires
 * the handlers, then FormCreate turns Memo1's lines into the code rows. ExecuteStep performs the
 * step in NextStep and sets the one to follow; the Next button calls it by hand, Timer1 calls it
 * while Auto is set. Stop and the end step both go through bbStopClick, which resets the run.
 * RowLooks and CellAccess remember what is shown, so ApplyLook can draw it again in other colours.
 */
#include "Unit1.h"

#include "platform/convert.h"
#include "platform/dialogs.h"

#include "version.h"

#include <optional>

namespace {

constexpr TColor NumberColor = Rgb(233, 233, 233);
constexpr TColor ReadColor = Rgb(255, 194, 128);

// How the cell looks in each access state: read, idle, written.
struct CellLook {
    TColor color;
    TColor text;
    std::optional<TColor> ring; // a band of its own inside the edge
};

// The lesson's colours, and its high-contrast look in the system colours
// alone: the statement performed in the selection's colours, the cell
// filled with them when written and ringed with them when read.
struct Look {
    TColor page; // the code view's ground
    TColor number;
    TColor band;
    TColor screen;
    // Indexed by state - CellRead, so the order must stay read, idle, written.
    CellLook cell[3];
    int cellBorder;
};

constexpr Look StandardLook{
    clWhite, NumberColor, clYellow, clCream,
    {{ReadColor, clMaroon, {}}, {clInfoBk, clMaroon, {}}, {clYellow, clMaroon, {}}},
    1,
};
constexpr Look ContrastLook{
    clWindow, clGrayText, clHighlight, clWindow,
    {{clWindow, clWindowText, clHighlight}, {clWindow, clWindowText, {}}, {clHighlight, clHighlightText, {}}},
    6,
};

// Chosen anew at each call: a look fetched before the contrast changed is out of date afterwards,
// which is why ApplyLook fetches it again.
const Look &CurrentLook()
{
    return HighContrast() ? ContrastLook : StandardLook;
}

// In words for a screen reader: how x was last used, whether the condition
// holds, and which branch runs. The branch rows keep their colours while
// their words change with the outcome.
const String CellWords[3] = {u"только что прочитано", u"нет обращения", u"только что записано"};
const String ConditionHolds = u"условие истинно";
const String ConditionFails = u"условие ложно";
const String BranchRuns = u"эта ветвь выполняется";
const String BranchSkipped = u"эта ветвь пропускается";

TFont Face(const String &name, int height, bool bold = false, TColor color = clWindowText)
{
    return TFont{name, height, bold, color};
}

// Sizes `control` along its docking edge, then docks it.
template <class Control>
Control *Docked(Control *control, TAlign align, int size = 0)
{
    // `size` is a height for Top and Bottom and a width for Left and Right; the other dimension is
    // kept. Client ignores it, hence the default of 0.
    if (align == TAlign::Top || align == TAlign::Bottom)
        control->setBounds(0, 0, control->width(), size);
    else if (align == TAlign::Left || align == TAlign::Right)
        control->setBounds(0, 0, size, control->height());
    control->setAlign(align);
    return control;
}

TPanel *WhitePanel(TControl *parent, TAlign align, int width = 0)
{
    auto *panel = Docked(new TPanel(parent), align, width);
    panel->setBevelOuter(TBevel::None);
    panel->setColor(CurrentLook().page);
    return panel;
}

void SetTextColor(TControl *control, TColor color)
{
    // Works on a copy of the whole font, so face, height and weight survive the change of colour.
    TFont font = control->controlFont();
    if (font.color == color)
        return;
    font.color = color;
    control->setControlFont(font);
}

TLabel *DisabledCaption(TControl *parent, const String &caption)
{
    auto *label = new TLabel(parent);
    label->setControlFont(Face(u"Tahoma", 19, false, clSilver));
    label->setCaption(caption);
    label->setTransparent(true);
    label->setAlignMargins(3, 1, 1, 1);
    label->setAlign(TAlign::Top);
    label->setEnabled(false);
    return label;
}

TBitBtn *BarButton(TControl *bar, int left, int width, const String &caption, const String &glyph,
                   int tabOrder)
{
    auto *button = new TBitBtn(bar);
    button->setBounds(left, 1, width, 40);
    button->setCaption(caption);
    button->setGlyph(glyph);
    button->setTabOrder(tabOrder);
    return button;
}

} // namespace

// ExecuteStep refers to these lines by number, counted from 1: it marks 4, 5, 6, 7 and 9 and
// colours 6 to 9. Adding, removing or moving a line means changing those numbers too.
TStrings TForm1::LessonListing()
{
    return {
        u"program lab;",
        u"var x: integer;",
        u"begin",
        u"  write('Введите x: ');",
        u"  readln(x);",
        u"  if (x >= 10) and (x < 100) then",
        u"    writeln('Двузначное число')",
        u"  else ",
        u"    writeln('Не двузначное число');    ",
        u"end.",
    };
}

TForm1::TForm1(const TStrings &listing)
{
    // Comes first because the lines below use the controls it makes, and FormCreate reads the
    // listing it puts into Memo1.
    CreateControls(listing);
    bbStart->OnClick = [this](TObject *sender) { bbStartClick(sender); };
    bbNext->OnClick = [this](TObject *sender) { bbNextClick(sender); };
    bbStop->OnClick = [this](TObject *sender) { bbStopClick(sender); };
    bbAuto->OnClick = [this](TObject *sender) { bbAutoClick(sender); };
    bbPauseAuto->OnClick = [this](TObject *sender) { bbPauseAutoClick(sender); };
    Timer1->OnTimer = [this](TObject *sender) { Timer1Timer(sender); };
    OnContrastChange = [this](TObject *) { ApplyLook(); };
    Dispatch([this] { FormCreate(this); });
    updateTabOrder();
    setActiveControl(PageControl1);
}

void TForm1::CreateControls(const TStrings &listing)
{
    setCaption(u"Условный оператор. Двузначное ли число?");
    setIcon(u"icon");
    setClientSize(906, 541);

    PageControl1 = Docked(new TPageControl(this), TAlign::Client);
    TabSheet1 = new TTabSheet(PageControl1, u"Демонстрация");

    Panel7 = Docked(new TPanel(TabSheet1), TAlign::Top, 27);
    Panel7->setParentBackground(true);
    Panel7->setTabOrder(2);
    Label4 = Docked(new TLabel(Panel7), TAlign::Client);
    Label4->setCaption(u"Задание: определить является ли число двузначным.");
    Label4->setAlignment(TAlignment::Center);
    Label4->setTransparent(true);

    Panel6 = Docked(new TPanel(TabSheet1), TAlign::Bottom, 42);
    Panel6->setParentBackground(true);
    Panel6->setTabOrder(1);
    Panel6->setAccessibleRole(TAccessibleRole::ToolBar);
    Panel6->setAccessibleName(u"Выполнение программы");
    bbStart = BarButton(Panel6, 0, 81, u"Start", u"start", 0);
    bbNext = BarButton(Panel6, 81, 75, u"Next", u"next", 1);
    bbStop = BarButton(Panel6, 156, 75, u"Stop", u"stop", 2);
    bbAuto = BarButton(Panel6, 249, 81, u"Auto", u"auto", 3);
    bbPauseAuto = BarButton(Panel6, 330, 81, u"Pause", u"pause", 4);
    Label9 = new TLabel(Panel6);
    Label9->setBounds(715, 25, 180, 13);
    Label9->setAnchors(TAnchor::Right | TAnchor::Bottom);
    Label9->setAlignment(TAlignment::Right);
    Label9->setCaption(u"if-lesson " IFLESSON_SHORT_VERSION ", урок информатики");
    Label9->setTransparent(true);

    Panel8 = Docked(new TPanel(TabSheet1), TAlign::Left, 481);
    Panel8->setParentBackground(true);
    Panel8->setTabOrder(3);
    // A screen reader reads the code rows as one list; the numbers and the
    // spacer are only drawn.
    NPanel = WhitePanel(Panel8, TAlign::Left, 30);
    NPanel->setAccessibleRole(TAccessibleRole::Decoration);
    Panel1 = WhitePanel(Panel8, TAlign::Left, 15);
    Panel1->setAccessibleRole(TAccessibleRole::Decoration);
    CodePanel = WhitePanel(Panel8, TAlign::Client);
    CodePanel->setAccessibleRole(TAccessibleRole::List);
    CodePanel->setAccessibleName(u"Текст программы");

    Panel2 = Docked(new TPanel(TabSheet1), TAlign::Client);
    Panel2->setTabOrder(0);
    Panel2->setAccessibleRole(TAccessibleRole::Group);
    Label3 = DisabledCaption(Panel2, u"Память:");
    Label3->setFocusControl(Panel2);
    Label2 = new TLabel(Panel2);
    Label2->setBounds(147, 37, 25, 29);
    Label2->setControlFont(Face(u"Tahoma", 24, true));
    Label2->setCaption(u"X:");
    Label2->setTransparent(true);
    Label2->setEnabled(false);
    z_x = new TPanel(Panel2);
    z_x->setBounds(142, 71, 134, 81);
    z_x->setSunkenEdge(true);
    z_x->setBorderWidth(CurrentLook().cellBorder);
    z_x->setControlFont(Face(u"Tahoma", 40, true, clMaroon));
    // z_x must already be assigned here: SetCellState compares the cell with it to decide whether
    // to remember the state.
    MarkIdle(z_x);
    z_x->setCaption(u"?!");
    z_x->setTabOrder(0);
    Label2->setFocusControl(z_x);
    Panel5 = Docked(new TPanel(Panel2), TAlign::Bottom, 266);
    Panel5->setBevelOuter(TBevel::None);
    Panel5->setParentBackground(true);
    Panel5->setTabOrder(1);
    Label8 = DisabledCaption(Panel5, u"Экран:");
    mOut = Docked(new TMemo(Panel5), TAlign::Client);
    mOut->setColor(CurrentLook().screen);
    TFont screenFont = Face(u"Courier New", 27, true);
    screenFont.cyrillic = true;
    mOut->setControlFont(screenFont);
    mOut->setReadOnly(true);
    mOut->setScrollBars(TScrollStyle::Vertical);
    mOut->setWordWrap(true);
    mOut->setLive(true);
    Label8->setFocusControl(mOut);

    TabSheet2 = new TTabSheet(PageControl1, u"Скопировать текст программы");
    Memo1 = Docked(new TMemo(TabSheet2), TAlign::Client);
    Memo1->setControlFont(Face(u"Tahoma", 24));
    Memo1->setReadOnly(true);
    Memo1->setScrollBars(TScrollStyle::Both);
    Memo1->setWordWrap(false);
    // Besides being the text to copy, these lines are the source from which BuildCodeView makes
    // the rows.
    Memo1->setLines(listing);

    Timer1 = new TTimer(this);
    // The wait between two steps of automatic play; main replaces it when the command line gives a
    // pace.
    Timer1->setInterval(1000);
}

// ------------------------------------------------------------- code view

void TForm1::BuildCodeView()
{
    // ACodeString and RowLooks get the same length and share their index, so entry i of both
    // describes line i of the listing. The methods that take a row number count from 1 instead.
    const int count = Memo1->count();
    ACodeString.resize(size_t(count));
    RowLooks.assign(size_t(count), RowLook{});
    for (int i = 0; i < count; ++i) {
        auto *row = new TLabel(CodePanel);
        row->setControlFont(Face(TFont::dialogFace(), 24, true));
        row->setAlign(TAlign::Top);
        row->setTransparent(false);
        row->setColor(CurrentLook().page);
        row->setCaption(Memo1->line(i));
        row->setAccessibleRole(TAccessibleRole::ListItem);
        ACodeString[size_t(i)] = row;

        auto *number = new TLabel(NPanel);
        // The number copies its row's font and changes the colour alone, so both columns keep
        // letters of the same size.
        TFont font = row->controlFont();
        font.color = CurrentLook().number;
        number->setControlFont(font);
        number->setAlign(TAlign::Top);
        number->setAlignment(TAlignment::Right);
        number->setTransparent(false);
        number->setColor(CurrentLook().page);
        number->setCaption(IntToStr(i + 1));
    }
}

// The marked row is also the list's selected item, and a screen reader says
// the statement at once.
void TForm1::HighlightLine(int32_t n)
{
    // Only the rows that gain or lose the mark are drawn again.
    for (size_t i = 0; i < ACodeString.size(); ++i) {
        // Row numbers start at 1 and indexes at 0, so n = 6 marks ACodeString[5].
        const bool marked = n >= 1 && size_t(n) == i + 1;
        if (ACodeString[i]->selected() == marked)
            continue;
        // Set before ShowRow, which picks the row's colours by selected().
        ACodeString[i]->setSelected(marked);
        ShowRow(i);
    }
    if (n >= 1 && n <= int32_t(ACodeString.size()))
        announce(ACodeString[size_t(n - 1)]->caption());
}

void TForm1::SetRowTextColor(int32_t row, TColor color, RowPart part)
{
    // Numbers outside the listing are ignored, so a shorter listing given to the constructor does
    // not lead past the end of RowLooks.
    if (row < 1 || row > int32_t(ACodeString.size()))
        return;
    RowLook &look = RowLooks[size_t(row - 1)];
    if (look.color == color && look.part == part)
        return;
    // Stored before ShowRow, which reads it back. The colour is kept even when high contrast does
    // not show it, and so is there again when the normal look returns.
    look = {color, part};
    // In the order of RowPart, whose value is the index; None has no words. A new part needs an
    // entry at the same place.
    static const String words[] = {{}, ConditionHolds, ConditionFails, BranchRuns, BranchSkipped};
    ACodeString[size_t(row - 1)]->setDescription(words[size_t(part)]);
    ShowRow(size_t(row - 1));
}

// A row in its colours, marked yellow while it is performed; in high
// contrast, in the system's text and selection colours, with a line under
// what holds or runs and through what fails or is skipped.
void TForm1::ShowRow(size_t index)
{
    TLabel *row = ACodeString[index];
    const RowLook &look = RowLooks[index];
    const bool high = HighContrast();
    TFont font = row->controlFont();
    // A row stored as clGreen is green in the normal look, marked or not. In high contrast the
    // stored colour is passed over: the row gets clHighlightText while marked and clWindowText
    // otherwise.
    font.color = !high ? look.color : row->selected() ? clHighlightText : clWindowText;
    // Both flags are computed on each call, so leaving high contrast also takes the lines away.
    font.underline = high && (look.part == RowPart::ConditionHolds || look.part == RowPart::BranchRuns);
    font.strikeOut = high && (look.part == RowPart::ConditionFails || look.part == RowPart::BranchSkipped);
    if (!(font == row->controlFont()))
        row->setControlFont(font);
    row->setColor(row->selected() ? CurrentLook().band : CurrentLook().page);
}

// The desktop turned its contrast theme on or off: every colour the lesson
// set is set again in the look now in force, the run's marks kept.
void TForm1::ApplyLook()
{
    const Look &look = CurrentLook();
    for (TPanel *panel : {NPanel, Panel1, CodePanel})
        panel->setColor(look.page);
    // The children of NPanel are the number labels made in BuildCodeView; a control of another
    // kind put there would be recoloured with them.
    for (TControl *number : NPanel->controls()) {
        number->setColor(look.page);
        SetTextColor(number, look.number);
    }
    for (size_t i = 0; i < ACodeString.size(); ++i)
        ShowRow(i);
    mOut->setColor(look.screen);
    z_x->setBorderWidth(look.cellBorder);
    // Setting the remembered state again changes the colours and the ring but not the access
    // shown, so a cell just written still looks written.
    SetCellState(z_x, CellAccess);
}

// ------------------------------------------------- memory cell and screen

void TForm1::SetCellState(TPanel *cell, int32_t state)
{
    // The states run from -1 to 1, so state - CellRead gives 0 for read, 1 for idle and 2 for
    // written. A state outside that range would index past the tables and is ignored.
    if (state < CellRead || state > CellWritten)
        return;
    const CellLook &look = CurrentLook().cell[state - CellRead];
    cell->setColor(look.color);
    cell->setBorderColor(look.ring);
    SetTextColor(cell, look.text);
    cell->setDescription(CellWords[state - CellRead]);
    // One state is remembered, that of z_x, because it is the cell ApplyLook draws again.
    if (cell == z_x)
        CellAccess = state;
}

void TForm1::MarkRead(TPanel *cell)
{
    SetCellState(cell, CellRead);
}

void TForm1::MarkIdle(TPanel *cell)
{
    SetCellState(cell, CellIdle);
}

void TForm1::MarkWritten(TPanel *cell)
{
    SetCellState(cell, CellWritten);
}

// With `written` false only the text changes and the cell keeps its access colours, so bbStopClick
// calls MarkIdle itself.
void TForm1::ShowValue(TPanel *cell, const String &text, bool written)
{
    cell->setCaption(text);
    if (written) {
        MarkWritten(cell);
        // For a label reading "X:" and the value 42 the announcement is "X: 42"; without a label
        // it is the bare value.
        announce(cell->label() ? cell->label()->text() + u' ' + text : text);
    }
}

// Continues a line as typed input does after a prompt: "Введите x: " and "42" become "Введите x:
// 42". On an empty screen there is no line to continue, so the text becomes the first one.
void TForm1::AppendToLastLine(TMemo *screen, const String &text)
{
    const int last = screen->count() - 1;
    if (last < 0) {
        screen->add(text);
        return;
    }
    screen->setLine(last, screen->line(last) + text);
}

// ----------------------------------------------------------- step engine

void TForm1::ExecuteStep()
{
    switch (NextStep) {
    case 0: // write('Введите x: ')
        HighlightLine(4);
        // The screen is cleared here and not on Stop, so the output of a finished run can be read
        // until the next one begins.
        mOut->clear();
        mOut->add(u"Введите x: ");
        NextStep = 1;
        ReArm();
        break;
    case 1: { // readln(x)
        HighlightLine(5);
        // Does not return until a number is accepted. NextStep is still 1 meanwhile, and
        // TBitBtn::clicked drops presses made behind the prompt, so the step cannot be entered
        // twice.
        const String typed = ReadX();
        ShowValue(z_x, IntToStr(x_x), true);
        // The screen echoes what was typed, the cell the number it means.
        AppendToLastLine(mOut, typed);
        NextStep = 2;
        ReArm();
        break;
    }
    case 2: { // if (x >= 10) and (x < 100)
        HighlightLine(6);
        MarkRead(z_x);
        // The same test as the listing's: 10 and 99 pass, while 9, 100 and -15 fail.
        const bool twoDigit = x_x >= 10 && x_x < 100;
        NextStep = twoDigit ? 10 : 20;
        const RowPart thenPart = twoDigit ? RowPart::BranchRuns : RowPart::BranchSkipped;
        const RowPart elsePart = twoDigit ? RowPart::BranchSkipped : RowPart::BranchRuns;
        // Row 6 is the condition, row 7 the then branch, rows 8 and 9 the else branch with its
        // statement, which is why 8 and 9 share one part.
        SetRowTextColor(6, twoDigit ? clGreen : clMaroon, twoDigit ? RowPart::ConditionHolds : RowPart::ConditionFails);
        SetRowTextColor(7, clGreen, thenPart);
        SetRowTextColor(8, clMaroon, elsePart);
        SetRowTextColor(9, clMaroon, elsePart);
        // Follows the statement that HighlightLine announced, so the outcome is heard after the
        // condition it belongs to.
        announce(twoDigit ? ConditionHolds : ConditionFails);
        ReArm();
        break;
    }
    case 10: // then writeln('Двузначное число')
        HighlightLine(7);
        mOut->add(u"Двузначное число");
        // Both branches lead to the same end step.
        NextStep = 70;
        ReArm();
        break;
    case 20: // else writeln('Не двузначное число')
        HighlightLine(9);
        mOut->add(u"Не двузначное число");
        NextStep = 70;
        ReArm();
        break;
    case 70: // end.
        // No ReArm here: bbStopClick turns Auto and the timer off and sets NextStep back to 0, so
        // the run ends.
        bbStopClick(nullptr);
        break;
    default:
        break;
    }
}

// Asks until a number is accepted; returns the accepted text as typed.
String TForm1::ReadX()
{
    // NoValue marks that nothing has been accepted yet. Cancelling the prompt leaves it in place,
    // and text that is no number yields it again through StrToIntDef, so in both cases the prompt
    // returns. The value -32001 itself can therefore not be entered.
    x_x = NoValue;
    String value;
    while (x_x == NoValue) {
        if (InputQuery(u"Ввод целого числа", u"Введите x: ", value))
            x_x = StrToIntDef(value, NoValue);
    }
    return value;
}

void TForm1::ReArm()
{
    // In manual play the timer stays off and the next step waits for the Next button.
    if (Auto)
        Timer1->setEnabled(true);
}

// ---------------------------------------------------------- run controls

void TForm1::ShowButtons(bool start, bool next, bool stop, bool automatic, bool pause)
{
    bbStart->setEnabled(start);
    bbNext->setEnabled(next);
    bbStop->setEnabled(stop);
    bbAuto->setEnabled(automatic);
    bbPauseAuto->setEnabled(pause);
}

void TForm1::FormCreate(TObject *)
{
    BuildCodeView();
    NextStep = 0;
    // Auto is handed its present state and so stays as it was created; the other four are set
    // outright.
    ShowButtons(true, false, false, bbAuto->enabled(), false);
}

void TForm1::bbStartClick(TObject *)
{
    ShowButtons(false, true, true, false, true);
    HighlightLine(0);
    // Cleared before the step runs, or its ReArm would start the timer. The first statement is
    // performed at once, so the first press of Next performs readln. Pause is enabled because in a
    // manual run it switches to automatic play.
    Auto = false;
    NextStep = 0;
    ExecuteStep();
}

void TForm1::bbNextClick(TObject *)
{
    ExecuteStep();
}

// Ends a run from any step, whether by the button or from the end step. x_x keeps its last number;
// only the cell goes back to "?!", and ReadX resets x_x in the next run.
void TForm1::bbStopClick(TObject *)
{
    Timer1->setEnabled(false);
    Auto = false;
    NextStep = 0;
    HighlightLine(0);
    ShowButtons(true, false, false, true, false);
    ShowValue(z_x, u"?!", false);
    MarkIdle(z_x);
    // Row numbers start at 1. The default part, None, also takes away the words about conditions
    // and branches.
    for (int32_t row = 1; row <= int32_t(ACodeString.size()); ++row)
        SetRowTextColor(row, clBlack);
    mOut->add(u"Программа закончена...");
}

void TForm1::bbAutoClick(TObject *)
{
    ShowButtons(false, false, true, false, true);
    // Set before the step so that its ReArm sees automatic play. The first statement runs at once
    // and the second after one interval.
    Auto = true;
    NextStep = 0;
    ExecuteStep();
    Timer1->setEnabled(true);
}

// Switches between automatic and manual play without touching NextStep, so the run goes on from
// where it stood. Next is enabled only in the manual half, where it is the way to advance.
void TForm1::bbPauseAutoClick(TObject *)
{
    if (Auto) {
        Auto = false;
        if (Timer1->enabled())
            Timer1->setEnabled(false);
        bbNext->setEnabled(true);
    } else {
        bbNext->setEnabled(false);
        Auto = true;
        Timer1->setEnabled(true);
    }
}

// The timer is off while a step runs, so a tick never lands inside one.
void TForm1::Timer1Timer(TObject *)
{
    // ReArm turns it on again at the end of the step, so time spent in the prompt does not count
    // towards the interval. After the end step it stays off.
    Timer1->setEnabled(false);
    ExecuteStep();
}
