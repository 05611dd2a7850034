#include "platform/font.h"

#include "platform/qt/widget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

bool ShowsCyrillic(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

} // namespace

QString ResolveFontFamily(const String &name)
{
    static QHash<QString, QString> resolved;
    const QString requested = ToQString(name);
    if (auto it = resolved.constFind(requested); it != resolved.constEnd())
        return *it;

    const QStringList installed = QFontDatabase::families();
    QString family;
    for (const String &standIn : FontStandIns(name)) {
        const QString candidate = ToQString(standIn);
        if (installed.contains(candidate, Qt::CaseInsensitive) && ShowsCyrillic(candidate)) {
            family = candidate;
            break;
        }
    }
    if (family.isEmpty())
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    resolved.insert(requested, family);
    return family;
}

String TFont::dialogFace()
{
    return u"Tahoma";
}

QFont ToQFont(const TFont &requested)
{
    QFont font(ResolveFontFamily(requested.name));
    font.setPixelSize(requested.height);
    font.setBold(requested.bold);
    font.setUnderline(requested.underline);
    font.setStrikeOut(requested.strikeOut);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

int TFont::textHeight() const
{
    const bool installed = ResolveFontFamily(name).compare(ToQString(name), Qt::CaseInsensitive) == 0;
    if (const double spacing = DesignLineSpacing(name); spacing > 0 && !installed)
        return int(std::lround(height * spacing));
    return QFontMetrics(ToQFont(*this)).height();
}
