/*
 * Drives the file factory against real folders on disk: a case lays out files in its test folder,
 * constructs a factory, whose constructor picks the current folder, and compares files, error
 * output and traces with what is expected. Files that influence the choice of folder must be there
 * before the factory is made; files for later reads and writes may follow. The current folder is
 * shared by the process, so cases that start again from the data folder set it back first. Helper
 * classes redirect the error output or stand in for the host's file calls for as long as they
 * live.
 */
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFolderLock.h"
#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/SERI/SERIUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The test framework builds a new fixture object for each TEST_F, so no case sees another's folder
// object. Paths given to folder.write, read and has are relative to folder.root, while
// folder.data() is the full path of AppData below it.
class FileAccessTest : public ::testing::Test
{
protected:
    // Runs after the folder member is built and before the test body, so the services are
    // installed before a body makes its first factory.
    void SetUp() override { OSSWin32::COSServiceMGR::installDefault(); }

    WinTestFolder folder;
};

namespace
{

// Reads through a reader of the factory, relative paths being taken from the current folder. At
// most 256 bytes come back, which suits the short contents used here. The file must open, since
// reading with a reader that is not ok ends the process.
std::string readAll(FSAI::IAbstractFactory& factory, const std::string& path)
{
    std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, path));
    std::string content(256, '\0');
    // The count that read answers becomes the length: a file of five bytes gives a string of five,
    // not 256 characters with zeros at the end.
    content.resize(
        static_cast<size_t>(reader->read(content.data(), static_cast<int>(content.size()))));
    return content;
}

} // namespace

namespace
{

// A shipped file of the build's own data folder, copied into the test's folder.
void copyShipped(const WinTestFolder& folder, const std::string& name, const std::string& to)
{
    // The link /proc/self/exe leads to the running test program, so its data folder is found
    // beside it even after a factory has changed the current folder.
    const std::filesystem::path built =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "AppData" / name;
    // The folders come first because copy_file makes none and would fail on a missing parent.
    std::filesystem::create_directories(
        std::filesystem::path(folder.root + "/" + to).parent_path());
    // Overwriting lets a case put another archive over a copy already laid out; without the option
    // copy_file fails when the target exists.
    std::filesystem::copy_file(built, folder.root + "/" + to,
                               std::filesystem::copy_options::overwrite_existing);
}

// The search goes on one byte after each hit, so overlapping hits count as well: "aa" occurs twice
// in "aaa". An empty part would be found at each position and once at the end, giving 3 for "ab".
size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

// With no program folder in the shared application data, the constructor tries the data folder by
// making the probe file there, and leaves that file in place.
TEST_F(FileAccessTest, WritableDataFolderBecomesCurrentAndKeepsTheProbe)
{
    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.data());
    EXPECT_TRUE(folder.has("AppData/checkreadwrite.txt"));
}

// The missing probe shows that the data folder was not even tried once the program folder was
// found.
TEST_F(FileAccessTest, ProgramFolderInSharedApplicationDataWins)
{
    folder.write("common/T52SIM/ClassCatalog.oba", "x");
    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/common/T52SIM");
    EXPECT_FALSE(folder.has("AppData/checkreadwrite.txt"));
    // The file was laid out as ClassCatalog.oba, so the factory finds names whatever their case.
    EXPECT_TRUE(factory.exists("classcatalog.oba"));
}

namespace
{

// The error output of the process while it lives, kept in a file.
class CStderrCapture
{
public:
    // Works on descriptor 2 and not on the stream, so what is written past stdio is caught too.
    // The old descriptor is duplicated before it is replaced, as dup2 closes it and there would be
    // no way back.
    CStderrCapture()
    {
        // Text still buffered belongs to the real error output; flushed after the switch it would
        // turn up in the capture.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        // A file from tmpfile has no name to clean up and is gone once closed, so it does not show
        // in the folders the tests look through.
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    // Gives the error output back even when text() was never called, and does so before the file
    // is closed. After text() the restore does nothing.
    ~CStderrCapture()
    {
        restore();
        std::fclose(m_file);
    }
    // Ends the capture: what is written after this call goes to the real error output again. A
    // second call answers the same text, as the file is read from its start each time.
    std::string text()
    {
        restore();
        std::string out;
        // The descriptor written to and the one behind m_file share one offset, which the writes
        // have moved to the end, so without going back nothing would be read.
        std::rewind(m_file);
        char buffer[512];
        // Takes blocks of up to 512 bytes until fread answers 0; 700 bytes come as 512 and 188.
        // Appending by count keeps zero bytes that may be in the output.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            out.append(buffer, n);
        return out;
    }

private:
    // Reached from both text() and the destructor, so it must work once and then do nothing;
    // m_saved tells whether the capture is still on.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still leads to the file, so that buffered text is captured
        // and not lost to the real error output.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // Without this mark the destructor would close the same number again, which by then may
        // belong to another open file.
        m_saved = -1;
    }
    // The duplicate of the original descriptor 2, or -1 when there is nothing to give back.
    int m_saved = -1;
    FILE* m_file = nullptr;
};

// The data folder made unwritable for every user: a folder stands in the probe's place.
void blockProbe(const WinTestFolder& folder)
{
    // Permission bits would not stop a privileged user, but a folder cannot be opened for writing
    // by anyone. A probe left by an earlier factory must be removed before this call, as
    // create_directories throws when a file has the name.
    std::filesystem::create_directories(folder.data() + "/checkreadwrite.txt");
}

} // namespace

