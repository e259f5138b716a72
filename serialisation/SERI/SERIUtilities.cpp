#include "serialisation/SERI/SERIUtilities.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFiles.h"

#include <cctype>
#include <memory>
#include <string>

namespace SERI
{

namespace
{

std::string seriUtilitiesLower(const char* text)
{
    std::string lower(text);
    toLower(lower);
    return lower;
}

// Location flag 1 for a name with a folder part, 0 for a bare name.
int seriUtilitiesLocation(const std::string& path)
{
    return path.find_first_of("/\\") != std::string::npos ? 1 : 0;
}

} // namespace

bool copyFile(const std::string& source, const std::string& destination)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return false;
    std::unique_ptr<FSAI::IReader> in(files->openReader(seriUtilitiesLocation(source), source));
    if (!in || !in->isOk())
        return false;
    in->seek(0, 2);
    const int size = in->tell();
    in->seek(0, 0);
    if (size < 0 || !in->isOk())
        return false;
    std::unique_ptr<FSAI::IWriter> out(files->createReplacement(destination, ""));
    bool complete = out && out->isOk();
    char chunk[4096];
    for (int copied = 0; complete && copied < size;)
    {
        const int want = size - copied < int(sizeof chunk) ? size - copied : int(sizeof chunk);
        const int got = in->read(chunk, want);
        if (got != want)
        {
            // The file ended early: it changed, or its medium went, while it was read.
            WinFiles::setLastError("'" + source + "' ended after " +
                                   std::to_string(copied + (got > 0 ? got : 0)) + " of its " +
                                   std::to_string(size) + " bytes while it was copied");
            complete = false;
            break;
        }
        complete = out->write(chunk, got) == got && out->isOk();
        copied += want;
    }
    // Only a complete copy is kept; deleting the writer leaves the destination as it was.
    return complete && out->close();
}

bool writeFileWhole(const std::string& name, const char* data, int size, bool keepBackup)
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr || size < 0 || (data == nullptr && size > 0))
        return false;
    std::unique_ptr<FSAI::IWriter> out(
        files->createReplacement(name, keepBackup ? name + ".bak" : ""));
    return out && out->isOk() && (size == 0 || (out->write(data, size) == size && out->isOk())) &&
           out->close();
}

bool split(const std::string& text, const std::string& separator, std::vector<std::string>& parts)
{
    if (separator.empty())
        return parts.size() > 1;
    std::string::size_type begin = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, begin))
    {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + separator.size();
    }
    if (begin > 0 && begin < text.size())
        parts.push_back(text.substr(begin));
    return parts.size() > 1;
}

bool containsNoCase(const char* text, const char* part)
{
    if (text == nullptr || part == nullptr)
        return false;
    return seriUtilitiesLower(text).find(seriUtilitiesLower(part)) != std::string::npos;
}

void toLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void toUpper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isImportFromExternalMedia()
{
    return true;
}

} // namespace SERI
