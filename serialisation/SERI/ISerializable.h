// The root of everything that can be streamed: objects, their attributes and collections.
// An object is streamed on one thread at a time.
#pragma once

#include <string>

namespace SERI
{

class IInputStreamer;
class IOutputStreamer;

class ISerializable
{
public:
    virtual ~ISerializable() = default;

    // Fills the object from the stream.
    virtual void read(IInputStreamer& streamer) = 0;
    // The class's type name for an object, the attribute's name for an attribute.
    virtual const char* getName() const = 0;
    // Puts the object into the stream.
    virtual void write(IOutputStreamer& streamer) = 0;
    // Whether a file of that base name holds data of this class of its own (a design's stitch
    // file), of which reading it for an import may keep a local copy; none by default.
    virtual bool isDataFile(const std::string& /*baseName*/) const { return false; }
};

} // namespace SERI
