// The root of everything that can be streamed: objects, their attributes and collections.
// An object is streamed on one thread at a time.
#pragma once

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
};

} // namespace SERI
