// The stitch-regulator foot: while it sews, the stitch length is its target. Each move sends
// the length made positive, in micrometres; nothing while sending is suppressed (the one
// class-wide flag). The foot counts as not available, and the axis neither asks nor clamps: the
// foot regulates what it is given. Its ranges come from the foot's last range report (default
// ±4.0 mm, smallest step ±0.4 mm); the whole-number queries answer in the foot's resolution.
// Sewing controller thread.
#pragma once

#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

namespace SWC
{

class CSwcAxisZLT : public CSwcLogicalAxis
{
public:
    CSwcAxisZLT() : CSwcLogicalAxis("CSwcAxisZLT") {}

    using CSwcLogicalAxis::doMove;
    void doMove(float target) override;
    void getMaxNegativeValue(int32_t& out) override;
    void getMaxNegativeValue(float& out) override;
    void getMaxValue(int32_t& out) override;
    void getMaxValue(float& out) override;
    void getMinNegativeValue(int32_t& out) override;
    void getMinNegativeValue(float& out) override;
    void getMinValue(int32_t& out) override;
    void getMinValue(float& out) override;

private:
    // The float query's answer in units of the foot's resolution; 0 without a range report.
    int32_t inResolution(void (CSwcAxisZLT::*query)(float&));

    ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender m_sender;
};

} // namespace SWC
