// The member table of one ZIP archive: read from the archive's central directory and the local
// header of every member, checked against the archive's size, sorted by lower-cased name and
// searched by bisection. Everything a member reader needs (where its data starts, how long it
// is, how it is stored, its CRC-32) is in its record, so readers never parse the archive.
// An archive that is not well formed (no end record, a header without its signature, an offset
// or a length past its bounds) is refused as a whole with an error text that names the archive,
// the value and the limit. A member whose name is longer than the limit cannot be addressed: it
// is left out of the table with a notice of its own, and every other member reads. Used by one
// thread at a time.
#pragma once

#include "persistence/PLA/IZIPDataSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PLA
{

class CZIPDirectory
{
public:
    // The longest member name; a member with a longer one is left out of the table.
    static constexpr uint32_t NAME_LIMIT = 63;

    struct CMember
    {
        char name[NAME_LIMIT + 1]; // lower-cased, zero-terminated
        uint32_t dataOffset;       // absolute offset of the member's data in the source
        uint32_t compressedSize;   // bytes of member data in the source
        uint32_t size;             // bytes of the member itself
        uint32_t crc;              // CRC-32 of the member itself
        uint16_t method;           // 0 stored; anything else is read as raw deflate
    };

    // Reads the table of the archive in the source; false (with an empty table and an error
    // text) when the archive is not well formed. The name is only used in the error text.
    bool read(IZIPDataSource& source, const std::string& archiveName);
    void clear();

    const std::vector<CMember>& getMembers() const { return m_members; }
    // Bytes in front of the archive proper (a stub before the first member).
    uint32_t getPrefixLength() const { return m_prefixLength; }
    const std::string& getError() const { return m_error; }
    // One text per member left out of the last table read for its long name: the archive, the
    // name's first NAME_LIMIT bytes and the limit.
    const std::vector<std::string>& getLeftOut() const { return m_leftOut; }

    // The member of that name, letter case ignored; null when absent.
    const CMember* find(const char* name) const;

    // The members a pattern selects, in table order. The pattern is lower-cased; a "*" at its
    // start selects names ending in the rest, a "*" further on selects names starting with the
    // text before it (the rest is dropped), no "*" selects the name itself; an empty pattern or
    // "*" selects all. The text is looked for at its first occurrence in the name only, so
    // "*.xml" does not select "a.xml.xml".
    std::vector<const CMember*> match(const std::string& pattern) const;

private:
    bool fail(std::string text);
    bool findEndRecord(IZIPDataSource& source, uint32_t& position);
    bool readMembers(IZIPDataSource& source, uint32_t count, uint32_t directoryStart,
                     uint32_t directorySize);

    std::vector<CMember> m_members;
    uint32_t m_prefixLength = 0;
    std::string m_archiveName;
    std::string m_error;
    std::vector<std::string> m_leftOut;
};

} // namespace PLA