// Without a usable data folder the run works in a folder below temp. The case checks its name, its
// rights, what was copied into it and how the switch is reported.
TEST_F(FileAccessTest, UnwritableDataFolderIsCopiedToAPrivateFolderMadeForThisRun)
{
    blockProbe(folder);
    folder.write("AppData/ClassCatalog.oba", "catalog");
    folder.write("AppData/Locked.bin", "locked");
    folder.write("AppData/Sub/inner.txt", "inner");
    // The copy is expected to lose this flag further down: it stands in a folder the run may write
    // to.
    ASSERT_TRUE(WinFiles::setReadOnly(folder.data() + "/Locked.bin", true));

    // Both captures start before the factory, because the reporting is done in its constructor.
    CStderrCapture errors;
    CMDITest::CTraceCapture traces;
    FSAWin32::CFileAccessFactory factory;
    const std::filesystem::path current = WinFolders::getCurrentFolder();
    EXPECT_EQ(current.parent_path(), folder.root + "/temp");
    // Searching backwards from position 0 can only hit at the start, so an answer of 0 means the
    // name begins with "t52sim."; what follows differs between runs.
    EXPECT_EQ(current.filename().string().rfind("t52sim.", 0), 0u) << current;
    struct stat status;
    // Asks about the name itself: stat would follow a link to a folder and take it for a real one.
    ASSERT_EQ(::lstat(current.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask keeps the set-id and sticky bits as well, so the mode must be 0700 exactly, with
    // none of them set.
    EXPECT_EQ(status.st_mode & 07777, 0700u) << "nobody else may put files in it";
    EXPECT_EQ(readAll(factory, "ClassCatalog.oba"), "catalog");
    EXPECT_EQ(readAll(factory, "Locked.bin"), "locked");
    // The folder's plain files are taken over, its subfolders are not.
    EXPECT_FALSE(factory.exists("Sub"));
    WinFileAttributes attributes;
    // The relative name is looked up in the current folder, now the private copy, so this is not
    // the file marked read-only above.
    ASSERT_TRUE(WinFiles::getAttributes("Locked.bin", attributes));
    EXPECT_FALSE(attributes.isReadOnly);

    // The operator learns it at error level and on the error output, with both folders.
    const std::string reported = errors.text();
    EXPECT_NE(reported.find("t52sim: the data folder " + folder.data()), std::string::npos)
        << reported;
    EXPECT_NE(reported.find(current.string()), std::string::npos) << reported;
    const std::string traced = traces.takeContaining("cannot be written");
    // The traced line begins with its level; the 2 here stands against the 3 of the message about
    // files copied into a program folder.
    EXPECT_EQ(traced.rfind("2 the data folder ", 0), 0u) << traced;
}

// The temp folder is shared with others, so files lying there must neither be read as the
// machine's own nor lead a write elsewhere. The case runs the factory twice to show that nothing
// passes from one run to the next.
TEST_F(FileAccessTest, FilesPlantedInTheTemporaryFolderAreNeitherUsedNorWrittenThrough)
{
    blockProbe(folder);
    folder.write("AppData/ParamEEPromBackup.bin", "factory image");
    folder.write("AppData/startupscripts.zip", "shipped");
    // What another user may have left under the shared names.
    folder.write("temp/startupscripts.zip", "planted");
    folder.write("temp/planted.xml", "planted");
    folder.write("outside.bin", "outside");
    // The link bears the name of a file the run is going to write. If the run worked in temp
    // directly, opening that name would change outside.bin.
    std::filesystem::create_symlink(folder.root + "/outside.bin",
                                    folder.root + "/temp/ParamEEPromBackup.bin");

    // Kept outside the block so that the folder can be looked for after its factory is gone.
    std::string first;
    {
        CStderrCapture quiet;
        FSAWin32::CFileAccessFactory factory;
        first = WinFolders::getCurrentFolder();
        EXPECT_EQ(readAll(factory, "startupscripts.zip"), "shipped");
        EXPECT_FALSE(factory.exists("planted.xml"));
        // The writer is declared after the factory and is therefore destroyed before it: the file
        // is closed by the time the private folder is removed.
        std::unique_ptr<FSAI::IWriter> writer(
            factory.createWriter(false, "ParamEEPromBackup.bin", true));
        ASSERT_TRUE(writer->isOk());
        // The count 13 is the length of the text without its closing zero.
        writer->write("changed image", 13);
    }
    EXPECT_EQ(folder.read("outside.bin"), "outside");
    EXPECT_EQ(folder.read("temp/startupscripts.zip"), "planted");

    // Each start has a folder of its own: what the previous run wrote is gone with its folder.
    EXPECT_FALSE(std::filesystem::exists(first)) << first;
    // The first factory had made its own folder current, and that folder is gone now, so the
    // second start is put back in the data folder.
    WinFolders::setCurrentFolder(folder.data());
    CStderrCapture quiet;
    FSAWin32::CFileAccessFactory second;
    EXPECT_NE(WinFolders::getCurrentFolder(), first);
    // The bytes come from AppData again; the "changed image" of the first run has not reached it.
    EXPECT_EQ(readAll(second, "ParamEEPromBackup.bin"), "factory image");
}

// The private copy goes with the factory, links in it removed as links: their targets stay.
TEST_F(FileAccessTest, APrivateCopyIsRemovedWhenTheFactoryEnds)
{
    blockProbe(folder);
    folder.write("AppData/ClassCatalog.oba", "catalog");
    folder.write("outside.bin", "outside");
    std::string copy;
    {
        CStderrCapture quiet;
        FSAWin32::CFileAccessFactory factory;
        copy = WinFolders::getCurrentFolder();
        // Stops here if the current folder is not the private copy, before the case puts things
        // into it.
        ASSERT_EQ(copy.rfind(folder.root + "/temp/", 0), 0u) << copy;
        // A folder and a link the run added later: removal has to cover whatever is in the private
        // folder, not just the files copied at the start.
        std::filesystem::create_directories(copy + "/Written");
        std::filesystem::create_symlink(folder.root + "/outside.bin", copy + "/Link.bin");
    }
    EXPECT_FALSE(std::filesystem::exists(copy)) << copy;
    // Nothing else may be left in temp, such as a partly removed folder under another name.
    EXPECT_TRUE(std::filesystem::is_empty(folder.root + "/temp"));
    EXPECT_EQ(folder.read("outside.bin"), "outside");
    EXPECT_EQ(folder.read("AppData/ClassCatalog.oba"), "catalog");
}

// The program's folder in the shared application data, empty or half filled: it gets the data
// folder's plain files it lacks, keeps the ones it has, takes neither the probe nor a lock file,
// and becomes the current folder; the data folder is not written.
TEST_F(FileAccessTest, AnEmptyOrHalfFilledProgramFolderGetsWhatItLacks)
{
    folder.write("AppData/ClassCatalog.oba", "catalog");
    // A real archive of the build, so that in the second pass the program folder's archive differs
    // from it in content while both are whole.
    copyShipped(folder, "startupscripts.zip", "AppData/startupscripts.zip");
    const std::string shipped = folder.read("AppData/startupscripts.zip");
    // A lock file marks a program folder as used. Were this one copied along, the next start would
    // take the folder for a used one and no longer fill it like a new one.
    folder.write("AppData/t52sim.lock", "");
    folder.write("AppData/checkreadwrite.txt", "");
    folder.write("AppData/Sub/inner.txt", "inner");
    for (bool half : {false, true})
    {
        SCOPED_TRACE(half ? "half" : "empty");
        // The first pass has filled the program folder, so it is removed to let the second pass
        // start from a known state.
        std::filesystem::remove_all(folder.root + "/common");
        std::filesystem::create_directories(folder.root + "/common/t52sim");
        // The user's own: another whole archive under the name (an import).
        if (half)
            copyShipped(folder, "testscripts.zip", "common/t52sim/startupscripts.zip");
        // The factory of the first pass left the program folder current; this puts the second pass
        // back where the first one began.
        WinFolders::setCurrentFolder(folder.data());
        CMDITest::CTraceCapture traces;
        FSAWin32::CFileAccessFactory factory;
        EXPECT_FALSE(factory.isFolderRefused());
        EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/common/t52sim");
        EXPECT_EQ(folder.read("common/t52sim/ClassCatalog.oba"), "catalog");
        // Compares two truths: in the empty pass the archive must equal the shipped one, in the
        // half pass it must still be different, since a file already there is kept.
        EXPECT_EQ(folder.read("common/t52sim/startupscripts.zip") == shipped, !half);
        EXPECT_FALSE(folder.has("common/t52sim/t52sim.lock"));
        EXPECT_FALSE(folder.has("common/t52sim/checkreadwrite.txt"));
        EXPECT_FALSE(folder.has("common/t52sim/Sub"));
        // Two plain files qualify, ClassCatalog.oba and startupscripts.zip. In the half pass the
        // archive is there already and only the catalog is counted. The lock file, the probe and
        // Sub do not enter the number.
        const std::string traced = traces.takeContaining("copied into");
        EXPECT_EQ(
            traced.rfind(std::string("3 ") + (half ? "1" : "2") + " files of the data folder", 0),
            0u)
            << traced;
    }
}

// A program folder the machine has worked in (its lock file is there) is left as it is: what a
// boot took in and removed is not brought back.
TEST_F(FileAccessTest, AProgramFolderThatWasUsedGetsNothing)
{
    // Lies in the data folder and is missing from the program folder, which is just what a folder
    // not yet used would be given.
    folder.write("AppData/EmulatorKR7_V28.45.90_1.xml", "import");
    folder.write("common/t52sim/ClassCatalog.oba", "catalog");
    // The presence of this file decides, its content does not: it is empty here.
    folder.write("common/t52sim/t52sim.lock", "");
    FSAWin32::CFileAccessFactory factory;
    EXPECT_EQ(WinFolders::getCurrentFolder(), folder.root + "/common/t52sim");
    EXPECT_FALSE(folder.has("common/t52sim/EmulatorKR7_V28.45.90_1.xml"));
}

// A program folder that is no folder is refused, saying why and what to do; nothing is copied
// and the program must not start.
TEST_F(FileAccessTest, AProgramFolderThatIsNoFolderIsRefused)
{
    folder.write("AppData/ClassCatalog.oba", "catalog");
    folder.write("common/t52sim", "a file");
    // Must stand before the factory, since the refusal is printed while it is constructed.
    CStderrCapture errors;
    FSAWin32::CFileAccessFactory factory;
    EXPECT_TRUE(factory.isFolderRefused());
    // The whole output is compared, so this one line must be all that is said. The caller learns
    // of the refusal from isFolderRefused; the constructor still returns normally.
    EXPECT_EQ(errors.text(), "t52sim: will not start on '" + folder.root +
                                 "/common/t52sim': it is no folder; remove it to work in the "
                                 "data folder " +
                                 folder.data() + " instead\n");
    EXPECT_EQ(folder.read("common/t52sim"), "a file");
}

// A copy that breaks off must leave nothing behind, neither under its final name nor under the one
// it has while being written, and the next start must copy the image afresh.
TEST_F(FileAccessTest, ACopyCutByAFullDiskIsNeverTakenForTheMachinesOwnOnALaterStart)
{
    std::filesystem::create_directories(folder.data() + "/checkreadwrite.txt");
    // Larger than the 4096 bytes the disk is given below, so the copy fails partway through the
    // file and not at its start.
    const std::string image(20000, 'e');
    folder.write("AppData/ParamEEPromBackup.bin", image);
    std::string first;
    {
        // Room for a part of the image only.
        CStderrCapture quiet;
        // Declared before the factory, so the disk stays full until that factory is gone and has
        // room again after the block.
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseWrite, 4096);
        FSAWin32::CFileAccessFactory cut;
        first = WinFolders::getCurrentFolder();
        ASSERT_EQ(first.rfind(folder.root + "/temp/", 0), 0u) << first;
    }
    EXPECT_FALSE(std::filesystem::exists(first + "/ParamEEPromBackup.bin"))
        << "a torn copy was kept";
    // The suffix .new is borne by a file until it is complete and renamed; a half-written one must
    // not stay either.
    EXPECT_FALSE(std::filesystem::exists(first + "/ParamEEPromBackup.bin.new"));

    WinFolders::setCurrentFolder(folder.data());
    CStderrCapture quiet;
    FSAWin32::CFileAccessFactory second;
    const std::string again = WinFolders::getCurrentFolder();
    EXPECT_NE(again, first);
    // Takes the root and its slash off, because folder.read wants a path below the root: with root
    // /r, the folder /r/temp/x becomes temp/x. Comparing inside EXPECT_TRUE keeps a failure from
    // printing 20000 characters.
    EXPECT_TRUE(folder.read(again.substr(folder.root.size() + 1) + "/ParamEEPromBackup.bin") ==
                image)
        << "copied whole";
}

namespace
{

// A folder where the host makes no lock file, as a read-only one (also for a privileged user).
class CNoLockIn : public WinFileCalls
{
public:
    // Puts the object in place of the process's file calls, so factories made while it lives go
    // through its open. The lock file's path is fixed here, so just this one folder is affected.
    explicit CNoLockIn(const std::string& folder) : m_lockFile(folder + "/t52sim.lock")
    {
        WinFileCalls::install(this);
    }
    // Installs null and not whatever stood there before, so two such objects must not overlap.
    ~CNoLockIn() override { WinFileCalls::install(nullptr); }
    CNoLockIn(const CNoLockIn&) = delete;
    CNoLockIn& operator=(const CNoLockIn&) = delete;

    // Compares the path as text, so the lock file of a private copy below temp opens normally, as
    // do all other files.
    int open(const std::string& path, int flags, mode_t mode) override
    {
        if (path == m_lockFile)
        {
            // The caller puts the text for errno into its message, and the test expects exactly
            // the one for EROFS.
            errno = EROFS;
            return -1;
        }
        return WinFileCalls::open(path, flags, mode);
    }

private:
    std::string m_lockFile;
};

} // namespace

// Two locks in one process stand for two machines. The first takes the program folder and clears
// what a broken run left; the second finds the lock held and must leave the folder as it is.
TEST_F(FileAccessTest, TheLockIsTakenInTheFolderChosenWhereASecondMachineIsRefusedAndTouchesNothing)
{
    folder.write("common/T52SIM/ClassCatalog.oba", "x");
    folder.write("common/T52SIM/Cut.xml.new", "left by a kill");
    const std::string chosen = folder.root + "/common/T52SIM";
    WinFolderLock first;
    {
        // The factory takes the lock it is handed in the folder it chooses. The lock object stays
        // the caller's and is declared outside the block so that it lives longer.
        FSAWin32::CFileAccessFactory files(&first);
        EXPECT_FALSE(files.isFolderRefused());
    }
    // The program's lock outlives its factory.
    EXPECT_TRUE(first.isHeld());
    EXPECT_EQ(first.getFolder(), chosen);
    EXPECT_TRUE(folder.has("common/T52SIM/t52sim.lock"));
    // No lock is left in the data folder, where this run does not work.
    EXPECT_FALSE(folder.has("AppData/t52sim.lock"));
    // Whoever holds the lock knows that no other machine is writing, so a .new file found then is
    // a leftover and is removed.
    EXPECT_FALSE(folder.has("common/T52SIM/Cut.xml.new"));

    // The first machine is writing a file: a second one must not take it for a leftover.
    folder.write("common/T52SIM/Params.oba.new", "being written");
    WinFolderLock second;
    CStderrCapture errors;
    // Refused although it is the same process, which is why the message below carries this
    // process's own number.
    FSAWin32::CFileAccessFactory files(&second);
    EXPECT_TRUE(files.isFolderRefused());
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(errors.text(), "t52sim: will not start on the data folder '" + chosen +
                                 "': in use by process " + std::to_string(::getpid()) +
                                 ", which holds the lock file '" + chosen + "/t52sim.lock'\n");
    // The second factory did not hold the lock, so it had no right to clear .new files; this one
    // is untouched.
    EXPECT_EQ(folder.read("common/T52SIM/Params.oba.new"), "being written");
}

// Covers two ways into a private copy: the lock file cannot be made, and then the probe fails as
// well.
TEST_F(FileAccessTest, AFolderWhereNoLockCanBeMadeIsLeftForAPrivateCopyThatHoldsTheLock)
{
    folder.write("AppData/ClassCatalog.oba", "catalog");
    // Declared before the factories and alive to the end of the case, so the data folder cannot be
    // locked in the second half either.
    CNoLockIn readOnly(folder.data());
    WinFolderLock lock;
    CStderrCapture errors;
    FSAWin32::CFileAccessFactory files(&lock);
    EXPECT_FALSE(files.isFolderRefused());
    const std::filesystem::path current = WinFolders::getCurrentFolder();
    EXPECT_EQ(current.parent_path(), folder.root + "/temp");
    EXPECT_EQ(readAll(files, "ClassCatalog.oba"), "catalog");
    // The lock moves to where the work is done: it names the private copy, not the data folder
    // that was tried first.
    EXPECT_EQ(lock.getFolder(), current.string());
    // A second lock tried on the same folder shows that it is really held and not just noted in
    // the first object.
    WinFolderLock other;
    std::string why;
    EXPECT_EQ(other.acquire(current.string(), why), WinFolderLock::EOutcome::eInUse) << why;
    // The message tells the reason with the host's own error text, then the folder used instead,
    // and that its content is lost to the next start. Both folders must be named, since they are
    // all the operator has to find the files.
    EXPECT_EQ(errors.text(), "t52sim: the data folder " + folder.data() +
                                 " cannot be locked (the lock file '" + folder.data() +
                                 "/t52sim.lock' cannot be opened: " + std::strerror(EROFS) +
                                 "); this run works in " + current.string() +
                                 ", a private copy made for it, and what it writes there is "
                                 "not used by the next start\n");

    // A data folder that cannot be written is copied once, and its copy holds the lock.
    std::filesystem::remove(folder.data() + "/checkreadwrite.txt");
    // The probe written by the first factory has just been removed, as a folder cannot be made
    // where a file has the name.
    blockProbe(folder);
    WinFolders::setCurrentFolder(folder.data());
    // The first capture has ended with its text(), so this one saves and later restores the real
    // error output.
    CStderrCapture again;
    WinFolderLock unwritableLock;
    FSAWin32::CFileAccessFactory unwritable(&unwritableLock);
    EXPECT_FALSE(unwritable.isFolderRefused());
    EXPECT_EQ(unwritableLock.getFolder(), WinFolders::getCurrentFolder());
    // The first factory still lives and keeps its copy, so the second must have made another one.
    EXPECT_NE(unwritableLock.getFolder(), current.string());
    const std::string said = again.text();
    // Equal positions for the first and the last hit mean the phrase occurs once: the failed probe
    // leads to one copy, and the lock does not lead to another.
    EXPECT_EQ(said.find("a private copy"), said.rfind("a private copy")) << said;
}

// The writers stand in blocks of their own so that each is closed before the file is read back.
TEST_F(FileAccessTest, WriterUpdatesInPlaceOrTruncates)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/data.bin", "0123456789");
    {
        // Opened without truncation, the file keeps its ten bytes and writing starts at 0. The
        // name is spelled in another case and still reaches data.bin.
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "DATA.bin", false));
        ASSERT_TRUE(writer->isOk());
        EXPECT_EQ(writer->tell(), 0);
        EXPECT_EQ(writer->write("ab", 2), 2);
        // Origin 2 counts from the end. With "ab" written over the first two bytes, the "Z" goes
        // behind the tenth, giving the eleven bytes ab23456789Z.
        writer->seek(0, 2);
        EXPECT_EQ(writer->write("Z", 1), 1);
    }
    EXPECT_EQ(folder.read("AppData/data.bin"), "ab23456789Z");
    {
        // A file that does not exist is made even when no truncation is asked for.
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "new.bin", false));
        ASSERT_TRUE(writer->isOk());
        writer->write("new", 3);
    }
    EXPECT_EQ(folder.read("AppData/new.bin"), "new");
    {
        // Nothing is written here: opening alone empties the file.
        std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "data.bin", true));
        ASSERT_TRUE(writer->isOk());
    }
    EXPECT_EQ(folder.read("AppData/data.bin"), "");
    // A failed opening still gives an object, whose isOk tells of it; callers test that and not
    // for null.
    std::unique_ptr<FSAI::IWriter> failed(factory.createWriter(false, "NoFolder\\x.bin", true));
    EXPECT_FALSE(failed->isOk());
}

