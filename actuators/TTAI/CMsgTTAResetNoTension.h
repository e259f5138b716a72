// Returns the thread tension to following TAV_THREAD_TENSION (state -1). No component sends it;
// a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TTAI
{

class CMsgTTAResetNoTension : public MSGI::TMessage<CMsgTTAResetNoTension>
{
    MSGI_MESSAGE(CMsgTTAResetNoTension, 8)

public:
    void serializeAttributes(SERI::ISerContext&) override {}
};

} // namespace TTAI
