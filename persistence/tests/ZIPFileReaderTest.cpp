// Member readers over an archive file: streaming, seeking, damaged members, and several readers
// sharing one archive file on several threads.
#include "persistence/FSAWin32/CFileReader.h"
#include "persistence/PLA/CZIPFileReader.h"
#include "persistence/PLA/CZIPFileSource.h"
#include "persistence/tests/ZIPTestTools.h"

#include <gtest/gtest.h>

#include <thread>

using PLA::CZIPDirectory;
using PLA::CZIPFileReader;
using PLA::CZIPFileSource;

namespace
{

class ZIPFileReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both 7919 and 10007 are prime, so the 3000 numbers all differ: record 1 holds 7919,
        // record 2 holds 15838 - 10007 = 5831. A piece returned from the wrong offset therefore
        // shows in the comparison.
        for (int i = 0; i < 3000; ++i)
            m_content += "record " + std::to_string(i * 7919 % 10007) + ";";
        m_content += ziptest::noise(20000, 5);
        ziptest::writeFile(m_dir / "content.bin", m_content);
        ziptest::writeFile(m_dir / "make.py", R"(
import zipfile
data = open("content.bin", "rb").read()
with zipfile.ZipFile("a.zip", "w") as z:
    z.writestr("Stored.bin", data, zipfile.ZIP_STORED)
    z.writestr("deflated.bin", data, zipfile.ZIP_DEFLATED)
    z.writestr("damaged.txt", "the quick brown fox " * 20, zipfile.ZIP_STORED)
    z.writestr("empty", "", zipfile.ZIP_DEFLATED)
)");
        ziptest::run("cd " + ziptest::shellQuote(m_dir.path().string()) + " && " +
                     ziptest::python() + " make.py");
        std::string bytes = ziptest::readFile(m_dir / "a.zip");
        // The member is stored, so its text stands in the archive as it is. Changing the 'b' at
        // offset 10 of its 400 bytes leaves the recorded CRC-32 as it was, and the two no longer
        // agree.
        const size_t fox = bytes.find("brown fox");
        bytes[fox] = 'B';
        ziptest::writeFile(m_dir / "a.zip", bytes);

        // The archive is opened only now, after the damaged bytes have been written back to it.
        m_source = RcPtr<PLA::IZIPDataSource>(
            new CZIPFileSource(std::make_unique<FSAWin32::CFileReader>(m_dir / "a.zip")));
        ASSERT_TRUE(m_directory.read(*m_source, "a.zip")) << m_directory.getError();
    }

    std::unique_ptr<CZIPFileReader> open(const char* name)
    {
        // The archive names this member "Stored.bin" while the tests ask for "stored.bin", so they
        // also need the lookup to ignore case.
        const CZIPDirectory::CMember* member = m_directory.find(name);
        EXPECT_NE(member, nullptr) << name;
        return std::make_unique<CZIPFileReader>(m_source, *member);
    }

    // Stops at the end or at a failure without telling which, so callers compare the text they get
    // with the text they expect.
    static std::string readRest(CZIPFileReader& reader, int piece)
    {
        std::string out;
        std::vector<char> buffer(static_cast<size_t>(piece));
        while (reader.isOk())
        {
            const int count = reader.read(buffer.data(), piece);
            if (count <= 0)
                break;
            out.append(buffer.data(), static_cast<size_t>(count));
        }
        return out;
    }

    ziptest::COSServices m_services;
    // Declared before m_source and so destroyed after it: the fixture lets go of the archive
    // before the folder is removed.
    ziptest::CTempDir m_dir;
    std::string m_content;
    RcPtr<PLA::IZIPDataSource> m_source;
    CZIPDirectory m_directory;
};

TEST_F(ZIPFileReaderTest, StoredAndDeflatedMembersReadAlikeInAnyPieces)
{
    for (const char* name : {"stored.bin", "deflated.bin"})
    {
        // The content is under 60000 bytes, so the first size asks for everything in one read, and
        // the last goes byte by byte.
        for (int piece : {1 << 20, 4096, 1000, 1})
        {
            auto reader = open(name);
            EXPECT_TRUE(readRest(*reader, piece) == m_content) << name << " " << piece;
            EXPECT_FALSE(reader->isOk());
            EXPECT_EQ(reader->tell(), static_cast<int>(m_content.size()));
            char byte;
            EXPECT_EQ(reader->read(&byte, 1), 0);
        }
    }
}

