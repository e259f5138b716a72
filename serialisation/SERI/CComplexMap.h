// An ordered map from a basic key to objects (T* or std::unique_ptr<T>); each pair is streamed
// as the simple attribute "Key" and the nested object "Value", in ascending key order.
//
// Reading keeps one value per key: a repeated key keeps the first value and destroys the later
// one; a value of another class than T is destroyed and its key left out, so that the map never
// holds a null value that a later write would trip over.
#pragma once

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ComplexElement.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

template <typename Map> class CComplexMap : public ICollectionAttribute
{
    using Key = typename Map::key_type;
    using Element = typename Map::mapped_type;
    using Traits = ComplexElement<Element>;
    static_assert(Traits::valid, "a complex map holds pointers to complex types");
    using T = typename Traits::Type;

public:
    CComplexMap(const char* name, Map& map, IComplexTypeFactory* factory)
        : ICollectionAttribute(name, static_cast<int32_t>(map.size())), m_map(&map),
          m_factory(factory)
    {
    }

    void read(IInputStreamer& streamer) override
    {
        clear();
        for (int32_t i = 0; i < getSize() && streamer.isOk(); ++i)
        {
            streamer.getContext();
            Key key{};
            CSimpleAttribute<Key> keyAttribute("Key", &key, true);
            streamer.readSimpleAttribute(keyAttribute);
            IComplexType* object = nullptr;
            CComplexAttribute valueAttribute("Value", &object, m_factory);
            streamer.readComplexAttribute(valueAttribute);
            T* typed = dynamic_cast<T*>(object);
            // One lookup: the entry is made empty and filled only if the key is new. Keys are
            // written in ascending order, so the end is where a new one normally goes.
            bool inserted = false;
            if (typed != nullptr)
            {
                const std::size_t sizeBefore = m_map->size();
                const auto entry = m_map->try_emplace(m_map->end(), std::move(key));
                inserted = m_map->size() != sizeBefore;
                if (inserted)
                    entry->second = Traits::make(typed);
            }
            if (!inserted)
                delete object;
            streamer.releaseContext();
        }
    }

    void write(IOutputStreamer& streamer) override
    {
        for (const auto& [mapKey, element] : *m_map)
        {
            T* object = Traits::get(element);
            TCSI_ASSERT(object != nullptr);
            ISerContext& context = streamer.getContext();
            Key key = mapKey;
            CSimpleAttribute<Key> keyAttribute("Key", &key, true);
            context.serialize(keyAttribute);
            CComplexAttribute valueAttribute("Value", object);
            context.serialize(valueAttribute);
            streamer.releaseContext();
        }
    }

private:
    void clear()
    {
        if constexpr (!Traits::owning)
            for (auto& entry : *m_map)
                delete entry.second;
        m_map->clear();
    }

    Map* m_map;
    IComplexTypeFactory* m_factory;
};

} // namespace SERI
