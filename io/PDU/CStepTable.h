// The step table of a stepper: rows of a position in millimetres and its step count, read from
// configuration, turned once (initialize) into two sorted indexes that convert either way by
// the nearest entry. A table read with more rows than an index can address is refused at
// reading. Used on its owner's thread.
#pragma once

#include "io/PDU/CSmartMap.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace PDU
{

class CStepTableRow : public SERI::IComplexType
{
public:
    static constexpr const char* className = "CStepTableRow";

    CStepTableRow() = default;
    CStepTableRow(double positionMm, int32_t step) : m_positionMm(positionMm), m_step(step) {}

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    double getPositionMm() const { return m_positionMm; }
    int32_t getStep() const { return m_step; }

private:
    uint16_t m_objectId = 1;
    double m_positionMm = 0.0;
    int32_t m_step = 0;
};

class CStepTable : public SERI::IComplexType
{
public:
    static constexpr const char* className = "CStepTable";

    CStepTable() = default;
    ~CStepTable() override;
    CStepTable(const CStepTable&) = delete;
    CStepTable& operator=(const CStepTable&) = delete;

    // The base read, then the check of the row count.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Builds the indexes from the rows and drops the rows; a second call does nothing.
    void initialize();
    // The nearest entry: millimetres becomes its position, steps its step. False before
    // initialize or on an empty table, the arguments unchanged.
    bool lookupByPosition(double& millimetres, int32_t& steps);
    bool lookupByStep(int32_t& steps, double& millimetres);

    bool isInitialized() const { return m_initialized; }
    void addRow(double positionMm, int32_t step);
    size_t getRowCount() const { return m_rows.size(); }

private:
    std::unique_ptr<CSmartMap<double, int32_t>> m_positionIndex;
    std::unique_ptr<CSmartMap<int32_t, double>> m_stepIndex;
    uint16_t m_objectId = 1;
    bool m_initialized = false;
    std::vector<std::unique_ptr<CStepTableRow>> m_rows;
};

} // namespace PDU
