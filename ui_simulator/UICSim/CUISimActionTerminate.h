// The panel's off switch: ends the machine in order, as closing the window does. With a system
// manager it asks for the system's termination, which terminates every subsystem (the logs are
// closed, the values saved) and then ends the window loop and the program with exit code 0;
// without one (tests, tools) it closes the window loop at once. Window thread.
#pragma once

#include "ui_framework/UIF/IUIFActionCB.h"

namespace UICSim
{

class CUISimActionTerminate : public UIF::IUIFActionCB
{
public:
    void execute(UIF::CUIFWidget* source) override;
};

} // namespace UICSim
