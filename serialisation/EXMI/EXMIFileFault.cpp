/*
 * Keeps one text for the whole process behind a mutex; a later fault replaces the earlier one.
 */
#include "serialisation/EXMI/EXMIFileFault.h"

#include <mutex>

namespace EXMI
{

namespace
{

struct SFileFault
{
    std::mutex lock;
    std::string text;
};

SFileFault& fileFault()
{
    // Built on first use, so it is ready however early a fault is noted.
    static SFileFault fault;
    return fault;
}

} // namespace

void noteFileFault(const std::string& text)
{
    if (text.empty())
        return;
    SFileFault& fault = fileFault();
    std::lock_guard<std::mutex> guard(fault.lock);
    fault.text = text;
}

std::string lastFileFault()
{
    SFileFault& fault = fileFault();
    std::lock_guard<std::mutex> guard(fault.lock);
    // The copy is made before the guard unlocks.
    return fault.text;
}

void forgetFileFault()
{
    SFileFault& fault = fileFault();
    std::lock_guard<std::mutex> guard(fault.lock);
    fault.text.clear();
}

} // namespace EXMI
