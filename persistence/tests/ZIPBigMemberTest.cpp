// A small archive whose member inflates to 1 GiB costs bounded memory: read whole (as object
// files read members) it is refused with an error that says why, read as a stream it goes
// through, and random access to it is refused; the process's peak memory stays far below the
// member's size (getrusage).
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/PLA/CZIPFileReader.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/WinFiles.h"
#include "platform/win/tests/WinTestFolder.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/IFileContainer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <string>

namespace ZIPBigMemberTestHelpers
{

void put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One deflated member of `mebibytes` MiB of spaces, made without the member ever being in
// memory: one full-flushed deflate block of 1 MiB repeated (no block refers back across a
// full flush), then an empty final block; the CRC-32 combined piece by piece.
std::string bigArchive(const std::string& name, uint32_t mebibytes)
{
    const std::string mebibyte(1u << 20, ' ');
    std::string block(mebibyte.size() + 4096, '\0');
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(mebibyte.data()));
    stream.avail_in = static_cast<uInt>(mebibyte.size());
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = static_cast<uInt>(block.size());
    deflate(&stream, Z_FULL_FLUSH);
    block.erase(stream.total_out);
    deflateEnd(&stream);

    const uLong pieceCrc = crc32(0, reinterpret_cast<const Bytef*>(mebibyte.data()),
                                 static_cast<uInt>(mebibyte.size()));
    uLong crc = 0;
    std::string data;
    for (uint32_t i = 0; i < mebibytes; ++i)
    {
        data += block;
        crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(mebibyte.size()));
    }
    data += std::string("\x03\x00", 2);
    const uint32_t size = mebibytes << 20;

    std::string zip;
    put32(zip, 0x04034b50);
    put16(zip, 20);
    put16(zip, 0);
    put16(zip, 8);
    put32(zip, 0);
    put32(zip, static_cast<uint32_t>(crc));
    put32(zip, static_cast<uint32_t>(data.size()));
    put32(zip, size);
    put16(zip, static_cast<uint32_t>(name.size()));
    put16(zip, 0);
    zip += name + data;
    const uint32_t directory = static_cast<uint32_t>(zip.size());
    put32(zip, 0x02014b50);
    put16(zip, 20);
    put16(zip, 20);
    put16(zip, 0);
    put16(zip, 8);
    put32(zip, 0);
    put32(zip, static_cast<uint32_t>(crc));
    put32(zip, static_cast<uint32_t>(data.size()));
    put32(zip, size);
    put16(zip, static_cast<uint32_t>(name.size()));
    for (int i = 0; i < 4; ++i)
        put16(zip, 0);
    put32(zip, 0);
    put32(zip, 0);
    zip += name;
    const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directory;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directory);
    put16(zip, 0);
    return zip;
}

long peakKiB()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace ZIPBigMemberTestHelpers

using namespace ZIPBigMemberTestHelpers;

TEST(ZIPBigMember, AGibibyteMemberIsReadInBoundedMemory)
{
    ziptest::COSServices services;
    WinTestFolder folder;
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    auto handler = std::make_unique<PLA::CZIPFileHandler>();
    const std::string archive = bigArchive("big.xml", 1024);
    ASSERT_LT(archive.size(), 2u << 20) << "a small archive";
    folder.write("AppData/big.zip", archive);

    const long before = peakKiB();
    {
        SERI::CBufferedFileReader whole("big.zip|big.xml", "", 2, false);
        EXPECT_FALSE(whole.isOk());
        EXPECT_EQ(WinFiles::lastError(), "'big.zip|big.xml' has 1073741824 bytes, more than the "
                                         "67108864 a file read whole may have");
    }
    {
        RcPtr<FSAI::IReader> reader;
        SERI::IFileContainer::CFactory::getInstance().openMember(reader, "big.zip|big.xml");
        ASSERT_FALSE(reader.isNull());
        // Streamed well past the limit of a whole read.
        std::string buffer(1u << 16, '\0');
        uint64_t total = 0;
        while (total < (96u << 20) && reader->isOk())
        {
            const int count = reader->read(buffer.data(), static_cast<int>(buffer.size()));
            ASSERT_EQ(count, static_cast<int>(buffer.size()));
            ASSERT_EQ(buffer.find_first_not_of(' '), std::string::npos);
            total += static_cast<uint64_t>(count);
        }
        EXPECT_TRUE(reader->isOk());
        reader->seek(5, 0);
        EXPECT_EQ(reader->read(buffer.data(), 10), 0);
        EXPECT_FALSE(reader->isOk());
        auto* member = dynamic_cast<PLA::CZIPFileReader*>(reader.get());
        ASSERT_NE(member, nullptr);
        EXPECT_NE(member->getError().find("1073741824 bytes are more than the 67108864"),
                  std::string::npos)
            << member->getError();
    }
    EXPECT_LT(peakKiB() - before, 128L * 1024) << "peak memory grew by more than 128 MiB";

    handler.reset();
    FSAI::IAbstractFactory::deleteInstance();
}
