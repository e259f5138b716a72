// A collection of basic values (a std::vector or std::deque); the values follow each other in
// the stream without names. Reading replaces the whole container.
#pragma once

#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/SimpleValueTypes.h"

namespace SERI
{

template <typename Container> class CSimpleCollection : public ICollectionAttribute
{
    using Value = typename Container::value_type;
    static_assert(isSimpleValue<Value>, "a simple collection holds basic values");

public:
    CSimpleCollection(const char* name, Container& container)
        : ICollectionAttribute(name, static_cast<int32_t>(container.size())),
          m_container(&container)
    {
    }

    // Reads at most the announced number of values, and stops when the stream runs dry, so a
    // corrupt count cannot make the container grow beyond the data.
    void read(IInputStreamer& streamer) override
    {
        m_container->clear();
        for (int32_t i = 0; i < getSize() && streamer.isOk(); ++i)
        {
            Value value{};
            streamer.read(value);
            m_container->push_back(value);
        }
    }

    void write(IOutputStreamer& streamer) override
    {
        for (auto it = m_container->begin(); it != m_container->end(); ++it)
            streamer.write(static_cast<const Value&>(*it));
    }

private:
    Container* m_container;
};

} // namespace SERI
