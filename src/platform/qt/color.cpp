#include "platform/color.h"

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
    }
    return QPalette::Window;
}

} // namespace

QColor ToQColor(TColor color)
{
    if (!color.isSystem())
        return QColor::fromRgb(QRgb(color.rgb()));
    return QGuiApplication::palette().color(QPalette::Active, Role(color.system()));
}

TColor ResolveColor(TColor color)
{
    if (!color.isSystem())
        return color;
    const QColor resolved = ToQColor(color);
    return Rgb(resolved.red(), resolved.green(), resolved.blue());
}

QStringList ToQStringList(const TStrings &list)
{
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const String &item : list)
        result.append(ToQString(item));
    return result;
}
