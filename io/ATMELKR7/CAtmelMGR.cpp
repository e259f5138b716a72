/*
 * Owns the link and turns the subsystem's life cycle into calls and events for it. The link is
 * made in doCreateSubSystem, which must come before the other steps that use it, and is deleted in
 * doTerminate. Run-mode changes are only posted as events, so the link's chart decides what they
 * mean in its current state. The installed manager is held in one atomic pointer.
 */
#include "io/ATMELKR7/CAtmelMGR.h"

#include "io/ATMELKR7/ATMELKR7Events.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace ATMELKR7
{

namespace
{
std::atomic<CAtmelMGR*> s_instance{nullptr};
} // namespace

void CAtmelMGR::create()
{
    auto* manager = new CAtmelMGR();
    // The thread comes first, because doCreateSubSystem hands it to the link.
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CAtmelMGR::setInstance(CAtmelMGR* manager)
{
    TCSI_ASSERT_TEXT(manager != nullptr, "null link manager");
    CAtmelMGR* none = nullptr;
    // The exchange succeeds only while no manager is installed, so a second one cannot replace the
    // first.
    TCSI_ASSERT_TEXT(s_instance.compare_exchange_strong(none, manager), "second link manager");
    SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

CAtmelMGR* CAtmelMGR::getInstance()
{
    CAtmelMGR* manager = s_instance.load();
    if (manager != nullptr)
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

CAtmelMGR::~CAtmelMGR()
{
    CAtmelMGR* self = this;
    // Clears the pointer only if it still names this manager; destroying one that was never
    // installed leaves the other in place.
    s_instance.compare_exchange_strong(self, nullptr);
}

void CAtmelMGR::doCreateSubSystem()
{
    m_link = std::make_unique<CAtmel>(getThread());
    TCSI_ASSERT(m_link != nullptr);
}

bool CAtmelMGR::doResolveRelations()
{
    m_link->resolveRelations();
    return true;
}

bool CAtmelMGR::doReadConfiguration()
{
    // A configuration that cannot be loaded leaves the factors empty; the link works without.
    if (PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance())
        (void)persistence->loadObject(m_link.get());
    return true;
}

void CAtmelMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (!m_link->startBehavior())
        token.get()->fail();
}

void CAtmelMGR::doStart()
{
    // A link that is already polling or busy with the hook gets no second start.
    if (m_link->hasController() && m_link->isIn("Idle"))
        m_link->post(new evATMELStartPolling());
}

void CAtmelMGR::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                               SYMI::CStepTokenPtr token)
{
    (void)runMode;
    (void)token;
    if (subMode == SYMI::HookIsTurnedOut)
    {
        m_link->post(new evATMELHookTurnedOut());
        return;
    }
    // Entering another sub-mode counts as turning the hook in only if the last system mode had it
    // turned out.
    int32_t lastRunMode = 0;
    int32_t lastSubMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(lastRunMode, lastSubMode);
    if (lastSubMode == SYMI::HookIsTurnedOut)
        m_link->post(new evATMELHookTurnedIn());
}

void CAtmelMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (m_link)
        m_link->stopPolling(token);
}

void CAtmelMGR::doTerminate()
{
    m_link.reset();
}

} // namespace ATMELKR7
