#include "platform/font.h"

#include "platform/win32/window.h"
#include "platform/win32/paint.h"

#include <cmath>
#include <cwctype>
#include <map>
#include <tuple>

namespace {

// Face names are matched without regard to case, one UTF-16 unit at a time; names of different
// length never match.
bool SameFace(const String &a, const String &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return std::towlower(wint_t(x)) == std::towlower(wint_t(y));
    });
}

int CALLBACK NoteFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    // Being called at all is the answer, so zero ends the enumeration at the first match.
    return 0;
}

// Whether `face` is installed with its Cyrillic letters.
bool ShowsCyrillic(const String &face)
{
    LOGFONTW query{};
    query.lfCharSet = RUSSIAN_CHARSET;
    // At most 31 characters are copied, and copy writes no terminator: the zeroed structure
    // supplies it.
    face.copy(reinterpret_cast<char16_t *>(query.lfFaceName), LF_FACESIZE - 1);
    bool found = false;
    const win32::WindowDc screen(nullptr);
    EnumFontFamiliesExW(screen.get(), &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The installed face that stands in for `requested`: the first of its
// stand-ins that shows Cyrillic, else the face as named, for the desktop's
// own substitution.
const String &ResolvedFace(const String &requested)
{
    // Map entries do not move when others are added, so the returned references stay valid.
    static std::map<String, String> resolved;
    if (auto it = resolved.find(requested); it != resolved.end())
        return it->second;
    String face = requested;
    for (const String &candidate : FontStandIns(requested)) {
        if (ShowsCyrillic(candidate)) {
            face = candidate;
            break;
        }
    }
    return resolved.emplace(requested, face).first->second;
}

String RegistryText(HKEY root, const wchar_t *key, const wchar_t *value)
{
    wchar_t text[LF_FACESIZE] = {};
    DWORD size = sizeof text;
    // The size is in bytes. A value too long for the buffer fails like a missing one and gives an
    // empty string.
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return {};
    return win32::FromWide(text, wcsnlen(text, LF_FACESIZE));
}

} // namespace

// The face that dialogs are drawn in: what "MS Shell Dlg 2" stands for on
// this desktop (Tahoma on a stock one), else the face of message boxes.
String TFont::dialogFace()
{
    static const String face = [] {
        String found = RegistryText(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                                    L"MS Shell Dlg 2");
        if (!found.empty())
            return found;
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) && metrics.lfMessageFont.lfFaceName[0])
            return win32::FromWide(metrics.lfMessageFont.lfFaceName, wcsnlen(metrics.lfMessageFont.lfFaceName, LF_FACESIZE));
        return String(u"Tahoma");
    }();
    return face;
}

HFONT win32::FontHandle(const TFont &font)
{
    using Key = std::tuple<String, int, bool, bool, bool, bool>;
    static std::map<Key, UniqueFont> fonts;
    // Holds each field of the font that is read below; another one used there must join the key,
    // or different fonts would share a handle.
    const Key key{font.name, font.height, font.bold, font.cyrillic, font.underline, font.strikeOut};
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second.get();
    LOGFONTW description{};
    // Negative: the character (em) height, without the face's line spacing.
    description.lfHeight = -win32::Scaled(font.height);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfUnderline = font.underline;
    description.lfStrikeOut = font.strikeOut;
    description.lfCharSet = font.cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    ResolvedFace(font.name).copy(reinterpret_cast<char16_t *>(description.lfFaceName), LF_FACESIZE - 1);
    UniqueFont handle(CreateFontIndirectW(&description));
    // Checked before it is stored, so a failure leaves no null handle in the cache. The cache owns
    // the handles: callers must not delete them.
    if (!handle)
        ThrowLastError("CreateFontIndirectW");
    return fonts.emplace(key, std::move(handle)).first->second.get();
}

int TFont::textHeight() const
{
    const bool installed = SameFace(ResolvedFace(name), name);
    if (const double spacing = DesignLineSpacing(name); spacing > 0 && !installed)
        return int(std::lround(height * spacing));
    const win32::WindowDc screen(nullptr);
    const win32::Selected selected(screen.get(), win32::FontHandle(*this));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(screen.get(), &metrics))
        return height;
    // In the layout's pixels.
    return int(std::lround(metrics.tmHeight / win32::ScaleFactor()));
}
