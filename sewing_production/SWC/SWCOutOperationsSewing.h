// The length-control and sewing-function out-operations: they keep the length-control mode and
// its four switches consistent, turn the length-measurement sensor on and off, follow recording,
// repetitions, the segment-change switch and the element indices of the stitch being processed,
// and turn back-stepping, reverse sewing, skip stitches, securing stitches, the function chain
// and the single/combination switch into commands to the command supplier, the sewing
// controller and the function-chain securing.
//
// Created and owned by the operations registry; called inside the processor's notifications
// on the sewing controller thread.
#pragma once

#include "sewing_production/SWC/COutOperation.h"

namespace SWC
{

#define SWC_CL_CHANGE_RANGE void onCLChangeRange(int parameterId) override;
#define SWC_CL_CHANGE_SCOPE void onCLChangeScope(int parameterId) override;
#define SWC_CL_CHANGE_VALUE void onCLChangeValue(int parameterId) override;
#define SWC_CL_ENTER_SCOPE void onCLEnterScope(int parameterId) override;
#define SWC_CL_EXIT_SCOPE void onCLExitScope(int parameterId) override;
#define SWC_SO_CHANGE_VALUE void onSOChangeValue(int parameterId) override;
#define SWC_SO_ENTER_SCOPE void onSOEnterScope(int parameterId) override;
#define SWC_SO_EXIT_SCOPE void onSOExitScope(int parameterId) override;

#define SWC_SEWING_OUT_OPERATION(Name, ...)                                                        \
    class Name : public COutOperation                                                              \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller) : COutOperation(controller, #Name) {}         \
        __VA_ARGS__                                                                                \
    };

// An out-operation that tells the function-chain securing what the pattern reports.
#define SWC_FUNCTION_CHAIN_OUT_OPERATION(Name, ...)                                                \
    class Name : public COutOperation                                                              \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(ISewingController* controller)                                               \
            : COutOperation(controller, #Name), m_securing(takeFunctionChainSecuring(controller))  \
        {                                                                                          \
        }                                                                                          \
        CSwcFunctionChainSecuring* getFunctionChainSecuring() const { return m_securing; }         \
        __VA_ARGS__                                                                                \
                                                                                                   \
    private:                                                                                       \
        CSwcFunctionChainSecuring* m_securing;                                                     \
    };

// The end of a recording turns its mode into the replay of the same means.
SWC_SEWING_OUT_OPERATION(COutOpRecordingFinished, SWC_SO_CHANGE_VALUE)
// Entering a recordable segment starts its length at 0 and tells the length-measurement updater.
SWC_SEWING_OUT_OPERATION(COutOpLMSCurrentLength,
                         SWC_CL_CHANGE_SCOPE SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE)
// A repeat count whose limits are equal cannot be changed and is published without value.
SWC_SEWING_OUT_OPERATION(COutOpRepeatCount,
                         SWC_CL_CHANGE_RANGE SWC_CL_CHANGE_SCOPE SWC_CL_CHANGE_VALUE
                             SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE)
// The last repetition starts a function chain that waits for it.
SWC_FUNCTION_CHAIN_OUT_OPERATION(COutOpRepeatRemainder, SWC_SO_CHANGE_VALUE)
// Writes the segment-change switch into every segment of the current pattern.
SWC_SEWING_OUT_OPERATION(COutOpSegmentChange, SWC_CL_CHANGE_SCOPE SWC_CL_ENTER_SCOPE)

SWC_SEWING_OUT_OPERATION(COutOpBackStepping, SWC_CL_CHANGE_SCOPE SWC_CL_CHANGE_VALUE
                                                 SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE)
// Hidden (published without value) while the pattern does not allow it.
SWC_SEWING_OUT_OPERATION(COutOpPermanentReverseY,
                         SWC_CL_CHANGE_VALUE SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE
                             SWC_SO_CHANGE_VALUE SWC_SO_ENTER_SCOPE SWC_SO_EXIT_SCOPE)
SWC_SEWING_OUT_OPERATION(COutOpTemporaryReverseYIsNotAllowed,
                         SWC_SO_CHANGE_VALUE SWC_SO_ENTER_SCOPE SWC_SO_EXIT_SCOPE)
// Skips all stitches but every (count + 1)th of a segment; only with a needle-bar clutch.
SWC_SEWING_OUT_OPERATION(
    COutOpSkipStitches, SWC_CL_CHANGE_RANGE SWC_CL_CHANGE_SCOPE SWC_CL_CHANGE_VALUE
                            SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE bool followCount(int parameterId);)
// Silent mode follows the switch.
SWC_SEWING_OUT_OPERATION(COutOpInsertZLTSecuringStitches,
                         SWC_CL_CHANGE_VALUE SWC_CL_ENTER_SCOPE SWC_CL_EXIT_SCOPE)
// Securing stitches of the pattern take the place of the function chain's.
SWC_SEWING_OUT_OPERATION(COutOpInsertSecuringStitchesInSingleMode,
                         SWC_CL_CHANGE_VALUE SWC_CL_EXIT_SCOPE)
// False ends the sewing part of the function chain; nothing is published on a change of value.
SWC_FUNCTION_CHAIN_OUT_OPERATION(COutOpFunctionChainIsActive, SWC_CL_CHANGE_VALUE)
SWC_SEWING_OUT_OPERATION(COutOpToggleSingleCombiMode, SWC_CL_CHANGE_VALUE)

#undef SWC_SEWING_OUT_OPERATION
#undef SWC_FUNCTION_CHAIN_OUT_OPERATION
#undef SWC_CL_CHANGE_RANGE
#undef SWC_CL_CHANGE_SCOPE
#undef SWC_CL_CHANGE_VALUE
#undef SWC_CL_ENTER_SCOPE
#undef SWC_CL_EXIT_SCOPE
#undef SWC_SO_CHANGE_VALUE
#undef SWC_SO_ENTER_SCOPE
#undef SWC_SO_EXIT_SCOPE

// Publishes the element indices (the segment counted from the other end in a vertically
// mirrored pattern), the titles of the elements entered and the repetition of the segment.
// The last published indices are shared by the program; a new registry starts them afresh.
class COutOpElementIndex : public COutOperation
{
public:
    explicit COutOpElementIndex(ISewingController* controller);
    void onSOChangeValue(int parameterId) override;
    int getRepetition() const { return m_repetition; }

private:
    void publishTitle(int parameterId, int32_t index);

    int m_repetition = 0;
};

// Keeps the length-control mode and its four switches consistent; holds the combination
// starter and the length-measurement sensor callback.
class COutOpLengthControlMode : public COutOperation
{
public:
    // A null sensor callback or starter is a broken invariant.
    explicit COutOpLengthControlMode(ISewingController* controller)
        : COutOperation(controller, "COutOpLengthControlMode"),
          m_starter(takeCombinationStarter(controller)), m_sensor(takeLMSSensorCB(controller))
    {
    }
    CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }
    CSwcLMSSensorCB* getLMSSensorCB() const { return m_sensor; }

    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;

    // The sensor, the switches of the combination's length-control patterns and the starter's
    // widgets follow the processor's mode. A mode outside 1 to 7 switches the sensor off and
    // writes no switch.
    void setLengthControlModeItems(int parameterId);

private:
    // The sensor on when the length-measurement foot fits the pattern.
    void setSensor(bool waitForLMSValue);
    void writeMode(int32_t mode);
    void onSwitch(int parameterId);

    CSwcCombinationStarter* m_starter;
    CSwcLMSSensorCB* m_sensor;
};

} // namespace SWC
