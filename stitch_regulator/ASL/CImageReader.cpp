#include "stitch_regulator/ASL/CImageReader.h"

#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinPath.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>
#include <memory>

namespace ASL
{

namespace
{

std::string hexByte(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string hexWord(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
    return text;
}

std::string shown(char c)
{
    if (c >= 0x21 && c <= 0x7E)
        return std::string("'") + c + "'";
    return hexByte(static_cast<unsigned char>(c));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One line of the image at a time, with the reason of the first refusal.
class CRecordParser
{
public:
    CRecordParser(std::string_view text, const std::string& fileName)
        : m_text(text), m_fileName(fileName)
    {
    }

    // The image's bytes from its start address; false with the reason in error.
    bool parse(std::vector<uint8_t>& bytes, uint32_t& startAddress, std::string& error)
    {
        bool first = true;
        uint32_t nextAddress = 0;
        for (;;)
        {
            ++m_line;
            if (m_at >= m_text.size())
                return refuse(error, "end-of-file record", "missing", "a record of type 01");
            if (m_text[m_at] != ':')
                return refuse(error, "start code", shown(m_text[m_at]), "':'");
            ++m_at;
            unsigned count = 0;
            unsigned address = 0;
            unsigned type = 0;
            if (!field(2, "byte count", count, error) || !field(4, "address", address, error) ||
                !field(2, "record type", type, error))
                return false;
            unsigned sum = count + (address >> 8) + (address & 0xFFu) + type;
            if (type != 0 && type != 1)
                return refuse(error, "record type", hexByte(type), "00 (data) or 01 (end of file)");
            if (type == 0 && count > CImageReader::MAX_RECORD_BYTES)
                return refuse(error, "byte count", std::to_string(count),
                              std::to_string(CImageReader::MAX_RECORD_BYTES) + " bytes");
            if (type == 1 && count != 0)
                return refuse(error, "byte count", std::to_string(count),
                              "0 for the end-of-file record");
            uint8_t data[CImageReader::MAX_RECORD_BYTES];
            for (unsigned i = 0; i < count; ++i)
            {
                unsigned value = 0;
                if (!field(2, "data", value, error))
                    return false;
                data[i] = static_cast<uint8_t>(value);
                sum += value;
            }
            unsigned checksum = 0;
            if (!field(2, "checksum", checksum, error))
                return false;
            const unsigned expected = (0x100u - (sum & 0xFFu)) & 0xFFu;
            if (checksum != expected)
                return refuse(error, "checksum", hexByte(checksum),
                              "the record's sum " + hexByte(expected));
            if (!lineEnd(type == 1, error))
                return false;
            if (type == 1)
                return true;
            if (first)
            {
                if ((address & 1u) != 0)
                    return refuse(error, "address", hexWord(address), "an even start address");
                startAddress = address;
                nextAddress = address;
                first = false;
            }
            else if (address != nextAddress)
            {
                return refuse(error, "address", hexWord(address),
                              "the next address " + hexWord(nextAddress) + " (no gap)");
            }
            if (nextAddress + count > 0x10000u)
                return refuse(error, "address", hexWord(address), "data below 0x10000");
            bytes.insert(bytes.end(), data, data + count);
            nextAddress += count;
        }
    }

private:
    bool refuse(std::string& error, const std::string& fieldName, const std::string& value,
                const std::string& limit) const
    {
        error = m_fileName + " line " + std::to_string(m_line) + ": field \"" + fieldName +
                "\" value " + value + ", expected " + limit;
        return false;
    }

    bool field(unsigned digits, const char* name, unsigned& value, std::string& error)
    {
        value = 0;
        for (unsigned i = 0; i < digits; ++i)
        {
            if (m_at >= m_text.size())
                return refuse(error, name, "cut at the end of the file",
                              std::to_string(digits) + " hex digits");
            const int digit = hexValue(m_text[m_at]);
            if (digit < 0)
                return refuse(error, name, shown(m_text[m_at]), "a hex digit");
            value = value * 16 + static_cast<unsigned>(digit);
            ++m_at;
        }
        return true;
    }

    // CR LF or LF; the end-of-file record may also end the text.
    bool lineEnd(bool last, std::string& error)
    {
        if (m_at < m_text.size() && m_text[m_at] == '\r')
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '\n')
        {
            ++m_at;
            return true;
        }
        if (m_at >= m_text.size() && last)
            return true;
        return refuse(error, "line end",
                      m_at < m_text.size() ? shown(m_text[m_at]) : "cut at the end of the file",
                      "CR LF or LF");
    }

    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_at = 0;
    unsigned m_line = 0;
};

} // namespace

bool CImageReader::readText(std::string_view text, const std::string& fileName, uint16_t pageWords,
                            PageList& pages, std::string& error)
{
    pages.clear();
    if (pageWords == 0 || pageWords > CPage::MAX_PAGE_WORDS)
    {
        error = fileName + ": page size " + std::to_string(pageWords) + " words, expected 1 to " +
                std::to_string(CPage::MAX_PAGE_WORDS);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint32_t start = 0;
    if (!CRecordParser(text, fileName).parse(bytes, start, error))
        return false;
    const std::size_t pageBytes = 2u * pageWords;
    for (std::size_t at = 0; at < bytes.size(); at += pageBytes)
    {
        const std::size_t end = at + pageBytes < bytes.size() ? at + pageBytes : bytes.size();
        std::vector<uint8_t> data(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(end));
        if ((data.size() & 1u) != 0)
            data.push_back(0xFF);
        pages.push_back(
            std::make_unique<CPage>(static_cast<uint32_t>((start + at) / 2), std::move(data)));
    }
    return true;
}

bool CImageReader::readFile(const std::string& fileName, PageList& pages, std::string& error)
{
    pages.clear();
    // The name comes from the update table: a plain file name, looked for in the data folder
    // and then on the card.
    if (fileName.empty() || !WinPath::staysInside(fileName) ||
        WinPath::baseName(fileName) != fileName)
    {
        error = fileName + ": cannot be opened";
        return false;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    std::string name;
    for (const std::string& candidate : {fileName, FSAI::CMemoryCard::importName(fileName)})
    {
        std::unique_ptr<FSAI::IReader> reader(factory->openReader(0, candidate));
        if (reader != nullptr && reader->isOk())
        {
            name = candidate;
            break;
        }
    }
    if (name.empty())
    {
        error = fileName + ": cannot be opened";
        return false;
    }
    // Read once: the digest is taken of the very bytes that are cut into pages.
    std::string text;
    std::string digest;
    if (!FSAI::CTrustList::readTrusted(name, MAX_TEXT_BYTES, text, digest, error))
        return false;
    return readText(text, fileName, CPage::getPageSize(), pages, error);
}

} // namespace ASL
