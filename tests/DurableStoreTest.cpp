// Every path by which the machine keeps a file, each met by a disk that is full at its first
// write, a disk that is full only when the file is closed, and a kill between the write and the
// rename: the caller is told the store failed, the kept file holds its old bytes byte for byte,
// and after a restart (the file access made again, which removes what the kill left) the old
// value reads back. Without a fault each path keeps the new value.
#include "emulator/PFE/CSimIIcDevice.h"
#include "io/IOPI/IStreamerClientCB.h"
#include "persistence/PLA/CFileBasedDevice.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/tests/WinFileFaults.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/SERIUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace durablestore
{

// Old and new values of one length, so that the EEPROM transfer reads either back whole.
const std::string OLD_VALUE = "the value kept before the store ........................ old";
const std::string NEW_VALUE = "THE VALUE THE FAILED STORE BROUGHT ..................... new";

// Used both to make the design device and to build the path its file is read back by. The design
// writer's entry in paths() spells the same folder out with slashes, so the two must change
// together.
const char* const DESIGN_FOLDER = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";

// One way of keeping a file: its store, a fresh read of what is kept, and the file.
struct SPath
{
    const char* name;
    // True means the path reported the value as kept. Each path turns its own kind of answer (a
    // bool, a callback, a registry result) into this one.
    std::function<bool(const std::string&)> store;
    // On failure the object, EEPROM and registry reads return a text such as "(unreadable)", which
    // equals neither value, so the comparison in the test fails and shows it.
    std::function<std::string()> read;
    // Relative to the data folder.
    std::string file;
};

// The first two are brought about by winfaults::CFullDisk, the last by winfaults::CPowerCut.
enum class EFault
{
    eFullAtFirstWrite,
    eFullAtClose,
    eKillBeforeRename
};

// The kill is the default case, so a new enumerator would be reported as a kill until it gets a
// case of its own.
const char* faultName(EFault fault)
{
    switch (fault)
    {
    case EFault::eFullAtFirstWrite:
        return "disk full at the first write";
    case EFault::eFullAtClose:
        return "disk full only at close";
    default:
        return "kill between write and rename";
    }
}

// Keeps the outcome of one transfer. It starts as failed, so a transfer that calls nothing back
// counts as failed too. The paths read ok right after the call, with the client on the stack, so
// they rely on the callback coming before read or write returns.
class CEepromClient : public IOPI::IStreamerClientCB
{
public:
    void onStreamError(int) override { ok = false; }
    void onStreamRead() override { ok = true; }
    void onStreamWritten() override { ok = true; }
    bool ok = false;
};

} // namespace durablestore

using namespace durablestore;

class DurableStore : public plaplaces::CPlacesFixture
{
protected:
    void SetUp() override
    {
        plaplaces::CPlacesFixture::SetUp();
        seedTree();
        designs = RcHandle<PLA::CFileBasedDevice>(new PLA::CFileBasedDevice(
            "INTERN_EBY_DESIGNS", "MyDesign", 3, handler.get(), DESIGN_FOLDER));
        // The answer objects are read straight after each call. The entry can be made only once
        // the folder is there, and a failed ASSERT here skips the test body but still runs
        // TearDown, which copes with members not yet set.
        plaplaces::CAnswer folderAnswer;
        designs->openCatalog(&folderAnswer);
        ASSERT_FALSE(folderAnswer.folder.isNull());
        plaplaces::CAnswer entryAnswer;
        designs->createEntry("Kept.exp", SDDI::CNodePropertySetHandle(), folderAnswer.folder,
                             &entryAnswer);
        ASSERT_FALSE(entryAnswer.entry.isNull());
        design = entryAnswer.entry;
        ::setenv("T52_REGISTRY", path("registry").c_str(), 1);
        WinRegistry::reset();
        eeprom = std::make_unique<PFE::CSimIIcDevice>(path("EEPROM"));
        put("source.bin", NEW_VALUE);
    }
    void TearDown() override
    {
        eeprom.reset();
        WinRegistry::reset();
        ::unsetenv("T52_REGISTRY");
        // The entry goes before its device, and both before the base fixture's teardown, because
        // the device was given a plain pointer to the fixture's handler.
        design.reset();
        designs.reset();
        plaplaces::CPlacesFixture::TearDown();
    }

