#pragma once

#include <functional>
#include <vector>

// The root of everything the layer makes; what an event handler is told sent it.
class TObject {
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *sender)>;

// Something that belongs to an owner and is freed with it. A component frees
// what it owns, the last made first, before it goes itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    TComponent *owner() const { return m_owner; }
    const std::vector<TComponent *> &components() const { return m_components; }

protected:
    // Frees what this component owns now, rather than when it goes.
    void destroyComponents();

private:
    TComponent *m_owner;
    std::vector<TComponent *> m_components;
};

// Runs an event handler; anything it throws is shown in an error box and the
// program goes on.
void Dispatch(const std::function<void()> &handler);
