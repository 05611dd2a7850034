/*
 * Ownership is a tree of raw pointers: a component enlists with its owner when made, strikes
 * itself off when deleted, and first deletes whatever it still owns.
 */
#include "platform/component.h"

#include "platform/dialogs.h"

#include <algorithm>
#include <exception>

TComponent::TComponent(TComponent *owner) : m_owner(owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    destroyComponents();
    if (m_owner)
        std::erase(m_owner->m_components, this);
}

void TComponent::destroyComponents()
{
    // The list is read afresh each round, as one delete may remove several entries.
    while (!m_components.empty()) {
        TComponent *last = m_components.back();
        // Its destructor takes it off the list.
        delete last;
    }
}

void Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorMessage(FromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(u"Unknown error");
    }
}
