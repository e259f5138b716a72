/*
 * Records what a strategy sends during its run, then plays it back. prepare clears the old program
 * and runs the strategy with this object as its sink; direction, divisor, table and fixed item are
 * state that the next step copies into its entry. Entries keep bare pointers to the current
 * tables, so these must stay in place until playback ends. nextStep then walks the entries, while
 * the caller holds the microstep position.
 */
#include "io/IOPI/CStepperRampSingleStep.h"

#include "io/IOPI/CStepperRampStrategySetCalculatedCurrentTable.h"
#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"
#include "io/IOPI/IOPTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace IOPI
{

CStepperRampSingleStep::CStepperRampSingleStep()
{
    reset();
}

void CStepperRampSingleStep::reset()
{
    m_strategy.reset();
    m_forward = true;
    m_playPosition = -1;
    // Old entries stay in the array; the count alone says which are valid.
    m_entryCount = 0;
    m_itemIndex = -1;
    m_currentTableIndex = 0;
    m_stepDivisor = 0;
    m_repeatCount = 0;
    m_blockStart = 0;
    m_tables.fill(CTable{});
    m_leadPauseUs = 0;
    m_refused = false;
    resetBlockDepth();
}

void CStepperRampSingleStep::refuse(const char* reason)
{
    if (m_refused)
        return;
    // The run goes on after a refusal; prepare looks at the flag at the end.
    m_refused = true;
    const std::string name = m_strategy.isNull() ? std::string() : m_strategy->getStrategyName();
    traceIOP(TCSI::eError, "ramp of strategy '" + name + "' not recorded: " + reason);
}

bool CStepperRampSingleStep::prepare(const IStepperRampStrategyPtr& strategy, int32_t steps,
                                     int32_t timeUs)
{
    reset();
    m_strategy = strategy;
    if (m_strategy.isNull())
        return false;
    m_forward = steps >= 0;
    // The strategy gets a positive count, as the direction is kept apart. INT32_MIN has no
    // positive counterpart and becomes INT32_MAX.
    int32_t left = steps >= 0 ? steps : (steps == INT32_MIN ? INT32_MAX : -steps);
    int32_t time = timeUs;
    m_strategy->calculate(left, time, this);
    return left == 0 && !m_refused;
}

void CStepperRampSingleStep::beginBlock(int32_t count)
{
    m_repeatCount = count;
    m_blockStart = m_entryCount;
}

void CStepperRampSingleStep::endBlock()
{
    // The first pass is already recorded, so count - 1 copies follow: a block of 3 over entries 5
    // and 6 is copied to 7..8 and 9..10, and m_entryCount ends at 11. A count of 0 or 1 adds
    // nothing.
    const int length = m_entryCount - m_blockStart;
    const int64_t copies = std::max(0, m_repeatCount - 1);
    if (length > 0 && copies > 0)
    {
        if (m_entryCount + copies * length > MAX_ENTRIES)
        {
            refuse("more than 4000 steps");
        }
        else
        {
            for (int64_t n = 0; n < copies; ++n)
            {
                std::copy_n(m_entries.begin() + m_blockStart, length,
                            m_entries.begin() + m_entryCount);
                m_entryCount += length;
            }
        }
    }
    m_repeatCount = 0;
    m_blockStart = 0;
}

void CStepperRampSingleStep::waitUs(int32_t us)
{
    const uint32_t pause = us > 0 ? static_cast<uint32_t>(us) : 0;
    // A pause has no entry of its own but lengthens the step before it: 500 us and a wait of 10000
    // give 10500.
    uint32_t& target = m_entryCount == 0
                           ? m_leadPauseUs
                           : m_entries[static_cast<size_t>(m_entryCount - 1)].durationUs;
    target = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{target} + pause, UINT32_MAX));
}

void CStepperRampSingleStep::setCurrentTable(const int32_t* table, uint16_t index,
                                             IStepperRampStrategy* owner)
{
    if (index >= TABLE_SLOTS)
    {
        refuse("current table index above 19");
        return;
    }
    // The call brings no table size, so it comes from the owner's type. Any other owner leaves 0,
    // which makes a later step with this slot fail in advanceFor.
    uint16_t size = 0;
    if (auto* set = dynamic_cast<CStepperRampStrategySetCurrentTable*>(owner))
        size = static_cast<uint16_t>(std::min<size_t>(set->getTable().size(), UINT16_MAX));
    else if (dynamic_cast<CStepperRampStrategySetCalculatedCurrentTable*>(owner) != nullptr)
        size = CStepperRampStrategySetCalculatedCurrentTable::TABLE_SIZE;
    m_tables[index] = CTable{table, size};
}

