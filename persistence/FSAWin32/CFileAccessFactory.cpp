#include "persistence/FSAWin32/CFileAccessFactory.h"

#include "persistence/FSAI/CMachineFiles.h"
#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAWin32/CFileReader.h"
#include "persistence/FSAWin32/CFileReplacementWriter.h"
#include "persistence/FSAWin32/CFileWriter.h"
#include "persistence/FSAWin32/CWin32FileEnumerator.h"
#include "persistence/PLA/CZIPImport.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFindFile.h"
#include "platform/win/WinFolderLock.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinPath.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace FSAWin32
{

namespace
{
TCSI::CTraceZone g_fsaWin32Zone("FSAWin32", TCSI::eWarning);

void fsaWin32Error(const std::string& text)
{
    if (g_fsaWin32Zone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> trace;
        g_fsaWin32Zone.getWriter(trace, TCSI::eError, TCSI::eDefault);
        trace->write(text);
    }
}

void fsaWin32Warning(const std::string& text)
{
    if (g_fsaWin32Zone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> trace;
        g_fsaWin32Zone.getWriter(trace, TCSI::eWarning, TCSI::eDefault);
        trace->write(text);
    }
}

// What the operator must know although nobody traces: at error level and on the error output.
void fsaWin32Alarm(const std::string& text)
{
    fsaWin32Error(text);
    std::fprintf(stderr, "t52sim: %s\n", text.c_str());
}

// The trust list is changed by hand only: no write, rename or deletion reaches it.
bool fsaWin32Protected(const std::string& path, const char* what)
{
    if (!FSAI::CTrustList::isTrustList(path))
        return false;
    const std::string text = std::string(what) + " '" + path +
                             "' refused: " + FSAI::CTrustList::FILE_NAME + " is the machine's own";
    WinFiles::setLastError(text);
    fsaWin32Error(text);
    return true;
}

bool fsaWin32EndsWith(const std::string& name, const char* end)
{
    const size_t size = std::strlen(end);
    return name.size() >= size && ::strcasecmp(name.c_str() + name.size() - size, end) == 0;
}

// The data folder's files that the machine only reads: its archives (scripts, pictures,
// languages), fonts and pictures, and the presser foot's update images. The trust list is the
// user's to edit, the catalog's import is taken in and removed, and the parameter backup is
// written by the machine.
bool fsaWin32ShippedReadOnly(const std::string& name)
{
    if (::strcasecmp(name.c_str(), FSAI::CMachineFiles::PARAMETER_BACKUP) == 0)
        return false;
    for (const char* end : {".zip", ".bin", ".hex", ".png", ".bmp", ".gif"})
        if (fsaWin32EndsWith(name, end))
            return true;
    return false;
}

// The size and CRC-32 of a file read whole; false when it cannot be read.
bool fsaWin32Digest(const std::string& path, uint64_t& size, uint32_t& crc)
{
    FILE* file = WinFiles::openStream(path, "rb");
    if (file == nullptr)
        return false;
    size = 0;
    uLong sum = crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(1 << 16);
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
    {
        sum = crc32(sum, buffer.data(), static_cast<uInt>(got));
        size += got;
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    crc = static_cast<uint32_t>(sum);
    if (!read)
        WinFiles::setLastError("cannot read '" + path + "'");
    return read;
}

// The program's name without folder and extension (at most 99 characters).
std::string fileAccessProgramName()
{
    std::string name = WinPath::baseName(WinFolders::getModulePath());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    if (name.size() > 99)
        name.resize(99);
    return name;
}

// The machine's own files (its archives, the EEPROM image, the lock) are opened without following
// a link in their place: one planted there would have the machine read another file as its own
// and write its records into it.
WinFiles::ELinks fsaWin32Links(const std::string& path)
{
    return FSAI::CMachineFiles::isMachineName(WinPath::baseName(path)) ? WinFiles::ELinks::eRefuse
                                                                       : WinFiles::ELinks::eFollow;
}

// The machine's folder a path lies in, as a host path: the card it is on, drive V: or the
// current folder (the innermost of them); empty for a path outside them all.
std::string fsaWin32Root(const std::string& path)
{
    const std::string host = WinPath::toHost(path);
    std::string root;
    auto consider = [&](std::string folder) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && folder.size() > root.size() && host.size() > folder.size() + 1 &&
            host.compare(0, folder.size(), folder) == 0 && host[folder.size()] == '/')
            root = folder;
    };
    consider(WinFolders::getCurrentFolder());
    consider(WinPath::toHost("V:\\"));
    for (const char* card : FSAI::CMemoryCard::FOLDERS)
        consider(WinPath::toHost(card));
    return root;
}

} // namespace

