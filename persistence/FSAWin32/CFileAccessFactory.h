// The host's file access factory. Its construction chooses the process's current folder once:
// a folder named after the program in the shared application-data folder when there is one
// (on its first use, before it holds the lock file, given the data folder's plain files it
// lacks, so that an empty or half-filled one works; one that is no folder, cannot be written or
// cannot be filled is refused, saying why and what to do), else the data folder "AppData" beside
// the program when it can be written (proved by the probe file "checkreadwrite.txt"), else a copy
// of that folder's plain files in a private folder made for this run in the temporary folder
// (reported as an error: nothing written there is kept for the next start, and the folder is
// removed with the factory).
//
// The program gives it its folder lock: one machine per folder it uses. The lock is taken in
// the folder chosen; a folder whose lock another process holds is refused (said on the error
// output, and the program does not start), and a folder where no lock can be made is left for
// a private copy of its plain files, whose lock is taken instead (said as above).
//
// Then, only in a folder this machine holds, it removes what replacements cut short by a kill
// left in the machine's own folders, the chosen one and drive V: without the memory cards,
// whose files are the user's (WinFileReplacement::removeLeftovers), so such bytes are never read
// as data. Afterwards it keeps no state and serves any thread. Files on a memory card are read
// only as regular files reached without a link, and the trust list is never written, replaced,
// renamed or deleted.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"

#include <mutex>
#include <set>
#include <string>

class WinFolderLock;

namespace FSAWin32
{

class CFileAccessFactory : public FSAI::IAbstractFactory
{
public:
    // folderLock: the program's lock on the folder it uses, taken here; none for a factory
    // that shares its folder knowingly (the tests' own).
    explicit CFileAccessFactory(WinFolderLock* folderLock = nullptr);
    // Removes the private copy this run worked in, when it had one.
    ~CFileAccessFactory() override;

    // True when the folder chosen is another machine's, the program's folder in the shared
    // application data cannot be used, or no folder of this run's own could be had: the program
    // must not start (the reason was said on the error output).
    bool isFolderRefused() const { return m_folderRefused; }

    bool deleteFile(const std::string& path) override;
    bool moveFile(const std::string& from, const std::string& to) override;
    bool replaceFile(const std::string& from, const std::string& to) override;
    float getFreeSpace() override;
    float getTotalSpace() override;
    void createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                              const std::string& pattern) override;
    FSAI::IReader* createReader(bool withFolder, const std::string& path) override;
    FSAI::IWriter* createWriter(bool withFolder, const std::string& path, bool truncate) override;
    FSAI::IWriter* createReplacement(const std::string& path, const std::string& backup) override;

private:
    // False when the program's folder in the shared application data must be refused.
    bool chooseCurrentFolder();
    // Makes the program's folder current after giving it the data folder's plain files it
    // lacks; false, said, when it cannot be used.
    bool useProgramFolder(const std::string& folder, const std::string& dataFolder);
    // Gives the program's folder on its first use the data folder's plain files it lacks;
    // false, said, when one cannot be copied.
    bool fillProgramFolder(const std::string& folder, const std::string& dataFolder);
    // Copies again every file the machine only reads (archives, fonts, pictures) that is missing
    // or damaged in the program's folder, saying each once in the trace; false, with failure
    // saying which and why, when one cannot be mended (the data folder's copy is damaged too,
    // or the copy fails).
    bool mendShippedFiles(const std::string& folder, const std::string& dataFolder,
                          std::string& failure);
    // An archive is whole when it checks whole (every member decodes and matches its CRC-32),
    // another file when its size and CRC-32 are the data folder's copy's; why says what differs.
    bool isShippedCopyWhole(const std::string& copy, const std::string& original,
                            const std::string& name, std::string& why);
    // Takes the lock in the current folder, moving to a private copy when none can be made
    // there; false when the folder must be refused.
    bool lockCurrentFolder(WinFolderLock& lock);
    // Copies the folder's plain files into a private folder made for this run and makes that
    // the current folder; why says what is wrong with the folder. False when no private folder
    // could be made (the current folder stays).
    bool useTemporaryCopy(const std::string& folder, const std::string& why);
    void removeLeftovers();
    // A refusal of what stands in a file's place or on its way (WinFiles::lastWasRefusal) is
    // said on the error output and in the trace, once per file and reason, and noted as the
    // last file at fault.
    void sayRefusal();

    bool m_private = false;
    bool m_folderRefused = false;
    // The private copy (a host path) and the data folder it copies.
    std::string m_privateFolder;
    std::string m_privateSource;
    std::mutex m_saidLock;
    std::set<std::string> m_said;
};

} // namespace FSAWin32
