// The foot control's subsystem manager ("MSS", priority 13, booted tenth): makes the foot
// control statechart on its own thread in the create phase, has it make its companions when
// relations are resolved, read its configuration and initialise its pollers, and deletes it at
// termination. Run-mode changes leave the foot control alone: the upper shaft control switches
// it on and off by message. Others reach the foot control only through the MSSI messages, so
// the manager has no interface package: setInstance registers it with the system manager.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace MSSQD5
{

class CManualSpeedSensor;

class CManualSpeedSensorMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 13;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the one manager and registers it with the system manager. A null manager, one of
    // another class or a second registration is a broken invariant.
    static void setInstance(THMI::IThreadOwner* manager);
    static CManualSpeedSensorMGR* getInstance();

    CManualSpeedSensorMGR();
    // Forgets the registered manager when it is this one.
    ~CManualSpeedSensorMGR() override;

    const char* getName() const override { return "MSS"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override {}
    void doTerminate() override;
    void onFatalError() override {}
    void onSystemInitialized() override {}

    // On the manager's thread; null before the create phase and after termination.
    CManualSpeedSensor* getManualSpeedSensor() const { return m_sensor.get(); }

private:
    std::unique_ptr<CManualSpeedSensor> m_sensor;
};

} // namespace MSSQD5
