#pragma once

#include "platform/controls.h"
#include "platform/timer.h"

#include <cstdint>
#include <vector>

// The lesson window: the demonstrated program's listing as numbered rows, the
// memory cell of its variable x, its imitated screen, and the five buttons
// that play it one statement at a time.
class TForm1 : public TForm {
public:
    // `listing` is the program shown; the lesson's own by default.
    explicit TForm1(const TStrings &listing = LessonListing());

    static TStrings LessonListing();

    // What x holds while no accepted number has been read yet.
    static constexpr int32_t NoValue = -32001;

    // Memory-cell access states.
    static constexpr int32_t CellRead = -1;
    static constexpr int32_t CellIdle = 0;
    static constexpr int32_t CellWritten = 1;

    // Controls, in the window's layout.
    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TPanel *Panel7;
    TLabel *Label4;
    TPanel *Panel6;
    TBitBtn *bbStart;
    TBitBtn *bbNext;
    TBitBtn *bbStop;
    TBitBtn *bbAuto;
    TBitBtn *bbPauseAuto;
    TLabel *Label9;
    TPanel *Panel8;
    TPanel *NPanel;
    TPanel *Panel1;
    TPanel *CodePanel;
    TPanel *Panel2;
    TLabel *Label3;
    TLabel *Label2;
    TPanel *z_x;
    TPanel *Panel5;
    TLabel *Label8;
    TMemo *mOut;
    TTabSheet *TabSheet2;
    TMemo *Memo1;
    TTimer *Timer1;

    // Lesson state.
    bool Auto = false;
    int32_t NextStep = 0;
    std::vector<TLabel *> ACodeString;
    int32_t x_x = 0;

    // Event handlers.
    void FormCreate(TObject *Sender);
    void bbStartClick(TObject *Sender);
    void bbNextClick(TObject *Sender);
    void bbStopClick(TObject *Sender);
    void bbAutoClick(TObject *Sender);
    void bbPauseAutoClick(TObject *Sender);
    void Timer1Timer(TObject *Sender);

    // Step engine and displays.
    void ExecuteStep();
    void HighlightLine(int32_t n);
    void SetCellState(TPanel *cell, int32_t state);
    void MarkRead(TPanel *cell);
    void MarkIdle(TPanel *cell);
    void MarkWritten(TPanel *cell);
    void ShowValue(TPanel *cell, const String &text, bool written);
    void AppendToLastLine(TMemo *screen, const String &text);

private:
    // A code row's part in the run, said in words and, in a high-contrast
    // look, by a line under what holds or runs and through what does not.
    enum class RowPart { None, ConditionHolds, ConditionFails, BranchRuns, BranchSkipped };
    struct RowLook {
        TColor color = clWindowText;
        RowPart part = RowPart::None;
    };

    void CreateControls(const TStrings &listing);
    void ApplyLook();
    void ShowRow(size_t index);
    void BuildCodeView();
    String ReadX();
    void ReArm();
    void SetRowTextColor(int32_t row, TColor color, RowPart part = RowPart::None);
    void ShowButtons(bool start, bool next, bool stop, bool automatic, bool pause);

    // What each row and the cell show, so that a change of look draws them again.
    std::vector<RowLook> RowLooks;
    int32_t CellAccess = CellIdle;
};
