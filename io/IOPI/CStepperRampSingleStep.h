// The single-step recorder: the sink of a real strategy run that records the step program of
// one move (durations, directions, step divisors, current tables, fixed table items) and then
// plays it back step by step as microstep positions, coil-current values and the time to the
// next step. The emulated stepper executes its prepared motions with it.
//
// One fixed block of 4000 entries and 20 table slots: nothing is allocated while recording or
// playing; a repeated block is copied entry by entry. A program the recorder cannot hold or
// play (too long, a step without table or divisor, a divisor the table cannot take) makes
// prepare fail with a trace instead of ending the process, so playback never meets one.
// Durations are held in 32 bits, so long pauses after a step do not wrap. A pause before the
// first step is kept as the lead pause of the move. Used on its stepper's thread only.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <array>
#include <cstdint>

namespace IOPI
{

class CStepperRampSingleStep : public IStepperRampStrategy::IStepperRampCB
{
public:
    static constexpr int MAX_ENTRIES = 4000;
    static constexpr int TABLE_SLOTS = 20;

    struct CEntry
    {
        const int32_t* table = nullptr;
        uint16_t tableSize = 0;
        bool forward = true;
        uint16_t stepDivisor = 0;
        int16_t itemIndex = -1;
        uint32_t durationUs = 0;
    };

    CStepperRampSingleStep();

    void reset();
    // Records the move of steps (backwards when negative) under the strategy with the time
    // budget; true when the strategy made every step and the program could be recorded.
    bool prepare(const IStepperRampStrategyPtr& strategy, int32_t steps, int32_t timeUs);
    // The next step: the microstep position moves (or takes the entry's fixed item), current is
    // the table value there, duration the time to the following step. False after the last
    // entry: the position stays and current is the value there (0 without a table).
    bool nextStep(int& position, int32_t& current, uint32_t& durationUs);
    // An early stop: continue from the end of the recorded ramp at the present speed.
    void skipToDeceleration();

    int getEntryCount() const { return m_entryCount; }
    const CEntry& getEntry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    int getPlayPosition() const { return m_playPosition; }
    uint32_t getLeadPauseUs() const { return m_leadPauseUs; }
    const IStepperRampStrategyPtr& getStrategy() const { return m_strategy; }

    // The sink.
    void endBlock() override;
    void waitUs(int32_t us) override;
    void invertDirection() override { m_forward = !m_forward; }
    void beginBlock(int32_t count) override;
    void setCurrentTable(const int32_t* table, uint16_t index,
                         IStepperRampStrategy* owner) override;
    void step(uint16_t durationUs) override;
    void useCurrentTable(uint16_t index) override { m_currentTableIndex = index; }
    void useCurrentTableItem(const uint32_t* itemIndex) override;
    void setStepDivisor(uint16_t divisor) override { m_stepDivisor = divisor; }

private:
    struct CTable
    {
        const int32_t* values = nullptr;
        uint16_t size = 0;
    };
    // Marks the recording failed with a trace (the first reason only).
    void refuse(const char* reason);
    static int advanceFor(uint16_t tableSize, uint16_t divisor);
    int32_t currentAt(int position) const;

    int m_currentTableIndex = 0;
    int m_itemIndex = -1;
    int m_blockStart = 0;
    int m_repeatCount = 0;
    uint16_t m_stepDivisor = 0;
    bool m_forward = true;
    int m_playPosition = -1;
    std::array<CTable, TABLE_SLOTS> m_tables{};
    int m_entryCount = 0;
    std::array<CEntry, MAX_ENTRIES> m_entries{};
    IStepperRampStrategyPtr m_strategy;
    uint32_t m_leadPauseUs = 0;
    bool m_refused = false;
};

} // namespace IOPI