CFileAccessFactory::CFileAccessFactory(WinFolderLock* folderLock)
{
    if (!chooseCurrentFolder())
    {
        // The program's folder cannot be used: said, and nothing of it is touched further.
        m_folderRefused = true;
        return;
    }
    if (folderLock != nullptr && !lockCurrentFolder(*folderLock))
    {
        // Another machine's folder: nothing of it is touched.
        m_folderRefused = true;
        return;
    }
    removeLeftovers();
}

CFileAccessFactory::~CFileAccessFactory()
{
    if (m_privateFolder.empty())
        return;
    // Nothing written into a private copy is used by a later start, so none of it stays behind.
    // Removing it never follows a link out of it.
    if (WinFolders::getCurrentFolder() == m_privateFolder)
        WinFolders::setCurrentFolder(m_privateSource);
    std::error_code error;
    std::filesystem::remove_all(m_privateFolder, error);
    if (error)
        fsaWin32Alarm("the private copy " + m_privateFolder +
                      " could not be removed: " + error.message());
}

bool CFileAccessFactory::chooseCurrentFolder()
{
    const std::string modulePath = WinFolders::getModulePath();
    const std::string moduleFolder = WinPath::folderPart(modulePath);
    const std::string dataFolder = moduleFolder + "AppData";
    WinFolders::setCurrentFolder(dataFolder);
    const std::string baseName = fileAccessProgramName();

    // A folder named after the program in the shared application data wins.
    std::string common = WinFolders::getCommonAppDataFolder();
    if (!WinFiles::exists(common))
        WinFiles::createFolder(common);
    if (!baseName.empty() && WinFiles::exists(common) && exists(common + "\\" + baseName))
        return useProgramFolder(common + "\\" + baseName, dataFolder);

    // The probe file is left in place: it proves the data folder writable on later starts too.
    // A link in its place is not written through: it would truncate whatever it points at.
    if (FILE* probe = WinFiles::openStream(dataFolder + "\\checkreadwrite.txt", "wb",
                                           WinFiles::ELinks::eRefuse))
    {
        std::fclose(probe);
        return true;
    }
    useTemporaryCopy(dataFolder, "cannot be written (" + WinFiles::lastError() + ")");
    return true;
}

bool CFileAccessFactory::useProgramFolder(const std::string& folder, const std::string& dataFolder)
{
    const std::string host = WinPath::toHost(folder);
    const std::string remedy =
        "; remove it to work in the data folder " + WinPath::toHost(dataFolder) + " instead";
    WinFileAttributes attributes;
    if (!WinFiles::getAttributes(folder, attributes) || !attributes.isFolder)
    {
        fsaWin32Alarm("will not start on '" + host + "': it is no folder" + remedy);
        return false;
    }
    if (::access(host.c_str(), R_OK | W_OK | X_OK) != 0)
    {
        fsaWin32Alarm("will not start on '" + host + "': it cannot be read and written (" +
                      std::strerror(errno) + "); give this user that access to it" + remedy);
        return false;
    }
    WinFolders::setCurrentFolder(folder);
    // The lock file stays from the first use on: a folder the machine has worked in is left as
    // it is, so that what a boot took in and removed (the catalog's import file) never comes
    // back; only what the machine reads and never writes is mended.
    if (!exists(folder + "\\" + WinFolderLock::FILE_NAME) && !fillProgramFolder(folder, dataFolder))
        return false;
    std::string failure;
    if (mendShippedFiles(folder, dataFolder, failure))
        return true;
    // Said on the screen too: the boot goes on only as far as the fatal error it raises, which
    // names the file.
    const std::string text = "will not start on '" + host + "': " + failure + remedy;
    // The exception is said on the error output while no exception manager runs.
    fsaWin32Error(text);
    EXMI::noteFileFault(text);
    EXMI::raiseException(new EXMI::CTAV_DataError(text.c_str(), EXMI::eSeverityFatal));
    return true;
}