// Pins down what isOk means for a reader: it turns false when a read wanted more than was left,
// not when the last byte has been taken.
TEST_F(FileAccessTest, ReadReachingTheEndAnswersTheBytesAndIsNoLongerOk)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/five.bin", "12345");
    std::unique_ptr<FSAI::IReader> reader(factory.openReader(1, "five.bin"));
    ASSERT_TRUE(reader->isOk());
    char buffer[8] = {};
    EXPECT_EQ(reader->read(buffer, 3), 3);
    EXPECT_TRUE(reader->isOk());
    EXPECT_EQ(reader->tell(), 3);
    // Three of the five bytes are taken, so a request for 8 gets the last 2 and runs into the end,
    // which makes the reader not ok.
    EXPECT_EQ(reader->read(buffer, 8), 2);
    EXPECT_FALSE(reader->isOk());
    EXPECT_EQ(std::string(buffer, 2), "45");

    std::unique_ptr<FSAI::IReader> whole(factory.createReader(false, "five.bin"));
    // Two back from the end of five bytes is position 3.
    whole->seek(-2, 2);
    EXPECT_EQ(whole->tell(), 3);
    // Takes exactly the last two bytes and asks for none beyond them, so the reader stays ok,
    // unlike the one above.
    EXPECT_EQ(whole->read(buffer, 2), 2);
    EXPECT_TRUE(whole->isOk());

    std::unique_ptr<FSAI::IReader> missing(factory.createReader(false, "missing.bin"));
    // A missing file gives a reader that is not ok, never a null pointer, so the isOk below can be
    // called on it.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isOk());
}

