// The attributes of a message as the bytes of the binary object format (no class name, no
// object id): two messages are equal when their bytes are, and one message takes the values
// of another of its class by reading the other's bytes. Strings compare byte for byte, doubles
// by their bit pattern. A string longer than the format's 16-bit length (a script may write one)
// makes the message unwritable: never equal, never copied. Any thread; the message read from is
// only read.
#pragma once

#include <string>

namespace MSGI
{
class IMessage;
}

namespace CMDI
{

class CMessageBytes
{
public:
    // False when the message cannot be written in the format.
    static bool of(MSGI::IMessage& message, std::string& bytes);
    static bool equal(MSGI::IMessage& first, MSGI::IMessage& second);
    // False when the bytes could not be written or read back (messages of different classes).
    static bool copy(MSGI::IMessage& from, MSGI::IMessage& to);

private:
    class CBoundedWriter;
};

} // namespace CMDI
