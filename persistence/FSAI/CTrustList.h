// The machine's trust list: the SHA-256 digests of the files a memory card may bring in to run
// or to replace the machine's data (script archives, configuration and catalog imports). The
// list is "trusted-imports.txt" in the machine's own folder (the current folder), one lower-case
// hex digest per line, "#" comments; it is never read from a card, and nothing in the machine
// writes, renames or deletes it: it is changed by hand only. Digests are taken with libcrypto
// over the bytes as stored, before anything in them is decoded. Any thread; no state of its own.
#pragma once

#include <cstddef>
#include <string>

namespace FSAI
{

class CTrustList
{
public:
    static constexpr const char* FILE_NAME = "trusted-imports.txt";

    // The SHA-256 of the bytes in lower-case hex.
    static std::string digestOf(const void* data, std::size_t size);

    // The SHA-256 of a file read through the file access factory, in chunks; false (and error
    // saying why, naming the file) when it cannot be read whole.
    static bool digestOfFile(const std::string& name, std::string& digest, std::string& error);

    // Whether the list in the machine's folder holds the digest: the first word of every line
    // that is not empty and not a comment, any letter case. A missing list trusts nothing.
    static bool isListed(const std::string& digest);

    // Reads a file whole (at most limit bytes) through the file access factory into bytes and
    // answers whether its digest is listed; digest is set whenever the file could be read, error
    // says why a file was not taken.
    static bool readTrusted(const std::string& name, std::size_t limit, std::string& bytes,
                            std::string& digest, std::string& error);

    // Whether a machine path names the machine's list: its name in the machine's folder in any
    // letter case or through a linked folder, or a link to it under any name.
    static bool isTrustList(const std::string& path);
};

} // namespace FSAI
