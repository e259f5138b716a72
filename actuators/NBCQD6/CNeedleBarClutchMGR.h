// The needle bar clutch's subsystem manager ("NBC", priority 13). It owns the clutch's
// statechart, makes it on its own thread in the create phase, has it find its magnet, loads its
// configuration record, and initialises it; the terminate preparation completes once the
// statechart has switched the magnet off and released it in its own step. The clutch needs no
// calibration and behaves alike in every run mode.
#pragma once

#include "actuators/NBCI/INeedleBarClutchMGR.h"

#include <memory>

namespace NBCQD6
{

class CNeedleBarClutch;

class CNeedleBarClutchMGR : public NBCI::INeedleBarClutchMGR
{
public:
    static constexpr unsigned PRIORITY = 13;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    CNeedleBarClutchMGR();
    ~CNeedleBarClutchMGR() override;

    unsigned getPriority() const override { return PRIORITY; }
    NBCI::INeedleBarClutch* getNeedleBarClutch() const override;

    void doCreateSubSystem() override;
    // Asks for the persistence manager and the statechart's relations, both in every case.
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;

    CNeedleBarClutch* getStatechart() const { return m_clutch.get(); }

private:
    std::unique_ptr<CNeedleBarClutch> m_clutch;
};

} // namespace NBCQD6
