// The service subsystem's manager ("SRC", priority 15). It owns the production-test
// configuration reader, the output generator, the mode master (which owns the test master) and
// the command listener, and maps each phase of the system manager onto the three active ones
// through IReactive. Every phase and every object of the subsystem run on the manager's own
// "SRC" thread. The subsystem acts only in Service, Setup and ProductionTest; the entries of the
// other run modes complete at once.
//
// The manager also owns the subsystem's public set "SRC": the service value SRC_VALUE (DEFAULT 0),
// which the service test scripts set by change requests while a sensor test runs. It is a live
// reading and never stored.
#pragma once

#include "service_mode/SRCI/ISRCMGR.h"

#include <memory>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace SRC
{

class CServiceCommandListener;
class CServiceModeMaster;
class CServiceOutputGenerator;
class CServicePersistentIO;

class CSRCMGR : public SRCI::ISRCMGR
{
public:
    static constexpr unsigned PRIORITY = 15;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CSRCMGR();
    ~CSRCMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    SRCI::IPTCModeChecker* getServiceModeMaster() override;

    void doCreateSubSystem() override;
    // False without a message bus: the listener registers there when it starts.
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    // Reads the production-test configuration file.
    void doCalibrate(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doShutdown() override;
    using SRCI::ISRCMGR::doPrepareModeChange;
    void doPrepareModeChange(SYMI::CStepTokenPtr token) override;
    // Service, Setup and ProductionTest (which reaches here through the base's defaults).
    void doEnterServiceOrSetupMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                   SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    // Null outside create .. terminate.
    CServiceModeMaster* getModeMaster() const { return m_modeMaster.get(); }
    CServiceCommandListener* getCommandListener() const { return m_commandListener.get(); }

private:
    std::unique_ptr<CServicePersistentIO> m_persistentIO;
    std::unique_ptr<CServiceOutputGenerator> m_outputGenerator;
    std::unique_ptr<CServiceModeMaster> m_modeMaster;
    std::unique_ptr<CServiceCommandListener> m_commandListener;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace SRC
