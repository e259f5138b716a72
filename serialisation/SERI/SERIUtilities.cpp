#include "serialisation/SERI/SERIUtilities.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace SERI {

namespace {

struct SERIUtilitiesFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using SERIUtilitiesFile = std::unique_ptr<std::FILE, SERIUtilitiesFileCloser>;

std::string seriUtilitiesLower(const char* text)
{
    std::string lower(text);
    toLower(lower);
    return lower;
}

} // namespace

bool copyFile(const std::string& source, const std::string& destination)
{
    SERIUtilitiesFile in(std::fopen(source.c_str(), "rb"));
    if (!in)
        return false;
    SERIUtilitiesFile out(std::fopen(destination.c_str(), "wb"));
    if (!out)
        return false;
    if (std::fseek(in.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(in.get());
    if (size < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0)
        return false;
    char chunk[4096];
    long copied = 0;
    while (copied < size)
    {
        const std::size_t want = static_cast<std::size_t>(size - copied < long(sizeof chunk) ? size - copied : long(sizeof chunk));
        const std::size_t got = std::fread(chunk, 1, want, in.get());
        if (got == 0 || std::fwrite(chunk, 1, got, out.get()) != got)
            return false;
        copied += static_cast<long>(got);
    }
    return std::fflush(out.get()) == 0;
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
