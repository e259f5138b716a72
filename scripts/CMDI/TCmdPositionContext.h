// The saved positions of a stepper package's push and pop commands in one command session.
// Push appends, pop takes the oldest position still held (first in, first out), so positions
// come back in the order in which they were saved. The session holds at most one context per
// dynamic type, so each package derives its own class:
//
//     class CNPXPositionContext : public CMDI::TCmdPositionContext<CNPXPositionContext, float>
//     {
//     };
//
//     CNPXPositionContext::findOrAdd(*getSession()).push(mm);        // push command
//     CNPXPositionContext* saved = CNPXPositionContext::find(*getSession());   // pop command
//
// The context keeps the empty session outcomes, so its positions live as long as the session.
// Used on the session's thread only.
#pragma once

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmdContext.h"

#include <cstddef>
#include <deque>
#include <typeinfo>

namespace CMDI
{

template <class Derived, class Position> class TCmdPositionContext : public ICmdContext
{
public:
    void push(Position position) { m_positions.push_back(position); }
    // The oldest position, taken out; false when none is held.
    bool pop(Position& position)
    {
        if (m_positions.empty())
            return false;
        position = m_positions.front();
        m_positions.pop_front();
        return true;
    }
    std::size_t size() const { return m_positions.size(); }

    // The session's context of this class, or null.
    static Derived* find(CCmdSession& session)
    {
        return static_cast<Derived*>(session.findContext(typeid(Derived)));
    }
    // The session's context of this class, made and handed to the session when it has none.
    static Derived& findOrAdd(CCmdSession& session)
    {
        Derived* context = find(session);
        if (context == nullptr)
        {
            context = new Derived();
            session.addContext(context);
        }
        return *context;
    }

private:
    std::deque<Position> m_positions;
};

} // namespace CMDI
