/*
 * Creates the encoders, starts them and ends them in step with the subsystem's life cycle. The
 * system manager's steps drive it, while getEncoder may be called from other threads, so those
 * steps and the lookup share the list under one mutex. Ending takes two events per started
 * encoder: the first takes it off the bus, the second lets it terminate.
 */
#include "sensors_inputs/MIES/CManualIncrementEncoderMGR.h"

#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/MIES/CManualIncrementEncoder.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MIES
{

void CManualIncrementEncoderMGR::create()
{
    auto* manager = new CManualIncrementEncoderMGR();
    // The thread has to be arranged before the encoders are made, because doCreateSubSystem hands
    // getThread() to each constructor, which asserts that it is not null.
    SYMI::registerThreadOwner(manager);
    MIEI::IManualIncrementEncoderMGR::setInstance(manager);
}

CManualIncrementEncoderMGR::~CManualIncrementEncoderMGR()
{
    // The framework deletes them on their thread.
    for (CManualIncrementEncoder* encoder : m_encoders)
        encoder->terminate();
}

void CManualIncrementEncoderMGR::doCreateSubSystem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint16_t code : ENCODER_CODES)
        m_encoders.push_back(new CManualIncrementEncoder(code, getThread()));
}

bool CManualIncrementEncoderMGR::doResolveRelations()
{
    // Starting an encoder registers it at the bus, so the bus itself must exist, not just its
    // manager.
    MSBI::IMsgBusMGR* bus = MSBI::IMsgBusMGR::getInstance();
    return bus != nullptr && bus->getMsgBus() != nullptr;
}

void CManualIncrementEncoderMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CManualIncrementEncoder* encoder : m_encoders)
    {
        // A failed start marks the step as failed but does not stop the loop, so the remaining
        // encoders still start.
        if (!encoder->startBehavior())
            token.get()->fail();
    }
}

void CManualIncrementEncoderMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CManualIncrementEncoder* encoder : m_encoders)
        TCSI_ASSERT(encoder->send(new evMIESPrepareTerminate(token)));
}

void CManualIncrementEncoderMGR::doTerminate()
{
    std::vector<CManualIncrementEncoder*> encoders;
    {
        // Emptying the member under the lock makes getEncoder return null from here on and leaves
        // the destructor nothing to terminate a second time.
        std::lock_guard<std::mutex> lock(m_mutex);
        encoders.swap(m_encoders);
    }
    for (CManualIncrementEncoder* encoder : encoders)
    {
        // An encoder that never started never listened: it ends at once.
        if (!encoder->isBehaviorStarted())
            encoder->terminate();
        else
            TCSI_ASSERT(encoder->send(new evMIESTerminate()));
    }
}

MIEI::IManualIncrementEncoder* CManualIncrementEncoderMGR::getEncoder(uint16_t code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CManualIncrementEncoder* encoder : m_encoders)
    {
        if (encoder->getCode() == code)
            return encoder;
    }
    return nullptr;
}

} // namespace MIES
