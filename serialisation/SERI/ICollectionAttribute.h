// A named container attribute: a collection of values or objects, or a map. The size is what a
// writer writes as the element count and what a reader sets from the stream before read.
#pragma once

#include "serialisation/SERI/ISerializable.h"

#include <cstdint>
#include <string>

namespace SERI
{

class IStreamer;

class ICollectionAttribute : public ISerializable
{
public:
    // size must not be negative.
    ICollectionAttribute(const char* name, int32_t size);

    const char* getName() const override { return m_name.c_str(); }
    virtual void accept(IStreamer& streamer);

    int32_t getSize() const { return m_size; }
    void setSize(int32_t size) { m_size = size; }

private:
    std::string m_name;
    int32_t m_size;
};

} // namespace SERI
