#pragma once

#include "platform/control.h"

#include <QStringList>

// The top-level window: fixed client size, a close box only, centred on the
// whole desktop when first shown.
class TForm : public TControl {
public:
    TForm();

    void setCaption(const QString &caption);
    void setClientSize(int width, int height);
    // One picture per size; the desktop picks the size it shows.
    void setIcon(const QStringList &files);
    // Links the focus of all controls in their tab order.
    void updateTabOrder();
    // The control that has the keyboard focus when the window is active.
    void setActiveControl(TControl *control);

    QAccessibleInterface *createAccessible() override;
    // Has a listening screen reader say `text` now, wherever the focus is.
    // What one event announces is said together, in order.
    void announce(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
    void sayAnnounced();

    QWidget *m_announcer = nullptr;
    QStringList m_announced;
};