    // A restart as far as the files go: the file access is made again.
    void restart()
    {
        // The old factory is deleted before the new one is put in its place. The eeprom member
        // lives on across this restart; its path reads through a device of its own instead.
        FSAI::IAbstractFactory::deleteInstance();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        WinRegistry::reset();
    }

    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        // Searches the whole data folder, so a leftover of any path is found: for "Kept.exp.new"
        // the extension is ".new", while "Kept.exp" is passed over.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.data()))
            if (entry.path().extension() == ".new")
                found.push_back(entry.path().string());
        return found;
    }

    // An object file with the value as its text.
    bool storeObject(const std::function<bool(plastore::CTestConfig&)>& store,
                     const std::string& value)
    {
        plastore::CTestConfig object;
        object.value = 1;
        object.text = value;
        return store(object);
    }
    std::string readObject(const std::string& machinePath)
    {
        plastore::CTestConfig object;
        SERI::CTextFileInput input(machinePath, "", SERI::CTextFileOutput::eBinary, false);
        if (!input.isOk())
            return "(unreadable)";
        input.readSerializable(object);
        // The state is asked after the read, so an object read only in part is reported as damaged
        // instead of handing back whatever text it got.
        return input.getState() == SERI::IStreamer::eOk ? object.text : "(damaged)";
    }

    // Each path keeps a file of its own, so a fault in one leaves the others' files alone. The
    // lambdas use the fixture's members through this and must not outlive it.
    std::vector<SPath> paths()
    {
        return {
            {"storage handler store",
             [this](const std::string& value) {
                 return storeObject(
                     [this](plastore::CTestConfig& o) {
                         return handler->storeSerializable(&o, "v:\\kept.bin");
                     },
                     value);
             },
             [this] { return readObject("v:\\kept.bin"); }, "V/kept.bin"},
            {"design writer",
             [this](const std::string& value) {
                 plaplaces::CAnswer answer;
                 designs->openWriter(design, &answer);
                 // Getting no writer counts as a failed store. The answer, and its hold on the
                 // writer, ends with this lambda, while the fault is still in force.
                 return !answer.writer.isNull() && storeObject(
                                                       [&](plastore::CTestConfig& o) {
                                                           return answer.writer->writeObject(&o);
                                                       },
                                                       value);
             },
             [this] {
                 return readObject(std::string("v:\\") + DESIGN_FOLDER + "\\MyDesign\\Kept.exp");
             },
             "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/Kept.exp"},
            {"copyFile",
             [this](const std::string& value) {
                 put("source.bin", value);
                 return SERI::copyFile("source.bin", "copy.bin");
             },
             [this] { return file("copy.bin"); }, "copy.bin"},
            {"writeFileWhole",
             [](const std::string& value) {
                 return SERI::writeFileWhole("whole.bin", value.data(),
                                             static_cast<int>(value.size()), false);
             },
             [this] { return file("whole.bin"); }, "whole.bin"},
            {"host copy",
             [this](const std::string& value) {
                 put("source.bin", value);
                 return WinFiles::copyFile("source.bin", "hostcopy.bin", false);
             },
             [this] { return file("hostcopy.bin"); }, "hostcopy.bin"},
            {"EEPROM image",
             [this](const std::string& value) {
                 CEepromClient client;
                 eeprom->write(100, value.data(), static_cast<uint32_t>(value.size()), &client);
                 return client.ok;
             },
             [this] {
                 // Filled with question marks so that bytes the read does not deliver show up as a
                 // difference.
                 std::string value(OLD_VALUE.size(), '?');
                 CEepromClient client;
                 // A fresh device on the same image: what the eeprom member may still hold in
                 // memory cannot pass for what was kept.
                 PFE::CSimIIcDevice fresh(path("EEPROM"));
                 fresh.read(100, value.data(), static_cast<uint32_t>(value.size()), &client);
                 return client.ok ? value : std::string("(unreadable)");
             },
             "EEPROM"},
            {"registry store",
             [](const std::string& value) {
                 WinRegistryKey key;
                 // The store runs five times on this key (old value, three faults, new value), so
                 // create must also succeed on a key that exists.
                 return key.create("Software\\T52\\Kept") == WinRegistryResult::Ok &&
                        key.setValue("Value", REG_BINARY, value.data(),
                                     static_cast<uint32_t>(value.size())) == WinRegistryResult::Ok;
             },
             [] {
                 WinRegistryKey key;
                 std::string value(OLD_VALUE.size(), '?');
                 uint32_t type = 0;
                 // Goes in as the room in the buffer. The string keeps its full length, so a
                 // shorter value would leave question marks at its end and not compare equal.
                 uint32_t size = static_cast<uint32_t>(value.size());
                 if (key.open("Software\\T52\\Kept") != WinRegistryResult::Ok ||
                     key.queryValue("Value", type, value.data(), size) != WinRegistryResult::Ok)
                     return std::string("(unreadable)");
                 return value;
             },
             "registry"},
        };
    }

    RcHandle<PLA::CFileBasedDevice> designs;
    SDDI::CEntryHandle design;
    std::unique_ptr<PFE::CSimIIcDevice> eeprom;
};

