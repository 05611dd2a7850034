#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string_view>

// Integer <-> text conversions with the toolkit's own rules: no locale, no
// exceptions. StrToIntDef accepts leading spaces (U+0020 only), one sign,
// ASCII decimal digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X")
// with hex digits, and nothing after the digits; anything else, or a value
// outside 32 bits, gives `fallback`. Hex is read as a 32-bit two's-complement
// pattern of at most eight significant digits ($FFFFFFFF is -1), and a "-"
// before the prefix negates it modulo 2^32.
int32_t StrToIntDef(std::u16string_view text, int32_t fallback);
String IntToStr(int32_t value);
