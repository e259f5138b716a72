// The children of a user-interface thing: two lists in the order added, the things and, among
// them, those that are behaviours. Each operation is asked of every child in order, even after
// one answered false; a handle is handed to each child as a copy of its own. The container does
// not own its children and never deletes them; terminate empties both lists. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIBehavior.h"

#include <cstddef>
#include <vector>

namespace UICI
{

class CUIThingContainer : public IUIBehavior
{
public:
    CUIThingContainer() = default;
    ~CUIThingContainer() override;

    // Appends the child to the things and, when it is a behaviour, to the behaviours. A null
    // child or one already added is a broken invariant.
    void add(IUIThing* child);

    // Over the things.
    bool createThings() override;
    void deInitialize(CUIConfirmationPtr handle) override;
    void initialize(CUIConfirmationPtr handle) override;
    bool readConfiguration() override;
    bool resolveRelations() override;
    // Terminates every thing, then forgets both lists.
    void terminate() override;
    // Over the behaviours.
    bool setThread(OMThread* thread) override;
    void start() override;

    std::size_t getThingCount() const { return m_things.size(); }
    // The index-th thing in the order added.
    IUIThing* getThing(std::size_t index) const { return m_things.at(index); }
    std::size_t getBehaviorCount() const { return m_behaviors.size(); }
    bool contains(const IUIThing* child) const;

private:
    // Asks every thing, returns true when all answered true.
    template <class F> bool askAllThings(F&& ask);

    std::vector<IUIBehavior*> m_behaviors;
    std::vector<IUIThing*> m_things;
};

} // namespace UICI
