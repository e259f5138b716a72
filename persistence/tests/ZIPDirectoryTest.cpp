// The ZIP member table and member decoding, over archives made by Info-ZIP zip and python3's
// zipfile and over archives damaged or crafted on purpose.
#include "persistence/PLA/CZIPDirectory.h"
#include "persistence/PLA/CZIPMemberDecoder.h"
#include "persistence/PLA/CZIPMemorySource.h"
#include "persistence/tests/ZIPTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

using PLA::CZIPDirectory;
using PLA::CZIPMemberDecoder;
using PLA::CZIPMemorySource;

namespace
{

std::string zipLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Decodes a whole member in pieces of the given size; empty optional-like flag on failure.
bool zipDecodeAll(CZIPMemberDecoder& decoder, size_t piece, std::string& out)
{
    out.clear();
    std::vector<char> buffer(piece);
    // The loop runs on the size from the member table, so an empty member is never decoded and
    // counts as success if the decoder is in order.
    while (decoder.getProduced() < decoder.getMember().size)
    {
        const int32_t count = decoder.decode(buffer.data(), static_cast<int32_t>(piece));
        // A piece of no bytes before the full size is reached counts as failure, which also rules
        // out an endless loop. Checking isOk after each piece catches an error that shows only
        // with the last one, such as a wrong checksum.
        if (!decoder.isOk() || count <= 0)
            return false;
        out.append(buffer.data(), static_cast<size_t>(count));
    }
    return decoder.isOk();
}

// A python3 script run in the temporary folder.
void zipPython(const ziptest::CTempDir& dir, const std::string& script)
{
    ziptest::writeFile(dir / "make.py", script);
    // Changing into the folder first lets the scripts name their archives without a path.
    ziptest::run("cd " + ziptest::shellQuote(dir.path().string()) + " && " + ziptest::python() +
                 " make.py");
}

// Runs the reader against real tools: the same archive goes through CZIPDirectory and
// CZIPMemberDecoder on one side and through unzip on the other, and names and contents must agree.
class ZIPDirectoryFromTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string text;
        // The text comes to 94,890 bytes: 4000 lines of 20 characters each, plus 14,890 digits.
        // big.txt has three times that, 284,670, so both need several pieces even at 65,536 bytes
        // a piece.
        for (int i = 0; i < 4000; ++i)
            text += "line " + std::to_string(i) + " of the readme\n";
        ziptest::writeFile(m_dir.path() / "src/Readme.TXT", text);
        // The files cover different cases: noise that hardly compresses, long repetitive text, an
        // empty member, nested folders and names with capitals.
        ziptest::writeFile(m_dir.path() / "src/data/Noise.bin", ziptest::noise(100000, 7));
        ziptest::writeFile(m_dir.path() / "src/data/big.txt", text + text + text);
        ziptest::writeFile(m_dir.path() / "src/empty.txt", "");
        ziptest::writeFile(m_dir.path() / "src/sub/deeper/_ACTION_X.XML", "<x/>\n");
    }

    std::string src() const { return ziptest::shellQuote((m_dir.path() / "src").string()); }

    // Every member equals unzip -p, and the names equal unzip -Z1 lower-cased.
    void expectLikeUnzip(const std::string& archive)
    {
        SCOPED_TRACE(archive);
        const std::string bytes = ziptest::readFile(archive);
        CZIPMemorySource source(bytes.data(), bytes.size());
        CZIPDirectory directory;
        ASSERT_TRUE(directory.read(source, archive)) << directory.getError();

        std::istringstream listing(ziptest::run("unzip -Z1 " + ziptest::shellQuote(archive)));
        std::vector<std::string> expected;
        std::vector<std::string> original;
        // The names are kept twice: lower-cased to compare with the member table, and as stored
        // because unzip -p matches names by their exact case.
        for (std::string line; std::getline(listing, line);)
        {
            original.push_back(line);
            expected.push_back(zipLower(line));
        }
        // unzip lists in archive order, the table in the order of its lower-cased names. Since the
        // vectors are compared as they are, this also checks that the table is sorted.
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> names;
        for (const auto& member : directory.getMembers())
            names.push_back(member.name);
        EXPECT_EQ(names, expected);

        for (const std::string& name : original)
        {
            // Looked up by the stored spelling, so names with capitals must be found in the
            // lower-cased table.
            const CZIPDirectory::CMember* member = directory.find(name.c_str());
            ASSERT_NE(member, nullptr) << name;
            const std::string want = ziptest::run("unzip -p " + ziptest::shellQuote(archive) + " " +
                                                  ziptest::shellQuote(name));
            for (size_t piece : {size_t{1} << 16, size_t{1000}})
            {
                if (piece < 1000 && member->size > 20000)
                    continue;
                // A fresh decoder for each piece size, since one decoder goes through its member
                // once from front to back. The result must not depend on how the output is cut up.
                CZIPMemberDecoder decoder(source, *member);
                std::string got;
                EXPECT_TRUE(zipDecodeAll(decoder, piece, got)) << name << decoder.getError();
                // Compared as a bool so that a mismatch reports the member and the piece size
                // rather than printing up to 284,670 bytes.
                EXPECT_TRUE(got == want) << name << " in pieces of " << piece;
            }
        }
    }

    ziptest::CTempDir m_dir;
};

