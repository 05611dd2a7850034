#pragma once

#include "platform/control.h"

enum class TBevel { None, Raised };

// A panel: an optional 1 px raised bevel, an optional sunken 2 px edge around
// it and a band of its own colour inside; a caption centred on one line.
class TPanel : public TControl {
public:
    explicit TPanel(TControl *parent);

    void setBevelOuter(TBevel bevel);
    void setSunkenEdge(bool on);
    void setBorderWidth(int width);
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QRect clientArea() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameWidth() const;

    TBevel m_bevel = TBevel::Raised;
    bool m_sunkenEdge = false;
    int m_borderWidth = 0;
    QString m_caption;
};
