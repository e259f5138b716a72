// Rewrites cut by a power cut: a child process rewrites the class catalog and objects that
// grow, shrink and keep their size in the machine's own catalog archive, and is killed at a
// seeded point of its file operations (every 4 KiB block written, flush, sync, close, move and
// delete is a point). After each kill every acknowledged object reads back with its old or
// its new value, never neither and never torn; after all the kills the machine program boots
// on the data folder and ends cleanly.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CClassCatalog.h"
#include "persistence/PLA/CClassClass.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/tests/PLAFaultyFiles.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace powercut
{

namespace fs = std::filesystem;

const char* const ARCHIVE = "ClassCatalog.oba";
// The catalog entry whose id queue the child rewrites, and the class of its plain objects.
const char* const ROTATED = "INTERN_SEW_STITCHES";
constexpr uint16_t OBJECT_CLASS = 900;
constexpr int SLOTS = 5; // slot 0: the catalog record; 1..4: objects 1..4 of OBJECT_CLASS
constexpr int STEPS = 14;
constexpr int ROUNDS = 200;

int slotOf(int step)
{
    return step % SLOTS;
}

// A version's bytes: its number, then filler whose length goes up, down and stays.
std::string objectBytes(int version)
{
    static const size_t sizes[] = {40, 900, 5000, 5000, 300, 9000, 16};
    std::string text = "v" + std::to_string(version) + ";";
    text.append(sizes[static_cast<size_t>(version) % 7], static_cast<char>('a' + version % 26));
    return text;
}

int versionOfObject(const std::string& bytes)
{
    const size_t end = bytes.find(';');
    if (bytes.empty() || bytes[0] != 'v' || end == std::string::npos)
        return -1;
    const int version = std::atoi(bytes.c_str() + 1);
    const std::string whole = objectBytes(version);
    return bytes.compare(0, whole.size(), whole) == 0 ? version : -2;
}

// The rotated entry's id queue carries the version: its first id, and a length that varies.
std::deque<uint16_t> idsOf(int version)
{
    std::deque<uint16_t> ids;
    const int count = 1 + (version * 7) % 40;
    for (int i = 0; i < count; ++i)
        ids.push_back(static_cast<uint16_t>(1000 + version + i));
    return ids;
}

class CCatalogRecord
{
public:
    explicit CCatalogRecord(PLA::CFlashFileArchive& archive)
        : m_self(nullptr, 1, "CLASS_CATALOG", ARCHIVE, "", ".xml")
    {
        m_self.setArchive(&archive);
    }
    ~CCatalogRecord() { clear(); }

    bool read()
    {
        PLA::CCatalogLoader loader(&m_entries);
        return m_self.readObject(1, &loader);
    }
    bool store()
    {
        PLA::CCatalogLoader loader(&m_entries);
        loader.setObjectId(1);
        return m_self.storeObject(&loader);
    }
    PLA::CClassClass* find(const std::string& name)
    {
        return PLA::CClassClass::findClass(m_entries, name);
    }
    size_t size() const { return m_entries.size(); }

private:
    void clear()
    {
        for (PLA::CClassClass* entry : m_entries)
            delete entry;
        m_entries.clear();
    }
    PLA::CClassClass m_self;
    std::vector<PLA::CClassClass*> m_entries;
};

[[noreturn]] void rewriteChild(int fd, int round, int killAt)
{
    FSAI::IAbstractFactory::deleteInstance();
    FSAI::IAbstractFactory::setInstance(
        new plafaults::CFaultyFiles(plafaults::CFaultyFiles::eKill, killAt));
    PLA::CFlashFileArchive archive(ARCHIVE);
    CCatalogRecord catalog(archive);
    if (!catalog.read() || catalog.find(ROTATED) == nullptr)
        ::_exit(2);
    for (int step = 0; step < STEPS; ++step)
    {
        const int version = round * 100 + step + 1;
        const int slot = slotOf(step);
        bool stored = false;
        if (slot == 0)
        {
            catalog.find(ROTATED)->setNextObjIds(idsOf(version));
            stored = catalog.store();
        }
        else
        {
            stored = archive.write(OBJECT_CLASS, static_cast<uint16_t>(slot), objectBytes(version));
        }
        if (!stored)
            ::_exit(3);
        const int32_t message = step;
        if (::write(fd, &message, sizeof message) != sizeof message)
            ::_exit(4);
    }
    ::_exit(0);
}

class PowerCutRewrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty());
        // The current folder and the service manager this test sets go with it: a later test
        // in the process starts programs from the folder it began in and boots its own machine.
        std::error_code ignored;
        m_previousFolder = fs::current_path(ignored);
        m_ownServices = !OSSI::IOSServiceMGR::hasInstance();
        WinFolders::reset();
        WinFolders::setModulePath((m_machine.dir / "t52sim").string());
        WinFolders::setCommonAppDataFolder((m_machine.dir / "common").string());
        WinFolders::setTempFolder((m_machine.dir / "temp").string());
        WinFolders::setCurrentFolder(m_machine.data().string());
        OSSWin32::COSServiceMGR::installDefault();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    }

    void TearDown() override
    {
        if (FSAI::IAbstractFactory::getInstance() != nullptr)
            FSAI::IAbstractFactory::deleteInstance();
        if (m_ownServices)
            OSSI::IOSServiceMGR::deleteInstance();
        WinFolders::reset();
        std::error_code ignored;
        if (!m_previousFolder.empty())
            fs::current_path(m_previousFolder, ignored);
    }

    t52process::CMachineCopy m_machine;
    fs::path m_previousFolder;
    bool m_ownServices = false;
};

} // namespace powercut

