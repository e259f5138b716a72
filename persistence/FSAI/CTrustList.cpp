/*
 * Takes SHA-256 digests through libcrypto and looks them up in a text list that is opened through
 * the same file factory as the files being checked. An empty digest stands for failure throughout
 * and never matches a line. The list is read again at each lookup, so an edit counts from the next
 * call. A separate check tells whether a path leads to the list itself, by comparing resolved host
 * paths.
 */
#include "persistence/FSAI/CTrustList.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace FSAI
{

namespace
{

// The list is small; a larger file is not a list this machine wrote by hand.
constexpr int kTrustListLimit = 1 << 20;
constexpr int kTrustChunk = 1 << 16;

using DigestContext = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

// Gives null when the context cannot be created or initialised, so callers have one thing to test;
// the deleter frees it on every way out.
DigestContext trustDigestStart()
{
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        context.reset();
    return context;
}

// Writes the high half of each byte first, so 0xA7 becomes "a7" and a SHA-256 gives 64 characters.
// A failed final step gives an empty string.
std::string trustDigestEnd(EVP_MD_CTX& context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(&context, digest, &length) != 1)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

// Opens a file through the factory with its size, the reader back at its start; false (and
// error) when it cannot be opened or measured.
bool trustOpen(const std::string& name, std::unique_ptr<IReader>& reader, int& size,
               std::string& error)
{
    IAbstractFactory* factory = IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    // Clears the stored error first, so that the reason picked up below cannot be left over from
    // an earlier operation.
    WinFiles::setLastError(std::string());
    reader.reset(factory->openReader(0, name));
    if (reader && reader->isOk())
    {
        reader->seek(0, 2);
        size = reader->tell();
        reader->seek(0, 0);
        if (size >= 0 && reader->isOk())
            return true;
    }
    const std::string why = WinFiles::lastError();
    error = "'" + name + "' cannot be read" + (why.empty() ? std::string() : ": " + why);
    reader.reset();
    return false;
}

// Reads size bytes in chunks handed to use(data, count); false when a read fell short.
template <class Use> bool trustReadChunks(IReader& reader, int size, Use use)
{
    std::vector<char> chunk(static_cast<size_t>(std::min(size, kTrustChunk)));
    for (int done = 0; done < size;)
    {
        // The last chunk takes what remains: 150000 bytes go out as 65536, 65536 and 18928. With
        // size 0 the loop never runs and the read counts as complete.
        const int count = std::min(kTrustChunk, size - done);
        if (reader.read(chunk.data(), count) != count)
            return false;
        use(chunk.data(), count);
        done += count;
    }
    return true;
}

// The folder of a host path, without its trailing separator.
std::string trustFolder(const std::string& host)
{
    const size_t slash = host.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/", and a name without a slash gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
}

// Resolves links and also accepts a path whose last parts do not exist. Failure gives an empty
// string, so callers test for empty before comparing; otherwise two failures would look like the
// same place.
std::string trustCanonical(const std::string& host)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(host, error);
    return error ? std::string() : path.string();
}

} // namespace

std::string CTrustList::digestOf(const void* data, std::size_t size)
{
    DigestContext context = trustDigestStart();
    if (!context || EVP_DigestUpdate(context.get(), data, size) != 1)
        return std::string();
    return trustDigestEnd(*context);
}

bool CTrustList::digestOfFile(const std::string& name, std::string& digest, std::string& error)
{
    digest.clear();
    std::unique_ptr<IReader> reader;
    int size = 0;
    if (!trustOpen(name, reader, size, error))
        return false;
    DigestContext context = trustDigestStart();
    // Starts false without a context, which keeps the update below from using a null one. After a
    // failed update the reading still runs to the end, so a short read is reported as such.
    bool updated = context != nullptr;
    if (!trustReadChunks(*reader, size, [&](const char* data, int count) {
            updated = updated && EVP_DigestUpdate(context.get(), data, size_t(count)) == 1;
        }))
    {
        error = "'" + name + "' cannot be read whole";
        return false;
    }
    if (updated)
        digest = trustDigestEnd(*context);
    if (digest.empty())
        error = "'" + name + "': no digest could be taken";
    return !digest.empty();
}

bool CTrustList::isListed(const std::string& digest)
{
    if (digest.empty())
        return false;
    std::unique_ptr<IReader> reader;
    int size = 0;
    std::string error;
    // A list that cannot be opened, is empty or exceeds 1 MiB lists nothing.
    if (!trustOpen(FILE_NAME, reader, size, error) || size <= 0 || size > kTrustListLimit)
        return false;
    std::string text(static_cast<size_t>(size), '\0');
    if (reader->read(text.data(), size) != size)
        return false;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        // Cuts out the first word of the line; text after it is ignored, and a carriage return
        // ends it like any other space.
        size_t first = begin;
        while (first < end && std::isspace(static_cast<unsigned char>(text[first])))
            ++first;
        size_t last = first;
        while (last < end && !std::isspace(static_cast<unsigned char>(text[last])))
            ++last;
        // The length must match before the characters are compared, so a shortened digest is no
        // match and the comparison stays inside the word.
        if (last > first && text[first] != '#' && last - first == digest.size() &&
            ::strncasecmp(text.data() + first, digest.data(), digest.size()) == 0)
            return true;
        // For a last line without a newline this lands past the end of the text and stops the
        // loop.
        begin = end + 1;
    }
    return false;
}

bool CTrustList::readTrusted(const std::string& name, std::size_t limit, std::string& bytes,
                             std::string& digest, std::string& error)
{
    bytes.clear();
    digest.clear();
    std::unique_ptr<IReader> reader;
    int size = 0;
    if (!trustOpen(name, reader, size, error))
        return false;
    // Checked before memory is reserved. The cast is sound because trustOpen() fails on a negative
    // size.
    if (static_cast<std::size_t>(size) > limit)
    {
        error = "'" + name + "' has " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limit) + " an import may have";
        return false;
    }
    bytes.reserve(static_cast<size_t>(size));
    if (!trustReadChunks(*reader, size,
                         [&](const char* data, int count) { bytes.append(data, size_t(count)); }))
    {
        error = "'" + name + "' cannot be read whole";
        bytes.clear();
        return false;
    }
    // The digest is taken from the bytes in memory, not from a second read, so what is checked is
    // exactly what the caller receives.
    digest = digestOf(bytes.data(), bytes.size());
    if (isListed(digest))
        return true;
    error = "'" + name + "' (SHA-256 " + (digest.empty() ? std::string("unknown") : digest) +
            "): not listed in " + FILE_NAME;
    // Refused content is not handed out, while the digest stays set for the caller.
    bytes.clear();
    return false;
}

bool CTrustList::isTrustList(const std::string& path)
{
    const std::string host = WinPath::toHost(path);
    if (host.empty())
        return false;
    const std::string list = WinPath::toHost(FILE_NAME);
    // The list's own name: the same folder, also when reached through a link.
    if (::strcasecmp(WinPath::baseName(host).c_str(), FILE_NAME) == 0)
    {
        // Only the folder is resolved, not the file, so the answer does not depend on the list
        // existing.
        const std::string folder = trustCanonical(trustFolder(host));
        return !folder.empty() && folder == trustCanonical(trustFolder(list));
    }
    // Another name is the list only as a link to it.
    struct stat status;
    // lstat() describes the link itself; stat() would follow it and never report one.
    if (::lstat(host.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    const std::string target = trustCanonical(host);
    return !target.empty() && target == trustCanonical(list);
}

} // namespace FSAI
