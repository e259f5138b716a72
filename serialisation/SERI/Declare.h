// The one-line declaration of a serialisable attribute:
//
//     SERI::declare(context, "Name", m_member);
//
// picks the attribute kind from the member's type, so a class's serializeAttributes is a list
// of names and members:
//     basic value (bool, char, unsigned char, int16_t, uint16_t, int32_t, uint32_t, float,
//       double, std::string, BTI::CByteArray)          -> mandatory simple attribute
//     an object derived from IComplexType              -> nested object, read in place
//     T* or std::unique_ptr<T>, T a complex type       -> nested object created by class name
//     std::vector or std::deque of basic values        -> simple collection
//     std::vector of T* or std::unique_ptr<T>          -> complex collection ("Element")
//     std::map of basic key to basic value             -> simple map ("Key", "Value")
//     std::map of basic key to T* or std::unique_ptr<T> -> complex map
// Objects are created through factory, or through the global factory when it is null.
// declareOptional is the simple attribute with a default (never mandatory).
#pragma once

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CComplexCollection.h"
#include "serialisation/SERI/CComplexMap.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/CSimpleCollection.h"
#include "serialisation/SERI/CSimpleMap.h"
#include "serialisation/SERI/CSimpleOptionalAttribute.h"
#include "serialisation/SERI/ComplexElement.h"
#include "serialisation/SERI/ISerContext.h"

#include <deque>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace SERI
{

namespace declare_detail
{

template <typename T> struct SequenceOf
{
    static constexpr bool value = false;
};
template <typename E, typename A> struct SequenceOf<std::vector<E, A>>
{
    static constexpr bool value = true;
    using Element = E;
};
template <typename E, typename A> struct SequenceOf<std::deque<E, A>>
{
    static constexpr bool value = true;
    using Element = E;
};

template <typename T> struct MapOf
{
    static constexpr bool value = false;
};
template <typename K, typename V, typename C, typename A> struct MapOf<std::map<K, V, C, A>>
{
    static constexpr bool value = true;
    using Key = K;
    using Value = V;
};

template <typename T> inline constexpr bool alwaysFalse = false;

inline IComplexTypeFactory* factoryOrGlobal(IComplexTypeFactory* factory)
{
    return factory != nullptr ? factory : &CGlobalFactory::getInstance();
}

} // namespace declare_detail

template <typename T>
void declare(ISerContext& context, const char* name, T& member,
             IComplexTypeFactory* factory = nullptr)
{
    using namespace declare_detail;
    if constexpr (isSimpleValue<T>)
    {
        CSimpleAttribute<T> attribute(name, &member, true);
        context.serialize(attribute);
    }
    else if constexpr (std::is_base_of_v<IComplexType, T>)
    {
        CComplexAttribute attribute(name, &member);
        context.serialize(attribute);
    }
    else if constexpr (ComplexElement<T>::valid)
    {
        CComplexAttribute attribute(name, &member, factoryOrGlobal(factory));
        context.serialize(attribute);
    }
    else if constexpr (SequenceOf<T>::value)
    {
        using Element = typename SequenceOf<T>::Element;
        if constexpr (isSimpleValue<Element>)
        {
            CSimpleCollection<T> attribute(name, member);
            context.serialize(attribute);
        }
        else
        {
            static_assert(ComplexElement<Element>::valid,
                          "elements must be basic values or complex types");
            CComplexCollection<T> attribute(name, member, factoryOrGlobal(factory));
            context.serialize(attribute);
        }
    }
    else if constexpr (MapOf<T>::value)
    {
        static_assert(isSimpleValue<typename MapOf<T>::Key>, "map keys are basic values");
        if constexpr (isSimpleValue<typename MapOf<T>::Value>)
        {
            CSimpleMap<T> attribute(name, member);
            context.serialize(attribute);
        }
        else
        {
            CComplexMap<T> attribute(name, member, factoryOrGlobal(factory));
            context.serialize(attribute);
        }
    }
    else
    {
        static_assert(alwaysFalse<T>, "this member type cannot be serialised");
    }
}

template <typename T, typename D>
void declareOptional(ISerContext& context, const char* name, T& member, const D& defaultValue)
{
    CSimpleOptionalAttribute<T> attribute(name, &member, static_cast<T>(defaultValue));
    context.serialize(attribute);
}

} // namespace SERI
