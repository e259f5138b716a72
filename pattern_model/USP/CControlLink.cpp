#include "pattern_model/USP/CControlLink.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/IControlLinkObserver.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <algorithm>

namespace USP
{

CControlLink::CControlLink(const PARI::CParameterHandle& parameter) : m_parameter(parameter) {}

CControlLink::~CControlLink() = default;

void CControlLink::read(SERI::IInputStreamer& streamer)
{
    streamer.setState(SERI::IStreamer::eBadFormat);
    SERI::reportFormatError(streamer.getCurrentPos(), getName());
}

void CControlLink::serializeAttributes(SERI::ISerContext&)
{
    TCSI_FAIL("a control link is never stored");
}

void CControlLink::addControlLinkObserver(IControlLinkObserver* observer)
{
    removeControlLinkObserver(observer);
    m_observers.push_back(observer);
}

bool CControlLink::acceptsOperandType(int) const
{
    return false;
}

bool CControlLink::evaluate(double* value)
{
    *value = 0.0;
    // One lookup: the value's presence and the value itself come from the same call.
    const PARI::CVariant* found =
        m_parameter.isNull() ? nullptr : m_parameter->getValue(PARI::TEMP, true);
    if (found == nullptr || found->isEmpty())
    {
        return false;
    }
    *value = found->getDouble();
    return true;
}

IOperandPtr CControlLink::clone() const
{
    return new CControlLink(m_parameter);
}

void CControlLink::notify()
{
    if (m_parameter.isNull())
    {
        return;
    }
    // An observer may drop the last handle on this link while it is told.
    IOperandPtr keepAlive(getRefCount() > 0 ? this : nullptr);
    const int id = m_parameter->getId();
    const std::vector<IControlLinkObserver*> registered = m_observers;
    for (IControlLinkObserver* observer : registered)
    {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        {
            observer->controlLinkChanged(id);
        }
    }
}

void CControlLink::removeAllControlLinkObservers()
{
    m_observers.clear();
}

void CControlLink::removeControlLinkObserver(IControlLinkObserver* observer)
{
    auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end())
    {
        m_observers.erase(found);
    }
}

void CControlLink::setParameter(const PARI::CParameterHandle& parameter)
{
    m_parameter = parameter;
}

} // namespace USP