TEST_F(ZIPDirectoryFromTools, InfoZipArchivesReadLikeUnzip)
{
    // -X leaves out the extra fields, which shift where a member's data begins. -0 stores without
    // compression and -9 compresses hardest.
    const std::vector<std::pair<std::string, std::string>> variants = {
        {"defaults.zip", "zip -q -r"},
        {"no-extra.zip", "zip -q -r -X"},
        {"stored.zip", "zip -q -r -0"},
        {"best.zip", "zip -q -r -9"},
    };
    for (const auto& [name, command] : variants)
    {
        const std::string archive = m_dir / name;
        // The archive is written beside src, not in it, so zip does not meet its own output while
        // it collects the files.
        ziptest::run("cd " + src() + " && " + command + " " + ziptest::shellQuote(archive) + " .");
        expectLikeUnzip(archive);
    }
    const std::string commented = m_dir / "comment.zip";
    // A comment stands behind the end record, so the record is no longer the last 22 bytes and has
    // to be searched for. The letters PK in the comment must not be taken for its signature.
    ziptest::run("cd " + src() + " && echo 'a comment with PK in it' | zip -q -r -z " +
                 ziptest::shellQuote(commented) + " .");
    expectLikeUnzip(commented);
    // Written to a pipe, zip puts the sizes in data descriptors after the data.
    const std::string piped = m_dir / "piped.zip";
    ziptest::run("cd " + src() + " && zip -q -r - . | cat > " + ziptest::shellQuote(piped));
    expectLikeUnzip(piped);
}

