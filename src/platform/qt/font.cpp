/*
 * Measures a font's line height in pixels, from a known design spacing when another family has to
 * be drawn in its place, otherwise from Qt's own metrics.
 */
#include "platform/font.h"

#include "platform/qt/widget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

#include <cmath>

String TFont::dialogFace()
{
    return u"Tahoma";
}

int TFont::textHeight() const
{
    const bool installed = ResolveFontFamily(name).compare(ToQString(name), Qt::CaseInsensitive) == 0;
    // A height of 16 with a spacing of 1.2 gives lround(19.2) = 19; a spacing of zero falls
    // through to the metrics.
    if (const double spacing = DesignLineSpacing(name); spacing > 0 && !installed)
        return int(std::lround(height * spacing));
    return QFontMetrics(ToQFont(*this)).height();
}