TEST_F(FileAccessTest, EnumeratorDeliversFlagsNamesSizesThenEmptyEntries)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/SEW_DATA/b.bin", "123");
    folder.write("AppData/SEW_DATA/Sub/x", "");
    // Makes b.bin differ from the other entries in its flags. The relative path works because the
    // factory has made the data folder current.
    ASSERT_TRUE(WinFiles::setReadOnly("SEW_DATA\\b.bin", true));
    RcHandle<FSAI::IFileEnumerator> enumerator;
    factory.createFileEnumerator(enumerator, "sew_data\\*");
    std::vector<std::string> seen;
    while (enumerator->hasMore())
    {
        FSAI::CFileInfo info = enumerator->getNext();
        // Builds name:flags for a folder and name:flags:size for the rest, so that one list
        // comparison covers order, flags and sizes.
        seen.push_back(info.getName() + ":" + std::to_string(info.getFlags()) +
                       (info.getFlags() & FSAI::CFileInfo::eFlagFolder
                            ? ""
                            : ":" + std::to_string(info.getSize())));
    }
    // Flag 2 marks a folder and 4 a read-only file: "b.bin:4:3" is the read-only file of three
    // bytes. The entries for the folder itself and its parent are delivered too.
    EXPECT_EQ(seen, (std::vector<std::string>{".:2", "..:2", "b.bin:4:3", "Sub:2"}));
    FSAI::CFileInfo empty;
    // Asking once more after the last entry is allowed and fills in a blank one.
    enumerator->getNext(empty);
    EXPECT_EQ(empty.getFlags(), 0);
    EXPECT_EQ(empty.getName(), "");
    EXPECT_EQ(empty.getSize(), 0);

    EXPECT_TRUE(factory.exists("sew_data"));
    EXPECT_TRUE(factory.exists("SEW_DATA\\B.BIN"));
    EXPECT_FALSE(factory.exists("SEW_DATA\\c.bin"));
    // A pattern that no name in the folder matches is answered like a missing file.
    EXPECT_FALSE(factory.exists("SEW_DATA\\*.xml"));
}

TEST_F(FileAccessTest, DeleteMoveAndSpace)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/a.bin", "a");
    folder.write("AppData/b.bin", "b");
    // The target is there as b.bin, found whatever the case, and a move does not overwrite. The
    // source stays, which the next move relies on.
    EXPECT_FALSE(factory.moveFile("a.bin", "B.BIN"));
    EXPECT_TRUE(factory.moveFile("a.bin", "c.bin"));
    EXPECT_EQ(readAll(factory, "c.bin"), "a");
    EXPECT_TRUE(factory.deleteFile("C.bin"));
    // The file went with the deletion just before, so this one has nothing to delete and says so.
    EXPECT_FALSE(factory.deleteFile("c.bin"));
    EXPECT_GT(factory.getTotalSpace(), 0.0f);
    EXPECT_LE(factory.getFreeSpace(), factory.getTotalSpace());
    std::string version;
    factory.getBootloaderVersion(version);
    EXPECT_EQ(version, "Undefined Bootloader Version");
    EXPECT_FALSE(factory.queryPlatformFlag());
}

