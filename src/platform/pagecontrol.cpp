/*
 * Keeps the pages in the order they were made and shows the active one by hiding the rest. A sheet
 * adds itself while it is constructed. Later changes come from the program through
 * setActivePageIndex or from the native half through pageSelected.
 */
#include "platform/pagecontrol.h"

#include "platform/native.h"

TTabSheet::TTabSheet(TPageControl *pages, const String &caption) : TControl(pages), m_caption(caption)
{
    attach(native::MakeTabSheet(*this));
    pages->addPage(this);
}

TPageControl *TTabSheet::pageControl() const
{
    return static_cast<TPageControl *>(parent());
}

TPageControl::TPageControl(TControl *parent) : TControl(parent)
{
    attach(native::MakePageControl(*this));
}

TNativePageControl *TPageControl::nativePages() const
{
    return static_cast<TNativePageControl *>(native());
}

void TPageControl::addPage(TTabSheet *sheet)
{
    m_pages.push_back(sheet);
    sheet->setVisible(pageCount() == 1);
    // The first page moves the index from -1 to 0; later pages start hidden and leave it alone.
    if (pageCount() == 1)
        m_active = 0;
    nativePages()->pageAdded(*sheet);
    sheet->setAlign(TAlign::Client);
}

void TPageControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= pageCount() || index == m_active)
        return;
    // pageSelected does not tell the native half, so this path does.
    pageSelected(index);
    nativePages()->activePageChanged();
}

void TPageControl::pageSelected(int index)
{
    m_active = index;
    for (int i = 0; i < pageCount(); ++i)
        page(i)->setVisible(i == index);
}

TRect TPageControl::clientArea() const
{
    return native() ? nativePages()->pageArea() : TControl::clientArea();
}
