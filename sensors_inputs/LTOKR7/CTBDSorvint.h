// The thread-break detector that counts down a credit of stitches ("SorvintsThreadBreakDetector"):
// every stitch whose bobbin moved forward grants Factor × (fabric movement in mm)^Exponent
// stitches of credit; each stitch without forward movement uses one; the first such stitch
// after the credit is used up is a break. A declutched stitch hands its movement and
// increments on to the next clutched one.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "sensors_inputs/LTOKR7/IThreadBreakDetector.h"

namespace LTOKR7
{

class CTBDSorvint : public IThreadBreakDetector
{
public:
    static constexpr const char* className = "SorvintsThreadBreakDetector";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void reset() override;
    bool detect(int32_t increments, float deltaXMm, float deltaYMm, bool needleBarDeclutched,
                bool ignore) override;

    void setFactor(float factor) { m_factor = factor; }
    void setExponent(float exponent) { m_exponent = exponent; }
    float getFactor() const { return m_factor; }
    float getExponent() const { return m_exponent; }
    int32_t getCredit() const { return m_cnt; }

private:
    float m_accX = 0.0f;
    float m_accY = 0.0f;
    int32_t m_accIncrements = 0;
    int32_t m_cnt = 0;
    float m_exponent = 0.0f;
    float m_factor = 0.0f;
};

} // namespace LTOKR7
