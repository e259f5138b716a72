// Moves the thread tension stepper to the position of a tension (ThreadTension), without the
// limits of the tension requests; the tension mode stays. No component sends it; a script makes
// it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace TTAI
{

class CMsgTTAStepperMoveToTension : public MSGI::TMessage<CMsgTTAStepperMoveToTension>
{
    MSGI_MESSAGE(CMsgTTAStepperMoveToTension, 8)

public:
    CMsgTTAStepperMoveToTension() = default;
    explicit CMsgTTAStepperMoveToTension(double threadTension) : m_threadTension(threadTension) {}

    double getThreadTension() const { return m_threadTension; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ThreadTension", m_threadTension);
    }

private:
    double m_threadTension = 0.0;
};

} // namespace TTAI
