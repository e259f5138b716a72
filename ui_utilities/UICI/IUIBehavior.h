// A user-interface thing that runs on a framework thread and can be started: the reactive
// things, and the container that hands both operations on to its children. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIThing.h"

class OMThread;

namespace UICI
{

class IUIBehavior : public IUIThing
{
public:
    // Puts the behaviour (and what it holds) on the thread; false when that failed.
    virtual bool setThread(OMThread* thread) = 0;
    virtual void start() = 0;
};

} // namespace UICI
