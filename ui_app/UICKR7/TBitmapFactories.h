// The bitmap factories of a generated window over its constant table of pictures: factory 0
// gives no picture, factory i (1 to the table's size) a new loadable provider of table entry
// i - 1, without a fallback and with the entry's transparent colour when it is keyed. Each
// factory is a plain function without arguments, as the looks take them; each call makes a
// provider of its own, and the picture is loaded by name on that provider's first drawing.
//
//     constexpr std::array<SBitmapName, 2> s_table{{{"ESC"}, {"QUESTIONMARK", true, 255, 0, 0}}};
//     using Factories = TBitmapFactories<s_table>;
//     Factories::get(2)();            // a provider of "QUESTIONMARK", keyed red
//     Factories::find("ESC");         // factory 1
//
// The factories are plain data made at compile time; they run on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace UICKR7
{

template <const auto& Table> class TBitmapFactories
{
public:
    using Factory = UIF::IUIFBitmapProvider* (*)();

    static constexpr size_t NamedCount = std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>;
    static constexpr size_t FactoryCount = NamedCount + 1;

    // Null past the last factory.
    static Factory get(size_t index) { return index < FactoryCount ? s_factories[index] : nullptr; }
    // The first factory of the name; null for a name the table does not hold.
    static Factory find(const char* name)
    {
        for (size_t i = 0; name != nullptr && i < NamedCount; ++i)
            if (std::strcmp(Table[i].name, name) == 0)
                return s_factories[i + 1];
        return nullptr;
    }

private:
    static UIF::IUIFBitmapProvider* none() { return nullptr; }

    template <size_t Entry> static UIF::IUIFBitmapProvider* named()
    {
        constexpr const SBitmapName& bitmap = Table[Entry];
        auto* provider = new UIF::CUIFLoadableBitmapProvider(bitmap.name, nullptr);
        if (bitmap.keyed)
            provider->setTransparentColor(bitmap.r, bitmap.g, bitmap.b);
        return provider;
    }

    template <size_t... Entry>
    static constexpr std::array<Factory, FactoryCount> factoriesOf(std::index_sequence<Entry...>)
    {
        return {{&none, &named<Entry>...}};
    }

    static constexpr std::array<Factory, FactoryCount> s_factories =
        factoriesOf(std::make_index_sequence<NamedCount>());
};

} // namespace UICKR7
