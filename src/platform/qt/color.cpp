#include "platform/color.h"

#include <QGuiApplication>

QColor TColor::toQColor() const
{
    if (!m_system)
        return QColor::fromRgb(m_value);
    return QGuiApplication::palette().color(QPalette::Active, QPalette::ColorRole(m_value));
}
