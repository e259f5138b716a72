// The shifter of the regular practical stitch patterns (SEW_THREAD_TENSION_STRATEGY 4): the
// pattern's default tension comes from the stored table "SWC_TTARegPractical" by the stitch's
// width and length, and a tension the user set (TEMP above DEFAULT) moves along with it,
// scaled by the user-value factor of "SWC_TTARegPractFactor" at the new size over the factor
// at the size of the last publication. While SEW_SHOW_THREAD_TENSION_STRATEGY is published as
// false nothing is published: the axis offset carries the table's value over the user's (or
// the pattern's) tension instead.
//
// Sewing controller thread. The first notification after initLastScales publishes only the
// default and leaves the user's TEMP value alone.
#pragma once

#include "serialisation/SERI/IComplexType.h"
#include "sewing_production/SWC/ISwcThreadTensionShifter.h"

#include <memory>

namespace PDU
{
class CCorrectionTableHolder;
}

namespace SWC
{

class CSwcThreadTensionOneDimensionTable;
class CSwcThreadTensionTable;
class ISwcThreadTensionTable;

class CSwcTTShifterStrategyRegularPracticalStitchPattern : public ISwcThreadTensionShifter,
                                                           public SERI::IComplexType
{
public:
    static constexpr const char* CLASS_NAME = "SWC_TTARegPractFactor";

    explicit CSwcTTShifterStrategyRegularPracticalStitchPattern(CSwcConfiguration* configuration);
    ~CSwcTTShifterStrategyRegularPracticalStitchPattern() override;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext&) override {}
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // The argument is not used; answers whether the table gave a tension. A table storage did
    // not hold changes nothing: the pattern keeps its own tension.
    bool notifyScaleChanged(const PARI::CParameterPtr& changed) override;
    // notifyScaleChanged with the control link SEW_SCALE_X.
    void activate() override;

    using ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue;
    // The active table's tension at width and length (mm).
    virtual bool getCorrespondingThreadTensionValue(double aKey1, double aKey2, double& aValue);
    // The practical stitch's breakpoint table at the key; true.
    virtual bool getCorrespondingThreadTensionValue(double aKey, double& aValue);
    // The factor of "SWC_TTARegPractFactor" at width and length; left alone before loadTables.
    virtual void getUserValueFactor(double width, double length, double& factor);

    // Loads both tensions tables and the factor table and makes the one-dimension table active;
    // true (a table storage did not hold is traced when it is loaded).
    bool loadTables();
    // Remembers the current width and length (each only when its scale has a value) and marks
    // the next notification as the first.
    void initLastScales();
    // A null table is a broken invariant.
    void setActiveTable(ISwcThreadTensionTable* table);

    double getLastScaleX() const { return m_lastScaleX; }
    double getLastScaleY() const { return m_lastScaleY; }
    bool isFirstNotification() const { return m_firstNotification; }

private:
    uint16_t m_objectId = 1;
    bool m_firstNotification = true;
    double m_lastScaleX = 0.0;
    double m_lastScaleY = 0.0;
    std::unique_ptr<CSwcThreadTensionOneDimensionTable> m_oneDimensionTable;
    std::unique_ptr<CSwcThreadTensionTable> m_serializableTable;
    ISwcThreadTensionTable* m_activeTable;
    std::unique_ptr<PDU::CCorrectionTableHolder> m_factorTable;
};

} // namespace SWC
