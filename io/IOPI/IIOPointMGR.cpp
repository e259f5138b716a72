/*
 * Keeps the process's registry in one atomic pointer and supplies the defaults for the optional
 * part of the interface. A registry that overrides none of them iterates as if it were empty,
 * while lookup by name, registration and unregistration report a broken invariant.
 */
#include "io/IOPI/IIOPointMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace IOPI
{

namespace
{
std::atomic<IIOPointMGR*> s_registry{nullptr};
// Returned by reference from the default iteration, so it has to outlive the calls; being empty,
// it ends a caller's loop at once.
const std::string s_noName;
} // namespace

IIOPointMGR* IIOPointMGR::getInstance()
{
    return s_registry.load();
}

void IIOPointMGR::setInstance(IIOPointMGR* registry)
{
    TCSI_ASSERT_TEXT(registry != nullptr, "null I/O point registry installed");
    IIOPointMGR* expected = nullptr;
    // Succeeds only while the slot is still null, so of two threads installing at the same time
    // just one wins.
    TCSI_ASSERT_TEXT(s_registry.compare_exchange_strong(expected, registry),
                     "second I/O point registry installed");
}

void IIOPointMGR::deleteInstance()
{
    // The slot is emptied before the delete, so later getInstance calls give null; pointers
    // fetched earlier dangle.
    IIOPointMGR* registry = s_registry.exchange(nullptr);
    TCSI_ASSERT_TEXT(registry != nullptr, "no I/O point registry to delete");
    delete registry;
}

const std::string& IIOPointMGR::getFirstIOPointName()
{
    return s_noName;
}

const std::string& IIOPointMGR::getNextIOPointName()
{
    return s_noName;
}

IIOPoint* IIOPointMGR::getIOPoint(const std::string&)
{
    TCSI_FAIL("I/O point registry without lookup");
}

void IIOPointMGR::registerIOPoint(const char*, IIOPoint*, bool)
{
    TCSI_FAIL("I/O point registry without registration");
}

void IIOPointMGR::registerIOPoint(const char*, IIOPoint*)
{
    TCSI_FAIL("I/O point registry without registration");
}

bool IIOPointMGR::unregisterIOPoint(const char*)
{
    TCSI_FAIL("I/O point registry without unregistration");
}

} // namespace IOPI
