/*
 * Passes a container's lifecycle calls on to its children and turns a child's end into the
 * childFailed or childSucceeded hook of the derived container.
 */
#include "scripts/CMDI/ACmdContainer.h"

#include "scripts/CMDI/CCmdSession.h"

namespace CMDI
{

OMThread* ACmdContainer::getThread()
{
    return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void ACmdContainer::cmdFailed()
{
    if (isExecuting())
        childFailed();
}

void ACmdContainer::cmdSuccessful()
{
    if (isExecuting())
        childSucceeded();
}

void ACmdContainer::onInitialize()
{
    // The list is collected afresh on every call, so it matches the children held at that moment.
    std::vector<ICmd*> children;
    getChildren(children);
    // A nested container does the same in turn, so the whole tree shares one session.
    for (ICmd* child : children)
        child->initialize(getSession());
}

void ACmdContainer::doPrepare()
{
    std::vector<ICmd*> children;
    getChildren(children);
    for (ICmd* child : children)
        child->prepare();
}

void ACmdContainer::doStop()
{
    std::vector<ICmd*> children;
    getChildren(children);
    for (ICmd* child : children)
        child->stop();
}

} // namespace CMDI
