/*
 * Maps object calls onto byte ranges of the EEPROM: the object id is looked up in the block table,
 * and the block found gives the offset and length passed to the registered device. Reading,
 * writing and erasing take the device lock for one block at a time, so a sequence of calls is not
 * atomic. Enumeration walks the table without asking the device, so erased blocks are still
 * listed.
 */
#include "persistence/FSAWin32/CEepRomArchiveSimulation.h"

#include "persistence/FSAI/IEepromDevice.h"

namespace FSAWin32
{

namespace
{

// Kind 2: the archive the class catalog names "Eeprom".
const bool s_eepromArchiveCreatorRegistered = (CEepRomArchiveSimulation::registerCreator(), true);

} // namespace

void CEepRomArchiveSimulation::registerCreator()
{
    FSAI::IArchiveAccess::registerArchiveCreator(FSAI::IArchiveAccess::eEeprom,
                                                 &CEepRomArchiveSimulation::create);
}

FSAI::IArchiveAccess* CEepRomArchiveSimulation::create(const std::string& /*name*/)
{
    (void)s_eepromArchiveCreatorRegistered;
    return new CEepRomArchiveSimulation();
}

bool CEepRomArchiveSimulation::erase(const CEepRomBlock& block)
{
    FSAI::IEepromDevice::CAcquire device;
    // Asked after CAcquire because its operator-> asserts on a missing device; while the lock is
    // held, deleteInstance cannot take the device away.
    if (!FSAI::IEepromDevice::hasInstance())
        return false;
    return device->writeServiceData(static_cast<int>(block.getOffset()),
                                    std::string(block.getSize(), '\xFF'));
}

bool CEepRomArchiveSimulation::deleteAllOfClass(unsigned short clsId)
{
    if (clsId != CEepRomBlockTable::EEPROM_BLOCK_CLASS_ID)
        return true;
    bool erased = true;
    for (const auto& entry : m_blocks.getBlocks())
        erased = erase(entry.second) && erased;
    return erased;
}

bool CEepRomArchiveSimulation::getFirst(unsigned short& objId, unsigned short& clsId)
{
    return m_blocks.getFirstBlock(objId, clsId);
}

bool CEepRomArchiveSimulation::getNext(unsigned short& objId, unsigned short& clsId)
{
    return m_blocks.getNextBlock(objId, clsId);
}

bool CEepRomArchiveSimulation::remove(unsigned short /*clsId*/, unsigned short objId)
{
    const CEepRomBlock* block = m_blocks.findBlock(objId);
    return block != nullptr && erase(*block);
}

bool CEepRomArchiveSimulation::read(unsigned short /*clsId*/, unsigned short objId,
                                    std::string& data)
{
    const CEepRomBlock* block = m_blocks.findBlock(objId);
    if (block == nullptr)
        return false;
    FSAI::IEepromDevice::CAcquire device;
    if (!FSAI::IEepromDevice::hasInstance())
        return false;
    // The whole block comes back whatever was last written: after 10 bytes go into block 101, a
    // read gives 64, the last 54 being older content.
    return device->readServiceData(static_cast<int>(block->getOffset()), data,
                                   static_cast<int>(block->getSize()));
}

bool CEepRomArchiveSimulation::write(unsigned short /*clsId*/, unsigned short objId,
                                     const std::string& data)
{
    const CEepRomBlock* block = m_blocks.findBlock(objId);
    // A longer string would run into the next block: 101 takes 64 bytes, and a 65th would land on
    // the first byte of 102.
    if (block == nullptr || data.size() > block->getSize())
        return false;
    FSAI::IEepromDevice::CAcquire device;
    if (!FSAI::IEepromDevice::hasInstance())
        return false;
    return device->writeServiceData(static_cast<int>(block->getOffset()), data);
}

} // namespace FSAWin32
