#pragma once

#include "platform/control.h"

class TNativeMemo;

enum class TScrollStyle { None, Vertical, Horizontal, Both };

// A multi-line text box whose lines the program changes one by one.
class TMemo : public TControl {
public:
    explicit TMemo(TControl *parent);

    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }
    void setScrollBars(TScrollStyle bars);
    TScrollStyle scrollBars() const { return m_scrollBars; }
    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }
    // A screen reader says each line added, wherever the focus is.
    void setLive(bool on) { m_live = on; }
    bool live() const { return m_live; }

    // The memo's lines: logical lines, however they are wrapped on screen.
    // Adding or changing a line keeps the end in view, where output appears.
    void clear();
    void add(const String &line);
    int count() const { return int(m_lines.size()); }
    // The line at `index`; empty past the ends.
    String line(int index) const;
    // Ignored past the ends.
    void setLine(int index, const String &text);
    const TStrings &lines() const { return m_lines; }
    void setLines(const TStrings &lines);

    bool takesFocus() const override { return true; }
    // All lines, each but the last ended by a line feed.
    String text() const override;

private:
    TNativeMemo *nativeMemo() const;

    TStrings m_lines;
    bool m_readOnly = false;
    TScrollStyle m_scrollBars = TScrollStyle::None;
    bool m_wordWrap = true;
    bool m_live = false;
};
