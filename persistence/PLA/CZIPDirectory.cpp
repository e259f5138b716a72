#include "persistence/PLA/CZIPDirectory.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace PLA
{

namespace
{

constexpr uint32_t kZipEndRecordSize = 22;
constexpr uint32_t kZipCentralHeaderSize = 46;
constexpr uint32_t kZipLocalHeaderSize = 30;
constexpr uint32_t kZipMaxCommentLength = 65535;
constexpr uint32_t kZipEndSignature = 0x06054b50;
constexpr uint32_t kZipCentralSignature = 0x02014b50;
constexpr uint32_t kZipLocalSignature = 0x04034b50;

uint16_t zipLe16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t zipLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void zipToLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool zipNameLess(const CZIPDirectory::CMember& a, const CZIPDirectory::CMember& b)
{
    return std::strncmp(a.name, b.name, sizeof a.name) < 0;
}

} // namespace

void CZIPDirectory::clear()
{
    m_members.clear();
    m_members.shrink_to_fit();
    m_leftOut.clear();
    m_prefixLength = 0;
}

bool CZIPDirectory::fail(std::string text)
{
    clear();
    m_error = "ZIP archive '" + m_archiveName + "': " + text;
    return false;
}

bool CZIPDirectory::read(IZIPDataSource& source, const std::string& archiveName)
{
    clear();
    m_archiveName = archiveName;
    m_error.clear();

    uint32_t endPosition = 0;
    if (!findEndRecord(source, endPosition))
        return false;
    unsigned char end[kZipEndRecordSize];
    if (source.readAt(endPosition, end, sizeof end) != static_cast<int32_t>(sizeof end))
        return fail("end record at offset " + std::to_string(endPosition) + " cannot be read");
    const uint32_t count = zipLe16(end + 8);
    const uint32_t directorySize = zipLe32(end + 12);
    const uint32_t directoryOffset = zipLe32(end + 16);
    if (uint64_t{directoryOffset} + directorySize > endPosition)
        return fail("central directory at offset " + std::to_string(directoryOffset) + " of " +
                    std::to_string(directorySize) + " bytes passes the end record at offset " +
                    std::to_string(endPosition));
    m_prefixLength = endPosition - directoryOffset - directorySize;
    return readMembers(source, count, m_prefixLength + directoryOffset, directorySize);
}

// The end record is the last "PK\5\6" whose comment reaches the end of the file; an archive with
// bytes appended after it is still found by its last signature that fits in the file.
bool CZIPDirectory::findEndRecord(IZIPDataSource& source, uint32_t& position)
{
    const uint32_t fileSize = source.getSize();
    if (fileSize < kZipEndRecordSize)
        return fail("file of " + std::to_string(fileSize) + " bytes is shorter than an end record");
    const uint32_t tailSize = std::min(fileSize, kZipEndRecordSize + kZipMaxCommentLength);
    const uint32_t tailStart = fileSize - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (source.readAt(tailStart, tail.data(), static_cast<int32_t>(tailSize)) !=
        static_cast<int32_t>(tailSize))
        return fail("the last " + std::to_string(tailSize) + " bytes cannot be read");

    bool found = false;
    for (uint32_t i = tailSize - kZipEndRecordSize + 1; i-- > 0;)
    {
        if (zipLe32(&tail[i]) != kZipEndSignature)
            continue;
        const uint32_t commentLength = zipLe16(&tail[i + 20]);
        if (!found || i + kZipEndRecordSize + commentLength == tailSize)
        {
            position = tailStart + i;
            found = true;
            if (i + kZipEndRecordSize + commentLength == tailSize)
                return true;
        }
    }
    return found ? true : fail("no end record in the last " + std::to_string(tailSize) + " bytes");
}

bool CZIPDirectory::readMembers(IZIPDataSource& source, uint32_t count, uint32_t directoryStart,
                                uint32_t directorySize)
{
    std::vector<unsigned char> directory(directorySize);
    if (source.readAt(directoryStart, directory.data(), static_cast<int32_t>(directorySize)) !=
        static_cast<int32_t>(directorySize))
        return fail("central directory of " + std::to_string(directorySize) +
                    " bytes cannot be read");
    m_members.reserve(std::min<uint32_t>(count, directorySize / kZipCentralHeaderSize));

    uint64_t cursor = 0;
    for (uint32_t index = 0; index < count; ++index)
    {
        auto entry = [index] { return "central header " + std::to_string(index); };
        if (cursor + kZipCentralHeaderSize > directorySize)
            return fail(entry() + " passes the end of the central directory (" +
                        std::to_string(directorySize) + " bytes)");
        const unsigned char* header = &directory[cursor];
        if (zipLe32(header) != kZipCentralSignature)
            return fail(entry() + " has no signature");
        const uint32_t nameLength = zipLe16(header + 28);
        const uint32_t extraLength = zipLe16(header + 30);
        const uint32_t commentLength = zipLe16(header + 32);
        const uint64_t next =
            cursor + kZipCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > directorySize)
            return fail(entry() + " passes the end of the central directory (" +
                        std::to_string(directorySize) + " bytes)");
        if (nameLength > NAME_LIMIT)
        {
            const std::string shown(reinterpret_cast<const char*>(header + kZipCentralHeaderSize),
                                    NAME_LIMIT);
            m_leftOut.push_back("ZIP archive '" + m_archiveName + "': member '" + shown +
                                "...' is left out: its name of " + std::to_string(nameLength) +
                                " bytes is longer than the limit of " + std::to_string(NAME_LIMIT));
            cursor = next;
            continue;
        }

        CMember member{};
        std::string name(reinterpret_cast<const char*>(header + kZipCentralHeaderSize), nameLength);
        zipToLower(name);
        std::memcpy(member.name, name.data(), nameLength);
        member.method = zipLe16(header + 10);
        member.crc = zipLe32(header + 16);
        member.compressedSize = zipLe32(header + 20);
        member.size = zipLe32(header + 24);
        auto who = [&name] { return "member '" + name + "'"; };

        // The data follows the member's local header, whose name and extra field may differ in
        // length from those of its central header (Info-ZIP writes different extra fields).
        const uint64_t local = uint64_t{m_prefixLength} + zipLe32(header + 42);
        if (local + kZipLocalHeaderSize > directoryStart)
            return fail(who() + ": local header at offset " + std::to_string(local) +
                        " passes the central directory at offset " +
                        std::to_string(directoryStart));
        unsigned char localHeader[kZipLocalHeaderSize];
        if (source.readAt(static_cast<uint32_t>(local), localHeader, sizeof localHeader) !=
            static_cast<int32_t>(sizeof localHeader))
            return fail(who() + ": local header cannot be read");
        if (zipLe32(localHeader) != kZipLocalSignature)
            return fail(who() + ": local header at offset " + std::to_string(local) +
                        " has no signature");
        const uint64_t data =
            local + kZipLocalHeaderSize + zipLe16(localHeader + 26) + zipLe16(localHeader + 28);
        if (data + member.compressedSize > directoryStart)
            return fail(who() + ": data at offset " + std::to_string(data) + " of " +
                        std::to_string(member.compressedSize) +
                        " bytes passes the central directory at offset " +
                        std::to_string(directoryStart));
        if (member.method == 0 && member.compressedSize != member.size)
            return fail(who() + ": stored with " + std::to_string(member.compressedSize) +
                        " bytes of data for a size of " + std::to_string(member.size));
        member.dataOffset = static_cast<uint32_t>(data);
        m_members.push_back(member);
        cursor = next;
    }
    std::sort(m_members.begin(), m_members.end(), zipNameLess);
    return true;
}

