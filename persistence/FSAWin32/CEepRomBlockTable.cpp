/*
 * Builds a map of blocks ordered by id and walks it with a single member cursor. getFirstBlock
 * places the cursor, getNextBlock advances it, and both hand out the entry through deliver.
 * findBlock leaves the cursor alone, so lookups may happen during a walk.
 */
#include "persistence/FSAWin32/CEepRomBlockTable.h"

namespace FSAWin32
{

CEepRomBlockTable::CEepRomBlockTable()
{
    // Bytes 128 to 383 of the area belong to no block; 201 to 801 lie back to back.
    static constexpr CEepRomBlock layout[] = {
        CEepRomBlock(101, 0, 64),    CEepRomBlock(102, 64, 64),   CEepRomBlock(201, 384, 56),
        CEepRomBlock(203, 440, 232), CEepRomBlock(602, 672, 176), CEepRomBlock(701, 848, 176),
        CEepRomBlock(801, 1024, 232)};
    for (const CEepRomBlock& block : layout)
        m_blocks.emplace(block.getId(), block);
    m_cursor = m_blocks.end();
}

CEepRomBlock* CEepRomBlockTable::findBlock(unsigned id)
{
    auto found = m_blocks.find(id);
    return found != m_blocks.end() ? &found->second : nullptr;
}

bool CEepRomBlockTable::getFirstBlock(unsigned short& objectId, unsigned short& classId)
{
    m_cursor = m_blocks.begin();
    m_cursorSet = true;
    return deliver(objectId, classId);
}

bool CEepRomBlockTable::getNextBlock(unsigned short& objectId, unsigned short& classId)
{
    // The end is tested before stepping because incrementing an end iterator is undefined; once
    // past block 801, calls keep answering false until getFirstBlock restarts the walk.
    if (!m_cursorSet || m_cursor == m_blocks.end())
        return false;
    ++m_cursor;
    return deliver(objectId, classId);
}

bool CEepRomBlockTable::deliver(unsigned short& objectId, unsigned short& classId)
{
    if (m_cursor == m_blocks.end())
        return false;
    objectId = static_cast<unsigned short>(m_cursor->first);
    classId = EEPROM_BLOCK_CLASS_ID;
    return true;
}

} // namespace FSAWin32
