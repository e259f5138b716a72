// The out-operations that follow what the running pattern says about the machine's equipment
// and settings: the tool lists (reduced to the presser feet available, and the current presser
// foot chosen), the maximum speed, presser-foot pressure and thread tension, the
// thread-tension and tie-up strategies, and whether the feed dog must be lowered.
//
// Created and owned by the operations registry; called on the sewing controller thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "sewing_production/SWC/COutOperation.h"

#include <cstdint>

namespace SWC
{

// The nine tool lists (recommended, alternative and accessory presser feet, needles and stitch
// plates): published with only the available entries; the presser-foot recommendation also
// chooses the current presser foot.
class COutOpSewingToolNotification : public COutOperation
{
public:
    explicit COutOpSewingToolNotification(ISewingController* controller)
        : COutOperation(controller, "COutOpSewingToolNotification")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onSOChangeRange(int parameterId) override;
    void onSOChangeScope(int parameterId) override;
    void onSOChangeValue(int parameterId) override;
    void onSOEnterScope(int parameterId) override;

    // Chooses the current presser foot from the recommendation, the sideways-motion foot, the
    // combination's common recommendation and the standard feet, and publishes it as
    // TAV_CURRENT_PRESSER_FOOT_NAME and TAV_PRESSER_FOOT_RECOMMENDATION. Nothing without a
    // recommendation control link.
    static void recommendPresserFoot(ISewingController* controller);

private:
    void publishAvailable(int parameterId);
};

// SEW_MAX_SPEED limits the main drive while the pattern is in scope.
class COutOpSewingSpeed : public COutOperation
{
public:
    explicit COutOpSewingSpeed(ISewingController* controller)
        : COutOperation(controller, "COutOpSewingSpeed")
    {
    }
    void adjustParameter(PARI::CParameterPtr& parameter) override;
    void resetOutput() override;
    int32_t getLastAppliedSpeed() const { return m_lastApplied; }

private:
    int32_t m_lastApplied = 0;
};

// SEW_PRESSER_FOOT_PRESSURE: the pressure axis recomputes.
class COutOpPresserFootPressure : public COutOperation
{
public:
    explicit COutOpPresserFootPressure(ISewingController* controller)
        : COutOperation(controller, "COutOpPresserFootPressure")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
};

// SEW_THREAD_TENSION: the configured default tension replaces the pattern's when asked for,
// and the thread-tension axis recomputes.
class COutOpThreadTension : public COutOperation
{
public:
    explicit COutOpThreadTension(ISewingController* controller)
        : COutOperation(controller, "COutOpThreadTension")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;

private:
    void applyDefaultTension(int parameterId);
    void recompute(int parameterId);
};

// SEW_THREAD_TENSION_STRATEGY (a state output) selects the shifter strategy.
class COutOpThreadTensionStrategy : public COutOperation
{
public:
    explicit COutOpThreadTensionStrategy(ISewingController* controller)
        : COutOperation(controller, "COutOpThreadTensionStrategy")
    {
    }
    void onSOChangeScope(int parameterId) override;
    void onSOChangeValue(int parameterId) override;
    void onSOEnterScope(int parameterId) override;
    void onSOExitScope(int parameterId) override;
};

// SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING (a state output) selects the
// directional-sewing strategy.
class COutOpThreadTensionStrategyDirectionalSewing : public COutOperation
{
public:
    explicit COutOpThreadTensionStrategyDirectionalSewing(ISewingController* controller)
        : COutOperation(controller, "COutOpThreadTensionStrategyDirectionalSewing")
    {
    }
    void onSOChangeScope(int parameterId) override;
    void onSOChangeValue(int parameterId) override;
    void onSOEnterScope(int parameterId) override;
    void onSOExitScope(int parameterId) override;
};

// SEW_PATTERN_TIE_UP_STRATEGY (a state output); leaving its scope selects the regular one.
class COutOpTieUpStrategy : public COutOperation
{
public:
    explicit COutOpTieUpStrategy(ISewingController* controller)
        : COutOperation(controller, "COutOpTieUpStrategy")
    {
    }
    void onSOChangeValue(int parameterId) override;
    void onSOEnterScope(int parameterId) override;
    void onSOExitScope(int parameterId) override;
};

// SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE (a state output) requests the feed dog down while true,
// and up again when the pattern leaves its scope.
class COutOpPatternNeedsFeedDogInactive
    : public COutOperation,
      private PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    explicit COutOpPatternNeedsFeedDogInactive(ISewingController* controller)
        : COutOperation(controller, "COutOpPatternNeedsFeedDogInactive")
    {
    }
    void onSOChangeScope(int parameterId) override;
    void onSOChangeValue(int parameterId) override;
    void onSOEnterScope(int parameterId) override;
    void onSOExitScope(int parameterId) override;

private:
    void requestFeedDogFromPattern(int parameterId);
    void requestFeedDogUp(bool up);
};

} // namespace SWC
