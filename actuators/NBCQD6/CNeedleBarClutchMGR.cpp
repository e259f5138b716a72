/*
 * Carries the subsystem phases over to the one statechart this manager owns. The create phase
 * makes it; the later ones link, configure, initialise and start it, and the terminate phases wind
 * it down and delete it. Without a statechart, the phases that return a result give false and the
 * others do nothing.
 */
#include "actuators/NBCQD6/CNeedleBarClutchMGR.h"

#include "actuators/NBCQD6/CNeedleBarClutch.h"
#include "persistence/PLAI/IPersistenceMGR.h"

namespace NBCQD6
{

void CNeedleBarClutchMGR::create()
{
    auto* manager = new CNeedleBarClutchMGR();
    SYMI::registerThreadOwner(manager);
    NBCI::INeedleBarClutchMGR::setInstance(manager);
}

CNeedleBarClutchMGR::CNeedleBarClutchMGR() = default;

CNeedleBarClutchMGR::~CNeedleBarClutchMGR() = default;

NBCI::INeedleBarClutch* CNeedleBarClutchMGR::getNeedleBarClutch() const
{
    return m_clutch.get();
}

void CNeedleBarClutchMGR::doCreateSubSystem()
{
    m_clutch = std::make_unique<CNeedleBarClutch>(getThread());
}

bool CNeedleBarClutchMGR::doResolveRelations()
{
    // Both results are taken before they are joined: a direct && would skip the statechart's
    // resolveRelations() whenever the persistence manager is missing.
    const bool persistence = PLAI::IPersistenceMGR::getInstance() != nullptr;
    const bool clutch = m_clutch != nullptr && m_clutch->resolveRelations();
    return persistence && clutch;
}

bool CNeedleBarClutchMGR::doReadConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    return persistence != nullptr && m_clutch != nullptr && persistence->loadObject(m_clutch.get());
}

void CNeedleBarClutchMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_clutch != nullptr)
        m_clutch->initialize(token);
}

void CNeedleBarClutchMGR::doStart()
{
    if (m_clutch != nullptr)
        m_clutch->start();
}

void CNeedleBarClutchMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // The step completes when the statechart lets go of the event that carries the token.
    if (m_clutch != nullptr)
        m_clutch->deInit(token);
}

void CNeedleBarClutchMGR::doTerminate()
{
    // From here on getNeedleBarClutch() gives null, so a pointer fetched earlier must not be used
    // any more.
    m_clutch.reset();
}

} // namespace NBCQD6
