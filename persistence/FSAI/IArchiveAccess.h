// An archive of objects addressed by class id and object id (both 16-bit); an object's data is
// an opaque byte string. Implementations register a creator for their archive kind (1 flash
// file archive, 2 EEPROM service objects; kind 0 stays empty) during static initialisation,
// and the storage handler asks the creator table for the archive it needs. The table is
// written before main and only read afterwards.
#pragma once

#include <memory>
#include <string>

namespace FSAI
{

class IArchiveAccess
{
public:
    using Creator = IArchiveAccess* (*)(const std::string& name);
    enum EKind : int
    {
        eNoKind = 0,
        eFlashFile = 1,
        eEeprom = 2,
        eKindCount = 3
    };

    virtual ~IArchiveAccess() = default;

    virtual bool deleteAllOfClass(unsigned short clsId) = 0;
    // Iteration delivers the object id first.
    virtual bool getFirst(unsigned short& objId, unsigned short& clsId) = 0;
    virtual bool getNext(unsigned short& objId, unsigned short& clsId) = 0;
    virtual bool remove(unsigned short clsId, unsigned short objId) = 0;
    virtual bool read(unsigned short clsId, unsigned short objId, std::string& data) = 0;
    // Stores or replaces the object.
    virtual bool write(unsigned short clsId, unsigned short objId, const std::string& data) = 0;
    // Puts every object written so far on the medium, so that it outlives a power cut; true
    // when it is there. An archive that keeps its objects there at once has nothing to do.
    virtual bool sync() { return true; }
    // Keeps the archive as it is now beside it, once it was found damaged (the first time it
    // is asked); the name it is kept under, empty when nothing was kept (an archive without a
    // file of its own keeps nothing).
    virtual std::string keepDamagedCopy() { return std::string(); }

    // Enters the creator of a kind (0..2), replacing an earlier one.
    static void registerArchiveCreator(int kind, Creator creator);
    // A new archive of the kind; null when no creator is registered.
    static std::unique_ptr<IArchiveAccess> createArchive(int kind, const std::string& name);
};

} // namespace FSAI
