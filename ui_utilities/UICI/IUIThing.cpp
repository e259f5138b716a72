/*
 * Passes each phase operation down to the children through a container that exists only once
 * somebody asked for it. Things without children answer true and do no work.
 */
#include "ui_utilities/UICI/IUIThing.h"

#include "ui_utilities/UICI/CUIThingContainer.h"

namespace UICI
{

IUIThing::~IUIThing()
{
    if (m_children == nullptr)
        return;
    m_children->terminate();
    delete m_children;
}

CUIThingContainer* IUIThing::getContainer()
{
    if (m_children == nullptr)
        m_children = new CUIThingContainer();
    return m_children;
}

// The defaults leave a thing without children without a container: an empty one would answer
// the same.
bool IUIThing::createThings()
{
    return m_children == nullptr || m_children->createThings();
}

void IUIThing::deInitialize(CUIConfirmationPtr handle)
{
    // With no container the handle's copy simply goes at return, so a childless thing never delays
    // the confirmation.
    if (m_children != nullptr)
        m_children->deInitialize(handle);
}

void IUIThing::initialize(CUIConfirmationPtr handle)
{
    // As in deInitialize, a childless thing lets go of its copy at return.
    if (m_children != nullptr)
        m_children->initialize(handle);
}

bool IUIThing::readConfiguration()
{
    return m_children == nullptr || m_children->readConfiguration();
}

bool IUIThing::resolveRelations()
{
    return m_children == nullptr || m_children->resolveRelations();
}

void IUIThing::terminate()
{
    if (m_children != nullptr)
        m_children->terminate();
}

} // namespace UICI
