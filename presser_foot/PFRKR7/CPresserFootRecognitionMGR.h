// The presser foot recognition's subsystem manager ("PFRKR7", priority 11). It makes the
// recognition (the chart that is also the subsystem's configuration record) and the threader
// server on its own thread in the create phase, reads the record through the persistence
// manager, and suspends the sensing while the machine is in the sub-mode CalibrationButtonhole,
// when the length measurement's sensor belongs to the buttonhole calibration.
//
// Every phase runs on the manager's thread.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <memory>

namespace PFRKR7
{

class CPresserFootRecognition;
class CThreaderServer;

class CPresserFootRecognitionMGR : public SYMI::ISubSystemMGR
{
public:
    static constexpr unsigned PRIORITY = 11;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();
    // Keeps the one manager and registers it with the system manager; a null manager or a
    // second one is a broken invariant.
    static void setInstance(CPresserFootRecognitionMGR* manager);
    static CPresserFootRecognitionMGR* getInstance();

    CPresserFootRecognitionMGR();
    ~CPresserFootRecognitionMGR() override;

    const char* getName() const override { return "PFRKR7"; }
    unsigned getPriority() const override { return PRIORITY; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    // False when the record cannot be loaded or its tables cannot serve every code (traced
    // with the table's name).
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    // Sub-mode CalibrationButtonhole suspends the sensing, any other resumes it.
    void onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                        SYMI::CStepTokenPtr token) override;

    CPresserFootRecognition* getRecognition() const { return m_recognition.get(); }
    CThreaderServer* getThreaderServer() const { return m_threaderServer.get(); }

private:
    std::unique_ptr<CPresserFootRecognition> m_recognition;
    // Lives as long as the manager: requests may come until the program ends.
    std::unique_ptr<CThreaderServer> m_threaderServer;
};

} // namespace PFRKR7
