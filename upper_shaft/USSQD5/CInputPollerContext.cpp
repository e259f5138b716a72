/*
 * Connects one digital input to the security: initialize looks the input up and makes the poller,
 * start sets it polling, and its reports come back through inputChanged. initialize must come
 * before start, which asserts that the poller exists.
 */
#include "upper_shaft/USSQD5/CInputPollerContext.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CDigitalInputPoller.h"
#include "io/UHD/UHDEvents.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

#include <utility>

namespace USSQD5
{

CInputPollerContext::CInputPollerContext(std::string name, CUpperShaftSecurity* security,
                                         OMThread* thread)
    : m_name(std::move(name)), m_security(security), m_thread(thread)
{
}

CInputPollerContext::~CInputPollerContext()
{
    // A poller must have left Working before it goes; this is its thread, so it does at once.
    if (m_poller && !m_poller->isIn("Deinitialized"))
        static_cast<void>(m_poller->triggerEvent(new UHD::evUHDDeinit(SYMI::CStepTokenPtr())));
}

void CInputPollerContext::initialize(SYMI::CStepTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "upper shaft security without an I/O point registry");
    IOPI::IDigitalInput* input = IOPI::IDigitalInput::castFrom(points->getIOPoint(m_name));
    TCSI_ASSERT_TEXT(input != nullptr, ("no digital input \"" + m_name + "\"").c_str());
    static_cast<void>(input->activate());
    // The poller gets this object as its callback, so the context must outlive it; owning the
    // poller through the unique_ptr sees to that.
    m_poller = std::make_unique<UHD::CDigitalInputPoller>(POLLING_RATE_MS, this, input, m_thread);
    m_poller->initialize(std::move(token));
}

void CInputPollerContext::start()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "input poller context started before its poller");
    m_poller->start();
}

void CInputPollerContext::inputChanged(int32_t value)
{
    // Stored before the security is told, so getValue already gives the new value while the
    // security reacts.
    m_value = value;
    m_security->inputChanged(this, value);
}

} // namespace USSQD5
