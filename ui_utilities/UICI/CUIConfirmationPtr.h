// A counted pointer to a confirmation handle: copying adds a reference, destroying, releasing or
// overwriting one drops it. The handle completes when its last pointer goes; see
// CUIConfirmation. Handles are made only through CUIConfirmation::create, which hands them out
// in a pointer, so no handle is ever left without a holder.
#pragma once

namespace UICI
{

class CUIConfirmation;

class CUIConfirmationPtr
{
public:
    CUIConfirmationPtr() = default;
    // Adds a reference when not null.
    explicit CUIConfirmationPtr(CUIConfirmation* handle);
    CUIConfirmationPtr(const CUIConfirmationPtr& other);
    ~CUIConfirmationPtr();

    // Assigning the held handle changes nothing; otherwise the new one is referenced before the
    // old one is released, so a handle reachable only through the old one survives the call.
    CUIConfirmationPtr& operator=(const CUIConfirmationPtr& other);

    // Drops the handle (if any) and becomes null.
    void release();
    // Adds a reference to the held handle, which its holder must release itself.
    void addRef();

    CUIConfirmation* get() const { return m_handle; }
    CUIConfirmation* operator->() const { return m_handle; }
    bool isNull() const { return m_handle == nullptr; }

private:
    CUIConfirmation* m_handle = nullptr;
};

} // namespace UICI
