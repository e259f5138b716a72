// A container file (a ZIP archive) whose members are read like files, and the factory that
// opens containers by file extension and readers on member paths: the container's file name,
// a bar and the member name ("startupscripts.zip|_action_calibratetta.xml").
//
// A package that implements a container kind registers its extension (letter case does not
// matter) with an opener and a closer once at start-up; afterwards the factory's maps are only
// read, from the threads that read files. A member path is outside input (scripts and
// messages name members), so one whose container name or member name would leave its folder
// is refused and reported instead of opened.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/FSAI/IFileEnumerator.h"
#include "persistence/FSAI/IReader.h"

#include <map>
#include <string>

namespace SERI
{

class IFileContainer
{
public:
    IFileContainer() = default;
    virtual ~IFileContainer() = default;
    IFileContainer(const IFileContainer&) = delete;
    IFileContainer& operator=(const IFileContainer&) = delete;

    // Releases the container's directory and file.
    virtual void close() = 0;
    // A value of the member's directory entry; 0 when there is no such member.
    virtual int findMember(const char* name) = 0;
    // Enumerator over the members whose names match the pattern.
    virtual void createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                                      const std::string& pattern) = 0;
    // A reader on the member; null when there is no such member.
    virtual void openReader(RcPtr<FSAI::IReader>& out, const char* member) = 0;
    // Opens the container when it is not open yet; true when it can be used.
    virtual bool open() = 0;

    class CFactory
    {
    public:
        using Creator = void (*)(RcPtr<IFileContainer>& out, const char* fileName);
        using Closer = void (*)(const char* fileName);

        static CFactory& getInstance();

        virtual ~CFactory() = default;

        // Registering an extension twice is a broken invariant.
        void registerType(const std::string& extension, Creator creator, Closer closer);
        // An empty name calls every closer with it; otherwise the closer of the name's extension.
        virtual void closeContainer(const std::string& fileName);
        // The container for the file, opened; null when the extension is unknown or it does not
        // open.
        virtual void openContainer(RcPtr<IFileContainer>& out, const std::string& fileName);
        // A reader on "container|member"; null without a bar, for a container that does not open,
        // for a missing member and for a refused name.
        void openMember(RcPtr<FSAI::IReader>& out, const std::string& memberPath);

    private:
        CFactory() = default;
        static std::string extensionOf(const std::string& fileName);

        std::map<std::string, Creator> m_creators;
        std::map<std::string, Closer> m_closers;
    };
};

} // namespace SERI
