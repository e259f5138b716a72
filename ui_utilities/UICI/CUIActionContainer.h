// An action that runs a list of actions in the order they were added, passing its own argument
// on. It is also a thing, so that an owner can create and terminate it with its other things:
// createThings takes one reference on the container and terminate drops it, so the container
// lives at least as long as its owner's things do, and longer while widgets hold it.
//
// Each action is in the list once and holds one reference from it. When the container's last
// reference goes it releases its actions, in list order, and is deleted. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstddef>
#include <vector>

namespace UICI
{

class CUIActionContainer : public IUIAction, public IUIThing
{
public:
    CUIActionContainer() = default;

    // A null action is a broken invariant; an action already in the list is not added again.
    void addAction(IUIAction* action);
    // Runs doExecute(argument) of every action, in list order.
    void doExecute(int argument) override;
    // Releases the actions in list order, empties the list, then deletes the container.
    void destroy() override;

    // Takes the container's own reference (once) and answers true; the children are not
    // asked.
    bool createThings() override;
    // Drops the reference that createThings took, if it took one; the children are not
    // terminated here.
    void terminate() override;

    std::size_t getActionCount() const { return m_actions.size(); }
    bool contains(const IUIAction* action) const;

protected:
    ~CUIActionContainer() override;

private:
    std::vector<IUIAction*> m_actions;
    bool m_holdsItself = false;
};

} // namespace UICI
