// The thirteen thread-tension strategies, one of each class, and which of them are current:
// the shifter (the empirical thread-consumption strategy at first, then the configured default
// or the one a stitch pattern asks for) and the directional-sewing strategy (none at first).
// The coordinate distributor owns one; it hands the current strategies the stitches, scale
// and angle changes, and passes the pattern's state outputs SEW_THREAD_TENSION_STRATEGY and
// SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING here to change them.
//
// Lives on the sewing controller thread; needs the axis registry and the pattern processor.
#pragma once

#include "parameters/PARI/CParameter.h"

#include <memory>

namespace SWC
{

class CSwcConfiguration;
class CSwcTTSDovkesStrategyNeedleStrokeControlled;
class CSwcTTSNeedlePositionControlled;
class CSwcTTSSignedNeedleStrokeControlled;
class CSwcTTSUnsignedNeedleStrokeControlled;
class CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled;
class CSwcTTShifterEmpiricalStrategyScaleXControlled;
class CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled;
class CSwcTTShifterStrategyDecorativeStitchPattern;
class CSwcTTShifterStrategyDependingOnDirectionAndScalings;
class CSwcTTShifterStrategyDependingOnDirectionOnly;
class CSwcTTShifterStrategyRegularPracticalStitchPattern;
class CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern;
class CSwcTTShifterStrategyScaleYOnlyStepStitchPattern;
class ISwcThreadTensionShifter;
class ISwcTTShifterStrategyDirectionalSewing;

class CSwcThreadTensionStrategies
{
public:
    // A null configuration is a broken invariant. No table is loaded yet.
    explicit CSwcThreadTensionStrategies(CSwcConfiguration* configuration);
    ~CSwcThreadTensionStrategies();
    CSwcThreadTensionStrategies(const CSwcThreadTensionStrategies&) = delete;
    CSwcThreadTensionStrategies& operator=(const CSwcThreadTensionStrategies&) = delete;

    // The shifter "DefaultThreadTensionShifter" names (whole and case-sensitive) becomes current
    // with the emphasis "DefaultThreadTensionShifterEmphasis"; a name of none leaves no shifter
    // current.
    void selectDefaultShifter();
    // The default shifter, the axis reset, then the stitch pattern's shifter when the value
    // asks for one that the configuration enables; the current shifter is activated.
    void setThreadTensionStrategy(const PARI::CParameterPtr& strategy);
    // 4 the direction-only, 5 the direction-and-scalings strategy, when the configuration
    // allows directional sewing; it is then told the pattern's orientation angle. Anything
    // else leaves none current.
    void setThreadTensionStrategyDirectionalSewing(const PARI::CParameterPtr& strategy);
    // The tables of the regular practical and of both directional strategies, each loaded
    // whatever the others gave; true when all three answered true.
    bool loadTables();

    ISwcThreadTensionShifter* getShifterStrategy() const { return m_shifter; }
    ISwcTTShifterStrategyDirectionalSewing* getDirectionalStrategy() const { return m_directional; }

    CSwcTTSNeedlePositionControlled& getNeedlePosition() const { return *m_needlePosition; }
    CSwcTTSDovkesStrategyNeedleStrokeControlled& getDovkes() const { return *m_dovkes; }
    CSwcTTSSignedNeedleStrokeControlled& getSigned() const { return *m_signed; }
    CSwcTTSUnsignedNeedleStrokeControlled& getUnsigned() const { return *m_unsigned; }
    CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled& getEmpiricalNeedleStroke() const
    {
        return *m_empiricalNeedleStroke;
    }
    CSwcTTShifterEmpiricalStrategyScaleXControlled& getEmpiricalScaleX() const
    {
        return *m_empiricalScaleX;
    }
    CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled& getEmpiricalThreadConsumption() const
    {
        return *m_empiricalThreadConsumption;
    }
    CSwcTTShifterStrategyDecorativeStitchPattern& getDecorative() const { return *m_decorative; }
    CSwcTTShifterStrategyDependingOnDirectionAndScalings& getDirectionAndScalings() const
    {
        return *m_directionAndScalings;
    }
    CSwcTTShifterStrategyDependingOnDirectionOnly& getDirectionOnly() const
    {
        return *m_directionOnly;
    }
    CSwcTTShifterStrategyRegularPracticalStitchPattern& getRegularPractical() const
    {
        return *m_regularPractical;
    }
    CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern& getPractical() const
    {
        return *m_practical;
    }
    CSwcTTShifterStrategyScaleYOnlyStepStitchPattern& getStep() const { return *m_step; }

private:
    CSwcConfiguration* m_configuration;
    std::unique_ptr<CSwcTTSNeedlePositionControlled> m_needlePosition;
    std::unique_ptr<CSwcTTSDovkesStrategyNeedleStrokeControlled> m_dovkes;
    std::unique_ptr<CSwcTTSSignedNeedleStrokeControlled> m_signed;
    std::unique_ptr<CSwcTTSUnsignedNeedleStrokeControlled> m_unsigned;
    std::unique_ptr<CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled> m_empiricalNeedleStroke;
    std::unique_ptr<CSwcTTShifterEmpiricalStrategyScaleXControlled> m_empiricalScaleX;
    std::unique_ptr<CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled>
        m_empiricalThreadConsumption;
    std::unique_ptr<CSwcTTShifterStrategyDecorativeStitchPattern> m_decorative;
    std::unique_ptr<CSwcTTShifterStrategyDependingOnDirectionAndScalings> m_directionAndScalings;
    std::unique_ptr<CSwcTTShifterStrategyDependingOnDirectionOnly> m_directionOnly;
    std::unique_ptr<CSwcTTShifterStrategyRegularPracticalStitchPattern> m_regularPractical;
    std::unique_ptr<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern> m_practical;
    std::unique_ptr<CSwcTTShifterStrategyScaleYOnlyStepStitchPattern> m_step;

    ISwcThreadTensionShifter* m_shifter = nullptr;
    ISwcTTShifterStrategyDirectionalSewing* m_directional = nullptr;
};

} // namespace SWC
