/*
 * Wraps a plain text editor as the native side of a memo. The editor is registered as the inner
 * widget, the focus target and the accessible widget, so focus and reading go to it and not to the
 * surrounding control. The memo owns the state: each notification reads the current text, options
 * or colours from it and writes them to the editor.
 */
#include "platform/memo.h"

#include "platform/qt/control.h"

#include <QPlainTextEdit>

namespace {

// The memo's text box is the toolkit's own, which a screen reader reads.
class QtMemo final : public QtControl<TNativeMemo> {
public:
    explicit QtMemo(TMemo &memo) : QtControl(memo), m_memo(memo), m_edit(new QPlainTextEdit(this))
    {
        setInner(m_edit);
        setFocusTarget(m_edit);
        setAccessibleWidget(m_edit);
        // Tab moves on to the next control instead of inserting a tab character.
        m_edit->setTabChangesFocus(true);
        m_edit->setContextMenuPolicy(Qt::NoContextMenu);
        // The editor starts with Qt's defaults, so the memo's present look and options are applied
        // here without waiting for a change.
        applyAppearance();
        optionsChanged();
    }

    void appearanceChanged() override
    {
        QtControl::appearanceChanged();
        applyAppearance();
    }

    void optionsChanged() override
    {
        m_edit->setReadOnly(m_memo.readOnly());
        // setReadOnly() resets the interaction flags itself, so these must follow it. They add
        // keyboard selection to a read-only memo; making it writable again restores the editing
        // flags through setReadOnly(false).
        if (m_memo.readOnly())
            m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        const TScrollStyle bars = m_memo.scrollBars();
        // Bars are either always on or always off, never shown as needed: Vertical gives a
        // permanent vertical bar and no horizontal one, even for long lines.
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
        // Replacing the whole text puts the cursor back at the start, so the end has to be sought
        // afterwards when it is wanted.
        m_edit->setPlainText(ToQString(m_memo.text()));
        if (!showEnd)
            return;
        m_edit->moveCursor(QTextCursor::End);
        m_edit->ensureCursorVisible();
    }

    // The text box is named by the memo's label.
    void labelChanged() override
    {
        // Without a label the name is cleared, so that of an earlier label doesn't linger.
        m_edit->setAccessibleName(m_memo.label() ? ToQString(m_memo.label()->text()) : QString());
        QtControl::labelChanged();
    }

private:
    void applyAppearance()
    {
        // Starting from the editor's own palette keeps the roles that aren't set here, such as the
        // selection colours.
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Base, ToQColor(m_memo.color()));
        palette.setColor(QPalette::Text, ToQColor(m_memo.controlFont().color));
        m_edit->setPalette(palette);
        m_edit->setFont(ToQFont(m_memo.controlFont()));
    }

    TMemo &m_memo;
    QPlainTextEdit *m_edit;
};

} // namespace

std::unique_ptr<TNativeMemo> native::MakeMemo(TMemo &memo)
{
    return std::make_unique<QtMemo>(memo);
}
