// The directional strategy that reads the emphasis from one stored table by the sewing angle
// ("SWC_TTADirectionFactor", SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING 4). The angle is
// used as received, not reduced to a turn: the table spans -360 to 720 degrees, so that 400
// gives what 40 gives. Without the table (not loaded yet, or not in storage) the emphasis is
// 1.0, no correction. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ASwcTTShifterStrategyDirectionalSewing.h"

#include <memory>

namespace SWC
{

class CSwcTTShifterStrategyDependingOnDirectionOnly : public ASwcTTShifterStrategyDirectionalSewing
{
public:
    static constexpr const char* CLASS_NAME = "SWC_TTADirectionFactor";

    explicit CSwcTTShifterStrategyDependingOnDirectionOnly(CSwcConfiguration* configuration);
    ~CSwcTTShifterStrategyDependingOnDirectionOnly() override;

    const char* getName() const override { return CLASS_NAME; }

    // Has storage load "SWC_TTADirectionFactor"; true.
    bool loadTables() override;
    using ISwcTTShifterStrategyDirectionalSewing::getCorrespondingThreadTensionValue;
    // The table's value at the key; aValue untouched before loadTables.
    void getCorrespondingThreadTensionValue(double aKey, double& aValue) override;
    // An angle without a value, or one that is no finite number, is ignored.
    void notifyOrientationChanged(const PARI::CParameterPtr& angle) override;

private:
    std::unique_ptr<PDU::CCorrectionTableHolder> m_table;
};

} // namespace SWC
