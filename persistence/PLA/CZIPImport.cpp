#include "persistence/PLA/CZIPImport.h"

#include "persistence/FSAI/CMemoryCard.h"
#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/PLA/CZIPDirectory.h"
#include "persistence/PLA/CZIPFileSource.h"
#include "persistence/PLA/CZIPMemberDecoder.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace PLA
{

namespace
{

const char* const kZipImportable[] = {"startupscripts.zip", "servicescripts.zip",
                                      "servicescriptsstandard.zip", "testscripts.zip"};

std::unique_ptr<FSAI::IReader> zipImportOpen(FSAI::IAbstractFactory& factory,
                                             const std::string& name)
{
    std::unique_ptr<FSAI::IReader> reader(factory.openReader(0, name));
    if (reader && !reader->isOk())
        reader.reset();
    return reader;
}

// The size of the file, with the reader back at its start; negative when unknown.
int zipImportSize(FSAI::IReader& file)
{
    file.seek(0, 2);
    const int size = file.tell();
    file.seek(0, 0);
    return size;
}

// Reads size bytes of the file in chunks handed to use(data, count); false when a read fell
// short or use refused a chunk.
template <class Use> bool zipImportChunks(FSAI::IReader& file, int size, Use use)
{
    std::vector<char> chunk(4096);
    for (int done = 0; done < size;)
    {
        const int count = std::min(4096, size - done);
        if (file.read(chunk.data(), count) != count || !use(chunk.data(), count))
            return false;
        done += count;
    }
    return true;
}

// Whether both files hold the same bytes.
bool zipImportSame(FSAI::IAbstractFactory& factory, const std::string& a, const std::string& b)
{
    std::unique_ptr<FSAI::IReader> first = zipImportOpen(factory, a);
    std::unique_ptr<FSAI::IReader> second = zipImportOpen(factory, b);
    if (!first || !second)
        return false;
    const int size = zipImportSize(*first);
    if (size < 0 || size != zipImportSize(*second))
        return false;
    std::vector<char> other(4096);
    return zipImportChunks(*first, size, [&](const char* data, int count) {
        return second->read(other.data(), count) == count &&
               std::equal(data, data + count, other.begin());
    });
}

// Copies the file whole and puts it on the medium (it is about to take the machine's copy's
// name); false when anything of it did not arrive.
bool zipImportCopy(FSAI::IAbstractFactory& factory, const std::string& from, const std::string& to)
{
    std::unique_ptr<FSAI::IReader> in = zipImportOpen(factory, from);
    if (!in)
        return false;
    std::unique_ptr<FSAI::IWriter> out(factory.openWriter(0, to, true));
    if (!out || !out->isOk())
        return false;
    const int size = zipImportSize(*in);
    return size >= 0 &&
           zipImportChunks(*in, size,
                           [&](const char* data, int count) {
                               return out->write(data, count) == count && out->isOk();
                           }) &&
           out->sync() && out->close();
}

// Reads the archive's table and decodes every member; the error says what is wrong.
bool zipImportCheck(FSAI::IAbstractFactory& factory, const std::string& name,
                    const std::string& shownName, std::string& error)
{
    std::unique_ptr<FSAI::IReader> file = zipImportOpen(factory, name);
    if (!file)
    {
        error = "ZIP archive '" + shownName + "': the copy cannot be read back";
        return false;
    }
    CZIPFileSource source(std::move(file));
    CZIPDirectory directory;
    if (!directory.read(source, shownName))
    {
        error = directory.getError();
        return false;
    }
    std::vector<char> buffer(1 << 16);
    for (const CZIPDirectory::CMember& member : directory.getMembers())
    {
        CZIPMemberDecoder decoder(source, member);
        while (decoder.isOk() && decoder.getProduced() < member.size)
        {
            if (decoder.decode(buffer.data(), static_cast<int32_t>(buffer.size())) <= 0)
                break;
        }
        if (!decoder.isOk() || decoder.getProduced() != member.size)
        {
            error = "ZIP archive '" + shownName + "': " + decoder.getError();
            return false;
        }
    }
    return true;
}

} // namespace

bool CZIPImport::checkWhole(FSAI::IAbstractFactory& factory, const std::string& name,
                            const std::string& shownName, std::string& error)
{
    return zipImportCheck(factory, name, shownName, error);
}

bool CZIPImport::isImportable(const std::string& archiveName)
{
    std::string lower = archiveName;
    SERI::toLower(lower);
    for (const char* name : kZipImportable)
    {
        if (lower == name)
            return true;
    }
    // The user interface's pictures, wallpapers and language archives ("ui_language_<name>.zip",
    // the name one plain component).
    if (lower == "ui_graphics.zip" || lower == "ui_wallpapers.zip")
        return true;
    const std::string prefix = "ui_language_";
    const std::string suffix = ".zip";
    if (lower.size() <= prefix.size() + suffix.size() || lower.rfind(prefix, 0) != 0 ||
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string language =
        lower.substr(prefix.size(), lower.size() - prefix.size() - suffix.size());
    return language.find_first_of("/\\:|") == std::string::npos &&
           language.find("..") == std::string::npos;
}

std::string CZIPImport::sourceName(const std::string& archiveName)
{
    return FSAI::CMemoryCard::importName(archiveName);
}

std::string CZIPImport::temporaryName(const std::string& archiveName)
{
    return archiveName + ".import";
}

std::string CZIPImport::backupName(const std::string& archiveName)
{
    return archiveName + ".bak";
}

bool CZIPImport::importArchive(const std::string& archiveName, std::string& error)
{
    error.clear();
    if (!isImportable(archiveName))
        return true;
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    const std::string source = sourceName(archiveName);
    if (!factory->exists(source))
        return true;

    // A card that holds the machine's own archive brings nothing.
    const bool haveArchive = factory->exists(archiveName);
    if (haveArchive && zipImportSame(*factory, source, archiveName))
        return true;

    // The trust decision comes first, over the card's bytes as stored: nothing of an archive
    // the machine does not trust is copied or decoded.
    std::string digest;
    std::string why;
    if (!FSAI::CTrustList::digestOfFile(source, digest, why))
    {
        error = "ZIP archive " + why + ", import refused";
        return false;
    }
    if (!FSAI::CTrustList::isListed(digest))
    {
        error = "ZIP archive '" + source + "' (SHA-256 " + digest + "): not listed in " +
                TRUST_LIST_NAME + ", import refused";
        return false;
    }

    const std::string temporary = temporaryName(archiveName);
    factory->deleteFile(temporary);
    if (!zipImportCopy(*factory, source, temporary))
    {
        factory->deleteFile(temporary);
        error = "ZIP archive '" + source + "': cannot be copied to '" + temporary + "'";
        return false;
    }
    // The copy is what would be used: it must be the bytes that were trusted, whatever the
    // card holds by now.
    std::string copied;
    if (!FSAI::CTrustList::digestOfFile(temporary, copied, why) || copied != digest)
    {
        factory->deleteFile(temporary);
        error = "ZIP archive '" + source + "' changed while it was copied, import refused";
        return false;
    }
    if (!zipImportCheck(*factory, temporary, source, error))
    {
        factory->deleteFile(temporary);
        return false;
    }

    // The old archive is kept as a copy, so the machine's archive keeps its name until the
    // new one takes it in one step.
    const std::string backup = backupName(archiveName);
    if (haveArchive && !SERI::copyFile(archiveName, backup))
    {
        factory->deleteFile(temporary);
        error = "ZIP archive '" + archiveName + "': cannot be kept as '" + backup + "'";
        return false;
    }
    if (!factory->replaceFile(temporary, archiveName))
    {
        factory->deleteFile(temporary);
        error = "ZIP archive '" + archiveName + "': the imported copy cannot take its name";
        return false;
    }
    return true;
}

} // namespace PLA
