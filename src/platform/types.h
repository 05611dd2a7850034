#pragma once

#include <string>
#include <vector>

// The layer's own words for text: UTF-16, as both toolkits keep it, so a
// string crosses to either without being converted.
using String = std::u16string;
using TStrings = std::vector<String>;

// A rectangle in pixels: left, top, width and height.
struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// Text as UTF-8, for messages and standard output.
std::string ToUtf8(const String &text);
String FromUtf8(const std::string &text);
