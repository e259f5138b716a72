// The fixed layout of the EEPROM's service area: seven blocks, each holding one service object
// of class 1032 addressed by its block id. The table is complete when constructed; only its
// enumeration cursor changes afterwards, so one enumeration runs at a time. Used by the EEPROM
// service-object archive on the storage handler's thread.
#pragma once

#include "persistence/FSAWin32/CEepRomBlock.h"

#include <cstdint>
#include <map>

namespace FSAWin32
{

class CEepRomBlockTable
{
public:
    static constexpr uint16_t EEPROM_BLOCK_CLASS_ID = 1032;

    CEepRomBlockTable();

    // The block with the id, null when there is none; valid as long as the table.
    CEepRomBlock* findBlock(unsigned id);
    // Positions on the lowest id; false (outputs untouched) when the table is empty.
    bool getFirstBlock(unsigned short& objectId, unsigned short& classId);
    // The next higher id; false (outputs untouched) after the last, and before getFirstBlock.
    bool getNextBlock(unsigned short& objectId, unsigned short& classId);

    const std::map<uint32_t, CEepRomBlock>& getBlocks() const { return m_blocks; }

private:
    bool deliver(unsigned short& objectId, unsigned short& classId);

    std::map<uint32_t, CEepRomBlock>::iterator m_cursor;
    bool m_cursorSet = false;
    std::map<uint32_t, CEepRomBlock> m_blocks;
};

} // namespace FSAWin32
