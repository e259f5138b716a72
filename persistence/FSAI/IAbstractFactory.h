// The process-wide file access factory: the one door through which the system reaches the
// host's files and folders. The start-up routine makes the platform's factory (whose
// construction chooses the current folder every relative name is resolved against) and
// registers it before any subsystem exists; it is deleted during teardown. The factory keeps
// no state after construction and is called from many threads at once.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "persistence/FSAI/IFileEnumerator.h"
#include "persistence/FSAI/IReader.h"
#include "persistence/FSAI/IWriter.h"

#include <string>

namespace FSAI
{

class IAbstractFactory
{
public:
    IAbstractFactory() = default;
    virtual ~IAbstractFactory() = default;
    IAbstractFactory(const IAbstractFactory&) = delete;
    IAbstractFactory& operator=(const IAbstractFactory&) = delete;

    // Whether anything matches the pattern; for a plain path, whether that file or folder exists.
    virtual bool exists(const std::string& pattern);
    virtual bool deleteFile(const std::string& path) = 0;
    // Both put the changed folder on the medium once the file has its new name.
    virtual bool moveFile(const std::string& from, const std::string& to) = 0;
    // Puts the file from in the place of to, which may exist, in one step; false leaves to as
    // it was.
    virtual bool replaceFile(const std::string& from, const std::string& to) = 0;
    virtual bool queryPlatformFlag();
    virtual void getBootloaderVersion(std::string& out);
    // Bytes available to the process, and total bytes, of the current folder's drive; 0 when
    // they cannot be asked.
    virtual float getFreeSpace() = 0;
    virtual float getTotalSpace() = 0;
    virtual void createFileEnumerator(RcHandle<IFileEnumerator>& out,
                                      const std::string& pattern) = 0;
    // A new reader or writer on the file, owned by the caller, who checks isOk. withFolder
    // tells whether the name holds a folder part. truncate true always makes an empty file;
    // false opens an existing file for update in place and creates a missing one.
    virtual IReader* createReader(bool withFolder, const std::string& path) = 0;
    virtual IWriter* createWriter(bool withFolder, const std::string& path, bool truncate) = 0;
    // A new writer, owned by the caller, whose bytes replace the file whole: close puts them on
    // the medium in the file's place and answers whether they are kept there; a failure on the
    // way, or deleting the writer without close, leaves the file byte for byte as it was. With
    // a backup name, the file replaced stays under that name. Every file the machine keeps is
    // written this way.
    virtual IWriter* createReplacement(const std::string& path, const std::string& backup) = 0;

    // The forms the serialisation layer uses; this host ignores the location flag.
    IReader* openReader(int locationFlag, const std::string& name);
    IWriter* openWriter(int locationFlag, const std::string& name, bool replace);

    static void setInstance(IAbstractFactory* factory);
    static IAbstractFactory* getInstance();
    static void deleteInstance();
};

} // namespace FSAI
