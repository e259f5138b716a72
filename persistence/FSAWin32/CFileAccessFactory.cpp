#include "persistence/FSAWin32/CFileAccessFactory.h"

#include "persistence/FSAWin32/CFileReader.h"
#include "persistence/FSAWin32/CFileReplacementWriter.h"
#include "persistence/FSAWin32/CFileWriter.h"
#include "persistence/FSAWin32/CWin32FileEnumerator.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinFindFile.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinPath.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <cstdio>

namespace FSAWin32
{

namespace
{
TCSI::CTraceZone g_fsaWin32Zone("FSAWin32", TCSI::eWarning);
} // namespace

CFileAccessFactory::CFileAccessFactory()
{
    chooseCurrentFolder();
    const std::string current = WinFolders::getCurrentFolder();
    WinFileReplacement::removeLeftovers(current);
    // Drive V: may lie outside the data folder.
    const std::string driveV = WinPath::toHost("V:\\");
    if (!driveV.empty() && driveV.rfind(current + "/", 0) != 0)
        WinFileReplacement::removeLeftovers(driveV);
}

void CFileAccessFactory::chooseCurrentFolder()
{
    const std::string modulePath = WinFolders::getModulePath();
    const std::string moduleFolder = WinPath::folderPart(modulePath);
    const std::string dataFolder = moduleFolder + "AppData";
    WinFolders::setCurrentFolder(dataFolder);

    std::string baseName = WinPath::baseName(modulePath);
    size_t dot = baseName.rfind('.');
    if (dot != std::string::npos)
        baseName.resize(dot);
    if (baseName.size() > 99)
        baseName.resize(99);

    // A folder named after the program in the shared application data wins.
    std::string common = WinFolders::getCommonAppDataFolder();
    if (!WinFiles::exists(common))
        WinFiles::createFolder(common);
    if (!baseName.empty() && WinFiles::exists(common) && exists(common + "\\" + baseName))
    {
        WinFolders::setCurrentFolder(common + "\\" + baseName);
        return;
    }

    // The probe file is left in place: it proves the data folder writable on later starts too.
    if (FILE* probe = WinFiles::openStream(dataFolder + "\\checkreadwrite.txt", "wb"))
    {
        std::fclose(probe);
        return;
    }
    useTemporaryCopy(dataFolder);
}

void CFileAccessFactory::useTemporaryCopy(const std::string& dataFolder)
{
    std::string temp = WinFolders::getTempFolder();
    if (g_fsaWin32Zone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> trace;
        g_fsaWin32Zone.getWriter(trace, TCSI::eWarning, TCSI::eDefault);
        trace->write("data folder not writable, working in a copy in ").write(temp);
    }
    if (temp.empty())
        return;
    while (temp.size() > 1 && (temp.back() == '/' || temp.back() == '\\'))
        temp.pop_back();
    WinFiles::createFolder(temp);

    WinFindFile find(dataFolder + "\\*");
    for (int retry = 0; retry < 10 && !find.hasEntry(); ++retry)
        find = WinFindFile(dataFolder + "\\*");
    for (; find.hasEntry(); find.next())
    {
        const WinFindData& entry = find.entry();
        if (entry.isFolder)
            continue;
        const std::string copy = temp + "\\" + entry.name;
        // A copy from an earlier run holds what the machine wrote since (EEPROM image,
        // archives, catalog): it is kept, only missing files are copied.
        if (WinFiles::exists(copy))
            continue;
        WinFiles::copyFile(dataFolder + "\\" + entry.name, copy, true);
        WinFiles::setReadOnly(copy, false);
    }
    WinFolders::setCurrentFolder(temp);
}

bool CFileAccessFactory::deleteFile(const std::string& path)
{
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
    if (!WinFiles::moveFile(from, to))
        return false;
    fileAccessSyncFolderOf(to);
    return true;
}

bool CFileAccessFactory::replaceFile(const std::string& from, const std::string& to)
{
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
    return new CFileReader(path);
}

FSAI::IWriter* CFileAccessFactory::createWriter(bool /*withFolder*/, const std::string& path,
                                                bool truncate)
{
    return new CFileWriter(path, truncate);
}

FSAI::IWriter* CFileAccessFactory::createReplacement(const std::string& path,
                                                     const std::string& backup)
{
    return new CFileReplacementWriter(path, backup);
}

} // namespace FSAWin32