using powercut::PowerCutRewrite;
using namespace powercut;

TEST_F(PowerCutRewrite, EveryAcknowledgedObjectReadsBackOldOrNewAndTheMachineBoots)
{
    size_t entries = 0;
    {
        // The first boot's import of the catalog, as the storage handler makes it.
        PLA::CClassCatalog imported;
        entries = imported.getEntries().size();
        ASSERT_GT(entries, 0u);
    }
    ASSERT_FALSE(fs::exists(m_machine.data() / "EmulatorKR7_V28.45.90_1.xml"));

    // What each slot may hold: its last acknowledged version (0: none yet) and, for the one
    // step that was cut, the version it was writing.
    std::map<int, int> acknowledged;
    const int firstIds = PLA::CClassCatalog().findClass(ROTATED)->getNextObjIds().front();
    std::mt19937 random(77);
    int kills = 0;
    for (int round = 1; round <= ROUNDS; ++round)
    {
        const int killAt = 1 + static_cast<int>(random() % 60);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            rewriteChild(fds[1], round, killAt);
        }
        ::close(fds[1]);
        int last = -1;
        int32_t step = 0;
        while (::read(fds[0], &step, sizeof step) == sizeof step)
        {
            last = step;
            acknowledged[slotOf(step)] = round * 100 + step + 1;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "round " << round;
        kills += killed ? 1 : 0;
        const int cutSlot = killed ? slotOf(last + 1) : -1;
        const int cutVersion = round * 100 + last + 2;

        PLA::CFlashFileArchive archive(ARCHIVE);
        CCatalogRecord catalog(archive);
        ASSERT_TRUE(catalog.read()) << "round " << round << ": the catalog is gone";
        ASSERT_EQ(catalog.size(), entries) << "round " << round;
        // The catalog's version: 0 while it is the imported one, -1 when it is neither.
        const std::deque<uint16_t>& ids = catalog.find(ROTATED)->getNextObjIds();
        const int front = ids.empty() ? 0 : ids.front();
        const int catalogVersion = ids == idsOf(front - 1000) ? front - 1000
                                   : front == firstIds        ? 0
                                                              : -1;
        const int catalogExpected = acknowledged.count(0) != 0 ? acknowledged[0] : 0;
        if (cutSlot == 0 && catalogVersion == cutVersion)
            acknowledged[0] = cutVersion;
        else
            EXPECT_EQ(catalogVersion, catalogExpected) << "round " << round;

        for (int slot = 1; slot < SLOTS; ++slot)
        {
            std::string bytes;
            const bool found = archive.read(OBJECT_CLASS, static_cast<uint16_t>(slot), bytes);
            const int version = found ? versionOfObject(bytes) : 0;
            const int expected = acknowledged.count(slot) != 0 ? acknowledged[slot] : 0;
            if (slot == cutSlot && version == cutVersion)
                acknowledged[slot] = cutVersion;
            else
                EXPECT_EQ(version, expected) << "round " << round << " slot " << slot;
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(kills, ROUNDS / 2) << "most rounds are cut";

    FSAI::IAbstractFactory::deleteInstance();
    std::string log;
    EXPECT_EQ(m_machine.bootAndTerminate(log), 0)
        << "the machine did not boot and end on the killed data folder\n"
        << log;
}
