/*
 * Fans each life-cycle call out to its children in the order they were added. add sorts a child
 * into one or both lists, setThread and start walk the behaviours, and the other calls walk the
 * things. Children must be added before a call that should reach them, and after terminate there
 * are none left to call.
 */
#include "ui_utilities/UICI/CUIThingContainer.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <utility>

namespace UICI
{

CUIThingContainer::~CUIThingContainer() = default;

void CUIThingContainer::add(IUIThing* child)
{
    TCSI_ASSERT(child != nullptr);
    TCSI_ASSERT_TEXT(!contains(child), "UI thing added twice");
    m_things.push_back(child);
    // The cast gives null for a child that is no behaviour; such a child is left out of setThread
    // and start.
    if (auto* behavior = dynamic_cast<IUIBehavior*>(child))
        m_behaviors.push_back(behavior);
}

bool CUIThingContainer::contains(const IUIThing* child) const
{
    return std::find(m_things.begin(), m_things.end(), child) != m_things.end();
}

template <class F> bool CUIThingContainer::askAllThings(F&& ask)
{
    bool all = true;
    // The child is asked on the left of &&, so an earlier false does not skip it. With answers
    // true, false, true all three are asked and the result is false.
    for (IUIThing* thing : m_things)
        all = ask(*thing) && all;
    return all;
}

bool CUIThingContainer::createThings()
{
    return askAllThings([](IUIThing& thing) { return thing.createThings(); });
}

void CUIThingContainer::deInitialize(CUIConfirmationPtr handle)
{
    for (IUIThing* thing : m_things)
        thing->deInitialize(handle);
}

void CUIThingContainer::initialize(CUIConfirmationPtr handle)
{
    for (IUIThing* thing : m_things)
        thing->initialize(handle);
}

bool CUIThingContainer::readConfiguration()
{
    return askAllThings([](IUIThing& thing) { return thing.readConfiguration(); });
}

bool CUIThingContainer::resolveRelations()
{
    return askAllThings([](IUIThing& thing) { return thing.resolveRelations(); });
}

void CUIThingContainer::terminate()
{
    // Taken out first: a terminating child may end (and be deleted) on its own thread, and the
    // lists must not point at it afterwards.
    std::vector<IUIThing*> things = std::move(m_things);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared explicitly.
    m_things.clear();
    m_behaviors.clear();
    for (IUIThing* thing : things)
        thing->terminate();
}

bool CUIThingContainer::setThread(OMThread* thread)
{
    bool all = true;
    for (IUIBehavior* behavior : m_behaviors)
        all = behavior->setThread(thread) && all;
    return all;
}

void CUIThingContainer::start()
{
    for (IUIBehavior* behavior : m_behaviors)
        behavior->start();
}

} // namespace UICI
