#pragma once

#include "platform/control.h"

class QAbstractButton;

// A push button with a 24 x 24 picture left of its caption. The picture's
// bottom-left pixel colour is transparent; a disabled button keeps the
// picture's place empty so its caption stays put.
class TBitBtn : public TControl {
public:
    explicit TBitBtn(TControl *parent);

    void setCaption(const QString &caption);
    QString caption() const;
    // `path` is an image resource; a file with "@2x" before the suffix is
    // used for high-density screens.
    void setGlyph(const QString &path);
    TNotifyEvent OnClick;

    void click();
    QWidget *focusTarget() override;
    // A screen reader reads the toolkit's own button inside.
    QWidget *accessibleWidget() override;

private:
    QAbstractButton *m_button;
};
