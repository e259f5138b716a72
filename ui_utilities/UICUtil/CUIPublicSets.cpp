/*
 * Makes one packer per name in kSetNames, then initializes them in that order before the base
 * class reads its configuration.
 */
#include "ui_utilities/UICUtil/CUIPublicSets.h"

namespace UICUtil
{

CUIPublicSets::CUIPublicSets()
{
    for (const char* name : kSetNames)
        m_sets.push_back(std::make_unique<PARI::CPublicParamSetPacker>(name));
}

CUIPublicSets::~CUIPublicSets() = default;

bool CUIPublicSets::readConfiguration()
{
    for (const auto& set : m_sets)
        static_cast<void>(set->initialize());
    return UICI::IUIThing::readConfiguration();
}

} // namespace UICUtil