TEST_F(ZIPDirectoryFromTools, PythonZipfileArchivesReadLikeUnzip)
{
    zipPython(m_dir, R"(
import zipfile, os
for name, method in (("stored.zip", zipfile.ZIP_STORED), ("deflated.zip", zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile(name, "w", method) as z:
        for root, dirs, files in os.walk("src"):
            for f in files:
                p = os.path.join(root, f)
                z.write(p, os.path.relpath(p, "src"))
zipfile.ZipFile("empty.zip", "w").close()
)");
    expectLikeUnzip(m_dir / "stored.zip");
    expectLikeUnzip(m_dir / "deflated.zip");

    const std::string empty = ziptest::readFile(m_dir / "empty.zip");
    // An archive without members consists of the end record alone, which is 22 bytes long. It is
    // valid and must read as an empty table, not as an error.
    ASSERT_EQ(empty.size(), 22u);
    CZIPMemorySource source(empty.data(), empty.size());
    CZIPDirectory directory;
    EXPECT_TRUE(directory.read(source, "empty.zip")) << directory.getError();
    EXPECT_TRUE(directory.getMembers().empty());
}

TEST_F(ZIPDirectoryFromTools, ArchiveBehindAStubIsReadWithItsPrefix)
{
    const std::string archive = m_dir / "plain.zip";
    ziptest::run("cd " + src() + " && zip -q -r " + ziptest::shellQuote(archive) + " .");
    const std::string stub = "#!/bin/sh\necho this is not the archive\nexit 0\n";
    // The offsets inside the archive still count from its own beginning. With the stub's 46 bytes
    // in front, a local header recorded at 0 lies at 46, and the reader has to work out that
    // difference itself.
    const std::string bytes = stub + ziptest::readFile(archive);
    CZIPMemorySource source(bytes.data(), bytes.size());
    CZIPDirectory directory;
    ASSERT_TRUE(directory.read(source, "stub.zip")) << directory.getError();
    EXPECT_EQ(directory.getPrefixLength(), stub.size());
    const CZIPDirectory::CMember* member = directory.find("sub/deeper/_action_x.xml");
    ASSERT_NE(member, nullptr);
    CZIPMemberDecoder decoder(source, *member);
    std::string got;
    // The piece is larger than the member: 5 bytes must come back, not 100.
    EXPECT_TRUE(zipDecodeAll(decoder, 100, got)) << decoder.getError();
    EXPECT_EQ(got, "<x/>\n");
}

// A small archive of two members, stored and deflated, written by python3's zipfile.
class ZIPDirectoryCrafted : public ::testing::Test
{
protected:
    // Both members are written with fixed content, which is also built here in C++, so that the
    // tests can damage the archive and still know what a member must deliver.
    void SetUp() override
    {
        zipPython(m_dir, R"(
import zipfile
with zipfile.ZipFile("small.zip", "w") as z:
    z.writestr("stored.txt", "stored member text, plain to see\n" * 3, zipfile.ZIP_STORED)
    z.writestr("Packed.txt", "deflated member text\n" * 40, zipfile.ZIP_DEFLATED)
)");
        m_bytes = ziptest::readFile(m_dir / "small.zip");
        // The keys are lower-case because that is how the table gives the names; Packed.txt is
        // therefore found as packed.txt.
        m_originals["stored.txt"] = std::string();
        for (int i = 0; i < 3; ++i)
            m_originals["stored.txt"] += "stored member text, plain to see\n";
        for (int i = 0; i < 40; ++i)
            m_originals["packed.txt"] += "deflated member text\n";
    }

    static void putLe32(std::string& bytes, size_t at, uint32_t value)
    {
        // Lowest byte first, the order of all numbers in a ZIP archive.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    }
    size_t centralHeader(const std::string& bytes, int index) const
    {
        // The explicit length takes the four signature bytes exactly. Index 0 gives the first
        // entry of the central directory, and each further step searches on from one byte behind
        // the last hit.
        size_t at = bytes.find(std::string("PK\1\2", 4));
        for (int i = 0; i < index; ++i)
            at = bytes.find(std::string("PK\1\2", 4), at + 1);
        return at;
    }
    size_t endRecord(const std::string& bytes) const
    {
        // Searched from the back, as the end record is the last record of the archive.
        return bytes.rfind(std::string("PK\5\6", 4));
    }

    // Reads the directory and every member; answers the directory's error, or the first
    // member's error, or "" when all is well. Members that decode must be the originals.
    std::string readAll(const std::string& bytes)
    {
        CZIPMemorySource source(bytes.data(), bytes.size());
        CZIPDirectory directory;
        if (!directory.read(source, "small.zip"))
            return directory.getError();
        std::string error;
        for (const auto& member : directory.getMembers())
        {
            CZIPMemberDecoder decoder(source, member);
            std::string got;
            // Pieces of 37 bytes do not divide the members evenly: the stored one of 99 bytes
            // comes as 37, 37 and 25, so the short last piece is tested too.
            if (!zipDecodeAll(decoder, 37, got))
            {
                if (error.empty())
                    error = decoder.getError();
                // The remaining members are still read after a failure, so their content is
                // checked as well. Only the first error is kept.
                continue;
            }
            auto original = m_originals.find(member.name);
            // Damage may have changed the name itself. Such a member has no original to compare
            // with and is only decoded.
            if (original != m_originals.end())
            {
                EXPECT_EQ(got, original->second) << member.name;
            }
        }
        return error;
    }

    ziptest::CTempDir m_dir;
    std::string m_bytes;
    std::map<std::string, std::string> m_originals;
};

TEST_F(ZIPDirectoryCrafted, IntactArchiveReads)
{
    EXPECT_EQ(readAll(m_bytes), "");
}

TEST_F(ZIPDirectoryCrafted, CorruptedStoredMemberFailsItsCrc)
{
    std::string bytes = m_bytes;
    // The text can be found because the first member is stored uncompressed. The change keeps the
    // length, so nothing but the checksum can reveal it.
    const size_t at = bytes.find("plain to see");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'P';
    EXPECT_NE(readAll(bytes).find("CRC-32"), std::string::npos);
}

TEST_F(ZIPDirectoryCrafted, EveryDamagedByteGivesAnErrorOrTheTrueContent)
{
    // readAll checks that whatever decodes is the original; a damaged byte must never crash
    // the reader nor change what a member delivers.
    for (size_t at = 0; at < m_bytes.size(); ++at)
    {
        for (unsigned char value : {0x00, 0xff, 0x41})
        {
            std::string bytes = m_bytes;
            // Writing the same value again would leave the archive intact and test nothing.
            if (static_cast<unsigned char>(bytes[at]) == value)
                continue;
            bytes[at] = static_cast<char>(value);
            SCOPED_TRACE(at);
            // The answer is not looked at: some bytes, such as a time stamp, can change without
            // harm. The check lies in readAll, which compares what decodes with the original.
            readAll(bytes);
        }
    }
}

TEST_F(ZIPDirectoryCrafted, TruncatedArchivesGiveErrors)
{
    // The archive ends with its end record, so every shorter length, from 0 to one byte less than
    // the whole, takes something from that record.
    for (size_t length = 0; length < m_bytes.size(); ++length)
        EXPECT_NE(readAll(m_bytes.substr(0, length)), "") << length;
}

TEST_F(ZIPDirectoryCrafted, OffsetsAndLengthsPastTheirBoundsAreRefused)
{
    struct Case
    {
        const char* what;
        size_t offset; // of the field, from its record
        bool inEndRecord;
        uint32_t value;
        const char* error;
    };
    // Each row overwrites one 32-bit field, either in the end record (12 directory size, 16
    // directory offset) or in the first central header (20 compressed size, 24 size, 42 local
    // header offset). In the last row a size of 5 stands against 99 stored bytes, which must be
    // equal for a member without compression.
    const Case cases[] = {
        {"directory offset", 16, true, 0x7fffffff, "passes the end record"},
        {"directory size", 12, true, 0xffffffff, "passes the end record"},
        {"local header offset", 42, false, 0x7ffffff0, "local header at offset"},
        {"local header offset into the directory", 42, false, 0, ""},
        {"compressed size", 20, false, 0xfffffff0, "passes the central directory"},
        {"size of a stored member", 24, false, 5, "stored with"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string bytes = m_bytes;
        const size_t record = c.inEndRecord ? endRecord(bytes) : centralHeader(bytes, 0);
        putLe32(bytes, record + c.offset, c.value);
        // This value depends on the archive and is filled in here. It points at the first central
        // header, where the signature is PK\1\2 and not that of a local header.
        if (std::string(c.what) == "local header offset into the directory")
            putLe32(bytes, record + c.offset, static_cast<uint32_t>(centralHeader(bytes, 0)));
        const std::string error = readAll(bytes);
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ZIPDirectoryCrafted, MemberCountBeyondTheDirectoryIsRefused)
{
    std::string bytes = m_bytes;
    const size_t end = endRecord(bytes);
    // Bytes 8 and 9 of the end record hold a member count of 16 bits. Both at 0xff claim 65,535
    // members where the directory has two, so reading on must stop at the directory's end.
    bytes[end + 8] = static_cast<char>(0xff);
    bytes[end + 9] = static_cast<char>(0xff);
    EXPECT_NE(readAll(bytes).find("passes the end of the central directory"), std::string::npos);
}

TEST_F(ZIPDirectoryCrafted, NamesUpToTheLimitAreKeptALongerOneIsLeftOutAndReported)
{
    // 200 members made by a common tool, one of them with a name of 70 bytes.
    zipPython(m_dir, R"(
import zipfile
with zipfile.ZipFile("n63.zip", "w") as z:
    z.writestr("N" * 63, "ok")
with zipfile.ZipFile("many.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(199):
        z.writestr("member%03d.txt" % i, "content of %d\n" % i * 20)
        if i == 100:
            z.writestr("L" * 66 + ".xml", "unreachable")
)");
    const std::string fits = ziptest::readFile(m_dir / "n63.zip");
    CZIPMemorySource fitsSource(fits.data(), fits.size());
    CZIPDirectory directory;
    ASSERT_TRUE(directory.read(fitsSource, "n63.zip")) << directory.getError();
    EXPECT_NE(directory.find(std::string(63, 'n').c_str()), nullptr);
    // One letter more finds nothing, so a longer name is not shortened to the limit before it is
    // compared.
    EXPECT_EQ(directory.find(std::string(64, 'n').c_str()), nullptr);
    EXPECT_TRUE(directory.getLeftOut().empty());

    const std::string many = ziptest::readFile(m_dir / "many.zip");
    CZIPMemorySource manySource(many.data(), many.size());
    // The same object reads a second archive. The 199 members expected next show that the first
    // table was replaced and not added to.
    ASSERT_TRUE(directory.read(manySource, "many.zip")) << directory.getError();
    EXPECT_EQ(directory.getMembers().size(), 199u);
    ASSERT_EQ(directory.getLeftOut().size(), 1u);
    // 66 letters and .xml make 70 bytes. The message shows the first 63 of them in the stored
    // spelling, unlike the lower-cased names of the table.
    EXPECT_EQ(directory.getLeftOut()[0],
              "ZIP archive 'many.zip': member '" + std::string(63, 'L') +
                  "...' is left out: its name of 70 bytes is longer than the "
                  "limit of 63");
    // The first and last members, and the two around the one left out, which was written right
    // after member100. Skipping it must not shift the entries that follow.
    for (int i : {0, 100, 101, 198})
    {
        char name[32];
        std::snprintf(name, sizeof name, "member%03d.txt", i);
        const PLA::CZIPDirectory::CMember* member = directory.find(name);
        ASSERT_NE(member, nullptr) << name;
        CZIPMemberDecoder decoder(manySource, *member);
        std::string content;
        ASSERT_TRUE(zipDecodeAll(decoder, 64, content)) << name;
        std::string expected;
        // In the script the formatting happens before the multiplication, so the whole line is
        // repeated 20 times.
        for (int k = 0; k < 20; ++k)
            expected += "content of " + std::to_string(i) + "\n";
        EXPECT_EQ(content, expected) << name;
    }
    // The member left out was the only .xml in the archive, so a pattern cannot reach it either.
    EXPECT_EQ(directory.match("*.xml").size(), 0u);
}

TEST(ZIPDirectory, PatternsSelectLikeTheStorageCatalog)
{
    ziptest::CTempDir dir;
    zipPython(dir, R"(
import zipfile
with zipfile.ZipFile("p.zip", "w") as z:
    for n in ("a.xml", "a.xml.bak", "a.xml.xml", "ui_one.png", "UI_Two.png", "b.txt", "x_ui_.png"):
        z.writestr(n, n)
)");
    const std::string bytes = ziptest::readFile(dir / "p.zip");
    CZIPMemorySource source(bytes.data(), bytes.size());
    CZIPDirectory directory;
    ASSERT_TRUE(directory.read(source, "p.zip")) << directory.getError();

    // Some results differ from usual wildcards: *.xml takes a.xml but not a.xml.xml, and a*b takes
    // a.xml, which has no b at all. Without a star the whole name must match, so xml finds
    // nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"*.xml", "a.xml"},
        {"*.PNG", "ui_one.png ui_two.png x_ui_.png"},
        {"ui_*", "ui_one.png ui_two.png"},
        {"a*b", "a.xml a.xml.bak a.xml.xml"},
        {"a.xml", "a.xml"},
        {"A.XML.BAK", "a.xml.bak"},
        {"xml", ""},
        {"", "a.xml a.xml.bak a.xml.xml b.txt ui_one.png ui_two.png x_ui_.png"},
        {"*", "a.xml a.xml.bak a.xml.xml b.txt ui_one.png ui_two.png x_ui_.png"},
    };
    for (const auto& [pattern, expected] : cases)
    {
        std::string got;
        // The matches are joined in the order returned, so each case also checks that they come
        // sorted by name.
        for (const auto* member : directory.match(pattern))
            got += (got.empty() ? "" : " ") + std::string(member->name);
        EXPECT_EQ(got, expected) << "pattern '" << pattern << "'";
    }
}

TEST(ZIPDirectory, MemberNamesIgnoreLetterCase)
{
    ziptest::CTempDir dir;
    zipPython(dir, R"(
import zipfile
with zipfile.ZipFile("c.zip", "w") as z:
    z.writestr("_ACTION_X.XML", "x")
)");
    const std::string bytes = ziptest::readFile(dir / "c.zip");
    CZIPMemorySource source(bytes.data(), bytes.size());
    CZIPDirectory directory;
    ASSERT_TRUE(directory.read(source, "c.zip"));
    EXPECT_NE(directory.find("_action_x.xml"), nullptr);
    // Compares pointers: both spellings must lead to the very same table entry, not just to equal
    // ones.
    EXPECT_EQ(directory.find("_ACTION_X.XML"), directory.find("_action_x.xml"));
    // A name that is one character short must not match as a beginning of the stored one.
    EXPECT_EQ(directory.find("_action_x.xm"), nullptr);
}

} // namespace
