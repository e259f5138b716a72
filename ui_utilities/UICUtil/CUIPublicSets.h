// The user interface's own public parameter sets: the parameters its windows show and change
// that no machine subsystem keeps, each set loaded by name from the store (imported on a fresh
// machine from the data folder's "V/<name>1.xml") when the user interface reads its
// configuration. From then on each set answers the change requests of its ids and publishes
// them, and stores them on the machine's request to save the settings; a set that could not be
// loaded still answers and publishes what it holds. Made, used
// and destroyed on the window thread, where the sets' messages arrive.
#pragma once

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <memory>
#include <vector>

namespace UICUtil
{

class CUIPublicSets : public UICI::IUIThing
{
public:
    // The clock's alarm and display format; the display (contrast, language, GUI style), the
    // sewing light, the needles and the length of the sewing history; the bobbin winder (its
    // switch, speed and fill-level sensor); the values the service pages show; and the
    // embroidery settings.
    static constexpr const char* kSetNames[] = {"UIIClock", "UIISettings", "UIIBobbinWinder",
                                                "UIIServiceDisplay", "UIIEmbroidery"};

    CUIPublicSets();
    ~CUIPublicSets() override;
    CUIPublicSets(const CUIPublicSets&) = delete;
    CUIPublicSets& operator=(const CUIPublicSets&) = delete;

    // Loads every set (blocking the window thread while the store reads); true even when one
    // could not be loaded.
    bool readConfiguration() override;

    const std::vector<std::unique_ptr<PARI::CPublicParamSetPacker>>& getSets() const
    {
        return m_sets;
    }

private:
    std::vector<std::unique_ptr<PARI::CPublicParamSetPacker>> m_sets;
};

} // namespace UICUtil
