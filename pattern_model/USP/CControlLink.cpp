#include "pattern_model/USP/CControlLink.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/IControlLinkObserver.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace USP
{

namespace
{

// The values last read through links on this thread, by link, kept while no parameter value
// moved: the stitch walk reads the same few links for every command. A link destroyed or given
// another parameter moves the count, so a new link at the same address never meets a reading
// of the old one.
struct SReading
{
    const CControlLink* link;
    uint64_t generation;
    double value;
    bool found;
};
constexpr std::size_t kReadings = 64;
thread_local SReading t_readings[kReadings] = {};

SReading& readingOf(const CControlLink* link)
{
    const auto address = reinterpret_cast<uintptr_t>(link);
    return t_readings[((address >> 4) ^ (address >> 10)) % kReadings];
}

} // namespace

CControlLink::CControlLink(const PARI::CParameterHandle& parameter) : m_parameter(parameter) {}

CControlLink::~CControlLink()
{
    PARI::valuesChanged();
}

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
    // The count is read before the value, so a change meanwhile leaves the reading stale.
    const uint64_t generation = PARI::valueGeneration();
    SReading& reading = readingOf(this);
    if (reading.link == this && reading.generation == generation)
    {
        *value = reading.value;
        return reading.found;
    }
    *value = 0.0;
    // One lookup: the value's presence and the value itself come from the same call.
    const PARI::CVariant* found =
        m_parameter.isNull() ? nullptr : m_parameter->getValue(PARI::TEMP, true);
    const bool present = found != nullptr && !found->isEmpty();
    if (present)
    {
        *value = found->getDouble();
    }
    reading = SReading{this, generation, *value, present};
    return present;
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
    PARI::valuesChanged();
}

} // namespace USP
