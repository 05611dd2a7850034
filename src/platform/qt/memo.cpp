#include "platform/memo.h"

#include "platform/form.h"
#include "platform/qt/control.h"

#include <QPlainTextEdit>

namespace {

// The memo's text box is the toolkit's own, which a screen reader reads. It
// is made when the memo is first shown: a text box costs the program about a
// megabyte even unseen, and a memo on a page not yet turned to may never be.
// Until then the memo's lines are the memo's own.
class QtMemo final : public QtControl<TNativeMemo> {
public:
    explicit QtMemo(TMemo &memo) : QtControl(memo), m_memo(memo) {}

    QPlainTextEdit *editor()
    {
        makeEditor();
        return m_edit;
    }
    // None before the text box is made: the window's tab order takes it in
    // when it is.
    QWidget *focusTarget() override { return m_edit; }
    QWidget *accessibleWidget() override { return m_edit ? static_cast<QWidget *>(m_edit) : this; }

    void appearanceChanged() override
    {
        QtControl::appearanceChanged();
        if (m_edit)
            applyAppearance();
    }

    void optionsChanged() override
    {
        if (!m_edit)
            return;
        m_edit->setReadOnly(m_memo.readOnly());
        if (m_memo.readOnly())
            m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        const TScrollStyle bars = m_memo.scrollBars();
        const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
        const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
        m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const bool wrap = m_memo.wordWrap();
        m_edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        m_edit->setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    }

    // Redraws the text; new output appears at the end, which stays in view.
    void linesChanged(bool showEnd) override
    {
        m_showEnd = showEnd;
        if (!m_edit)
            return;
        m_edit->setPlainText(ToQString(m_memo.text()));
        if (!showEnd)
            return;
        m_edit->moveCursor(QTextCursor::End);
        m_edit->ensureCursorVisible();
    }

    // The text box is named by the memo's label.
    void labelChanged() override
    {
        if (m_edit)
            m_edit->setAccessibleName(m_memo.label() ? ToQString(m_memo.label()->text()) : QString());
        QtControl::labelChanged();
    }

protected:
    // Made before the first frame that shows it, so that frame is whole.
    void showEvent(QShowEvent *event) override
    {
        makeEditor();
        QtControl::showEvent(event);
    }

private:
    void makeEditor()
    {
        if (m_edit)
            return;
        m_edit = new QPlainTextEdit(this);
        setInner(m_edit);
        m_edit->setTabChangesFocus(true);
        m_edit->setContextMenuPolicy(Qt::NoContextMenu);
        applyAppearance();
        optionsChanged();
        if (m_memo.label())
            m_edit->setAccessibleName(ToQString(m_memo.label()->text()));
        if (m_memo.count() > 0)
            linesChanged(m_showEnd);
        m_edit->show();
        if (TForm *window = FormOf(m_memo))
            window->updateTabOrder();
    }

    void applyAppearance()
    {
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Base, ToQColor(m_memo.color()));
        palette.setColor(QPalette::Text, ToQColor(m_memo.controlFont().color));
        m_edit->setPalette(palette);
        m_edit->setFont(ToQFont(m_memo.controlFont()));
    }

    TMemo &m_memo;
    QPlainTextEdit *m_edit = nullptr;
    bool m_showEnd = true;
};

} // namespace

std::unique_ptr<TNativeMemo> native::MakeMemo(TMemo &memo)
{
    return std::make_unique<QtMemo>(memo);
}

QPlainTextEdit *QtEditor(const TMemo *memo)
{
    auto *widget = dynamic_cast<QtMemo *>(QtWidget(memo));
    return widget ? widget->editor() : nullptr;
}
