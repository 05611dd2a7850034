#pragma once

#include "platform/control.h"

enum class TBevel { None, Raised };

// A panel: an optional 1 px raised bevel, an optional sunken 2 px edge around
// it and a band of its own colour inside; a caption centred on one line. A
// screen reader reads a panel with a caption as static text, the whole
// caption even where the panel cuts it off.
class TPanel : public TControl {
public:
    explicit TPanel(TControl *parent);

    void setBevelOuter(TBevel bevel);
    void setSunkenEdge(bool on);
    void setBorderWidth(int width);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QRect clientArea() const override;
    QString text() const override { return m_caption; }
    QAccessibleInterface *createAccessible() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameWidth() const;

    TBevel m_bevel = TBevel::Raised;
    bool m_sunkenEdge = false;
    int m_borderWidth = 0;
    QString m_caption;
};
