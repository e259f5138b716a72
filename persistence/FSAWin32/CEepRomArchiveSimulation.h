// The EEPROM's service objects as an object archive (archive kind 2, the catalog's archive
// "Eeprom"): each object lives in a fixed block of the service area, addressed by its object
// id, the block id; class ids given to it are ignored, and every object reports class 1032.
// Data goes through the registered EEPROM device under its lock. Removing an object erases its
// block (all 0xFF). Used on the storage handler's thread; one enumeration at a time.
#pragma once

#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/FSAWin32/CEepRomBlockTable.h"

#include <string>

namespace FSAWin32
{

class CEepRomArchiveSimulation : public FSAI::IArchiveAccess
{
public:
    CEepRomArchiveSimulation() = default;

    // Erases every block when asked for class 1032; other classes have no objects here.
    bool deleteAllOfClass(unsigned short clsId) override;
    bool getFirst(unsigned short& objId, unsigned short& clsId) override;
    bool getNext(unsigned short& objId, unsigned short& clsId) override;
    // Erases the object's block; false for an id without a block or when it cannot be erased.
    bool remove(unsigned short clsId, unsigned short objId) override;
    // All bytes of the object's block.
    bool read(unsigned short clsId, unsigned short objId, std::string& data) override;
    // False, writing nothing, for data longer than the block; bytes after the data keep theirs.
    bool write(unsigned short clsId, unsigned short objId, const std::string& data) override;

    // The creator registered for archive kind 2; the name is not used.
    static FSAI::IArchiveAccess* create(const std::string& name);
    static void registerCreator();

private:
    bool erase(const CEepRomBlock& block);

    CEepRomBlockTable m_blocks;
};

} // namespace FSAWin32
