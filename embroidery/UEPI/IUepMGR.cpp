/*
 * Keeps the one registered manager in a file-local pointer, which setInstance fills and
 * deleteInstance empties, so that another manager can be registered afterwards.
 */
#include "embroidery/UEPI/IUepMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UEPI
{

namespace
{
IUepMGR* s_instance = nullptr;
} // namespace

IUepMGR* IUepMGR::getInstance()
{
    return s_instance;
}

void IUepMGR::setInstance(IUepMGR* manager)
{
    TCSI_ASSERT(manager != nullptr);
    TCSI_ASSERT_TEXT(s_instance == nullptr, "second embroidery-design manager");
    s_instance = manager;
}

void IUepMGR::deleteInstance()
{
    IUepMGR* manager = s_instance;
    // Cleared before the delete, so that getInstance already gives null while the manager's
    // destructor runs.
    s_instance = nullptr;
    delete manager;
}

} // namespace UEPI
