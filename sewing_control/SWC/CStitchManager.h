// The stitch manager: the source of the combination the sewing controller sews, in single or
// combination mode, and of the utility patterns. This is the least the facade calls: it stays
// in single mode with an empty supply and records each call in the call log
// ("StitchManager.<operation>").
//
// Runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"

namespace SWC
{

class ISewingController;

class CStitchManager
{
public:
    virtual ~CStitchManager() = default;

    virtual bool isCombinationMode() const { return m_combinationMode; }
    // Whether the current supplier holds no combination.
    virtual bool isEmpty() const { return true; }
    virtual void switchToCombinationMode(ISewingController* controller);
    virtual void switchToSingleMode(ISewingController* controller);
    // The start of sewing (posted to the manager's statechart).
    virtual void startSewing(int value);
    // Back to editing unless a request is queued.
    virtual void requestEditing();
    virtual void changePatternOffset(PARI::CParameterPtr parameter);
    virtual void rewind(int pattern, int segment, int action);
    // The facade that reapplyMode calls back (set by the mode changer; not owned).
    virtual void setController(ISewingController* controller) { m_controller = controller; }
    virtual void quitEditing();
    // Lets the facade enter the current mode again.
    virtual void reapplyMode();
    virtual bool updateConnectingStitches(USP::AElementPtr combination);
    // The utility patterns; the least supply has none, so each leaves out empty.
    virtual void getUtilitySecuring(USP::AElementPtr& out);
    virtual void getSecuringOnPositionStyle(USP::AElementPtr& out);
    virtual void getSecuringInLineStyle(USP::AElementPtr& out);
    virtual void getSecuringStitchData(USP::AElementPtr& out);
    // The tie-up stitches for regular, step-stitch, decorative-stitch and buttonhole patterns.
    virtual void getTieUpRegular(USP::AElementPtr& out);
    virtual void getTieUpStepStitch(USP::AElementPtr& out);
    virtual void getTieUpDecorativeStitch(USP::AElementPtr& out);
    virtual void getTieUpButtonhole(USP::AElementPtr& out);

private:
    bool m_combinationMode = false;
    ISewingController* m_controller = nullptr;
};

} // namespace SWC
