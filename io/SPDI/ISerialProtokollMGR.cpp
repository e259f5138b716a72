/*
 * Keeps the installed manager in one atomic pointer, so installing, reading and removing it are
 * each a single step.
 */
#include "io/SPDI/ISerialProtokollMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace SPDI
{

namespace
{
std::atomic<ISerialProtokollMGR*> s_manager{nullptr};
}

ISerialProtokollMGR::~ISerialProtokollMGR()
{
    // A local copy, because a failed exchange overwrites the expected value; a different installed
    // manager then stays.
    ISerialProtokollMGR* self = this;
    s_manager.compare_exchange_strong(self, nullptr);
}

void ISerialProtokollMGR::setInstance(ISerialProtokollMGR* manager)
{
    TCSI_ASSERT_TEXT(manager != nullptr, "null serial-protocol manager");
    ISerialProtokollMGR* none = nullptr;
    TCSI_ASSERT_TEXT(s_manager.compare_exchange_strong(none, manager),
                     "second serial-protocol manager");
}

ISerialProtokollMGR* ISerialProtokollMGR::getInstance()
{
    ISerialProtokollMGR* manager = s_manager.load();
    TCSI_ASSERT_TEXT(manager != nullptr, "no serial-protocol manager");
    return manager;
}

bool ISerialProtokollMGR::hasInstance()
{
    return s_manager.load() != nullptr;
}

void ISerialProtokollMGR::deleteInstance()
{
    // Taken out before the delete, so getInstance cannot hand out the object while it is being
    // destroyed; the destructor's own exchange then no longer matches and changes nothing.
    ISerialProtokollMGR* manager = s_manager.exchange(nullptr);
    TCSI_ASSERT_TEXT(manager != nullptr, "no serial-protocol manager to delete");
    delete manager;
}

} // namespace SPDI