// Cards come from outside, so below a card folder only regular files are opened, and none through
// a link, whether the link is the file or a folder on the way.
TEST_F(FileAccessTest, CardFilesAreReadOnlyAsRegularFilesReachedWithoutALink)
{
    FSAWin32::CFileAccessFactory factory;
    folder.write("AppData/PC_CARD/AppData/plain.xml", "card");
    folder.write("AppData/EBY_PC_CARD/design.exp", "design");
    folder.write("outside/secret.txt", "secret");
    folder.write("AppData/data.bin", "data");
    const std::string card = folder.data() + "/PC_CARD/AppData/";
    // Has no writer at its other end, so a plain opening for reading would wait without end and
    // hang the test.
    ASSERT_EQ(::mkfifo((card + "fifo.zip").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.root + "/outside/secret.txt", card + "link.xml");
    std::filesystem::create_symlink(folder.root + "/outside", card + "linked");
    // Drive V: is the folder V below the data folder, so this becomes the V:\data.lnk of the
    // table.
    std::filesystem::create_symlink(folder.data() + "/data.bin", folder.data() + "/V/data.lnk");

    // Each refused row has a text in why that must appear in the error, so a file refused for some
    // other reason does not pass.
    const struct
    {
        const char* path;
        const char* content; // null: refused
        const char* why;
    } table[] = {
        {"PC_CARD\\AppData\\plain.xml", "card", nullptr},
        {"pc_card\\appdata\\PLAIN.XML", "card", nullptr},
        {"EBY_PC_CARD\\design.exp", "design", nullptr},
        // A FIFO would block the reader for ever; it is not opened at all.
        {"PC_CARD\\AppData\\fifo.zip", nullptr, "it is not a regular file"},
        {"PC_CARD\\AppData\\link.xml", nullptr, "it is a symbolic link"},
        {"PC_CARD\\AppData\\linked\\secret.txt", nullptr, "a folder on its way is a symbolic link"},
        {"PC_CARD\\AppData", nullptr, "it is not a regular file"},
        // Elsewhere the machine's own links are followed.
        {"V:\\data.lnk", "data", nullptr},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.path);
        std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, row.path));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->isOk(), row.content != nullptr) << WinFiles::lastError();
        if (row.content != nullptr)
        {
            EXPECT_EQ(readAll(factory, row.path), row.content);
        }
        else
        {
            // Read before any other file call is made, so the text is still the one left by
            // createReader.
            EXPECT_NE(WinFiles::lastError().find(row.why), std::string::npos)
                << WinFiles::lastError();
        }
    }

    // A card that is itself a link (a mounted medium) is read as usual.
    std::filesystem::rename(folder.data() + "/EBY_PC_CARD", folder.root + "/medium");
    std::filesystem::create_symlink(folder.root + "/medium", folder.data() + "/EBY_PC_CARD");
    EXPECT_EQ(readAll(factory, "EBY_PC_CARD\\design.exp"), "design");
}

// A link planted in the place of a file the machine writes (the log, a card's file, a user file)
// is refused, for appending and for truncating alike: the file it points at keeps its bytes. The
// read-write probe is no exception: a link there makes the run go to a private copy and say why.
TEST_F(FileAccessTest, NothingIsWrittenThroughALinkInTheFilesPlace)
{
    folder.write("outside/secret.txt", "secret");
    const std::string secret = folder.root + "/outside/secret.txt";
    std::filesystem::create_directories(folder.data() + "/PC_CARD");
    // The links are made with host paths, and the same places are later named in the factory's own
    // form, with backslashes and drive V:.
    for (const char* name : {"logData.log", "PC_CARD/log.txt", "V/user.txt"})
        std::filesystem::create_symlink(secret, folder.data() + "/" + name);
    FSAWin32::CFileAccessFactory factory;
    for (const char* name : {"logData.log", "PC_CARD\\log.txt", "V:\\user.txt"})
    {
        SCOPED_TRACE(name);
        // Truncation is the harsher try, as it would empty the target on opening even if nothing
        // were written.
        for (bool truncate : {true, false})
        {
            std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, name, truncate));
            EXPECT_FALSE(writer->isOk());
            EXPECT_NE(WinFiles::lastError().find("it is a symbolic link"), std::string::npos)
                << WinFiles::lastError();
        }
    }
    EXPECT_EQ(folder.read("outside/secret.txt"), "secret");

    // The factory above has left a real probe file, which must go before a link can take its name.
    std::filesystem::remove(folder.data() + "/checkreadwrite.txt");
    std::filesystem::create_symlink(secret, folder.data() + "/checkreadwrite.txt");
    CStderrCapture errors;
    FSAWin32::CFileAccessFactory probing;
    EXPECT_EQ(folder.read("outside/secret.txt"), "secret");
    const std::string said = errors.text();
    // The reason is handed on from the failed opening, so the operator sees that a link, and not
    // missing rights, was the cause.
    EXPECT_NE(said.find("the data folder " + folder.data() + " cannot be written (cannot open '" +
                        folder.data() + "\\checkreadwrite.txt': it is a symbolic link"),
              std::string::npos)
        << said;
    EXPECT_NE(WinFolders::getCurrentFolder(), folder.data());
}

// Tries every writing route the factory and the SERI helpers offer here against five ways of
// naming one file. The list must be unchanged at the end, and so must other.txt, which serves as
// the source of moves and copies.
TEST_F(FileAccessTest, TheTrustListIsNeverWrittenReplacedRenamedOrDeleted)
{
    // Registered, for the serialisation layer's writers that go through it.
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    // Takes the registration back when the case ends, also after an early return. The deleter
    // ignores its pointer because deleteInstance ends the object; one left registered would make
    // the next setInstance end the process.
    const std::unique_ptr<FSAI::IAbstractFactory, void (*)(FSAI::IAbstractFactory*)> registered(
        FSAI::IAbstractFactory::getInstance(),
        [](FSAI::IAbstractFactory*) { FSAI::IAbstractFactory::deleteInstance(); });
    FSAI::IAbstractFactory& factory = *registered;
    const std::string list = "# by hand\n" + std::string(64, 'a') + "\n";
    folder.write("AppData/trusted-imports.txt", list);
    folder.write("AppData/V/other.txt", "other");
    // Two ways round the name: a link to the file under another name, and next a link to the whole
    // data folder.
    std::filesystem::create_symlink(folder.data() + "/trusted-imports.txt",
                                    folder.data() + "/V/list.lnk");
    std::filesystem::create_symlink(folder.data(), folder.data() + "/V/data");

    CMDITest::CTraceCapture traces;
    // Plain, in capitals, through the file link, through the folder link and with a leading dot
    // folder. Refusing these takes more than comparing the text of the name.
    for (const char* name : {"trusted-imports.txt", "TRUSTED-IMPORTS.TXT", "V:\\list.lnk",
                             "V:\\data\\Trusted-Imports.txt", ".\\trusted-imports.txt"})
    {
        SCOPED_TRACE(name);
        for (bool truncate : {true, false})
        {
            std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, name, truncate));
            EXPECT_FALSE(writer->isOk());
        }
        EXPECT_FALSE(factory.deleteFile(name));
        // The list is tried as the source of a move and then as its target, since being renamed
        // away would lose it just as being overwritten would.
        EXPECT_FALSE(factory.moveFile(name, "V:\\moved.txt"));
        EXPECT_FALSE(factory.moveFile("V:\\other.txt", name));
        EXPECT_FALSE(factory.replaceFile("V:\\other.txt", name));
        // The one write path of everything the machine keeps, and the two helpers on it.
        std::unique_ptr<FSAI::IWriter> replacement(factory.createReplacement(name, ""));
        EXPECT_FALSE(replacement->isOk());
        // A replacement takes its place when it is closed, so close must fail too; its answer is
        // what a caller goes by.
        EXPECT_FALSE(replacement->close());
        std::unique_ptr<FSAI::IWriter> backup(factory.createReplacement("V:\\other.txt", name));
        EXPECT_FALSE(backup->isOk()) << "nor is it where a replaced file is kept";
        EXPECT_FALSE(SERI::writeFileWhole(name, "# mine\n", 7, false));
        EXPECT_FALSE(SERI::writeFileWhole(name, "# mine\n", 7, true));
        EXPECT_FALSE(SERI::copyFile("V:\\other.txt", name));
        // Taking the message out of the traces in each round makes sure that every spelling is
        // reported anew, with the name as the caller wrote it.
        EXPECT_NE(traces.takeContaining(std::string("'") + name +
                                        "' refused: trusted-imports.txt "
                                        "is the machine's own"),
                  "");
    }
    EXPECT_EQ(folder.read("AppData/trusted-imports.txt"), list);
    EXPECT_EQ(folder.read("AppData/V/other.txt"), "other");

    // A list the machine has not yet is not made by it either; a copy elsewhere is any file.
    std::filesystem::remove(folder.data() + "/trusted-imports.txt");
    std::unique_ptr<FSAI::IWriter> fresh(factory.createWriter(false, "trusted-imports.txt", true));
    EXPECT_FALSE(fresh->isOk());
    EXPECT_FALSE(folder.has("AppData/trusted-imports.txt"));
    // Protection goes by the place as well as the name: the same file name on drive V: is open to
    // writing.
    std::unique_ptr<FSAI::IWriter> copy(
        factory.createWriter(false, "V:\\trusted-imports.txt", true));
    EXPECT_TRUE(copy->isOk());
    EXPECT_FALSE(SERI::writeFileWhole("trusted-imports.txt", "# mine\n", 7, false));
    EXPECT_FALSE(folder.has("AppData/trusted-imports.txt"));
    EXPECT_TRUE(SERI::writeFileWhole("V:\\trusted-imports.txt", "# any\n", 6, false));
}

