#include "ui_utilities/UICI/CUIActionContainer.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace UICI
{

CUIActionContainer::~CUIActionContainer() = default;

void CUIActionContainer::addAction(IUIAction* action)
{
    TCSI_ASSERT_TEXT(action != nullptr, "null action added to an action container");
    if (contains(action))
        return;
    action->addRef();
    m_actions.push_back(action);
}

bool CUIActionContainer::contains(const IUIAction* action) const
{
    return std::find(m_actions.begin(), m_actions.end(), action) != m_actions.end();
}

void CUIActionContainer::doExecute(int argument)
{
    // By index: an action may add to the list while it runs.
    for (std::size_t i = 0; i < m_actions.size(); ++i)
        m_actions[i]->doExecute(argument);
}

void CUIActionContainer::destroy()
{
    std::vector<IUIAction*> actions;
    actions.swap(m_actions);
    for (IUIAction* action : actions)
        action->release();
    IUIAction::destroy();
}

bool CUIActionContainer::createThings()
{
    if (!m_holdsItself)
    {
        m_holdsItself = true;
        addRef();
    }
    return true;
}

void CUIActionContainer::terminate()
{
    if (!m_holdsItself)
        return;
    m_holdsItself = false;
    release();
}

} // namespace UICI
