// The out-operations that follow what changes the shape of the sewn pattern: pattern offsets
// and their balance, balance in X, orientation, scale, mirroring, elongation, cutting space,
// tapering, the upper feed, the restricted needle range, and the ids that only need the
// current stitch and the snapshot refreshed. Besides publishing (their base), they make the
// sewing controller recompute the current stitch, refresh the snapshot, restart processing
// where a mirror changes, and fit values to the axes' resolution.
//
// Created and owned by the operations registry; called on the sewing controller thread.
#pragma once

#include "sewing_production/SWC/COutOperation.h"

namespace SWC
{

class CStitchManager;

// The four pattern offsets of a combination; a balance is published only while one of the two
// offsets is not 0, and both balances are cleared otherwise.
class COutOpChangePatternOffset : public COutOperation
{
public:
    explicit COutOpChangePatternOffset(ISewingController* controller)
        : COutOperation(controller, "COutOpChangePatternOffset")
    {
    }
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;

private:
    // The base's change of scope (scope) or of value, after the offset check.
    void onChange(int parameterId, bool scope);
    // Whether an offset is set; clears both balances when none is.
    bool checkOffsetSet();
};

// SEW_BALANCE_X, only on machines with a fabric feed in X.
class COutOpBalanceX : public COutOperation
{
public:
    explicit COutOpBalanceX(ISewingController* controller)
        : COutOperation(controller, "COutOpBalanceX")
    {
    }
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;
};

// The combination's and the pattern's orientation angle, only on machines with a fabric feed
// in X: sideway motion, needle-bar clutch, presser foot and the directional-sewing strategy
// follow it.
class COutOpOrientationAngle : public COutOperation
{
public:
    explicit COutOpOrientationAngle(ISewingController* controller)
        : COutOperation(controller, "COutOpOrientationAngle")
    {
    }
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;

private:
    // What every handler does first; false on a machine without a fabric feed in X.
    bool follow(int parameterId);
    // Change and enter scope: a pattern of type 44 shows no angle.
    void publishUnlessType44(int parameterId, bool enter);
};

// SEW_SCALE_X, SEW_SCALE_Y: published fitted to the axes' resolution and handed to the sewing
// run.
class COutOpScaleXY : public COutOperation
{
public:
    explicit COutOpScaleXY(ISewingController* controller)
        : COutOperation(controller, "COutOpScaleXY")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;

private:
    void publishFitted(int parameterId);
};

// The three vertical mirrors: processing restarts at the mirrored level.
class COutOpMirrorVertical : public COutOperation
{
public:
    explicit COutOpMirrorVertical(ISewingController* controller);
    CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }
    void onCLChangeValue(int parameterId) override;

private:
    CSwcCombinationStarter* m_starter;
};

// The three horizontal mirrors: the pattern or the segment restarts, the combination's does
// not (it is reloaded by its in-operation); the offset in X is published again.
class COutOpMirrorHorizontal : public COutOperation
{
public:
    explicit COutOpMirrorHorizontal(ISewingController* controller);
    CSwcCombinationStarter* getCombinationStarter() const { return m_starter; }
    void onCLChangeValue(int parameterId) override;

private:
    CSwcCombinationStarter* m_starter;
};

// SEW_ELONGATION_FACTOR: the stitch manager post-processes the combination.
class COutOpElongation : public COutOperation
{
public:
    explicit COutOpElongation(ISewingController* controller);
    CStitchManager* getStitchManager() const { return m_stitchManager; }
    void onCLChangeValue(int parameterId) override;

private:
    CStitchManager* m_stitchManager;
};

// SEW_PATTERN_CUTTING_SPACE_LENGTH: the snapshot follows.
class COutOpCuttingSpace : public COutOperation
{
public:
    explicit COutOpCuttingSpace(ISewingController* controller)
        : COutOperation(controller, "COutOpCuttingSpace")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
};

// SEW_PATTERN_CUTTING_SPACE_WIDTH, published fitted to the resolution.
class COutOpPatternCuttingSpaceWidth : public COutOperation
{
public:
    explicit COutOpPatternCuttingSpaceWidth(ISewingController* controller)
        : COutOperation(controller, "COutOpPatternCuttingSpaceWidth")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;

private:
    void publishFitted(int parameterId);
};

// SEW_PATTERN_TAPERING_LENGTH: kept at least as long as the two tapers and one step of the
// middle segment, on the step grid.
class COutOpPatternTaperingLength : public COutOperation
{
public:
    explicit COutOpPatternTaperingLength(ISewingController* controller)
        : COutOperation(controller, "COutOpPatternTaperingLength")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;

    // Writes the tapering length back within its minimum, quantized to the step.
    void applyMinimumTaperingLength();
};

// SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET.
class COutOpUpperFeedY : public COutOperation
{
public:
    explicit COutOpUpperFeedY(ISewingController* controller)
        : COutOperation(controller, "COutOpUpperFeedY")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeScope(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
};

// SEW_RESTRICTED_RANGE_X.
class COutOpRestrictedRangeX : public COutOperation
{
public:
    explicit COutOpRestrictedRangeX(ISewingController* controller)
        : COutOperation(controller, "COutOpRestrictedRangeX")
    {
    }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
};

// Refreshes the current stitch and the snapshot: of the current pattern (whole false), or with
// no particular pattern (whole true).
class COutOpUpdateSnapShot : public COutOperation
{
public:
    COutOpUpdateSnapShot(ISewingController* controller, bool whole)
        : COutOperation(controller, "COutOpUpdateSnapShot"), m_whole(whole)
    {
    }
    bool isWhole() const { return m_whole; }
    void onCLChangeRange(int parameterId) override;
    void onCLChangeValue(int parameterId) override;
    void onCLEnterScope(int parameterId) override;
    void onCLExitScope(int parameterId) override;
    void onSOChangeRange(int parameterId) override;
    void onSOChangeValue(int parameterId) override;

private:
    void refresh(int parameterId);

    bool m_whole;
};

} // namespace SWC
