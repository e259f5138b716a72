// The host's file access factory. Its construction chooses the process's current folder once:
// a folder named after the program in the shared application-data folder when there is one,
// else the data folder "AppData" beside the program when it can be written (proved by the probe
// file "checkreadwrite.txt"), else a copy of that folder's plain files in a private folder made
// for this run in the temporary folder (reported as an error: nothing written there is kept for
// the next start). Then it removes what replacements cut short by a kill left in the chosen
// folder and on drive V: (WinFileReplacement::removeLeftovers), so such bytes are never read as
// data. Afterwards it keeps no state and serves any thread. Files on a memory card are read only
// as regular files reached without a link, and the trust list is never written, renamed or
// deleted.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"

namespace FSAWin32
{

class CFileAccessFactory : public FSAI::IAbstractFactory
{
public:
    CFileAccessFactory();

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
    void chooseCurrentFolder();
    void useTemporaryCopy(const std::string& dataFolder, const std::string& programName);
};

} // namespace FSAWin32
