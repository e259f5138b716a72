/*
 * Hands each boot and termination phase to the one security object, which this manager owns from
 * the create phase until termination, and publishes the manager through a single slot. The
 * relations and configuration phases answer false when no security exists; the other phases then
 * do nothing. The create phase therefore has to run first, and after termination a late phase or
 * fatal error finds null and is ignored.
 */
#include "upper_shaft/USSQD5/CUpperShaftSecurityMGR.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

namespace USSQD5
{

namespace
{
SYMI::TManagerInstance<CUpperShaftSecurityMGR> s_instance;
}

void CUpperShaftSecurityMGR::create()
{
    auto* manager = new CUpperShaftSecurityMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CUpperShaftSecurityMGR::setInstance(THMI::IThreadOwner* manager)
{
    // The cast turns a manager of another class into null, just like a null argument, so one
    // assertion covers both.
    auto* security = dynamic_cast<CUpperShaftSecurityMGR*>(manager);
    TCSI_ASSERT_TEXT(security != nullptr, "the upper shaft security's slot takes its manager only");
    s_instance.set(security);
}

CUpperShaftSecurityMGR* CUpperShaftSecurityMGR::getInstance()
{
    return s_instance.get();
}

CUpperShaftSecurityMGR::CUpperShaftSecurityMGR() = default;

CUpperShaftSecurityMGR::~CUpperShaftSecurityMGR()
{
    s_instance.forget(this);
}

void CUpperShaftSecurityMGR::doCreateSubSystem()
{
    // The thread must be in place by now, because the security takes a null one as a broken
    // invariant.
    m_security = std::make_unique<CUpperShaftSecurity>(getThread());
}

bool CUpperShaftSecurityMGR::doResolveRelations()
{
    // Asking for the persistence manager has it boot first: the next phase loads from it.
    static_cast<void>(PLAI::IPersistenceMGR::getInstance());
    if (m_security)
        m_security->resolveRelations();
    return m_security != nullptr;
}

bool CUpperShaftSecurityMGR::doReadConfiguration()
{
    if (m_security)
        m_security->readConfiguration();
    return m_security != nullptr;
}

void CUpperShaftSecurityMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_security)
        m_security->initialize(token);
}

void CUpperShaftSecurityMGR::doShutdown()
{
    if (m_security)
        m_security->shutdown();
}

void CUpperShaftSecurityMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (m_security)
        m_security->prepareTerminate(token);
}

void CUpperShaftSecurityMGR::doTerminate()
{
    m_security.reset();
}

void CUpperShaftSecurityMGR::onFatalError()
{
    if (m_security)
        m_security->onFatalError();
}

} // namespace USSQD5
