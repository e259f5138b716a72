// The host folders the machine software knows by their Windows roles: the module path, the
// data folder beside it, the current folder, the folders behind drive letters, the shared
// application-data folder and the temporary folder.
//
// Every root can be set, so that a test points the whole machine at a temporary directory
// (its module path decides the data folder "AppData" beside it). Drive V: is the data folder's
// "V" unless the environment variable T52_DRIVE_V names another folder. Folders are host paths
// with '/' and without a trailing separator, except the temporary folder, which ends in one as
// the Windows call does. Any thread; the roots are guarded by one lock.
#pragma once

#include <string>

class WinFolders
{
public:
    // Full host path of the running program (the executable's own path unless set).
    static std::string getModulePath();
    static void setModulePath(const std::string& path);

    // The module path's folder, and the data folder "AppData" in it.
    static std::string getModuleFolder();
    static std::string getDataFolder();

    // The folder a drive letter stands for, or an empty string for a drive the machine has not.
    static std::string getDriveFolder(char letter);

    // The folder relative names are resolved against. Setting it needs an existing folder
    // (any form WinPath understands) and also moves the process's working folder there.
    static std::string getCurrentFolder();
    static bool setCurrentFolder(const std::string& path);

    // The folder shared by all users for application data: $XDG_DATA_HOME, else
    // $HOME/.local/share, unless set.
    static std::string getCommonAppDataFolder();
    static void setCommonAppDataFolder(const std::string& path);

    // The temporary folder with a trailing '/': $TMPDIR, else /tmp, unless set.
    static std::string getTempFolder();
    static void setTempFolder(const std::string& path);

    // Forgets every root that was set and the current folder (tests).
    static void reset();
};
