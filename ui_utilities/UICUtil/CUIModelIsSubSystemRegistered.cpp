#include "ui_utilities/UICUtil/CUIModelIsSubSystemRegistered.h"

#include "runtime/SYM/CSystemMGR.h"

namespace UICUtil
{

CUIModelIsSubSystemRegistered::CUIModelIsSubSystemRegistered(const char* name)
    : m_registered(name != nullptr && SYM::CSystemMGR::hasInstance() &&
                   SYM::CSystemMGR::getInstance()->isSubSystemRegistered(name))
{
}

} // namespace UICUtil