void CStepperRampSingleStep::useCurrentTableItem(const uint32_t* itemIndex)
{
    m_itemIndex =
        itemIndex != nullptr && *itemIndex <= INT16_MAX ? static_cast<int>(*itemIndex) : -1;
}

// Table entries to move per step, or 0 when the pair cannot be played. Four undivided steps go
// once round either table: with 32 entries, divisor 1 moves 8 and divisor 4 moves 2.
int CStepperRampSingleStep::advanceFor(uint16_t tableSize, uint16_t divisor)
{
    if (tableSize == 16 && (divisor == 1 || divisor == 2 || divisor == 4))
        return 4 / divisor;
    if (tableSize == 32 && (divisor == 1 || divisor == 2 || divisor == 4 || divisor == 8))
        return 8 / divisor;
    return 0;
}

void CStepperRampSingleStep::step(uint16_t durationUs)
{
    if (m_entryCount >= MAX_ENTRIES)
    {
        refuse("more than 4000 steps");
        return;
    }
    const CTable table = m_currentTableIndex >= 0 && m_currentTableIndex < TABLE_SLOTS
                             ? m_tables[static_cast<size_t>(m_currentTableIndex)]
                             : CTable{};
    if (table.values == nullptr || m_stepDivisor == 0)
    {
        refuse("a step without current table or step divisor");
        return;
    }
    if (advanceFor(table.size, m_stepDivisor) == 0)
    {
        refuse("a step divisor the current table cannot play");
        return;
    }
    CEntry& entry = m_entries[static_cast<size_t>(m_entryCount++)];
    entry.table = table.values;
    entry.tableSize = table.size;
    entry.forward = m_forward;
    entry.stepDivisor = m_stepDivisor;
    entry.itemIndex = static_cast<int16_t>(m_itemIndex);
    entry.durationUs = durationUs;
    // A fixed item counts for one step; the next one moves on from there.
    m_itemIndex = -1;
}

int32_t CStepperRampSingleStep::currentAt(int position) const
{
    const CTable& table = m_currentTableIndex >= 0 && m_currentTableIndex < TABLE_SLOTS
                              ? m_tables[static_cast<size_t>(m_currentTableIndex)]
                              : CTable{};
    if (table.values == nullptr || table.size == 0)
        return 0;
    return table.values[((position % table.size) + table.size) % table.size];
}

bool CStepperRampSingleStep::nextStep(int& position, int32_t& current, uint32_t& durationUs)
{
    // Also true for an empty program, where both sides are -1. durationUs is then left unchanged.
    if (m_playPosition >= m_entryCount - 1)
    {
        current = currentAt(position);
        return false;
    }
    const CEntry& entry = m_entries[static_cast<size_t>(++m_playPosition)];
    const int size = entry.tableSize;
    if (entry.itemIndex >= 0)
    {
        position = entry.itemIndex % size;
    }
    else
    {
        const int advance = advanceFor(entry.tableSize, entry.stepDivisor);
        TCSI_ASSERT_TEXT(advance != 0, "recorded step the table cannot play");
        // The second modulo brings a negative remainder back into the table: from 1 backwards by 4
        // of 16 gives -3, then 13.
        position = (((position + (entry.forward ? advance : -advance)) % size) + size) % size;
    }
    current = entry.table[position];
    durationUs = entry.durationUs;
    return true;
}

void CStepperRampSingleStep::skipToDeceleration()
{
    if (m_playPosition < 0)
        return;
    const uint32_t now = m_entries[static_cast<size_t>(m_playPosition)].durationUs;
    for (int i = m_entryCount - 1; i >= 0; --i)
    {
        // Finds the last entry at least as fast as the present one; playback goes on behind it.
        // With 900, 600, 400, 400, 600, 900 and the first 600 playing, it is the second 600, so
        // 900 follows. The present entry itself matches at the latest, so playback cannot jump
        // back.
        if (m_entries[static_cast<size_t>(i)].durationUs <= now)
        {
            m_playPosition = i;
            return;
        }
    }
}

} // namespace IOPI