TEST_F(FileAccessTest, FactorySingletonRefusesASecondRegistration)
{
    // In this style the child process of a death test runs the test program anew instead of going
    // on from a fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    EXPECT_NE(FSAI::IAbstractFactory::getInstance(), nullptr);
    // The statement runs in the child process, so the parent keeps its single registration. The
    // pattern leaves the line number open, so moving the check within its source file does not
    // break the test.
    EXPECT_DEATH(FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory),
                 "IAbstractFactory\\.cpp:[0-9]+\\) first");
    FSAI::IAbstractFactory::deleteInstance();
    EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
    // Deleting when nothing is registered does nothing, so clean-up code may call it without
    // asking first.
    FSAI::IAbstractFactory::deleteInstance();
}

// Shows the duty of callers: isOk must be asked before read, because reading without an open file
// ends the process and does not answer an error.
TEST_F(FileAccessTest, ReadingAFileThatDidNotOpenIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FSAWin32::CFileAccessFactory factory;
    std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, "missing.bin"));
    char buffer[4];
    EXPECT_DEATH(reader->read(buffer, 4),
                 "CFileReader\\.cpp:[0-9]+\\) m_file != nullptr && buffer != nullptr");
}

namespace
{
// Keeps no records: deletions and writes answer true without doing anything, and reads and
// searches answer false. The name is what counts, as it shows which text reached the creator.
struct FakeArchive : FSAI::IArchiveAccess
{
    explicit FakeArchive(const std::string& n) : name(n) {}
    bool deleteAllOfClass(unsigned short) override { return true; }
    bool getFirst(unsigned short&, unsigned short&) override { return false; }
    bool getNext(unsigned short&, unsigned short&) override { return false; }
    bool remove(unsigned short, unsigned short) override { return true; }
    bool read(unsigned short, unsigned short, std::string&) override { return false; }
    bool write(unsigned short, unsigned short, const std::string&) override { return true; }
    std::string name;
};
// The caller owns the new object; the test below puts it into a unique_ptr.
FSAI::IArchiveAccess* createFakeArchive(const std::string& name)
{
    return new FakeArchive(name);
}
} // namespace

TEST(ArchiveCreatorTable, AnswersNullForAKindWithoutCreator)
{
    // Kind 0 is asked for both before and after kind 1 is registered, so one kind's creator must
    // not answer for another.
    EXPECT_EQ(FSAI::IArchiveAccess::createArchive(0, "x"), nullptr);
    FSAI::IArchiveAccess::registerArchiveCreator(1, &createFakeArchive);
    std::unique_ptr<FSAI::IArchiveAccess> archive(
        FSAI::IArchiveAccess::createArchive(1, "Patterns.oba"));
    ASSERT_NE(archive, nullptr);
    // The cast holds because the creator registered for kind 1 makes nothing but FakeArchive
    // objects.
    EXPECT_EQ(static_cast<FakeArchive&>(*archive).name, "Patterns.oba");
    EXPECT_EQ(FSAI::IArchiveAccess::createArchive(0, "x"), nullptr);
}

// A program folder the machine has worked in, with copies of shipped files that a full disk or
// an interrupted copy damaged: an archive cut short, a font zeroed, a script archive truncated,
// and one archive lost. Each is copied again from the data folder and said once; a whole archive
// that differs (an import) and the user's trust list stay. The next start finds nothing to say.
TEST_F(FileAccessTest, DamagedShippedFilesInAUsedProgramFolderAreCopiedAgainAndSaidOnce)
{
    const char* const shipped[] = {"ui_graphics.zip", "ui_font_bold.bin", "servicescripts.zip",
                                   "testscripts.zip"};
    // Both folders get the same bytes, so any later difference comes from the damage done below.
    for (const char* name : shipped)
    {
        copyShipped(folder, name, std::string("AppData/") + name);
        copyShipped(folder, name, std::string("common/t52sim/") + name);
    }
    folder.write("AppData/trusted-imports.txt", "shipped list");
    folder.write("common/t52sim/trusted-imports.txt", "the user's list");
    // Marks the folder as used: the mending must work here too, where new files are otherwise not
    // brought in.
    folder.write("common/t52sim/t52sim.lock", "");
    // The end record of a ZIP archive stands at its end, so cutting the file takes it away, which
    // is the reason expected in the message below.
    std::filesystem::resize_file(folder.root + "/common/t52sim/ui_graphics.zip", 5000);
    const std::string font = folder.read("common/t52sim/ui_font_bold.bin");
    folder.write("common/t52sim/ui_font_bold.bin", "");
    // The length stays that of the real font, so the damage shows in the content and not in the
    // size.
    folder.write("common/t52sim/ui_font_bold.bin", std::string(font.size(), '\0'));
    std::filesystem::resize_file(folder.root + "/common/t52sim/servicescripts.zip", 700);
    // An import: another whole archive under the name.
    copyShipped(folder, "servicescripts.zip", "common/t52sim/testscripts.zip");
    // Lost: the machine never removes what it only reads.
    copyShipped(folder, "ui_wallpapers.zip", "AppData/ui_wallpapers.zip");
    // Read before the factory starts, to prove afterwards that the whole but different archive was
    // not exchanged.
    const std::string imported = folder.read("common/t52sim/testscripts.zip");

    {
        CStderrCapture errors;
        FSAWin32::CFileAccessFactory factory;
        EXPECT_FALSE(factory.isFolderRefused());
        const std::string said = errors.text();
        for (const char* name : {"ui_graphics.zip", "ui_font_bold.bin", "servicescripts.zip"})
        {
            SCOPED_TRACE(name);
            // Comparing with the data folder's copy shows the file was really mended, not just
            // reported.
            EXPECT_EQ(folder.read(std::string("common/t52sim/") + name),
                      folder.read(std::string("AppData/") + name));
            EXPECT_EQ(countOf(said, std::string("t52sim: '") + name + "' in '" + folder.root +
                                        "/common/t52sim' was damaged ("),
                      1u)
                << said;
        }
        EXPECT_NE(said.find("ZIP archive 'ui_graphics.zip': no end record"), std::string::npos)
            << said;
        // Three and not four: testscripts.zip differs from the shipped one but is whole, so it
        // does not count as damaged.
        EXPECT_EQ(countOf(said, "was damaged"), 3u) << said;
        EXPECT_EQ(folder.read("common/t52sim/ui_wallpapers.zip"),
                  folder.read("AppData/ui_wallpapers.zip"));
        EXPECT_EQ(countOf(said, "t52sim: 'ui_wallpapers.zip' in '" + folder.root +
                                    "/common/t52sim' was missing: copied again from the data "
                                    "folder " +
                                    folder.data() + "\n"),
                  1u)
            << said;
    }
    EXPECT_EQ(folder.read("common/t52sim/testscripts.zip"), imported);
    EXPECT_EQ(folder.read("common/t52sim/trusted-imports.txt"), "the user's list");

    CStderrCapture errors;
    // All was mended in the first start, so the second must be silent; a repeated message would
    // mean a file is judged damaged again after being copied.
    FSAWin32::CFileAccessFactory again;
    EXPECT_EQ(errors.text(), "");
}

