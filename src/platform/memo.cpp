/*
 * Keeps the memo's lines and options and tells the native half what kind of change was made. The
 * member is always changed before that call, because the call carries no text or setting with it.
 */
#include "platform/memo.h"

#include "platform/native.h"

TMemo::TMemo(TControl *parent) : TControl(parent)
{
    attach(native::MakeMemo(*this));
    setColor(clWindow);
}

TNativeMemo *TMemo::nativeMemo() const
{
    return static_cast<TNativeMemo *>(native());
}

void TMemo::setReadOnly(bool on)
{
    m_readOnly = on;
    nativeMemo()->optionsChanged();
}

void TMemo::setScrollBars(TScrollStyle bars)
{
    m_scrollBars = bars;
    nativeMemo()->optionsChanged();
}

void TMemo::setWordWrap(bool on)
{
    m_wordWrap = on;
    nativeMemo()->optionsChanged();
}

void TMemo::clear()
{
    m_lines.clear();
    nativeMemo()->linesChanged(true);
}

void TMemo::add(const String &line)
{
    m_lines.push_back(line);
    nativeMemo()->lineAdded();
    // Only lines added here are announced; setLine and setLines stay silent even on a live memo.
    if (m_live)
        announce(line);
}

String TMemo::line(int index) const
{
    return index >= 0 && index < count() ? m_lines[size_t(index)] : String();
}

void TMemo::setLine(int index, const String &text)
{
    if (index < 0 || index >= count())
        return;
    m_lines[size_t(index)] = text;
    // With three lines, index 2 is reported as a change of the last line, while 0 or 1 reports all
    // lines.
    if (index == count() - 1)
        nativeMemo()->lastLineChanged();
    else
        nativeMemo()->linesChanged(true);
}

void TMemo::setLines(const TStrings &lines)
{
    m_lines = lines;
    nativeMemo()->linesChanged(false);
}

String TMemo::text() const
{
    String all;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            all += u'\n';
        all += m_lines[i];
    }
    return all;
}
