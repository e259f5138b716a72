// The bitmap factories of a generated window, made over its constexpr table of pictures: factory 0
// gives no picture, factory i a new loadable provider of table entry i - 1, without a fallback
// and with the entry's transparent colour when the entry is keyed. Each factory is a plain
// function without arguments, as looks and icon actions take them; each call makes a provider
// of its own, which loads nothing until it is first drawn.
//
// A window writes its table once and instantiates the shape over it:
//
//     constexpr std::array<SBitmapName, 2> s_table{{{"ESC"}, CWindowLayout::unkeyed("RGB")}};
//     using CFactories = TWindowBitmaps<s_table.size(), s_table>;
//     CFactories::find("ESC")();   // a new provider of "ESC", keyed white
//
// Plain data; the factories run on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace UICKR7
{

template <size_t Count, const std::array<SBitmapName, Count>& Table> class TWindowBitmaps
{
public:
    using Factory = UIF::IUIFBitmapProvider* (*)();
    static constexpr size_t FactoryCount = Count + 1;

    // Null past the last factory.
    static Factory get(size_t index)
    {
        return index < s_factories.size() ? s_factories[index] : nullptr;
    }
    // The first factory of the name; null for a name the table does not have.
    static Factory find(const char* name)
    {
        for (size_t i = 0; name && i < Count; ++i)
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
        factoriesOf(std::make_index_sequence<Count>());
};

} // namespace UICKR7