// A shipped file that cannot be mended (the data folder's copy is damaged as well, or a folder
// stands in the copy's place): the start raises a fatal error naming the file, which stops the
// boot with the notice on the screen, and nothing is copied.
TEST_F(FileAccessTest, AShippedFileThatCannotBeMendedStopsTheBootNamingIt)
{
    // In the first row the program folder's copy is cut to 4000 bytes and the data folder's to
    // 5000, so the "4000 bytes" in the message shows which of the two it describes.
    const struct
    {
        const char* what;
        // Runs after both whole copies have been laid out, so each row damages a fresh state.
        std::function<void()> damage;
        const char* said;
    } cases[] = {
        {"both copies cut short",
         [&] {
             std::filesystem::resize_file(folder.data() + "/ui_graphics.zip", 5000);
             std::filesystem::resize_file(folder.root + "/common/t52sim/ui_graphics.zip", 4000);
         },
         "its 'ui_graphics.zip' is damaged (ZIP archive 'ui_graphics.zip': no end record in the "
         "last 4000 bytes) and so is the data folder's copy"},
        {"a folder in the copy's place",
         [&] {
             // The file must go before a folder can take its name. The inner folder makes it one
             // that cannot be removed as an empty folder or replaced by a file.
             std::filesystem::remove(folder.root + "/common/t52sim/ui_graphics.zip");
             std::filesystem::create_directories(folder.root +
                                                 "/common/t52sim/ui_graphics.zip/inner");
         },
         "its 'ui_graphics.zip' is damaged (ZIP archive 'ui_graphics.zip': the copy cannot be "
         "read back) and cannot be copied again from the data folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.root + "/common");
        copyShipped(folder, "ui_graphics.zip", "AppData/ui_graphics.zip");
        copyShipped(folder, "ui_graphics.zip", "common/t52sim/ui_graphics.zip");
        folder.write("common/t52sim/t52sim.lock", "");
        c.damage();
        // Kept exceptions and the file fault outlive a factory, so both are dropped here; the
        // single exception expected below is then the one of this start.
        EXMI::forgetKeptExceptions();
        EXMI::forgetFileFault();
        CStderrCapture errors;
        {
            // The constructor returns although the error is fatal: it is recorded and kept, and
            // the test looks at it afterwards.
            FSAWin32::CFileAccessFactory factory;
        }
        const std::string said = errors.text();
        // The same words are expected in the error output and in the file fault, so they are put
        // together once.
        const std::string text = "will not start on '" + folder.root + "/common/t52sim': " + c.said;
        EXPECT_NE(said.find("t52sim: exception 3 severity 2: " + text), std::string::npos) << said;
        EXPECT_EQ(EXMI::lastFileFault().rfind(text, 0), 0u) << EXMI::lastFileFault();
        // Taking the exceptions hands them over, which is why they are deleted below.
        std::vector<EXMI::IException*> kept = EXMI::takeKeptExceptions();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0]->getSeverity(), EXMI::eSeverityFatal);
        for (EXMI::IException* exception : kept)
            delete exception;
        // Leaves no fault behind for the next row or for a later case in the same process.
        EXMI::forgetFileFault();
    }
}

// A write into the machine's folders is refused when a folder on its way is a symbolic link or
// the file has a second name (a hard link to a file elsewhere), and so is a deletion through a
// linked folder and a read of a file the machine also writes: each is said, and the file outside
// keeps its bytes.
TEST_F(FileAccessTest, WritesInTheMachinesFoldersFollowNoLinkOnTheWayAndWriteNoSecondName)
{
    folder.write("outside/dir/Params.oba", "outside archive");
    folder.write("outside/secret.txt", "secret");
    const std::string outside = folder.root + "/outside";
    std::filesystem::create_directory_symlink(outside + "/dir", folder.data() + "/V/linked");
    // A hard link cannot be told by its path. With the two made next, secret.txt has four names
    // for one file, so a write through any of them would change the file outside.
    std::filesystem::create_hard_link(outside + "/secret.txt", folder.data() + "/logData.log");
    std::filesystem::create_hard_link(outside + "/secret.txt", folder.data() + "/EEPROM");
    std::filesystem::create_hard_link(outside + "/secret.txt", folder.data() + "/V/user.txt");
    FSAWin32::CFileAccessFactory factory;
    // The reason names the folder that is the link, not the file asked for, so the operator can
    // find it.
    const char* const linked = "a folder on its way is a symbolic link ('linked')";
    const char* const second = "it has another name (a hard link)";

    // One capture spans all rows, so that repeated reports of the same refusal can be counted.
    CStderrCapture errors;
    const struct
    {
        const char* what;
        // Answers true if the operation was let through, so each row must give false.
        std::function<bool()> act;
        const char* why;
    } table[] = {
        {"update through a linked folder",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(
                 factory.createWriter(false, "V:\\linked\\Params.oba", false));
             return w->isOk();
         },
         linked},
        {"truncation through a linked folder",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(
                 factory.createWriter(false, "V:\\linked\\new.txt", true));
             return w->isOk();
         },
         linked},
        {"replacement through a linked folder",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(
                 factory.createReplacement("V:\\linked\\Params.oba", ""));
             // The answer is not tested here: the writer was refused on creation, and close
             // reports it as the result of the row.
             w->write("new", 3);
             return w->close();
         },
         linked},
        {"deletion through a linked folder",
         [&] { return factory.deleteFile("V:\\linked\\Params.oba"); }, linked},
        {"read of the machine's archive through a linked folder",
         [&] {
             std::unique_ptr<FSAI::IReader> r(
                 factory.createReader(false, "V:\\linked\\Params.oba"));
             return r->isOk();
         },
         linked},
        {"appending to a hard link",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(factory.createWriter(false, "logData.log", false));
             return w->isOk();
         },
         second},
        {"truncating a hard link",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(factory.createWriter(false, "V:\\user.txt", true));
             return w->isOk();
         },
         second},
        {"reading the EEPROM through a hard link",
         [&] {
             std::unique_ptr<FSAI::IReader> r(factory.createReader(false, "EEPROM"));
             return r->isOk();
         },
         second},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(row.act());
        // Tells refusals for the right reason from ones that fail by chance, for instance on a
        // missing file.
        EXPECT_NE(WinFiles::lastError().find(row.why), std::string::npos) << WinFiles::lastError();
    }
    // Five rows meet the linked folder but three messages are expected: one shared by three
    // operations on Params.oba, one for the truncation of new.txt and one for the replacement.
    const std::string said = errors.text();
    // Once for each file and reason: the update, the read and the deletion of the archive
    // through the linked folder meet one refusal.
    EXPECT_EQ(countOf(said, linked), 3u) << said;
    // Three hard links under three names, each tried once, give three messages.
    EXPECT_EQ(countOf(said, second), 3u) << said;
    EXPECT_EQ(folder.read("outside/dir/Params.oba"), "outside archive");
    EXPECT_EQ(folder.read("outside/secret.txt"), "secret");
    // The full listing shows that no new.txt and no .new file was made in the folder outside.
    EXPECT_EQ(std::vector<std::filesystem::path>(
                  std::filesystem::directory_iterator(outside + "/dir"), {}),
              std::vector<std::filesystem::path>{outside + "/dir/Params.oba"});
    // A file of its own is written as before.
    std::unique_ptr<FSAI::IWriter> own(factory.createWriter(false, "V:\\own.txt", true));
    EXPECT_EQ(own->write("own", 3), 3);
    EXPECT_TRUE(own->close());
    EXPECT_EQ(folder.read("AppData/V/own.txt"), "own");
}

