// What the machine takes from a memory card: a configuration import, the class catalog's import
// and a script archive replace the machine's own only when the SHA-256 of their bytes as stored
// is in the machine's trust list, and only regular files reached without a link are read. The
// digests are python3's hashlib's; the archives are made by python3 (zipfile, or struct and
// zlib for the crafted ones).
#include "persistence/PLA/CClassCatalog.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CZIPImport.h"
#include "persistence/tests/PLAObjectStoreTestTools.h"
#include "persistence/tests/ZIPTestTools.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace
{

using plastore::CTestConfig;

// A bomb: 1 MB on the card, 20 central entries that all point at one member of 1 GiB of
// zeros. The member is deflated in full-flush blocks of 1 MiB, which are all the same bytes,
// so it is made from one block instead of compressing 1 GiB.
const char* const kBombScript = R"(
import struct, sys, zlib
block = zlib.compressobj(9, zlib.DEFLATED, -15)
one = block.compress(bytes(1 << 20)) + block.flush(zlib.Z_FULL_FLUSH)
data = one * 1024 + b'\x03\x00'
crc = 0
for i in range(1024):
    crc = zlib.crc32(bytes(1 << 20), crc)
size = 1 << 30
name = b'bomb.xml'
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0, crc, len(data), size,
                    len(name), 0) + name
central = b''
for i in range(20):
    n = b'bomb%02d.xml' % i
    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0, crc, len(data),
                           size, len(n), 0, 0, 0, 0, 0, 0) + n
start = len(local) + len(data)
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 20, 20, len(central), start, 0)
open(sys.argv[1], 'wb').write(local + data + central + end)
)";

// One card input and what the machine must do with it.
enum class EKind
{
    eConfiguration, // "TestConfig1.xml", imported over the stored object 1
    eCatalog,       // the class catalog's import file, read by the catalog copy
    eArchive        // "startupscripts.zip"
};

enum class EPut
{
    eUnlisted,
    eListed,
    eFifo,
    eLinkToListed,   // a link to a file outside whose digest is listed
    eUnlistedBeside, // unlisted, while the machine ships a file of that name in its folder
    eBomb,
    eUndecodable // unlisted, with member data that does not inflate
};

struct SCardInput
{
    const char* what;
    EKind kind;
    EPut put;
    bool taken;
    const char* traced; // besides the card's name: "digest" for the digest of its bytes
};

const SCardInput kCardInputs[] = {
    {"unlisted configuration file", EKind::eConfiguration, EPut::eUnlisted, false, "digest"},
    {"listed configuration file", EKind::eConfiguration, EPut::eListed, true, ""},
    {"configuration FIFO", EKind::eConfiguration, EPut::eFifo, false, "it is not a regular file"},
    {"link to a listed configuration outside", EKind::eConfiguration, EPut::eLinkToListed, false,
     "it is a symbolic link"},
    {"unlisted beside the machine's own", EKind::eConfiguration, EPut::eUnlistedBeside, false,
     "digest"},
    {"unlisted catalog import", EKind::eCatalog, EPut::eUnlisted, false, "digest"},
    {"listed catalog import", EKind::eCatalog, EPut::eListed, true, ""},
    {"unlisted archive bomb", EKind::eArchive, EPut::eBomb, false, "digest"},
    {"unlisted archive that does not decode", EKind::eArchive, EPut::eUndecodable, false, "digest"},
    {"archive FIFO", EKind::eArchive, EPut::eFifo, false, "it is not a regular file"},
    {"link to a listed archive outside", EKind::eArchive, EPut::eLinkToListed, false,
     "it is a symbolic link"},
    {"listed archive", EKind::eArchive, EPut::eListed, true, ""},
};

const char* const kCatalogImport = "EmulatorKR7_V28.45.90_1.xml";

std::string configurationXml(const std::string& text)
{
    return "<OBJECT>\n<TestConfig ID=\"1 \" VERSION=\"0 \">\n<Value>7 </Value>\n<Text>\"" + text +
           "\"</Text>\n</TestConfig>\n</OBJECT>\n";
}

std::string catalogXml(const std::string& className)
{
    return "<OBJECT>\n<CLASS_CATALOG ID=\"1 \" VERSION=\"0 \">\n<CLASS_CATALOG SIZE=\"1 \">\n"
           "<Element TYPE=\"CClassClass\">\n<ClsId>40 </ClsId>\n<Name>\"" +
           className +
           "\"</Name>\n<ArchiveName>\"Test.oba\"</ArchiveName>\n<ImportFileName>\"\""
           "</ImportFileName>\n<ImportFileExt>\".xml\"</ImportFileExt>\n<nextObjIds SIZE=\"1 \">"
           "\n2 \n</nextObjIds>\n</Element>\n</CLASS_CATALOG>\n</CLASS_CATALOG>\n</OBJECT>\n";
}

