// The welcome window's start button: asks the machine controller, over the message bus, to
// enter the initial run mode. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUIActionMsg.h"

namespace UICUtil
{

class CUIActionEnterInitialMode : public CUIActionMsg
{
public:
    // Sends MSBI::CMsgEnterInitialMode on the bus; nothing without a bus.
    void doExecute(int argument) override;
};

} // namespace UICUtil
