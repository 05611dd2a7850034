/*
 * Translates between the layer and Qt: colours, fonts, palettes and string lists one way, and
 * controls to the widgets behind them and back. System colours come from the high-contrast table
 * or the application palette, depending on the look in force. Font names are resolved to an
 * installed family, with the answer cached for the life of the process. The widget lookups rest on
 * casts from a control's native object and give null when there is no control, no native object or
 * one of another kind.
 */
#include "platform/qt/widget.h"

#include "platform/memo.h"
#include "platform/native.h"
#include "platform/pagecontrol.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>

#include <utility>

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
    // Reached for a value that has no case above.
    return QPalette::Window;
}

bool ShowsCyrillic(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

QtControlFace *FaceOf(const TControl *control)
{
    // The native interface and QtControlFace are separate bases of the widget, so this is a cast
    // across the object. It gives null for a control whose native object doesn't exist yet.
    return control ? dynamic_cast<QtControlFace *>(control->native()) : nullptr;
}

} // namespace

// ------------------------------------------------------------ conversions

QColor ToQColor(TColor color)
{
    // A fixed colour is used as it stands, in high contrast too; what follows concerns system
    // colours.
    if (!color.isSystem())
        return QColor::fromRgb(QRgb(color.rgb()));
    if (Contrast() == TContrast::High)
        return QColor::fromRgb(QRgb(HighContrastColor(color.system()).rgb()));
    // The Active group is named so that a colour doesn't change when the window loses the focus.
    return QGuiApplication::palette().color(QPalette::Active, Role(color.system()));
}

QFont ToQFont(const TFont &requested)
{
    QFont font(ResolveFontFamily(requested.name));
    // The height is in pixels, so it doesn't scale with the screen's points-per-inch setting.
    font.setPixelSize(requested.height);
    font.setBold(requested.bold);
    font.setUnderline(requested.underline);
    font.setStrikeOut(requested.strikeOut);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// In high contrast every role of the toolkit's palette is one of the
// layer's system colours, so what the toolkit draws itself (tabs, scroll
// bars, the prompt, message boxes) is in the same colours as the rest.
QPalette LookPalette(const QStyle *style)
{
    if (!HighContrast())
        return style->standardPalette();
    using R = QPalette;
    using S = TSysColor;
    static constexpr std::pair<QPalette::ColorRole, TSysColor> roles[] = {
        {R::Window, S::BtnFace},          {R::WindowText, S::WindowText},   {R::Base, S::Window},
        {R::AlternateBase, S::Window},    {R::Text, S::WindowText},         {R::PlaceholderText, S::GrayText},
        {R::Button, S::BtnFace},          {R::ButtonText, S::BtnText},      {R::BrightText, S::HighlightText},
        {R::Light, S::BtnHighlight},      {R::Midlight, S::BtnHighlight},   {R::Mid, S::BtnShadow},
        {R::Dark, S::BtnShadow},          {R::Shadow, S::DkShadow},         {R::Highlight, S::Highlight},
        {R::HighlightedText, S::HighlightText}, {R::ToolTipBase, S::InfoBk}, {R::ToolTipText, S::WindowText},
        {R::Link, S::Highlight},          {R::LinkVisited, S::Highlight},
    };
    QPalette palette;
    // Setting a role without a group fills the active, inactive and disabled groups alike, so the
    // disabled colours must be set after this loop or they would be overwritten.
    for (const auto &[role, color] : roles)
        palette.setColor(role, ToQColor(TColor::fromSystem(color)));
    // Disabled text in the disabled text's colour, not a paler black.
    for (const QPalette::ColorRole role : {R::WindowText, R::Text, R::ButtonText, R::Highlight})
        palette.setColor(R::Disabled, role, ToQColor(clGrayText));
    return palette;
}

QStringList ToQStringList(const TStrings &list)
{
    QStringList result;
    result.reserve(qsizetype(list.size()));
    for (const String &item : list)
        result.append(ToQString(item));
    return result;
}

QString ResolveFontFamily(const String &name)
{
    static QHash<QString, QString> resolved;
    const QString requested = ToQString(name);
    // The cache is keyed by the name as spelled, so "Tahoma" and "tahoma" are resolved separately.
    if (auto it = resolved.constFind(requested); it != resolved.constEnd())
        return *it;

    const QStringList installed = QFontDatabase::families();
    QString family;
    // Candidates are tried in the order given, and the first that is installed and shows Cyrillic
    // wins. If the first is missing and the second and third both qualify, the second is taken.
    for (const String &standIn : FontStandIns(name)) {
        const QString candidate = ToQString(standIn);
        if (installed.contains(candidate, Qt::CaseInsensitive) && ShowsCyrillic(candidate)) {
            family = candidate;
            break;
        }
    }
    // With no suitable candidate the desktop's general font is used, without the Cyrillic test.
    if (family.isEmpty())
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // The fallback is remembered too, so a font installed later isn't noticed for a name already
    // asked for.
    resolved.insert(requested, family);
    return family;
}

// ------------------------------------------------------------ accessors

QWidget *QtWidget(const TControl *control)
{
    return control ? dynamic_cast<QWidget *>(control->native()) : nullptr;
}

QWidget *QtFocusWidget(const TControl *control)
{
    // Null has two sources here: a control without a QtControlFace behind it, and a face that has
    // set no focus target.
    QtControlFace *face = FaceOf(control);
    return face ? face->focusTarget() : nullptr;
}

QWidget *QtAccessibleWidget(const TControl *control)
{
    // Unlike the focus target, this starts out as the control's own widget, so a face gives a
    // result even when nothing inside it does the reading.
    QtControlFace *face = FaceOf(control);
    return face ? face->accessibleWidget() : nullptr;
}

TControl *QtControlOf(const QWidget *widget)
{
    // A toolkit widget inside a control, such as the memo's text box, isn't a face itself and
    // gives null; parents aren't searched.
    auto *face = dynamic_cast<const QtControlFace *>(widget);
    return face ? &face->control() : nullptr;
}

// The memo's text box and the page control's tabs are where their focus goes.
QPlainTextEdit *QtEditor(const TMemo *memo)
{
    // This relies on QtMemo making its editor the focus target; with another kind of widget there
    // the cast would give null.
    return qobject_cast<QPlainTextEdit *>(QtFocusWidget(memo));
}

QTabBar *QtTabBar(const TPageControl *pages)
{
    // Depends in the same way on QtPageControl passing its tabs to setFocusTarget().
    return qobject_cast<QTabBar *>(QtFocusWidget(pages));
}