// One machine with a card, made afresh for each input.
class CCardMachine
{
public:
    CCardMachine() { FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory); }
    ~CCardMachine() { FSAI::IAbstractFactory::deleteInstance(); }

    std::string data(const std::string& name) const { return folder.data() + "/" + name; }
    std::string card(const std::string& name) const { return data("PC_CARD/AppData/" + name); }

    std::string digestOf(const std::string& path) const
    {
        std::string out =
            ziptest::run(ziptest::python() +
                         " -c 'import hashlib,sys; "
                         "print(hashlib.sha256(open(sys.argv[1],\"rb\").read()).hexdigest())' " +
                         ziptest::shellQuote(path));
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    void trust(const std::string& path) const
    {
        ziptest::writeFile(data("trusted-imports.txt"), "# by hand\n" + digestOf(path) + "\n");
    }
    void makeArchive(const std::string& path, const std::string& member) const
    {
        ziptest::writeFile(path + ".member", member);
        ziptest::run(ziptest::python() +
                     " -c 'import sys, zipfile\n"
                     "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                     "    z.write(sys.argv[2], \"a.xml\")' " +
                     ziptest::shellQuote(path) + " " + ziptest::shellQuote(path + ".member"));
        std::filesystem::remove(path + ".member");
    }

    ziptest::COSServices os;
    WinTestFolder folder;
};

// The bytes the card brings for the input, put under name on the card; the digest of what was
// put (empty for a FIFO).
std::string putOnCard(const CCardMachine& machine, const SCardInput& input, const std::string& name,
                      const std::string& content)
{
    const std::string card = machine.card(name);
    const std::string outside = machine.folder.root + "/outside-" + name;
    std::filesystem::create_directories(machine.card(""));
    switch (input.put)
    {
    case EPut::eFifo:
        EXPECT_EQ(::mkfifo(card.c_str(), 0600), 0);
        return std::string();
    case EPut::eLinkToListed:
        if (input.kind == EKind::eArchive)
            machine.makeArchive(outside, content);
        else
            ziptest::writeFile(outside, content);
        machine.trust(outside);
        std::filesystem::create_symlink(outside, card);
        return machine.digestOf(outside);
    case EPut::eBomb:
        ziptest::writeFile(machine.folder.root + "/bomb.py", kBombScript);
        ziptest::run(ziptest::python() + " " +
                     ziptest::shellQuote(machine.folder.root + "/bomb.py") + " " +
                     ziptest::shellQuote(card));
        return machine.digestOf(card);
    case EPut::eUndecodable:
    {
        machine.makeArchive(card, std::string(4000, 'u'));
        std::string bytes = ziptest::readFile(card);
        for (size_t at = 40; at < 60; ++at)
            bytes[at] = static_cast<char>(0xff);
        ziptest::writeFile(card, bytes);
        return machine.digestOf(card);
    }
    default:
        if (input.kind == EKind::eArchive)
            machine.makeArchive(card, content);
        else
            ziptest::writeFile(card, content);
        if (input.put == EPut::eListed)
            machine.trust(card);
        return machine.digestOf(card);
    }
}

TEST(CardTrust, ACardInputReplacesTheMachinesOwnOnlyWhenItsDigestIsListed)
{
    for (const SCardInput& input : kCardInputs)
    {
        SCOPED_TRACE(input.what);
        CCardMachine machine;
        CMDITest::CTraceCapture traces;
        bool taken = false;
        std::string name;
        std::string digest;
        std::string error;
        switch (input.kind)
        {
        case EKind::eConfiguration:
        {
            // The machine's stored object, and the card's file for it.
            PLA::CFlashFileArchive archive("Test.oba");
            PLA::CClassClass entry(nullptr, 40, "TESTCONFIG", "Test.oba", "TestConfig", ".xml");
            entry.setArchive(&archive);
            CTestConfig stored;
            stored.setObjectId(1);
            stored.text = "stored";
            ASSERT_TRUE(entry.storeObject(&stored));
            name = "TestConfig1.xml";
            digest = putOnCard(machine, input, name, configurationXml("card"));
            if (input.put == EPut::eUnlistedBeside)
                ziptest::writeFile(machine.data(name), configurationXml("machine"));

            CTestConfig object;
            object.setObjectId(1);
            SERI::IComplexType* target = &object;
            ASSERT_TRUE(entry.loadObject(target, 1, nullptr, nullptr));
            taken = object.text == "card";
            if (input.put == EPut::eUnlistedBeside)
            {
                EXPECT_EQ(object.text, "machine") << "the machine's own file is imported";
            }
            else if (!taken)
            {
                EXPECT_EQ(object.text, "stored");
            }
            break;
        }
        case EKind::eCatalog:
        {
            plastore::writeCatalog({{40, "STOREDCLASS", "Test.oba", {1}}});
            name = kCatalogImport;
            digest = putOnCard(machine, input, name, catalogXml("CardClass"));
            PLA::CClassCatalog catalog;
            taken = catalog.findClass("CARDCLASS") != nullptr;
            EXPECT_NE(catalog.findClass(taken ? "CARDCLASS" : "STOREDCLASS"), nullptr);
            break;
        }
        case EKind::eArchive:
        {
            machine.makeArchive(machine.data("startupscripts.zip"), "<local/>");
            const std::string local = ziptest::readFile(machine.data("startupscripts.zip"));
            name = "startupscripts.zip";
            digest = putOnCard(machine, input, name, "<card/>");
            const bool imported = PLA::CZIPImport::importArchive(name, error);
            taken = ziptest::readFile(machine.data(name)) != local;
            EXPECT_EQ(imported, taken) << error;
            // Nothing of a refused archive is copied into the machine's folder.
            EXPECT_FALSE(std::filesystem::exists(machine.data("startupscripts.zip.import")));
            break;
        }
        }
        EXPECT_EQ(taken, input.taken);

        // A refused input stays on the card and says which and why; a taken one says nothing.
        const std::string cardName = "PC_CARD\\AppData\\" + name;
        const std::string said =
            input.kind == EKind::eArchive ? error : traces.takeContaining(cardName);
        if (input.taken)
        {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_TRUE(std::filesystem::is_symlink(machine.card(name)) ||
                    std::filesystem::exists(machine.card(name)));
        EXPECT_NE(said.find(cardName), std::string::npos) << said;
        const std::string why = std::string(input.traced) == "digest" ? digest : input.traced;
        ASSERT_FALSE(why.empty());
        EXPECT_NE(said.find(why), std::string::npos) << said;
        if (input.kind != EKind::eArchive)
        {
            EXPECT_EQ(said.rfind("2 ", 0), 0u) << "at error level: " << said;
        }
    }
}

} // namespace
