/*
 * Keeps the registered window table in an atomic pointer that is taken and given back by
 * compare-and-exchange.
 */
#include "main_shaft/UMSI/IWindowData.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace UMSI
{

namespace
{
std::atomic<IWindowData*> s_instance{nullptr};
}

IWindowData::IWindowData()
{
    IWindowData* none = nullptr;
    TCSI_ASSERT_TEXT(s_instance.compare_exchange_strong(none, this),
                     "a second window data instance");
}

IWindowData::~IWindowData()
{
    IWindowData* self = this;
    // Leaves the pointer alone when it names another instance.
    s_instance.compare_exchange_strong(self, nullptr);
}

IWindowData* IWindowData::getInstance()
{
    return s_instance.load();
}

} // namespace UMSI
