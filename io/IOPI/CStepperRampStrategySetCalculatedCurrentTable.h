// Installs a calculated 32-entry coil-current table (one electrical turn of sine and cosine
// scaled by CurrentFactor) under TableIdx at the sink; makes no steps. Each entry holds |a| in
// bits 24-31, |b| in bits 16-23 and the sign and zero flags in bits 0-7. The table is rebuilt
// when the strategy has been read; a factor outside 0..1 is refused with the tree.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <array>

namespace IOPI
{

class CStepperRampStrategySetCalculatedCurrentTable : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategySetCalculatedCurrentTable";
    static constexpr int TABLE_SIZE = 32;

    CStepperRampStrategySetCalculatedCurrentTable();

    const char* getName() const override { return className; }
    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return 0; }
    std::string checkAttributes() override;

    // Sets the settings and rebuilds the table (a factor outside 0..1 is a broken invariant).
    void configure(uint16_t index, double factor, bool reverseOrder);
    const std::array<int32_t, TABLE_SIZE>& getTable() const { return m_table; }

    // The entry of step k of the turn.
    static int32_t calculateEntry(double factor, int k);

private:
    void rebuild();

    uint16_t m_tableIdx = 0;
    double m_currentFactor = 1.0;
    bool m_reverseOrder = false;
    std::array<int32_t, TABLE_SIZE> m_table{};
};

} // namespace IOPI
