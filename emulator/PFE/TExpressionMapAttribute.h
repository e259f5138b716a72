// The two maps of the expression file ("Expressions" of nodes, "Attributes" of attributes):
// pairs of a simple "Key" and a complex "Value" made through the expression factory, owned by
// the map. Of two items with one key the first stays. While a file is read, each item's key is
// told to the load context, so a fault names the node it is in; an item of the wrong class is
// such a fault. Written like any complex map.
#pragma once

#include "emulator/PFE/CExpressionFactory.h"
#include "emulator/PFE/CExpressionLoadContext.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <map>
#include <memory>
#include <string>

namespace PFE
{

template <class T> class TExpressionMapAttribute : public SERI::ICollectionAttribute
{
public:
    using Map = std::map<std::string, std::unique_ptr<T>>;
    static constexpr bool isAttributeMap = std::is_same_v<T, CAttribute>;

    TExpressionMapAttribute(const char* name, Map& map)
        : ICollectionAttribute(name, static_cast<int32_t>(map.size())), m_map(&map)
    {
    }

    void read(SERI::IInputStreamer& streamer) override
    {
        m_map->clear();
        CExpressionLoadContext* context = CExpressionLoadContext::current();
        for (int32_t i = 0; i < getSize() && streamer.isOk(); ++i)
        {
            streamer.getContext();
            std::string key;
            SERI::CSimpleAttribute<std::string> keyAttribute("Key", &key, true);
            streamer.readSimpleAttribute(keyAttribute);
            if (context != nullptr)
            {
                isAttributeMap ? context->enterAttribute(key) : context->enterNode(key);
            }
            SERI::IComplexType* object = nullptr;
            SERI::CComplexAttribute valueAttribute("Value", &object,
                                                   &CExpressionFactory::getInstance());
            streamer.readComplexAttribute(valueAttribute);
            std::unique_ptr<SERI::IComplexType> owned(object);
            T* typed = dynamic_cast<T*>(object);
            if (context != nullptr && typed == nullptr && (object != nullptr || streamer.isOk()))
            {
                // Another class, or an empty item ("NULL").
                context->fail(std::string("TYPE \"") +
                                  (object != nullptr ? object->getName() : "NULL") + "\"",
                              isAttributeMap ? "is not an attribute" : "is not an expression");
            }
            if (!streamer.isOk() && context != nullptr)
            {
                context->failAt(streamer.getCurrentPos());
            }
            if (typed != nullptr && m_map->count(key) == 0)
            {
                owned.release();
                (*m_map)[key].reset(typed);
            }
            if (context != nullptr)
            {
                context->leave();
            }
            streamer.releaseContext();
        }
    }

    void write(SERI::IOutputStreamer& streamer) override
    {
        for (const auto& [mapKey, element] : *m_map)
        {
            SERI::ISerContext& context = streamer.getContext();
            std::string key = mapKey;
            SERI::CSimpleAttribute<std::string> keyAttribute("Key", &key, true);
            context.serialize(keyAttribute);
            SERI::CComplexAttribute valueAttribute("Value",
                                                   static_cast<SERI::IComplexType*>(element.get()));
            context.serialize(valueAttribute);
            streamer.releaseContext();
        }
    }

private:
    Map* m_map;
};

} // namespace PFE
