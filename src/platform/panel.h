#pragma once

#include "platform/control.h"

#include <optional>

enum class TBevel { None, Raised };

// A panel: an optional 1 px raised bevel, an optional sunken 2 px edge around
// it and a band of its own colour inside; a caption centred on one line. A
// screen reader reads a panel with a caption as static text, the whole
// caption even where the panel cuts it off.
class TPanel : public TControl {
public:
    explicit TPanel(TControl *parent);

    void setBevelOuter(TBevel bevel);
    TBevel bevelOuter() const { return m_bevel; }
    void setSunkenEdge(bool on);
    bool sunkenEdge() const { return m_sunkenEdge; }
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }
    // The band in a colour of its own; none: the panel's colour.
    void setBorderColor(std::optional<TColor> color);
    TColor borderColor() const { return m_borderColor.value_or(color()); }
    void setCaption(const String &caption);
    const String &caption() const { return m_caption; }

    // Bevel, edge and border together, on each side.
    int frameWidth() const;
    TRect clientArea() const override;
    String text() const override { return m_caption; }

private:
    void frameChanged();

    TBevel m_bevel = TBevel::Raised;
    bool m_sunkenEdge = false;
    int m_borderWidth = 0;
    std::optional<TColor> m_borderColor;
    String m_caption;
};
