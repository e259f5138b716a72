// An ordered map from a basic key to a basic value; each pair is streamed as the simple
// attributes "Key" and "Value", in ascending key order.
#pragma once

#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

namespace SERI
{

template <typename Map> class CSimpleMap : public ICollectionAttribute
{
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

public:
    CSimpleMap(const char* name, Map& map)
        : ICollectionAttribute(name, static_cast<int32_t>(map.size())), m_map(&map)
    {
    }

    // Stops when the stream fails, so a corrupt count cannot keep it reading.
    void read(IInputStreamer& streamer) override
    {
        m_map->clear();
        for (int32_t i = 0; i < getSize() && streamer.isOk(); ++i)
        {
            streamer.getContext();
            Key key{};
            Value value{};
            CSimpleAttribute<Key> keyAttribute("Key", &key, true);
            streamer.readSimpleAttribute(keyAttribute);
            CSimpleAttribute<Value> valueAttribute("Value", &value, true);
            streamer.readSimpleAttribute(valueAttribute);
            m_map->insert({key, value});
            streamer.releaseContext();
        }
    }

    void write(IOutputStreamer& streamer) override
    {
        for (const auto& [mapKey, mapValue] : *m_map)
        {
            ISerContext& context = streamer.getContext();
            Key key = mapKey;
            Value value = mapValue;
            CSimpleAttribute<Key> keyAttribute("Key", &key, true);
            context.serialize(keyAttribute);
            CSimpleAttribute<Value> valueAttribute("Value", &value, true);
            context.serialize(valueAttribute);
            streamer.releaseContext();
        }
    }

private:
    Map* m_map;
};

} // namespace SERI
