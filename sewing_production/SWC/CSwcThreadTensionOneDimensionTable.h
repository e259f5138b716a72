// The default thread tension of the regular practical stitch patterns by stitch width and
// length: the stored correction table "SWC_TTARegPractical" holds ten times the tension under
// the two-key code, and this table answers a tenth of the blended value. Until it is loaded,
// or when storage does not hold the table, it answers nothing, so the pattern keeps its own
// tension. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcThreadTensionTable.h"

#include <memory>

namespace PDU
{
class CCorrectionTableHolder;
}

namespace SWC
{

class ISwcThreadTensionStrategy;

class CSwcThreadTensionOneDimensionTable : public ISwcThreadTensionTable
{
public:
    static constexpr const char* TABLE_NAME = "SWC_TTARegPractical";

    // The strategy lends the two-key lookup.
    explicit CSwcThreadTensionOneDimensionTable(const ISwcThreadTensionStrategy& lookup);
    ~CSwcThreadTensionOneDimensionTable() override;

    // Has storage load the table; true.
    bool load();
    bool getCorrespondingThreadTensionValue(double aKey1, double aKey2, double& aValue) override;
    bool isLoaded() const;

private:
    const ISwcThreadTensionStrategy& m_lookup;
    std::unique_ptr<PDU::CCorrectionTableHolder> m_table;
};

} // namespace SWC
