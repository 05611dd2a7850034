// A window whose panels are given their roles and names for a screen reader
// only once it is shown, for tests/web/late_roles.py to read: the page sets
// them when they are given, not only when the window shows. Exits 0 once
// Done is clicked.

#include "platform/application.h"
#include "platform/bitbtn.h"
#include "platform/form.h"
#include "platform/panel.h"

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TForm form;
    form.setCaption(u"Роли");
    form.setClientSize(320, 160);
    auto *list = new TPanel(&form);
    list->setBounds(10, 10, 150, 100);
    TPanel *items[2];
    for (int i = 0; i < 2; ++i) {
        items[i] = new TPanel(list);
        items[i]->setBounds(5, 5 + 30 * i, 140, 25);
        items[i]->setCaption(i ? u"второй" : u"первый");
    }
    auto *hidden = new TPanel(&form);
    hidden->setBounds(170, 10, 140, 40);
    hidden->setCaption(u"скрытый");
    auto *done = new TBitBtn(&form);
    done->setBounds(170, 110, 100, 30);
    done->setCaption(u"Done");
    bool clicked = false;
    done->OnClick = [&clicked](TObject *) { clicked = true; };
    form.show();

    list->setAccessibleRole(TAccessibleRole::List);
    list->setAccessibleName(u"Поздний список");
    for (TPanel *item : items)
        item->setAccessibleRole(TAccessibleRole::ListItem);
    items[1]->setSelected(true);
    hidden->setAccessibleRole(TAccessibleRole::Decoration);
    const bool ended = TApplication::processMessagesUntil([&clicked] { return clicked; }, 60000);
    return ended ? 0 : 1;
}