bool CFileAccessFactory::fillProgramFolder(const std::string& folder, const std::string& dataFolder)
{
    const std::string host = WinPath::toHost(folder);
    const std::string remedy =
        "; remove it to work in the data folder " + WinPath::toHost(dataFolder) + " instead";

    // A folder made by hand starts empty, or a copy was cut short: on its first use it gets the
    // data folder's plain files it lacks, as the private copy does, and keeps every file it has.
    int copied = 0;
    for (WinFindFile find(dataFolder + "\\*"); find.hasEntry(); find.next())
    {
        const WinFindData& entry = find.entry();
        if (entry.isFolder || entry.name == "checkreadwrite.txt" ||
            entry.name == WinFolderLock::FILE_NAME || exists(folder + "\\" + entry.name))
            continue;
        const std::string copy = folder + "\\" + entry.name;
        if (!WinFiles::copyFile(dataFolder + "\\" + entry.name, copy, true))
        {
            fsaWin32Alarm("will not start on '" + host + "': it lacks the data folder's '" +
                          entry.name + "', which cannot be copied into it (" +
                          WinFiles::lastError() + ")" + remedy);
            return false;
        }
        WinFiles::setReadOnly(copy, false);
        ++copied;
    }
    if (copied > 0)
        fsaWin32Warning(std::to_string(copied) + " files of the data folder " +
                        WinPath::toHost(dataFolder) + " copied into '" + host +
                        "', which lacked them");
    return true;
}

bool CFileAccessFactory::isShippedCopyWhole(const std::string& copy, const std::string& original,
                                            const std::string& name, std::string& why)
{
    if (fsaWin32EndsWith(name, ".zip"))
        return PLA::CZIPImport::checkWhole(*this, copy, name, why);
    uint64_t copySize = 0;
    uint64_t originalSize = 0;
    uint32_t copyCrc = 0;
    uint32_t originalCrc = 0;
    if (!fsaWin32Digest(copy, copySize, copyCrc))
    {
        why = WinFiles::lastError();
        return false;
    }
    // A data folder's copy that cannot be read is no reason to copy it.
    if (!fsaWin32Digest(original, originalSize, originalCrc) ||
        (copySize == originalSize && copyCrc == originalCrc))
        return true;
    if (copySize != originalSize)
    {
        why = std::to_string(copySize) + " bytes, the data folder's copy " +
              std::to_string(originalSize);
        return false;
    }
    char crcs[64];
    std::snprintf(crcs, sizeof(crcs), "CRC-32 %08x, the data folder's copy %08x",
                  static_cast<unsigned>(copyCrc), static_cast<unsigned>(originalCrc));
    why = crcs;
    return false;
}

bool CFileAccessFactory::mendShippedFiles(const std::string& folder, const std::string& dataFolder,
                                          std::string& failure)
{
    const std::string host = WinPath::toHost(folder);
    const std::string dataHost = WinPath::toHost(dataFolder);
    for (WinFindFile find(dataFolder + "\\*"); find.hasEntry(); find.next())
    {
        const WinFindData& entry = find.entry();
        if (entry.isFolder || !fsaWin32ShippedReadOnly(entry.name))
            continue;
        const std::string copy = folder + "\\" + entry.name;
        const std::string original = dataFolder + "\\" + entry.name;
        std::string why = "it is missing";
        const bool present = exists(copy);
        if (present && isShippedCopyWhole(copy, original, entry.name, why))
            continue;
        // Copying a damaged archive mends nothing.
        std::string originalWhy;
        if (fsaWin32EndsWith(entry.name, ".zip") &&
            !PLA::CZIPImport::checkWhole(*this, original, original, originalWhy))
        {
            failure = "its '" + entry.name + "' is damaged (" + why +
                      ") and so is the data folder's copy (" + originalWhy + ")";
            return false;
        }
        if (present)
            WinFiles::setReadOnly(copy, false);
        if (!WinFiles::copyFile(original, copy, false))
        {
            failure = "its '" + entry.name + "' is damaged (" + why +
                      ") and cannot be copied again from the data folder (" +
                      WinFiles::lastError() + ")";
            return false;
        }
        WinFiles::setReadOnly(copy, false);
        // Said once: the trace controller does not run yet, so on the error output as well.
        const std::string mended =
            "'" + entry.name + "' in '" + host +
            (present ? "' was damaged (" + why + ")" : std::string("' was missing")) +
            ": copied again from the data folder " + dataHost;
        fsaWin32Warning(mended);
        std::fprintf(stderr, "t52sim: %s\n", mended.c_str());
    }
    // What the check met was mended: it is no fault of this start.
    EXMI::forgetFileFault();
    return true;
}

