#include "platform/memo.h"

#include "platform/form.h"

#include <QPlainTextEdit>
#include <QTextBlock>

TMemo::TMemo(TControl *parent) : TControl(parent), m_edit(new QPlainTextEdit(this))
{
    setInner(m_edit);
    m_edit->setTabChangesFocus(true);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    setColor(clWindow);
    appearanceChanged();
}

void TMemo::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
    if (on)
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::setScrollBars(TScrollStyle bars)
{
    const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
    const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
    m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::setWordWrap(bool on)
{
    m_edit->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_edit->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

void TMemo::appearanceChanged()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, color().toQColor());
    palette.setColor(QPalette::Text, controlFont().color.toQColor());
    m_edit->setPalette(palette);
    m_edit->setFont(controlFont().toQFont());
}

void TMemo::clear()
{
    m_lines.clear();
    render();
}

void TMemo::add(const QString &line)
{
    m_lines.append(line);
    render();
    if (auto *form = dynamic_cast<TForm *>(window()); form && m_live)
        form->announce(line);
}

QString TMemo::line(int index) const
{
    return index >= 0 && index < count() ? m_lines.at(index) : QString();
}

void TMemo::setLine(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    m_lines[index] = text;
    render();
}

void TMemo::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_edit->setPlainText(m_lines.join(u'\n'));
}

// Redraws the text and keeps its end in view, where new output appears.
void TMemo::render()
{
    m_edit->setPlainText(m_lines.join(u'\n'));
    m_edit->moveCursor(QTextCursor::End);
    m_edit->ensureCursorVisible();
}

// The text box is named by the memo's label.
void TMemo::labelChanged()
{
    m_edit->setAccessibleName(label() ? label()->text() : QString());
}

QWidget *TMemo::accessibleWidget()
{
    return m_edit;
}

QWidget *TMemo::focusTarget()
{
    return m_edit;
}
