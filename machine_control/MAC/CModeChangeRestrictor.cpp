#include "machine_control/MAC/CModeChangeRestrictor.h"

#include "machine_control/MAC/MACTraceZone.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

void CModeChangeRestrictor::CWhiteListEntry::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ToModes", m_toModes);
}

uint16_t CModeChangeRestrictor::CWhiteListEntry::getToMode(size_t index) const
{
    TCSI_ASSERT(index < m_toModes.size());
    return m_toModes[index];
}

void CModeChangeRestrictor::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "WhiteMap", m_whiteMap, this);
}

SERI::IComplexType* CModeChangeRestrictor::create(const std::string& className)
{
    if (className != CWhiteListEntry::CLASS_NAME)
    {
        traceError(std::string("CModeChangeRestrictor: element of class \"" + className +
                               "\" is no CWhiteListEntry and is left out"));
        return nullptr;
    }
    return new CWhiteListEntry();
}

void CModeChangeRestrictor::readConfiguration()
{
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        static_cast<void>(persistence->loadObject(this));
}

void CModeChangeRestrictor::resolveRelations()
{
    static_cast<void>(PLAI::IPersistenceMGR::getInstance());
}

bool CModeChangeRestrictor::isAllowed(SYMI::ERunModes, SYMI::ERunModes) const
{
    return true;
}

} // namespace MAC
