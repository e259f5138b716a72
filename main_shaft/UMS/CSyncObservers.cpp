#include "main_shaft/UMS/CSyncObservers.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "main_shaft/UMS/evUMSEncoder.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

namespace UMS
{

CSyncObserver::CSyncObserver(CWindowEncoderManager* manager, bool lost)
    : OMReactive(manager->getThread()), m_manager(manager), m_lost(lost)
{
    setShouldDelete(false);
    startBehavior();
}

void CSyncObserver::onInterruptData(int32_t position, int level)
{
    auto* event = new evUMSEncoder(position, level > 0, 0);
    if (event == nullptr || !send(event))
    {
        trace(TCSI::eError, std::string(m_lost ? "sync-lost" : "sync") + " report lost: pool " +
                                CEncoderEventPool::instance().getName() + " exhausted");
    }
}

void CSyncObserver::onInterrupt()
{
    long position = 0;
    m_manager->getPosition(position);
    onInterruptData(static_cast<int32_t>(position), m_manager->readDirectionInput() > 0 ? 1 : 0);
}

bool CSyncObserver::takeEvent(OMEvent& event)
{
    if (event.getId() != evUMSEncoder::Id)
    {
        return false;
    }
    const auto& encoder = static_cast<const evUMSEncoder&>(event);
    if (m_lost)
    {
        m_manager->throwSyncError();
        return true;
    }
    m_synchronized = true;
    m_manager->synchronize(static_cast<unsigned long>(encoder.getIndex()), encoder.getForward());
    return true;
}

CPropagatePosParam::CPropagatePosParam(CWindowEncoderManager* manager) : m_manager(manager) {}

void CPropagatePosParam::start()
{
    m_firstRun = true;
    propagate();
    m_firstRun = false;
}

void CPropagatePosParam::propagate()
{
    long p = 0;
    if (m_manager->getPosition(p) &&
        (m_firstRun || static_cast<unsigned long>(p) != m_lastPosition))
    {
        m_angle = static_cast<float>(p) / static_cast<float>(m_manager->getEncoderSize()) * 360.0F;
        publishAngle(m_angle);
        m_lastPosition = static_cast<unsigned long>(p);
    }
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IDigitalInput* input =
        points != nullptr
            ? IOPI::IDigitalInput::castFrom(points->getIOPoint("eDI_AbsoluteMachinePosition"))
            : nullptr;
    int v = 0;
    if (input != nullptr && input->read(v))
    {
        v %= 4;
        const bool a = v == 1 || v == 3;
        const bool b = v == 2 || v == 3;
        if (m_firstRun || a != m_lastA)
        {
            publishBit(PARI::SRC_PPRINT_1, a);
            m_lastA = a;
        }
        if (m_firstRun || b != m_lastB)
        {
            publishBit(PARI::SRC_PPRINT_2, b);
            m_lastB = b;
        }
    }
}

void CPropagatePosParam::publishAngle(float angle)
{
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::SRC_PPRINT_POSITION, new PARI::CVariant(angle))));
}

void CPropagatePosParam::publishBit(int parameterId, bool value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(parameterId, new PARI::CVariant(value),
                                                  new PARI::CVariant(false),
                                                  new PARI::CVariant(true))));
}

} // namespace UMS