bool CFileAccessFactory::lockCurrentFolder(WinFolderLock& lock)
{
    const std::string chosen = WinFolders::getCurrentFolder();
    std::string error;
    const WinFolderLock::EOutcome outcome = lock.acquire(chosen, error);
    if (outcome == WinFolderLock::EOutcome::eHeld)
    {
        if (!error.empty())
            fsaWin32Alarm(error);
        return true;
    }
    // A private folder is this run's alone: no other machine can be in it.
    if (outcome == WinFolderLock::EOutcome::eCannotBeMade &&
        (m_private || useTemporaryCopy(chosen, "cannot be locked (" + error + ")")))
    {
        if (lock.acquire(WinFolders::getCurrentFolder(), error) != WinFolderLock::EOutcome::eHeld)
            fsaWin32Error(error);
        return true;
    }
    fsaWin32Alarm("will not start on the data folder '" + chosen + "': " + error);
    return false;
}

bool CFileAccessFactory::useTemporaryCopy(const std::string& source, const std::string& why)
{
    // A folder of its own for this run, which nobody else can have put files or links in: a
    // shared name in the temporary folder would let anyone plant what the machine then runs
    // or writes through.
    const std::string programName = fileAccessProgramName();
    const std::string temp = WinFolders::getTempFolder();
    WinFiles::createFolder(temp);
    std::string folder =
        WinPath::toHost(temp) + "/" + (programName.empty() ? "t52" : programName) + ".XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
    {
        fsaWin32Alarm("the data folder " + source + " " + why +
                      " and no private folder can be made in " + temp + ": " +
                      std::strerror(errno));
        return false;
    }
    fsaWin32Alarm("the data folder " + source + " " + why + "; this run works in " + folder +
                  ", a private copy made for it, and what it writes there is not "
                  "used by the next start");

    WinFindFile find(source + "\\*");
    for (int retry = 0; retry < 10 && !find.hasEntry(); ++retry)
        find = WinFindFile(source + "\\*");
    for (; find.hasEntry(); find.next())
    {
        const WinFindData& entry = find.entry();
        if (entry.isFolder)
            continue;
        const std::string copy = folder + "/" + entry.name;
        WinFiles::copyFile(source + "\\" + entry.name, copy, true);
        WinFiles::setReadOnly(copy, false);
    }
    WinFolders::setCurrentFolder(folder);
    m_private = true;
    m_privateFolder = folder;
    m_privateSource = source;
    return true;
}

void CFileAccessFactory::sayRefusal()
{
    if (!WinFiles::lastWasRefusal())
        return;
    const std::string text = WinFiles::lastError();
    EXMI::noteFileFault(text);
    // Once per refusal: a reader that tries again and again says it with its own words.
    {
        std::lock_guard<std::mutex> guard(m_saidLock);
        if (!m_said.insert(text).second)
            return;
    }
    fsaWin32Alarm(text);
}

void CFileAccessFactory::removeLeftovers()
{
    // The cards are the user's: a file of theirs named "*.new" is no leftover of this machine,
    // and what a replacement of a card file left is removed when that file is written again.
    std::vector<std::string> cards;
    for (const char* card : FSAI::CMemoryCard::FOLDERS)
        if (const std::string host = WinPath::toHost(card); !host.empty())
            cards.push_back(host);
    const std::string current = WinFolders::getCurrentFolder();
    WinFileReplacement::removeLeftovers(current, cards);
    // Drive V: may lie outside the data folder.
    const std::string driveV = WinPath::toHost("V:\\");
    if (!driveV.empty() && driveV.rfind(current + "/", 0) != 0)
        WinFileReplacement::removeLeftovers(driveV, cards);
}

