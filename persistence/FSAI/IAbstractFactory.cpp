/*
 * Holds the one file access factory of the process in an atomic pointer and supplies default
 * behaviour built on its creation methods. setInstance() must come before code that relies on
 * getInstance(), which gives null until then.
 */
#include "persistence/FSAI/IAbstractFactory.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace FSAI
{

namespace
{
std::atomic<IAbstractFactory*> g_fileAccessFactory{nullptr};
} // namespace

// Creates an enumerator for the pattern and asks whether it has an entry, without fetching one.
bool IAbstractFactory::exists(const std::string& pattern)
{
    RcHandle<IFileEnumerator> enumerator;
    createFileEnumerator(enumerator, pattern);
    TCSI_ASSERT(!enumerator.isNull());
    return enumerator->hasMore();
}

bool IAbstractFactory::queryPlatformFlag()
{
    return false;
}

void IAbstractFactory::getBootloaderVersion(std::string& out)
{
    out = "Undefined Bootloader Version";
}

IReader* IAbstractFactory::openReader(int /*locationFlag*/, const std::string& name)
{
    return createReader(false, name);
}

IWriter* IAbstractFactory::openWriter(int /*locationFlag*/, const std::string& name, bool replace)
{
    return createWriter(false, name, replace);
}

void IAbstractFactory::setInstance(IAbstractFactory* factory)
{
    IAbstractFactory* expected = nullptr;
    TCSI_ASSERT(factory != nullptr);
    // Stores the factory only while none is set; a second one leaves the first in place and fails
    // the assertion.
    const bool first = g_fileAccessFactory.compare_exchange_strong(expected, factory);
    TCSI_ASSERT(first);
}

IAbstractFactory* IAbstractFactory::getInstance()
{
    return g_fileAccessFactory.load();
}

void IAbstractFactory::deleteInstance()
{
    // The pointer is taken out before the delete, so a repeated call deletes null, which does
    // nothing. Pointers obtained earlier must no longer be used.
    delete g_fileAccessFactory.exchange(nullptr);
}

} // namespace FSAI
