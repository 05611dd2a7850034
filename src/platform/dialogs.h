#pragma once

#include <QString>

// Asks for one line of text in a modal dialog titled `caption`, with `prompt`
// beside the edit box. The box starts with `value`, all of it selected, and
// takes 255 characters at most. OK stores the text in `value` and returns
// true; Cancel, Esc or the close box return false and leave `value` alone.
bool InputQuery(const QString &caption, const QString &prompt, QString &value);
