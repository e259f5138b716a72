// A user-interface thing: the composite behind every piece of user-interface logic. It has the
// user interface's phase operations (create things, read configuration, resolve relations,
// initialise, deinitialise, terminate); each default hands the operation on to the thing's
// children, with a copy of the confirmation handle where there is one. The children container
// is made on first use (getContainer) and does not own the children. Window thread.
#pragma once

#include "ui_utilities/UICI/CUIConfirmationPtr.h"

namespace UICI
{

class CUIThingContainer;

class IUIThing
{
public:
    IUIThing() = default;
    // Terminates and deletes the children container when there is one.
    virtual ~IUIThing();
    IUIThing(const IUIThing&) = delete;
    IUIThing& operator=(const IUIThing&) = delete;

    // The results are true when every child answered true (and with no children).
    virtual bool createThings();
    virtual void deInitialize(CUIConfirmationPtr handle);
    virtual void initialize(CUIConfirmationPtr handle);
    virtual bool readConfiguration();
    virtual bool resolveRelations();
    virtual void terminate();

    // The children, made on first use; never null.
    CUIThingContainer* getContainer();

protected:
    // The children container, or null while none was asked for.
    CUIThingContainer* findContainer() const { return m_children; }

private:
    CUIThingContainer* m_children = nullptr;
};

} // namespace UICI
