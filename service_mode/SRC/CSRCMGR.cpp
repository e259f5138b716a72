#include "service_mode/SRC/CSRCMGR.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "service_mode/SRC/CServiceCommandListener.h"
#include "service_mode/SRC/CServiceModeMaster.h"
#include "service_mode/SRC/CServiceOutputGenerator.h"
#include "service_mode/SRC/CServicePersistentIO.h"
#include "service_mode/SRC/CServiceTestMaster.h"

namespace SRC
{

namespace
{
void failUnless(bool ok, const SYMI::CStepTokenPtr& token)
{
    if (!ok && !token.isNull())
        token.get()->fail();
}

// The service value is what a running test reads now: an OK's save keeps nothing of it.
class CNeverStored : public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB
{
public:
    bool canStore() override { return false; }
};
CNeverStored neverStored;
} // namespace

void CSRCMGR::create()
{
    auto* manager = new CSRCMGR();
    SYMI::registerThreadOwner(manager);
    SRCI::ISRCMGR::setInstance(manager);
}

CSRCMGR::CSRCMGR() = default;

CSRCMGR::~CSRCMGR() = default;

SRCI::IPTCModeChecker* CSRCMGR::getServiceModeMaster()
{
    return m_modeMaster.get();
}

void CSRCMGR::doCreateSubSystem()
{
    m_persistentIO = std::make_unique<CServicePersistentIO>();
    m_outputGenerator = std::make_unique<CServiceOutputGenerator>(m_persistentIO.get());
    m_modeMaster = std::make_unique<CServiceModeMaster>(m_outputGenerator.get(),
                                                        m_persistentIO.get(), getThread());
    m_commandListener = std::make_unique<CServiceCommandListener>(m_outputGenerator.get(),
                                                                  m_modeMaster.get(), getThread());
    m_parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(getName());
    m_parameterSet->addCallback(&neverStored);
}

bool CSRCMGR::doResolveRelations()
{
    MSBI::IMsgBusMGR* bus = MSBI::IMsgBusMGR::getInstance();
    if (bus == nullptr || bus->getMsgBus() == nullptr)
        return false;
    return m_modeMaster->resolveRelations();
}

bool CSRCMGR::doReadConfiguration()
{
    // A set that cannot be loaded is said by the persistence manager; the service value then
    // stays unpublished and the scripts' change requests are refused.
    static_cast<void>(m_parameterSet->initialize());
    // The production-test file is read in calibration.
    return m_modeMaster->getTestMaster()->readConfiguration();
}

void CSRCMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    const bool master = m_modeMaster->initialize();
    const bool listener = m_commandListener->initialize();
    failUnless(master && listener, token);
}

void CSRCMGR::doCalibrate(SYMI::CStepTokenPtr)
{
    m_modeMaster->readConfiguration();
}

void CSRCMGR::doStart()
{
    m_modeMaster->start();
    m_commandListener->start();
}

void CSRCMGR::doShutdown()
{
    if (m_commandListener != nullptr)
        m_commandListener->shutdown();
    if (m_modeMaster != nullptr)
        m_modeMaster->shutdown();
}

void CSRCMGR::doPrepareModeChange(SYMI::CStepTokenPtr token)
{
    // The answers are not evaluated: each component's step ends with its token copy.
    m_modeMaster->prepareModeChange(token);
    m_commandListener->prepareModeChange(token);
}

void CSRCMGR::doEnterServiceOrSetupMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                        SYMI::CStepTokenPtr token)
{
    m_commandListener->enterRunMode(runMode, subMode, token);
    m_modeMaster->enterRunMode(runMode, subMode, token);
}

void CSRCMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // A termination before the create phase finds nothing to stop.
    if (m_commandListener == nullptr || m_modeMaster == nullptr)
        return;
    const bool listener = m_commandListener->prepareTerminate(token);
    const bool master = m_modeMaster->prepareTerminate(token);
    failUnless(listener && master, token);
}

void CSRCMGR::doTerminate()
{
    if (m_commandListener != nullptr)
    {
        m_commandListener->terminate();
        m_commandListener.reset();
    }
    if (m_modeMaster != nullptr)
    {
        m_modeMaster->terminate();
        m_modeMaster.reset();
    }
    m_outputGenerator.reset();
    m_persistentIO.reset();
    m_parameterSet.reset();
}

} // namespace SRC
