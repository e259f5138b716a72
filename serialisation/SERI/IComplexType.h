// A serialisable class with named attributes, an object id and a version.
//
// A class declares its attributes once, in serializeAttributes, in the order in which they
// appear in every stream format; the same declaration serves reading and writing, so the class
// never knows which way it is streamed. Each declaration streams its attribute at once, so a
// class may prepare members before a declaration and fix them up after it. See Declare.h for
// the one-line form of a declaration and AComplexType for the usual base.
#pragma once

#include "serialisation/SERI/ISerializable.h"

#include <cstdint>

namespace SERI
{

class ISerContext;

class IComplexType : public ISerializable
{
public:
    // Obtain the streamer's context, declare the attributes to it, give the context back.
    void read(IInputStreamer& streamer) override;
    void write(IOutputStreamer& streamer) override;

    virtual void serializeAttributes(ISerContext& context) = 0;
    // Identifies an object among the stored objects of its class; streamed only for an object
    // streamed as a whole, never for a nested one.
    virtual uint16_t getObjectId() const = 0;
    // Only classes that keep a version of their own override these two.
    virtual int32_t getVersion() const { return 0; }
    virtual void setObjectId(uint16_t id) = 0;
    virtual void setVersion(int32_t /*version*/) {}
};

} // namespace SERI
