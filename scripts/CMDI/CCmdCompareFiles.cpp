/*
 * Compares two files block by block and puts the outcome into a string: difference checks both
 * paths, opens both files, compares their lengths and then their bytes, and returns at the first
 * obstacle. doExecute turns an empty string into success and any other into a traced failure.
 */
#include "scripts/CMDI/CCmdCompareFiles.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IReader.h"
#include "scripts/CMDI/CCmdCopyFile.h"
#include "serialisation/SERI/Declare.h"

#include <cstring>
#include <memory>

namespace CMDI
{

namespace
{

// A file opened whole for reading: its reader and size; size -1 when it cannot be read.
struct SOpenFile
{
    std::unique_ptr<FSAI::IReader> reader;
    int size = -1;
};

SOpenFile openWhole(FSAI::IAbstractFactory& files, const std::string& path)
{
    SOpenFile file;
    // Location flag 1 for a name with a folder part, as the file copy opens it.
    file.reader.reset(
        files.openReader(path.find_first_of("/\\") != std::string::npos ? 1 : 0, path));
    // Leaves size at -1, which is how the caller recognises a file it cannot read.
    if (!file.reader || !file.reader->isOk())
        return file;
    // The position at the end of the file is its length; going back to the start lets the later
    // reads begin at byte 0.
    file.reader->seek(0, 2);
    const int size = file.reader->tell();
    file.reader->seek(0, 0);
    if (size >= 0 && file.reader->isOk())
        file.size = size;
    return file;
}

} // namespace

void CCmdCompareFiles::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FirstPath", m_firstPath);
    SERI::declare(context, "SecondPath", m_secondPath);
}

std::string CCmdCompareFiles::difference() const
{
    // Both paths are checked before either file is opened, so a refused second path also keeps the
    // first from being touched.
    for (const std::string* path : {&m_firstPath, &m_secondPath})
        if (!CCmdCopyFile::isInsideMachineFolders(*path))
            return "refused path " + *path +
                   ": only the data folder and the machine's drives may be compared";
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return "no file access";
    SOpenFile first = openWhole(*files, m_firstPath);
    if (first.size < 0)
        return "cannot read " + m_firstPath;
    SOpenFile second = openWhole(*files, m_secondPath);
    if (second.size < 0)
        return "cannot read " + m_secondPath;
    // Equal lengths are a precondition of the loop below, which takes its block sizes from the
    // first file alone.
    if (first.size != second.size)
        return "they differ in length, " + std::to_string(first.size) + " and " +
               std::to_string(second.size) + " bytes";
    char a[4096];
    char b[4096];
    for (int at = 0; at < first.size;)
    {
        // The last block may be shorter: 10000 bytes are read as 4096, 4096 and 1808.
        const int want = first.size - at < int(sizeof a) ? first.size - at : int(sizeof a);
        if (first.reader->read(a, want) != want)
            return m_firstPath + " ended after " + std::to_string(at) + " bytes";
        if (second.reader->read(b, want) != want)
            return m_secondPath + " ended after " + std::to_string(at) + " bytes";
        if (std::memcmp(a, b, static_cast<size_t>(want)) != 0)
        {
            // memcmp found a difference inside this block, so the search stops before want without
            // a bound of its own.
            int i = 0;
            while (a[i] == b[i])
                ++i;
            // The offset counts from zero: index 4 in the second block is reported as byte 4100.
            return "they differ at byte " + std::to_string(at + i);
        }
        at += want;
    }
    // Two empty files also end here, as the loop then does not run.
    return {};
}

void CCmdCompareFiles::doExecute()
{
    const std::string why = difference();
    if (why.empty())
    {
        notifySuccessful();
        return;
    }
    trace("Files " + m_firstPath + " and " + m_secondPath + " are not equal: " + why, TCSI::eError);
    notifyFailed();
}

} // namespace CMDI