TEST_F(DurableStore, AStoreThatIsNotKeptFailsAndLeavesTheOldBytesForTheNextStart)
{
    for (const SPath& kept : paths())
    {
        ASSERT_TRUE(kept.store(OLD_VALUE)) << kept.name;
        ASSERT_EQ(kept.read(), OLD_VALUE) << kept.name;
        // The whole file, not just the value: the EEPROM image and the registry file are compared
        // in everything they hold.
        const std::string before = file(kept.file);
        for (EFault fault :
             {EFault::eFullAtFirstWrite, EFault::eFullAtClose, EFault::eKillBeforeRename})
        {
            const std::string what = std::string(kept.name) + ", " + faultName(fault);
            bool stored = true;
            if (fault == EFault::eKillBeforeRename)
            {
                // What a killed process leaves is what it did up to the kill: the layer only
                // stops every call from the rename on.
                winfaults::CPowerCut kill(folder.data());
                kill.cutAtFirst("rename");
                stored = kept.store(NEW_VALUE);
                // Shows that the store got as far as a rename, so the failure expected below comes
                // from the kill and not from something earlier.
                EXPECT_TRUE(kill.isCut()) << what;
            }
            else
            {
                // The fault lasts as long as this object. It ends with the block, as the kill
                // does, so the checks and the restart below run without it.
                winfaults::CFullDisk full(fault == EFault::eFullAtFirstWrite
                                              ? winfaults::CFullDisk::eRefuseWrite
                                              : winfaults::CFullDisk::eRefuseClose,
                                          0);
                stored = kept.store(NEW_VALUE);
            }
            EXPECT_FALSE(stored) << what << ": reported as kept";
            // Checked before the restart, so the old bytes must have survived the failure itself
            // and not been brought back afterwards. Comparing to a bool keeps raw file bytes out
            // of the failure message.
            EXPECT_TRUE(file(kept.file) == before) << what << ": the old bytes changed";
            restart();
            // front() is reached only when the check fails, and then the list has an entry.
            EXPECT_TRUE(leftovers().empty()) << what << ": " << leftovers().front();
            EXPECT_EQ(kept.read(), OLD_VALUE) << what;
        }
        // The same path works again once the faults are gone, which ties the failures above to the
        // faults.
        ASSERT_TRUE(kept.store(NEW_VALUE)) << kept.name;
        EXPECT_EQ(kept.read(), NEW_VALUE) << kept.name;
    }
}
