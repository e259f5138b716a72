// The main shaft's subsystem manager ("UMS", priority 13). It owns the drive's seven components,
// makes them on its own worker thread in the create phase, wires them, has them read their
// configuration, binds their points and starts their statecharts in the initialise phase, and
// deletes them in the terminate phase. Every control decision lies in the components; the
// manager behaves the same in every run mode.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace UMS
{

class CCurrentObserver;
class CDrive;
class CMinTimeManager;
class CPositionController;
class CSpeedMsgHandler;
class CSpeedSensorKR;
class CWindowEncoderManager;

class CUpperMainShaftMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 13;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(CUpperMainShaftMGR* manager);
    // The registered manager, or null.
    static CUpperMainShaftMGR* getInstance();

    CUpperMainShaftMGR();
    ~CUpperMainShaftMGR() override;

    const char* getName() const override { return "UMS"; }
    unsigned getPriority() const override { return PRIORITY; }
    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    // Every component reads its own configuration; one that cannot keeps its defaults.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void onFatalError() override;

    CWindowEncoderManager* getWindowEncoderManager() const { return m_windowEncoder.get(); }
    CPositionController* getPositionController() const { return m_positionController.get(); }
    CDrive* getDrive() const { return m_drive.get(); }
    CMinTimeManager* getMinTimeManager() const { return m_minTime.get(); }
    CSpeedSensorKR* getSpeedSensor() const { return m_speedSensor.get(); }
    CSpeedMsgHandler* getSpeedMsgHandler() const { return m_speedMsgHandler.get(); }
    CCurrentObserver* getCurrentObserver() const { return m_currentObserver.get(); }

private:
    void release();

    std::unique_ptr<CWindowEncoderManager> m_windowEncoder;
    std::unique_ptr<CPositionController> m_positionController;
    std::unique_ptr<CDrive> m_drive;
    std::unique_ptr<CMinTimeManager> m_minTime;
    std::unique_ptr<CSpeedSensorKR> m_speedSensor;
    std::unique_ptr<CSpeedMsgHandler> m_speedMsgHandler;
    std::unique_ptr<CCurrentObserver> m_currentObserver;
};

} // namespace UMS