const CZIPDirectory::CMember* CZIPDirectory::find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    std::string key(name);
    if (key.size() > NAME_LIMIT)
        return nullptr;
    zipToLower(key);
    CMember probe{};
    std::memcpy(probe.name, key.data(), key.size());
    auto it = std::lower_bound(m_members.begin(), m_members.end(), probe, zipNameLess);
    if (it == m_members.end() || zipNameLess(probe, *it))
        return nullptr;
    return &*it;
}

std::vector<const CZIPDirectory::CMember*> CZIPDirectory::match(const std::string& pattern) const
{
    enum class Mode
    {
        Exact,
        Prefix,
        Suffix
    };
    std::string text = pattern;
    zipToLower(text);
    Mode mode = Mode::Exact;
    const size_t star = text.find('*');
    if (star == 0)
    {
        text.erase(0, 1);
        mode = Mode::Suffix;
    }
    else if (star != std::string::npos)
    {
        text.erase(star);
        mode = Mode::Prefix;
    }

    std::vector<const CMember*> matches;
    for (const CMember& member : m_members)
    {
        const std::string_view name(member.name);
        bool selected = text.empty();
        if (!selected)
        {
            const size_t at = name.find(text);
            if (at == std::string_view::npos)
                selected = false;
            else if (name.size() == text.size())
                selected = true;
            else if (mode == Mode::Prefix)
                selected = at == 0;
            else if (mode == Mode::Suffix)
                selected = at + text.size() == name.size();
        }
        if (selected)
            matches.push_back(&member);
    }
    return matches;
}

} // namespace PLA
