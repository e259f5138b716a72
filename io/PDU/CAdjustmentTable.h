// The adjustment table of a driver: maps an integer input to an integer output, by direct
// indexing over an equally spaced input range (with a resolution) or by a threshold scan
// (without one). Read from configuration; a resolution of 0 is stored as none. A value whose
// index has no entry (a table shorter than its range) finds nothing instead of reading past the
// table. Used on its owner's thread.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace PDU
{

class CAdjustmentTableEntry : public SERI::IComplexType
{
public:
    static constexpr const char* className = "CAdjustmentTableEntry";

    CAdjustmentTableEntry() = default;
    CAdjustmentTableEntry(int32_t inValue, int32_t index, int32_t outValue)
        : m_inValue(inValue), m_index(index), m_outValue(outValue)
    {
    }

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    int32_t getInValue() const { return m_inValue; }
    int32_t getIndex() const { return m_index; }
    int32_t getOutValue() const { return m_outValue; }

private:
    int32_t m_inValue = 0;
    int32_t m_index = 0;
    int32_t m_outValue = 0;
    uint16_t m_objectId = 1;
};

class CAdjustmentTable : public SERI::IComplexType
{
public:
    static constexpr const char* className = "CAdjustmentTable";

    CAdjustmentTable() = default;
    ~CAdjustmentTable() override;
    CAdjustmentTable(const CAdjustmentTable&) = delete;
    CAdjustmentTable& operator=(const CAdjustmentTable&) = delete;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // At or below the minimum: index 0. Above, clamped to the maximum: (value - minimum) /
    // resolution; false without a resolution.
    bool computeIndex(int32_t value, int& index) const;
    // The entry at the computed index; without a resolution the output of the first entry whose
    // input is above value, else of the last (an empty table leaves output as it is). False
    // when the computed index has no entry.
    bool lookup(int32_t value, int32_t& output) const;
    // Without a resolution by input value, else by index.
    void sort();

    void setRange(int32_t minimum, int32_t maximum, PARI::CNullableValue<int32_t> resolution);
    void addEntry(int32_t inValue, int32_t index, int32_t outValue);
    const PARI::CNullableValue<int32_t>& getResolution() const { return m_resolution; }
    size_t getEntryCount() const { return m_entries.size(); }
    const CAdjustmentTableEntry& getEntry(size_t i) const { return *m_entries[i]; }

private:
    int32_t m_max = 0;
    int32_t m_min = 0;
    PARI::CNullableValue<int32_t> m_resolution;
    uint16_t m_objectId = 1;
    std::vector<std::unique_ptr<CAdjustmentTableEntry>> m_entries;
};

} // namespace PDU