namespace
{

// Swaps a folder of drive V: for a link to a folder outside just before the file call named
// (open, rename or unlink) is made on the file named: after the walk, before the act.
class CSwapFolderAtCall : public WinFileCalls
{
public:
    CSwapFolderAtCall(std::string call, std::string name, std::string folder, std::string outside)
        : m_call(std::move(call)), m_name(std::move(name)), m_folder(std::move(folder)),
          m_outside(std::move(outside))
    {
        WinFileCalls::install(this);
    }
    ~CSwapFolderAtCall() override { WinFileCalls::install(nullptr); }
    CSwapFolderAtCall(const CSwapFolderAtCall&) = delete;
    CSwapFolderAtCall& operator=(const CSwapFolderAtCall&) = delete;

    int open(const std::string& path, int flags, mode_t mode) override
    {
        // The swap comes first and the real call second, so a call that went by the path again
        // would now pass through the link.
        at("open", path);
        return WinFileCalls::open(path, flags, mode);
    }
    int rename(const std::string& from, const std::string& to, bool replace) override
    {
        // Goes by the source name: a replacement is renamed from its .new name, which is what the
        // table below waits for.
        at("rename", from);
        return WinFileCalls::rename(from, to, replace);
    }
    int unlink(const std::string& path) override
    {
        at("unlink", path);
        return WinFileCalls::unlink(path);
    }
    // Keeps the swap to a single time and lets the test see that it took place.
    bool swapped = false;

private:
    // Compares just the last part of the path, so it does not matter how the folder before it is
    // written.
    void at(const char* call, const std::string& path)
    {
        if (swapped || m_call != call || std::filesystem::path(path).filename() != m_name)
            return;
        // The real folder lives on with .aside added, where the result can be looked for: V/d1
        // becomes V/d1.aside, and V/d1 is then a link to outside/d1. These calls do not pass
        // through WinFileCalls, so they cannot set off the swap again.
        std::filesystem::rename(m_folder, m_folder + ".aside");
        std::filesystem::create_directory_symlink(m_outside, m_folder);
        swapped = true;
    }
    std::string m_call;
    std::string m_name;
    std::string m_folder;
    std::string m_outside;
};

} // namespace

// The rename, the removal and the making of a file in the machine's folders act in the folder
// the walk reached: a folder on the way swapped for a link after the walk leads none of them
// outside, not even onto a file planted there under the new file's name.
TEST_F(FileAccessTest, AFolderSwappedForALinkAfterTheWalkLeadsNoWriteOutside)
{
    FSAWin32::CFileAccessFactory factory;
    // The call and name fields pick the moment of the swap, file and expected say what must then
    // be found in the moved folder. Each row has a folder of its own, because the swap leaves a
    // link in its place.
    const struct
    {
        const char* what;
        const char* folder;
        const char* call;
        const char* name;
        std::function<bool()> act;
        const char* file;
        const char* expected; // in the moved folder; null: gone
    } table[] = {
        {"replacement swapped before its rename", "d1", "rename", "Params.oba.new",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(factory.createReplacement("V:\\d1\\Params.oba", ""));
             return w->write("new", 3) == 3 && w->close();
         },
         "Params.oba", "new"},
        {"replacement swapped before its backup is made", "d2", "unlink", "Params.oba.bak",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(
                 factory.createReplacement("V:\\d2\\Params.oba", "V:\\d2\\Params.oba.bak"));
             return w->write("new", 3) == 3 && w->close();
         },
         "Params.oba.bak", "machine archive"},
        {"deletion swapped before its unlink", "d3", "unlink", "Params.oba",
         [&] { return factory.deleteFile("V:\\d3\\Params.oba"); }, "Params.oba", nullptr},
        {"new file swapped before it is made", "d4", "open", "new.txt",
         [&] {
             std::unique_ptr<FSAI::IWriter> w(factory.createWriter(false, "V:\\d4\\new.txt", true));
             return w->write("own", 3) == 3 && w->close();
         },
         "new.txt", "own"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.what);
        const std::string in = std::string("AppData/V/") + row.folder;
        const std::string out = std::string("outside/") + row.folder;
        folder.write(in + "/Params.oba", "machine archive");
        // Files with the names the operations use wait outside, so a stray rename or deletion
        // would change one of them.
        for (const char* name : {"Params.oba", "Params.oba.new", "Params.oba.bak"})
            folder.write(out + "/" + name, std::string("planted ") + name);
        {
            // Lives in this block only, so the checks below run with the host's own calls.
            CSwapFolderAtCall swap(row.call, row.name, folder.root + "/" + in,
                                   folder.root + "/" + out);
            // The operation must succeed and not just be refused: it works in the folder already
            // reached, so the swap does not disturb it.
            EXPECT_TRUE(row.act()) << WinFiles::lastError();
            // Shows that the awaited call was really made; otherwise the row would have tested an
            // ordinary operation.
            EXPECT_TRUE(swap.swapped);
        }
        std::vector<std::filesystem::path> left(
            std::filesystem::directory_iterator(folder.root + "/" + out), {});
        // A new file outside would be a fourth entry. This is what catches the last row, as no
        // new.txt was planted.
        EXPECT_EQ(left.size(), 3u);
        for (const char* name : {"Params.oba", "Params.oba.new", "Params.oba.bak"})
            EXPECT_EQ(folder.read(out + "/" + name), std::string("planted ") + name) << name;
        // The folder was renamed by the swap, so the outcome stands under the .aside name and not
        // under the one the operation was given.
        const std::string moved = folder.root + "/" + in + ".aside/" + row.file;
        if (row.expected == nullptr)
            EXPECT_FALSE(std::filesystem::exists(moved));
        else
            EXPECT_EQ(folder.read(in + ".aside/" + row.file), row.expected);
    }
}

// A FIFO, a device or a folder in the place of a file the machine reads from its folders is
// refused at once with the file's name, never waited on; a FIFO in the place of a file it
// writes likewise.
TEST_F(FileAccessTest, WhatIsNoRegularFileIsRefusedAtOnceByName)
{
    std::filesystem::create_directories(folder.data() + "/V/PC_CARD");
    // None of these has a process at its other end, so an opening that waits would hang the test
    // instead of failing it.
    for (const char* name : {"V/PC_CARD/PTConfig.xml", "EEPROM", "ui_font_bold.bin", "V/out.txt"})
        ASSERT_EQ(::mkfifo((folder.data() + "/" + name).c_str(), 0600), 0) << name;
    // On drive V: a link to a file is followed for reading, so it is the device behind it that has
    // to be recognised; reading it would never come to an end.
    std::filesystem::create_symlink("/dev/zero", folder.data() + "/V/device.xml");
    std::filesystem::create_directories(folder.data() + "/Params.oba");
    FSAWin32::CFileAccessFactory factory;
    CStderrCapture errors;
    for (const char* path : {"V:\\PC_CARD\\PTConfig.xml", "EEPROM", "ui_font_bold.bin",
                             "V:\\device.xml", "Params.oba"})
    {
        SCOPED_TRACE(path);
        std::unique_ptr<FSAI::IReader> reader(factory.createReader(false, path));
        EXPECT_FALSE(reader->isOk());
        // The message starts with the path as the caller gave it, not with the host path it was
        // turned into.
        EXPECT_EQ(WinFiles::lastError().rfind(std::string("cannot open '") + path + "': ", 0), 0u)
            << WinFiles::lastError();
        EXPECT_NE(WinFiles::lastError().find("is not a regular file"), std::string::npos)
            << WinFiles::lastError();
    }
    // Opening a FIFO for writing normally waits for a reader, so this side needs the same refusal.
    std::unique_ptr<FSAI::IWriter> writer(factory.createWriter(false, "V:\\out.txt", true));
    EXPECT_FALSE(writer->isOk());
    EXPECT_NE(WinFiles::lastError().find("is not a regular file"), std::string::npos)
        << WinFiles::lastError();
    // Five readers and one writer were refused, each reported once, which makes six.
    EXPECT_EQ(countOf(errors.text(), "is not a regular file"), 6u) << errors.text();
}
