// How the complex collections and maps hold their objects: a raw pointer (owned by the declaring
// object, which deletes it) or a std::unique_ptr.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <memory>
#include <type_traits>

namespace SERI
{

template <typename E> struct ComplexElement
{
    static constexpr bool valid = false;
};

template <typename T> struct ComplexElement<T*>
{
    static constexpr bool valid = std::is_base_of_v<IComplexType, T>;
    static constexpr bool owning = false;
    using Type = T;
    static T* get(T* element) { return element; }
    static T* make(T* object) { return object; }
};

template <typename T> struct ComplexElement<std::unique_ptr<T>>
{
    static constexpr bool valid = std::is_base_of_v<IComplexType, T>;
    static constexpr bool owning = true;
    using Type = T;
    static T* get(const std::unique_ptr<T>& element) { return element.get(); }
    static std::unique_ptr<T> make(T* object) { return std::unique_ptr<T>(object); }
};

} // namespace SERI