bool CFileAccessFactory::deleteFile(const std::string& path)
{
    if (fsaWin32Protected(path, "deleting"))
        return false;
    // In the machine's folders the name is removed only where the walk from its folder, which
    // follows no link, finds it: a linked folder on the way would lead the deletion elsewhere.
    const std::string root = fsaWin32Root(path);
    if (!root.empty())
    {
        std::string leaf = WinPath::toHost(path).substr(root.size() + 1);
        const int folder = WinFiles::walkBelow(root, leaf, path);
        if (folder < 0)
        {
            sayRefusal();
            return false;
        }
        // Removed in the folder the walk reached, not by its path: a folder on the way swapped
        // for a link after the walk cannot lead the removal elsewhere.
        const bool deleted = WinFiles::deleteIn(folder, leaf, path);
        ::close(folder);
        return deleted;
    }
    return WinFiles::deleteFile(path);
}

namespace
{

// A rename survives a power cut only once the folder holding the new name is on the medium.
void fileAccessSyncFolderOf(const std::string& path)
{
    WinFileCalls::syncFolder(WinFileCalls::folderOf(WinPath::toHost(path)));
}

} // namespace

bool CFileAccessFactory::moveFile(const std::string& from, const std::string& to)
{
    if (fsaWin32Protected(from, "renaming") || fsaWin32Protected(to, "renaming onto"))
        return false;
    if (!WinFiles::moveFile(from, to))
        return false;
    fileAccessSyncFolderOf(to);
    return true;
}

bool CFileAccessFactory::replaceFile(const std::string& from, const std::string& to)
{
    if (fsaWin32Protected(from, "renaming") || fsaWin32Protected(to, "replacing"))
        return false;
    if (!WinFiles::replaceFile(from, to))
        return false;
    fileAccessSyncFolderOf(to);
    return true;
}

float CFileAccessFactory::getFreeSpace()
{
    uint64_t available = 0;
    uint64_t total = 0;
    if (!WinFiles::getDiskSpace(WinFolders::getCurrentFolder(), available, total))
        return 0.0f;
    return static_cast<float>(available);
}

float CFileAccessFactory::getTotalSpace()
{
    uint64_t available = 0;
    uint64_t total = 0;
    if (!WinFiles::getDiskSpace(WinFolders::getCurrentFolder(), available, total))
        return 0.0f;
    return static_cast<float>(total);
}

void CFileAccessFactory::createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                                              const std::string& pattern)
{
    out.reset(new CWin32FileEnumerator(pattern));
}

FSAI::IReader* CFileAccessFactory::createReader(bool /*withFolder*/, const std::string& path)
{
    // A card's file is read only as a regular file reached without a link.
    const std::string card = FSAI::CMemoryCard::cardOf(path);
    const WinFiles::ELinks links = fsaWin32Links(path);
    FILE* file = nullptr;
    if (!card.empty())
        file = WinFiles::openRegularStream(card, path);
    else if (const std::string root =
                 links == WinFiles::ELinks::eRefuse ? fsaWin32Root(path) : std::string();
             !root.empty())
        // A file the machine also writes is read through no link on any step either.
        file = WinFiles::openBelow(root, path, "rb", true);
    else
        file = WinFiles::openStream(path, "rb", links);
    if (file == nullptr)
        sayRefusal();
    return new CFileReader(file);
}

FSAI::IWriter* CFileAccessFactory::createWriter(bool /*withFolder*/, const std::string& path,
                                                bool truncate)
{
    if (fsaWin32Protected(path, "writing"))
        return new CFileWriter();
    // Nothing the machine writes goes through a link in the file's place or on its way in its
    // folders (the log, a card's file, a user file), nor into a file with a second name: it
    // would append to or truncate whatever the link points at.
    auto* writer = new CFileWriter(path, truncate, WinFiles::ELinks::eRefuse, fsaWin32Root(path));
    if (!writer->isOk())
        sayRefusal();
    return writer;
}

FSAI::IWriter* CFileAccessFactory::createReplacement(const std::string& path,
                                                     const std::string& backup)
{
    if (fsaWin32Protected(path, "replacing") ||
        (!backup.empty() && fsaWin32Protected(backup, "keeping a backup as")))
        return new CFileWriter();
    auto* writer = new CFileReplacementWriter(path, backup, fsaWin32Root(path));
    if (!writer->isOk())
        sayRefusal();
    return writer;
}

} // namespace FSAWin32
