// Journals of a store of several sets that the machine did not write, found in its data folder
// at boot: one naming the machine's start-up scripts, its trust list and its language (which the
// undo once deleted, so that every later boot ended), and one of random bytes. The machine boots,
// and boots again on the same folder; every file the data folder held (the journal names bare
// names of it) is still there, unchanged, and the journal is kept aside where no start acts on
// it.
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/PLA/CStoreGroupJournal.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace storegroupjournalboot
{

namespace fs = std::filesystem;
using t52process::readWholeFile;
using t52process::writeWholeFile;

class StoreGroupJournalBoot : public t52process::CBootedMachineTest
{
protected:
    virtual std::string journal() const = 0;

    void SetUp() override
    {
        const fs::path data = m_machine.data();
        for (const char* shipped :
             {"startupscripts.zip", "trusted-imports.txt", "ui_language_english.zip"})
            ASSERT_TRUE(fs::exists(data / shipped)) << shipped << " is not in the data folder";
        writeWholeFile(data / PLA::CStoreGroupJournal::FILE_NAME, journal());
        // The class catalog's import file is taken in and removed by every first boot.
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            if (entry.is_regular_file() &&
                entry.path().filename() != PLA::CStoreGroupJournal::FILE_NAME &&
                !entry.path().filename().string().starts_with(
                    PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX))
                m_before[entry.path()] = readWholeFile(entry.path());
        CBootedMachineTest::SetUp();
    }

    // Booted: nothing the folder held before is gone or changed (the stored sets may be written
    // anew by the boot), the journal is aside.
    void expectTheFolderWhole()
    {
        ASSERT_TRUE(isStarted());
        const fs::path data = m_machine.data();
        for (const auto& [path, bytes] : m_before)
        {
            ASSERT_TRUE(fs::exists(path)) << path << " was deleted";
            const std::string name = path.filename().string();
            if (name.ends_with(".oba") || name == "EEPROM" || name == "ParamEEPromBackup.bin" ||
                name.ends_with(".log"))
                continue;
            EXPECT_EQ(readWholeFile(path), bytes) << path << " was changed";
        }
        EXPECT_FALSE(fs::exists(data / PLA::CStoreGroupJournal::FILE_NAME));
        EXPECT_EQ(readWholeFile(data / (std::string(PLA::CStoreGroupJournal::FILE_NAME) +
                                        PLA::CStoreGroupJournal::ASIDE_SUFFIX)),
                  journal());
    }

    void bootsTwiceWhole()
    {
        expectTheFolderWhole();
        t52process::terminateMachine();
        m_started = false;
        ASSERT_NO_FATAL_FAILURE(t52process::bootMachine(m_started));
        expectTheFolderWhole();
    }

    std::map<fs::path, std::string> m_before;
};

class StoreGroupJournalOfOtherFilesBoot : public StoreGroupJournalBoot
{
protected:
    std::string journal() const override
    {
        return "-startupscripts.zip\n-trusted-imports.txt\n-ui_language_english.zip\n";
    }
};

class StoreGroupJournalOfRandomBytesBoot : public StoreGroupJournalBoot
{
protected:
    std::string journal() const override
    {
        std::mt19937 random(258);
        std::string bytes(512, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    }
};

TEST_F(StoreGroupJournalOfOtherFilesBoot, TheMachineBootsTwiceAndDeletesNothing)
{
    bootsTwiceWhole();
}

TEST_F(StoreGroupJournalOfRandomBytesBoot, TheMachineBootsTwiceAndDeletesNothing)
{
    bootsTwiceWhole();
}

} // namespace storegroupjournalboot
