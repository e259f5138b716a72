/*
 * Turns the level of one digital input into connect and disconnect calls on the foot control. The
 * calls have a fixed order: setIOPoint and setPollingRate, then initialize, which makes the poller
 * from both, and only then startPolling and stopPolling.
 */
#include "sensors_inputs/MSSQD5/CFootControlConnectObserver.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CDigitalInputPoller.h"
#include "sensors_inputs/MSSQD5/MSSQD5Pollers.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSSQD5
{

using ConnectObserver = CManualSpeedSensor::CFootControlConnectObserver;

ConnectObserver::CFootControlConnectObserver(IManualSpeedSensorInputs& owner, OMThread* thread)
    : m_owner(owner), m_thread(thread)
{
}

ConnectObserver::~CFootControlConnectObserver()
{
    // The poller holds this observer as its callback, so it goes first, while the observer still
    // exists.
    deletePoller(m_poller);
}

bool ConnectObserver::setIOPoint(const std::string& name)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "no I/O point registry");
    IOPI::IIOPoint* point = points->getIOPoint(name);
    // A missing point and one of the wrong kind both leave m_point null, which initialize refuses;
    // the trace tells the two apart.
    m_point = point != nullptr ? IOPI::IDigitalInput::castFrom(point) : nullptr;
    if (m_point == nullptr)
    {
        MSSQD5::trace(TCSI::eError,
                      std::string(TRACE_NAME) + ": point \"" + name + "\" " +
                          (point == nullptr ? "is missing" : "is not a digital input"));
        return false;
    }
    m_point->activate();
    return true;
}

void ConnectObserver::initialize(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "connection observer without a point");
    // The poller gets the rate here, so a later setPollingRate changes only the field and not the
    // poller that is already made.
    m_poller = std::make_unique<UHD::CDigitalInputPoller>(m_pollingRate, this, m_point, m_thread);
    m_poller->initialize(token);
}

void ConnectObserver::startPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "connection observer polled before it was initialised");
    m_poller->start();
}

void ConnectObserver::stopPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "connection observer stopped before it was initialised");
    m_poller->stop();
}

void ConnectObserver::inputChanged(int32_t value)
{
    m_owner.setFootControlConnected(value != 0);
}

} // namespace MSSQD5
