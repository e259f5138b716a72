// The common base of the in-operations (parameters coming in, machine functions) and the
// out-operations (what the running pattern reports): the sewing controller they act on, the two
// condition-item channels they are bound to, and the stitch, snapshot and resolution helpers
// both directions share.
//
// Owned by the operations registry; runs on the sewing controller thread.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "parameters/PARI/CParameter.h"

namespace SWC
{

class CSwcCombinationStarter;
class CSwcFunctionChainSecuring;
class CSwcLMSSensorCB;
class ISewingController;

class CSwcInOutOperation
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender
{
public:
    // A null controller is a broken invariant.
    explicit CSwcInOutOperation(ISewingController* controller);
    virtual ~CSwcInOutOperation();
    CSwcInOutOperation(const CSwcInOutOperation&) = delete;
    CSwcInOutOperation& operator=(const CSwcInOutOperation&) = delete;

    ISewingController* getController() const { return m_controller; }

    // The sewing worker re-evaluates the current stitch for the id (-1: all).
    void updateCurrentStitch(int parameterId = -1, bool immediately = false);
    // Refreshes the stitch snapshot from the pattern on (-1: the current one).
    void updateSnapShot(int patternIndex);
    void updateStitchAndSnapShot(int patternIndex);
    void updateStitchAndSnapShot(int patternIndex, int parameterId);

    // Rounds SEW_SCALE_X, SEW_SCALE_Y or SEW_PATTERN_CUTTING_SPACE_WIDTH to the machine's or the
    // screen's resolution as the configuration asks; any other id, or a step that is not a
    // finite number above 0, leaves the parameter.
    void fitToResolution(PARI::CParameterHandle& parameter);
    // Replaces value by a parameter of the limits' id whose value lies on the step grid within
    // the limits (no minimum or a negative one: 0; no maximum: 10000). A step that is not a
    // finite number above 0 only applies the limits.
    static void quantizeValue(PARI::CParameterHandle& value, const PARI::CParameterHandle& limits,
                              double step);

protected:
    // The sewing controller's objects that members hold; null is a broken invariant.
    static CSwcCombinationStarter* takeCombinationStarter(ISewingController* controller);
    static CSwcFunctionChainSecuring* takeFunctionChainSecuring(ISewingController* controller);
    static CSwcLMSSensorCB* takeLMSSensorCB(ISewingController* controller);

private:
    // The step for the id as the configuration asks; 0 when none applies.
    double resolutionStep(int parameterId) const;

    ISewingController* m_controller;
};

} // namespace SWC
