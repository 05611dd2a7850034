#include "platform/font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

// Installed faces that keep a layout drawn for the requested one, best first:
// metric-compatible faces, then narrow before wide so long lines still fit.
QStringList standIns(const QString &requested)
{
    if (requested.compare(u"Tahoma", Qt::CaseInsensitive) == 0)
        return {u"Tahoma"_qs, u"Liberation Sans"_qs, u"Arimo"_qs, u"Nimbus Sans"_qs, u"DejaVu Sans"_qs};
    if (requested.compare(u"Courier New", Qt::CaseInsensitive) == 0)
        return {u"Courier New"_qs, u"Liberation Mono"_qs, u"Cousine"_qs, u"Nimbus Mono PS"_qs,
                u"DejaVu Sans Mono"_qs};
    return {requested};
}

bool showsCyrillic(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

// Line spacing, in em, of the faces the window was laid out with. A stand-in
// face spaces its lines differently; keeping the layout's spacing keeps every
// row and label where the layout puts it.
double designLineSpacing(const QString &requested)
{
    if (requested.compare(u"Tahoma", Qt::CaseInsensitive) == 0)
        return (2049.0 + 423.0) / 2048.0;
    if (requested.compare(u"Courier New", Qt::CaseInsensitive) == 0)
        return (1705.0 + 615.0) / 2048.0;
    return 0.0;
}

} // namespace

QString ResolveFontFamily(const QString &requested)
{
    static QHash<QString, QString> resolved;
    if (auto it = resolved.constFind(requested); it != resolved.constEnd())
        return *it;

    const QStringList installed = QFontDatabase::families();
    QString family;
    for (const QString &candidate : standIns(requested)) {
        if (installed.contains(candidate, Qt::CaseInsensitive) && showsCyrillic(candidate)) {
            family = candidate;
            break;
        }
    }
    if (family.isEmpty())
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    resolved.insert(requested, family);
    return family;
}

QString TFont::dialogFace()
{
    return u"Tahoma"_qs;
}

QFont TFont::toQFont() const
{
    QFont font(ResolveFontFamily(name));
    font.setPixelSize(height);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

int TFont::textHeight() const
{
    const bool installed = ResolveFontFamily(name).compare(name, Qt::CaseInsensitive) == 0;
    if (const double spacing = designLineSpacing(name); spacing > 0 && !installed)
        return int(std::lround(height * spacing));
    return QFontMetrics(toQFont()).height();
}
