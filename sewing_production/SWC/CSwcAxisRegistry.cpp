// The axes are made in a fixed order (default, needle position X and Y, fabric feeds X and Y,
// ZLT, needle-bar clutch, thread tension, presser-foot pressure, upper feed) and deleted in the
// same order with the registry.
#include "sewing_production/SWC/CSwcAxisRegistry.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcAxisFabricFeedX.h"
#include "sewing_production/SWC/CSwcAxisFabricFeedY.h"
#include "sewing_production/SWC/CSwcAxisNeedleBarClutch.h"
#include "sewing_production/SWC/CSwcAxisNeedlePositionX.h"
#include "sewing_production/SWC/CSwcAxisNeedlePositionY.h"
#include "sewing_production/SWC/CSwcAxisPresserFootPressure.h"
#include "sewing_production/SWC/CSwcAxisThreadTension.h"
#include "sewing_production/SWC/CSwcAxisUpperFeedY.h"
#include "sewing_production/SWC/CSwcAxisZLT.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

namespace
{

// The axes' senders unregister from their channels when the registry goes at the end of the
// process: the channels must be made first, so that they are destroyed after it.
void makeChannels()
{
    NPXI::CMsgNPXMoveToPositionMm::getStaticChannel();
    NPXI::CMsgNPXSetMaxTraversingRangeMm::getStaticChannel();
    FFXI::CMsgFFXSetWorkFeedMm::getStaticChannel();
    FFXI::CMsgFFXSetMaxTraversingRangeMm::getStaticChannel();
    FFYI::CMsgFFYSetWorkFeedMm::getStaticChannel();
    FFYI::CMsgFFYSetMaxTraversingRangeMm::getStaticChannel();
    UFYI::CMsgUFYSetWorkFeedMm::getStaticChannel();
    UFYI::CMsgUFYSetMaxTraversingRangeMm::getStaticChannel();
    ASLI::CMsgASLSetStitchLength::getStaticChannel();
    NBCI::CMsgNBCSetNeedleBarClutch::getStaticChannel();
    NBCI::CMsgNBCEnableDeclutch::getStaticChannel();
    PARI::CMsgPARChangeParameter::getStaticChannel();
}

std::unique_ptr<CSwcAxisRegistry>& instanceSlot()
{
    makeChannels();
    static std::unique_ptr<CSwcAxisRegistry> instance;
    return instance;
}

} // namespace

CSwcAxisRegistry& CSwcAxisRegistry::getInstance()
{
    std::unique_ptr<CSwcAxisRegistry>& slot = instanceSlot();
    if (!slot)
    {
        slot.reset(new CSwcAxisRegistry());
        slot->mountRegularAxes();
    }
    return *slot;
}

void CSwcAxisRegistry::destroyInstance()
{
    instanceSlot().reset();
    // The axes' class-wide flags go with them: a silent mode left on by this machine's sewing
    // controller must not keep a later start's axes from moving.
    CSwcLogicalAxis::resetClassWideState();
}

template <class Axis> CSwcLogicalAxis* CSwcAxisRegistry::create()
{
    CSwcLogicalAxis* axis = new Axis();
    TCSI_ASSERT(axis != nullptr);
    m_axes.push_back(axis);
    return axis;
}

CSwcAxisRegistry::CSwcAxisRegistry()
{
    m_default = create<CSwcLogicalAxis>();
    m_needlePositionX = create<CSwcAxisNeedlePositionX>();
    m_needlePositionY = create<CSwcAxisNeedlePositionY>();
    m_fabricFeedX = create<CSwcAxisFabricFeedX>();
    m_fabricFeedY = create<CSwcAxisFabricFeedY>();
    m_zlt = create<CSwcAxisZLT>();
    m_needleBarClutch = create<CSwcAxisNeedleBarClutch>();
    m_threadTension = create<CSwcAxisThreadTension>();
    m_presserFootPressure = create<CSwcAxisPresserFootPressure>();
    m_upperFeedY = create<CSwcAxisUpperFeedY>();
}

CSwcAxisRegistry::~CSwcAxisRegistry()
{
    for (CSwcLogicalAxis*& axis : m_axes)
    {
        delete axis;
        axis = nullptr;
    }
    m_axes.clear();
}

bool CSwcAxisRegistry::mountRegularAxes()
{
    if (m_needlePositionX != nullptr)
        m_needlePositionXRole = m_needlePositionX;
    if (m_needlePositionY != nullptr)
        m_needlePositionYRole = m_needlePositionY;
    if (m_fabricFeedX != nullptr)
        m_feedXRole = m_fabricFeedX;
    retireAxis(m_feedXRole);
    bool mounted = false;
    if (m_fabricFeedY != nullptr)
    {
        m_feedYRole = m_fabricFeedY;
        mounted = true;
    }
    if (m_needleBarClutch != nullptr)
        m_needleBarClutchRole = m_needleBarClutch;
    return mounted;
}

bool CSwcAxisRegistry::mountZltAxes()
{
    if (m_needlePositionX != nullptr)
        m_needlePositionXRole = m_needlePositionX;
    if (m_needlePositionY != nullptr)
        m_needlePositionYRole = m_needlePositionY;
    // The fabric feed X stays in its role, told twice that it has nothing to traverse.
    retireAxis(m_feedXRole);
    retireAxis(m_feedXRole);
    bool mounted = false;
    if (m_zlt != nullptr)
    {
        m_feedYRole = m_zlt;
        mounted = true;
    }
    if (m_needleBarClutch != nullptr)
        m_needleBarClutchRole = m_needleBarClutch;
    return mounted;
}

void CSwcAxisRegistry::retireAxis(CSwcLogicalAxis* axis)
{
    if (m_default == nullptr || axis == nullptr)
        return;
    axis->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
    axis->notifyMaxTraversingRange();
}

void CSwcAxisRegistry::setNotifyDifferentMaxTraversingRangeOnly(bool only)
{
    for (CSwcLogicalAxis* axis : m_axes)
        axis->setNotifyDifferentMaxTraversingRangeOnly(only);
}

void CSwcAxisRegistry::configure(const CSwcConfiguration& configuration)
{
    setNotifyDifferentMaxTraversingRangeOnly(
        configuration.getNotifyDifferentMaxTraversingRangeOnly());
    if (m_threadTension != nullptr)
        m_threadTension->setMappingIsActive(
            configuration.getMappingSewThreadTensionToTavThreadTensionIsActive());
    if (m_presserFootPressure != nullptr)
        m_presserFootPressure->setMappingIsActive(
            configuration.getMappingSewPresserFootPressureToTavPresserFootPressureIsActive());
}

} // namespace SWC
