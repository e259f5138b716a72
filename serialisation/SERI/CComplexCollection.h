// A collection of objects (a std::vector of T* or std::unique_ptr<T>), each streamed as a nested
// object named "Element" and created on reading by its class name through the factory.
#pragma once

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ComplexElement.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstddef>
#include <typeinfo>
#include <utility>

namespace SERI
{

template <typename Container> class CComplexCollection : public ICollectionAttribute
{
    using Element = typename Container::value_type;
    using Traits = ComplexElement<Element>;
    static_assert(Traits::valid, "a complex collection holds pointers to complex types");
    using T = typename Traits::Type;

public:
    CComplexCollection(const char* name, Container& container, IComplexTypeFactory* factory)
        : ICollectionAttribute(name, static_cast<int32_t>(container.size())),
          m_container(&container), m_factory(factory)
    {
    }

    // Keeps the elements read before a failure and sets the size to their number. An element of
    // another class than T is destroyed and left out.
    void read(IInputStreamer& streamer) override
    {
        if constexpr (Traits::owning)
            m_container->clear();
        else
            TCSI_ASSERT(m_container->empty());
        Container elements;
        // A collection holds mostly objects of one class: the cast found for the last class is
        // reused while the class repeats, as one class always has its T part at the same place.
        const std::type_info* lastClass = nullptr;
        std::ptrdiff_t lastOffset = 0;
        for (int32_t n = getSize(); n > 0 && streamer.isOk(); --n)
        {
            ISerContext& context = streamer.getContext();
            IComplexType* object = nullptr;
            CComplexAttribute element("Element", &object, m_factory);
            context.serialize(element);
            streamer.releaseContext();
            T* typed = nullptr;
            if (object != nullptr)
            {
                const std::type_info& objectClass = typeid(*object);
                if (lastClass != nullptr && objectClass == *lastClass)
                {
                    typed = reinterpret_cast<T*>(reinterpret_cast<char*>(object) + lastOffset);
                }
                else if ((typed = dynamic_cast<T*>(object)) != nullptr)
                {
                    lastClass = &objectClass;
                    lastOffset = reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(object);
                }
            }
            if (typed != nullptr)
                elements.push_back(Traits::make(typed));
            else
                delete object;
        }
        setSize(static_cast<int32_t>(elements.size()));
        *m_container = std::move(elements);
    }

    void write(IOutputStreamer& streamer) override
    {
        for (const Element& element : *m_container)
        {
            T* object = Traits::get(element);
            TCSI_ASSERT(object != nullptr);
            ISerContext& context = streamer.getContext();
            CComplexAttribute attribute("Element", object);
            context.serialize(attribute);
            streamer.releaseContext();
        }
    }

private:
    Container* m_container;
    IComplexTypeFactory* m_factory;
};

} // namespace SERI