TEST_F(ZIPFileReaderTest, SeekingSwitchesToRandomAccess)
{
    const int middle = static_cast<int>(m_content.size() / 2);
    for (const char* name : {"stored.bin", "deflated.bin"})
    {
        SCOPED_TRACE(name);
        auto reader = open(name);
        reader->seek(middle, 0);
        EXPECT_EQ(reader->tell(), middle);
        EXPECT_TRUE(readRest(*reader, 777) == m_content.substr(static_cast<size_t>(middle)));

        // From 10, five further on is 15; reading 20 bytes leaves the reader at 35, so the seek by
        // -35 below lands exactly on the start.
        reader->seek(10, 0);
        reader->seek(5, 1);
        char bytes[20];
        ASSERT_EQ(reader->read(bytes, 20), 20);
        EXPECT_EQ(std::string(bytes, 20), m_content.substr(15, 20));

        reader->seek(-35, 1);
        EXPECT_TRUE(readRest(*reader, 4096) == m_content);
    }
}

TEST_F(ZIPFileReaderTest, LearningTheLengthKeepsAFreshReaderStreaming)
{
    auto reader = open("deflated.bin");
    reader->seek(0, 2);
    EXPECT_EQ(reader->tell(), static_cast<int>(m_content.size()));
    EXPECT_FALSE(reader->isOk());
    reader->seek(0, 0);
    EXPECT_TRUE(reader->isOk());
    EXPECT_TRUE(readRest(*reader, 4096) == m_content);
}

TEST_F(ZIPFileReaderTest, ReaderSentBackToTheStartAfterReadingStartsAgain)
{
    auto reader = open("deflated.bin");
    char head[100];
    ASSERT_EQ(reader->read(head, 100), 100);
    reader->seek(0, 2);
    reader->seek(0, 0);
    EXPECT_TRUE(readRest(*reader, 4096) == m_content);
}

TEST_F(ZIPFileReaderTest, DamagedMemberFailsAtItsEnd)
{
    auto reader = open("damaged.txt");
    char buffer[1000];
    // The buffer is larger than the member, so this one read reaches the end, where the checksum
    // fails, and none of the 400 bytes is handed out.
    EXPECT_EQ(reader->read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(reader->isOk());
    EXPECT_NE(reader->getError().find("CRC-32"), std::string::npos) << reader->getError();

    // Read in pieces, the bytes before the end come; the last read fails.
    auto pieces = open("damaged.txt");
    // These 100 bytes include the changed one at offset 10, yet the read succeeds because the
    // checksum is compared only at the end.
    EXPECT_EQ(pieces->read(buffer, 100), 100);
    EXPECT_EQ(pieces->read(buffer, 1000), 0);
    EXPECT_FALSE(pieces->isOk());

    auto seeking = open("damaged.txt");
    seeking->seek(10, 0);
    // After a seek even ten bytes are refused: the member has to pass its check before random
    // access gives out data.
    EXPECT_EQ(seeking->read(buffer, 10), 0);
    EXPECT_FALSE(seeking->isOk());
}

TEST_F(ZIPFileReaderTest, EmptyMemberIsAtItsEndAtOnce)
{
    auto reader = open("empty");
    // isOk is false both at the end and after a failure; the empty error text below tells the two
    // apart.
    EXPECT_FALSE(reader->isOk());
    char byte;
    EXPECT_EQ(reader->read(&byte, 1), 0);
    EXPECT_TRUE(reader->getError().empty());
}

TEST_F(ZIPFileReaderTest, ReadersOfOneArchiveShareItsFileAcrossThreads)
{
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the counts are read after the joins, so they
    // need no lock.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t, &good] {
            for (int round = 0; round < 5; ++round)
            {
                auto reader = open(t % 2 == 0 ? "stored.bin" : "deflated.bin");
                if (readRest(*reader, 1000 + 333 * t) == m_content)
                    ++good[static_cast<size_t>(t)];
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good, std::vector<int>(4, 5));
}

} // namespace
