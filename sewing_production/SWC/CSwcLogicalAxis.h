// The sewing controller's handle on one actuator that a stitch drives: the needle's sideways
// position, the fabric feeds, the upper feed, the needle-bar clutch, the stitch-regulator foot,
// the thread tension and the presser-foot pressure. The coordinate distributor hands each axis
// its target per stitch; the axis turns it into its actuator's message (or a parameter change
// request), clamped to the range the actuator last reported, and answers range queries.
//
// An axis is available while its move message has a receiver (the parameter axes: while the
// parameter's change requests have a subscriber); it asks afresh on every call, sends nothing
// when it is not available and then answers fixed default ranges. A plain object of this class
// is the default axis: it ignores every move, leaves every query's output and serves as the
// handle for the class-wide settings (moves enabled, sending suppressed).
//
// Every operation runs on the sewing controller thread; the class-wide flags are plain values
// touched only there.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>

namespace SWC
{

class CSwcLogicalAxis : public ASwcObject
{
public:
    explicit CSwcLogicalAxis(const char* label = "CSwcLogicalAxis");
    ~CSwcLogicalAxis() override = default;
    CSwcLogicalAxis(const CSwcLogicalAxis&) = delete;
    CSwcLogicalAxis& operator=(const CSwcLogicalAxis&) = delete;

    const char* getLabel() const { return m_label; }

    // ---- the operations an axis overrides; the base's bodies are the default axis's ----
    virtual bool disableDeclutch();
    virtual bool enableDeclutch();
    virtual void doMove(bool declutch);
    virtual void doMove(float target);
    virtual void doMove();
    // Sends the stored traversing range at once (axes with a range message).
    virtual void notifyMaxTraversingRange();
    // The queries leave the output where the axis has nothing to say.
    virtual void getCurrentPosition(float& out);
    virtual void getNeedleBarDeclutched(bool& out);
    virtual void getTargetValue(float& out);
    virtual void getMaxNegativeValue(int32_t& out);
    virtual void getMaxNegativeValue(float& out);
    virtual void getMaxValue(int32_t& out);
    virtual void getMaxValue(float& out);
    virtual void getMinNegativeValue(int32_t& out);
    virtual void getMinNegativeValue(float& out);
    virtual void getMinValue(int32_t& out);
    virtual void getMinValue(float& out);
    // Only the needle-bar clutch keeps these; on any other axis a call is a broken invariant.
    virtual bool getMyIsNeedleBarClutchInvolved();
    virtual bool getMyNeedleBarClutchHasToBeEnabled();
    virtual bool getMyNeedleBarClutchHasToBeEngaged();
    virtual bool isAvailable();
    virtual void reset();
    // Thread tension only; a broken invariant elsewhere.
    virtual void setEmphasis(float factor);
    // The range is centred on zero, kept inside the actuator's limits and sent at once by the
    // axes that have a range message. With notify-different-only set, a range equal to the
    // stored one is ignored unless force is given.
    virtual void setMaxTraversingRange(float lower, float upper, float maxStroke, bool force);
    virtual void setMyIsNeedleBarClutchInvolved(bool involved);
    // No axis acts on it.
    virtual void setNeedleBarClutchInvolvedAlways(bool always);
    virtual void setMyNeedleBarClutchHasToBeEnabled(bool enabled);
    virtual void setMyNeedleBarClutchHasToBeEngaged(bool engaged);
    virtual void setMyThreadTensionValue(float value);
    virtual void setOffset(float offset);

    // ---- not virtual ----
    void setMyMaxStroke(float maxStroke);
    void setMyMaxTraversingRangeMmLowerBound(float lower);
    void setMyMaxTraversingRangeMmUpperBound(float upper);
    void setMappingIsActive(bool active) { m_mappingIsActive = active; }
    void setNotifyDifferentMaxTraversingRangeOnly(bool only)
    {
        m_notifyDifferentMaxTraversingRangeOnly = only;
    }
    // One flag for all axes: the distributor sets it through the default axis and the ZLT axis
    // reads it.
    void setSendingSuppressed(bool suppressed) { s_sendingSuppressed = suppressed; }
    static bool isSendingSuppressed() { return s_sendingSuppressed; }

    static void setMovesEnabled(bool enabled) { s_movesEnabled = enabled; }
    static bool isMovesEnabled() { return s_movesEnabled; }

    bool isMappingActive() const { return m_mappingIsActive; }
    bool isNotifyDifferentMaxTraversingRangeOnly() const
    {
        return m_notifyDifferentMaxTraversingRangeOnly;
    }
    float getMyMaxStroke() const { return m_maxStroke; }
    float getMyMaxTraversingRangeMmLowerBound() const { return m_lowerBound; }
    float getMyMaxTraversingRangeMmUpperBound() const { return m_upperBound; }
    bool isMaxTraversingRangeChanged() const { return m_maxTraversingRangeChanged; }

    // The class-wide values back to their start (moves enabled, sending not suppressed, no
    // pressure sent yet): the registry's destruction does this, and tests that start afresh.
    static void resetClassWideState();

protected:
    // Both limits of the float range, each asked with 0 as the start value.
    void getClampLimits(float& low, float& high);
    void clearMaxTraversingRangeChanged() { m_maxTraversingRangeChanged = false; }

private:
    const char* m_label;
    bool m_mappingIsActive = false;
    bool m_notifyDifferentMaxTraversingRangeOnly = false;
    float m_maxStroke = 0.0F;
    float m_lowerBound = 0.0F;
    bool m_maxTraversingRangeChanged = true;
    float m_upperBound = 0.0F;

    static bool s_movesEnabled;
    static bool s_sendingSuppressed;
};

} // namespace SWC
