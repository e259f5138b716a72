// Asks the wireless foot control to forget every paired foot control. No component of the
// system sends it: it arrives only as a message made by name through the message factory (a
// script's message command).
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace WFCI
{

class CMsgWFCRejectAllFeetControls : public MSGI::TMessage<CMsgWFCRejectAllFeetControls>
{
    MSGI_MESSAGE(CMsgWFCRejectAllFeetControls, 8)
};

} // namespace WFCI
