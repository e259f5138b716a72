// One ZIP archive as a file container: members are found, listed and opened by name, letter
// case ignored. The container opens at its first use (and again after a close): it refreshes
// an archive given by a bare file name from the external media folder (see CZIPImport), then
// reads the member table from the archive's central directory. An archive that is missing gives an
// empty container; one that is not well formed is refused with an error (reported as a format error
// of the serialisation layer) and also behaves as empty. Every operation runs under the
// container's own mutex, so containers of different archives never wait for each other; a
// member reader shares the archive file with the container (and lives on after a close)
// but holds no lock between its reads. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "persistence/FSAI/CFileInfo.h"
#include "persistence/FSAI/IFileEnumerator.h"
#include "persistence/PLA/CZIPDirectory.h"
#include "persistence/PLA/CZIPFileSource.h"
#include "serialisation/SERI/IFileContainer.h"

#include <string>
#include <vector>

namespace PLA
{

class CZIPFileContainer : public SERI::IFileContainer
{
public:
    // The members a pattern selected, as file entries (read-only, name as stored, size).
    class CFileEnumerator : public FSAI::IFileEnumerator
    {
    public:
        explicit CFileEnumerator(std::vector<FSAI::CFileInfo> matches);
        using FSAI::IFileEnumerator::getNext;
        FSAI::CFileInfo getNext() override;
        bool hasMore() override { return m_next < m_matches.size(); }

    private:
        size_t m_next = 0;
        std::vector<FSAI::CFileInfo> m_matches;
    };

    // The name is kept as given; it is the file name of the archive.
    explicit CZIPFileContainer(const std::string& archiveName);

    // Drops the member table and lets go of the archive file; the next operation opens again.
    void close() override;
    // The member's size; 0 when it is absent.
    int findMember(const char* name) override;
    // Empty when no member matches (see CZIPDirectory::match for the patterns).
    void createFileEnumerator(RcHandle<FSAI::IFileEnumerator>& out,
                              const std::string& pattern) override;
    // Empty when the member is absent.
    void openReader(RcPtr<FSAI::IReader>& out, const char* member) override;
    bool open() override;

    const std::string& getArchiveName() const { return m_archiveName; }
    // Why the last opening (or the import before it) failed; empty when it did not.
    std::string getError();

private:
    bool openLocked();
    void importFromExternalMedia();
    void reportError(const std::string& text);
    void reportLeftOut(const std::string& text);

    CMutex m_mutex;
    const std::string m_archiveName;
    CZIPDirectory m_directory;
    bool m_opened = false;
    RcPtr<IZIPDataSource> m_source;
    std::string m_error;
    // The last fault said, so that a fault is not said at every opening.
    std::string m_errorSaid;
};

} // namespace PLA
