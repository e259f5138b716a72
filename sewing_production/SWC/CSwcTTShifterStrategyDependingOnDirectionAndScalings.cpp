/*
 * Turns the sewing direction and the stitch's width and length into one emphasis for the thread
 * tension axis. loadTables() fills the eight sectors and must run before the selection means
 * anything. A new orientation picks one sector or two neighbours with a blend fraction, then goes
 * through notifyScaleChanged(), which looks up both tables and sets the emphasis. A change of
 * scale alone reuses the sectors picked last.
 */
#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionAndScalings.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcTTAAngleSector.h"

#include <cmath>
#include <utility>

namespace SWC
{

namespace
{

template <int Sector> bool makeAngleSector(std::unique_ptr<ISwcTTAAngleSector>& slot)
{
    // The concrete type is kept until load() is done, as the slot's interface has no load(). The
    // slot takes the sector whatever load() answered.
    auto sector = std::make_unique<TSwcTTAAngleSector<Sector>>();
    const bool loaded = sector->load();
    slot = std::move(sector);
    return loaded;
}

// Where each blend of two sectors starts, with its first sector; the sector alone ranges lie
// between them.
struct SSectorBlend
{
    double start;
    int first;
};

// Each blend spans 35 degrees from its start, so 10 runs to 45, where the next takes over, and
// that one ends at 80, where sector 2 stands alone.
constexpr double SECTOR_BLEND_WIDTH = 35.0;

} // namespace

CSwcTTShifterStrategyDependingOnDirectionAndScalings::
    CSwcTTShifterStrategyDependingOnDirectionAndScalings(CSwcConfiguration* configuration)
    : ASwcTTShifterStrategyDirectionalSewing(configuration)
{
}

CSwcTTShifterStrategyDependingOnDirectionAndScalings::
    ~CSwcTTShifterStrategyDependingOnDirectionAndScalings() = default;

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::loadTables()
{
    bool loaded = makeAngleSector<0>(m_sectors[0]);
    // Both selections start on sector 0, so a change of scale before the first orientation has a
    // sector to use. On a repeated load this also drops pointers to replaced sectors.
    m_first = m_sectors[0].get();
    m_second = m_sectors[0].get();
    // The call stands left of &&, so later sectors are loaded even after one has failed.
    loaded = makeAngleSector<1>(m_sectors[1]) && loaded;
    loaded = makeAngleSector<2>(m_sectors[2]) && loaded;
    loaded = makeAngleSector<3>(m_sectors[3]) && loaded;
    loaded = makeAngleSector<4>(m_sectors[4]) && loaded;
    loaded = makeAngleSector<5>(m_sectors[5]) && loaded;
    loaded = makeAngleSector<6>(m_sectors[6]) && loaded;
    loaded = makeAngleSector<7>(m_sectors[7]) && loaded;
    return loaded;
}

ISwcTTAAngleSector*
CSwcTTShifterStrategyDependingOnDirectionAndScalings::getSector(int sector) const
{
    return sector >= 0 && sector < 8 ? m_sectors[static_cast<size_t>(sector)].get() : nullptr;
}

void CSwcTTShifterStrategyDependingOnDirectionAndScalings::getCorrespondingThreadTensionValue(
    double, double&)
{
}

void CSwcTTShifterStrategyDependingOnDirectionAndScalings::selectAngleSectors(double angle)
{
    // The fraction has no effect when a sector stands alone, because both pointers are then equal
    // and their difference is zero.
    m_fraction = 0.5;
    double a = angle;
    if (a > 360.0)
    {
        // Whole turns off, as repeated subtraction would, but in one step: 720 becomes 360.
        a = std::fmod(a, 360.0);
        if (a == 0.0)
            a = 360.0;
    }
    static constexpr SSectorBlend blends[] = {{10, 0},  {45, 1},  {100, 2}, {135, 3},
                                              {190, 4}, {225, 5}, {280, 6}, {315, 7}};
    // The sectors that stand alone: below 10 and from 350 (or no number) sector 0, then
    // 80..100, 170..190 and 260..280.
    int alone = 0;
    for (const SSectorBlend& blend : blends)
    {
        // The end is exclusive: 45 leaves the first blend and opens the second with fraction 0,
        // which is sector 1 alone.
        if (a >= blend.start && a < blend.start + SECTOR_BLEND_WIDTH)
        {
            m_first = getSector(blend.first);
            // The remainder closes the circle: 332.5 lies in the blend from 315, giving sectors 7
            // and 0 with fraction 17.5 / 35 = 0.5.
            m_second = getSector((blend.first + 1) % 8);
            m_fraction = (a - blend.start) / SECTOR_BLEND_WIDTH;
            return;
        }
    }
    if (a >= 80.0 && a < 100.0)
        alone = 2;
    else if (a >= 170.0 && a < 190.0)
        alone = 4;
    else if (a >= 260.0 && a < 280.0)
        alone = 6;
    m_first = getSector(alone);
    m_second = m_first;
}

void CSwcTTShifterStrategyDependingOnDirectionAndScalings::notifyOrientationChanged(
    const PARI::CParameterPtr& angle)
{
    double degrees = 0.0;
    // An angle that cannot be read leaves sectors and emphasis as they were.
    if (!getAngleDegrees(angle, degrees))
        return;
    selectAngleSectors(degrees);
    // The new sectors take effect only through this call. The null parameter is fine because the
    // method ignores its argument.
    static_cast<void>(notifyScaleChanged(PARI::CParameterPtr()));
}

double CSwcTTShifterStrategyDependingOnDirectionAndScalings::sectorEmphasis(
    ISwcTTAAngleSector* sector, double width, double length) const
{
    // A sector without a loaded table counts as 1.0 and still takes part in the blend: 1.0 and 1.4
    // at fraction 0.5 give 1.2.
    if (sector == nullptr || sector->getTable() == nullptr || !sector->getTable()->isLoaded())
        return 1.0;
    double emphasis = 0.0;
    getCorrespondingThreadTensionValue(width, length, emphasis, sector->getTable());
    return emphasis;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::notifyScaleChanged(
    const PARI::CParameterPtr&)
{
    // Without a linked thread tension parameter the axis keeps its last emphasis.
    if (getUspProcessor()->getControlLinkParameter(PARI::SEW_THREAD_TENSION).isNull())
        return false;
    const double width = getStitchWidthMm();
    const double length = getStitchLengthMm();
    const double first = sectorEmphasis(m_first, width, length);
    const double second = sectorEmphasis(m_second, width, length);
    // Linear blend: 1.2 and 1.6 at fraction 0.25 give 1.3.
    getThreadTensionAxis().setEmphasis(static_cast<float>(first + (second - first) * m_fraction));
    return true;
}

} // namespace SWC
