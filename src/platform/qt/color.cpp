#include "platform/color.h"

#include "platform/native.h"
#include "platform/qt/widget.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole Role(TSysColor color)
{
    switch (color) {
    case TSysColor::InfoBk:
        return QPalette::ToolTipBase;
    case TSysColor::BtnFace:
        return QPalette::Button;
    case TSysColor::Window:
        return QPalette::Base;
    case TSysColor::WindowText:
        return QPalette::WindowText;
    case TSysColor::BtnShadow:
        return QPalette::Dark;
    case TSysColor::BtnHighlight:
        return QPalette::Light;
    case TSysColor::DkShadow:
        return QPalette::Shadow;
    case TSysColor::Highlight:
        return QPalette::Highlight;
    case TSysColor::HighlightText:
        return QPalette::HighlightedText;
    case TSysColor::GrayText:
        return QPalette::PlaceholderText;
    case TSysColor::BtnText:
        return QPalette::ButtonText;
    }
    return QPalette::Window;
}

} // namespace

QColor ToQColor(TColor color)
{
    if (!color.isSystem())
        return QColor::fromRgb(QRgb(color.rgb()));
    if (Contrast() == TContrast::High)
        return QColor::fromRgb(QRgb(HighContrastColor(color.system()).rgb()));
    return QGuiApplication::palette().color(QPalette::Active, Role(color.system()));
}

TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    if (Contrast() == TContrast::High)
        return HighContrastColor(color.system());
    const QColor resolved = ToQColor(color);
    return Rgb(resolved.red(), resolved.green(), resolved.blue());
}

TContrast native::DesktopContrast(bool requested)
{
    return requested ? TContrast::High : TContrast::Standard;
}

QStringList ToQStringList(const TStrings &list)
{
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const String &item : list)
        result.append(ToQString(item));
    return result;
}
