/*
 * Collects plain function pointers under a mutex and later calls them from a copy.
 */
#include "runtime/MSGI/LastStates.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace MSGI
{

namespace
{

struct SLastStates
{
    std::mutex mutex;
    std::vector<void (*)()> forgets;
};

// Made on first use: stores register from static initialisers of other files.
SLastStates& lastStates()
{
    // Never deleted, so the registry stays usable while static objects are being destroyed.
    static SLastStates* states = new SLastStates;
    return *states;
}

} // namespace

bool registerLastState(void (*forget)())
{
    SLastStates& states = lastStates();
    std::lock_guard<std::mutex> guard(states.mutex);
    if (std::find(states.forgets.begin(), states.forgets.end(), forget) == states.forgets.end())
        states.forgets.push_back(forget);
    return true;
}

void forgetLastStates()
{
    std::vector<void (*)()> forgets;
    {
        SLastStates& states = lastStates();
        std::lock_guard<std::mutex> guard(states.mutex);
        // Because the calls use this copy, a function that itself registers another neither blocks
        // on the mutex nor disturbs the loop; the newcomer is first called by the next
        // forgetLastStates.
        forgets = states.forgets;
    }
    for (void (*forget)() : forgets)
        forget();
}

} // namespace MSGI
