// The directional strategy that blends the emphasis of two neighbouring angle sectors by the
// sewing angle, each sector's emphasis taken from its table by the stitch's width and length
// (SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING 5). Sectors lie 45 degrees apart; around 0,
// 90, 180 and 270 a sector stands alone over 20 degrees, in between two sectors are blended
// over 35 degrees:
//
//     angle    <10 10..45 45..80 80..100 100..135 135..170 170..190 190..225 225..260 ...
//     sectors   0   0+1    1+2     2       2+3      3+4      4        4+5      5+6    ...
//     angle   260..280 280..315 315..350 >=350
//     sectors    6       6+7      7+0      0
//
// Each range includes its lower bound; the fraction of the second sector is (angle - start) /
// 35. Angles above 360 are reduced by whole turns (360 itself stays), negative ones are not.
// The pair and the fraction of the last angle stay, so a later scale change recomputes the
// emphasis for it. A sector without a stored table counts as emphasis 1.0, no correction.
// Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ASwcTTShifterStrategyDirectionalSewing.h"

#include <array>
#include <memory>

namespace SWC
{

class ISwcTTAAngleSector;

class CSwcTTShifterStrategyDependingOnDirectionAndScalings
    : public ASwcTTShifterStrategyDirectionalSewing
{
public:
    // The name keeps its three blanks.
    static constexpr const char* CLASS_NAME = "Tut gar Nix   SWC_TTADirectionFactor";

    explicit CSwcTTShifterStrategyDependingOnDirectionAndScalings(CSwcConfiguration* configuration);
    ~CSwcTTShifterStrategyDependingOnDirectionAndScalings() override;

    const char* getName() const override { return CLASS_NAME; }

    // Makes and loads the eight sectors; the pair starts as sector 0 alone. True.
    bool loadTables() override;
    using ISwcTTShifterStrategyDirectionalSewing::getCorrespondingThreadTensionValue;
    // Does nothing.
    void getCorrespondingThreadTensionValue(double aKey, double& aValue) override;
    // Selects the sectors of the angle and recomputes the emphasis; an angle without a value,
    // or one that is no finite number, is ignored.
    void notifyOrientationChanged(const PARI::CParameterPtr& angle) override;
    // The argument is not used: the emphasis of the current pair at the stitch's width and
    // length. False without the control link SEW_THREAD_TENSION.
    bool notifyScaleChanged(const PARI::CParameterPtr& changed) override;

    void selectAngleSectors(double angle);

    // Null until loadTables.
    ISwcTTAAngleSector* getSector(int sector) const;
    ISwcTTAAngleSector* getFirstSector() const { return m_first; }
    ISwcTTAAngleSector* getSecondSector() const { return m_second; }
    double getSectorFraction() const { return m_fraction; }

private:
    // The sector's emphasis at width and length; 1.0 without a sector or a stored table.
    double sectorEmphasis(ISwcTTAAngleSector* sector, double width, double length) const;

    double m_fraction = 0.5;
    std::array<std::unique_ptr<ISwcTTAAngleSector>, 8> m_sectors;
    ISwcTTAAngleSector* m_first = nullptr;
    ISwcTTAAngleSector* m_second = nullptr;
};

} // namespace SWC
