#pragma once

#include "platform/control.h"

#include <QStringList>

class QPlainTextEdit;

enum class TScrollStyle { None, Vertical, Horizontal, Both };

// A multi-line text box whose lines the program changes one by one.
class TMemo : public TControl {
public:
    explicit TMemo(TControl *parent);

    void setReadOnly(bool on);
    void setScrollBars(TScrollStyle bars);
    void setWordWrap(bool on);
    // A screen reader says each line added, wherever the focus is.
    void setLive(bool on) { m_live = on; }

    // The memo's lines: logical lines, however they are wrapped on screen.
    void clear();
    void add(const QString &line);
    int count() const { return int(m_lines.size()); }
    QString line(int index) const;
    void setLine(int index, const QString &text);
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines);

    QWidget *focusTarget() override;
    QPlainTextEdit *editor() const { return m_edit; }

    // A screen reader reads the toolkit's own text box inside.
    QString text() const override { return m_lines.join(u'\n'); }
    QWidget *accessibleWidget() override;

protected:
    void appearanceChanged() override;
    void labelChanged() override;

private:
    void render();

    QPlainTextEdit *m_edit;
    QStringList m_lines;
    bool m_live = false;
};
