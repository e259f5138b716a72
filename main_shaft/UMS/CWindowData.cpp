/*
 * Both queries share one lookup that turns a missing manager or an unknown name into null, which
 * each query then maps to its own failure value.
 */
#include "main_shaft/UMS/CWindowData.h"

#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"

namespace UMS
{

namespace
{
const CManager2Encoder* lookUpWindowData(CWindowEncoderManager* manager, const std::string& name)
{
    if (manager == nullptr)
    {
        return nullptr;
    }
    // findWindow asserts on an unknown name, so hasWindow has to be asked first.
    if (!manager->hasWindow(name))
    {
        trace(TCSI::eError, "window data: window \"" + name + "\" is not in the window table");
        return nullptr;
    }
    return manager->findWindow(name);
}
} // namespace

bool CWindowData::getWindowLimits(const std::string& name, short& start, short& stop)
{
    const CManager2Encoder* window = lookUpWindowData(m_manager, name);
    if (window == nullptr)
    {
        // start and stop keep the caller's values on failure.
        return false;
    }
    start = static_cast<short>(window->getStart());
    stop = static_cast<short>(window->getStop());
    return true;
}

short CWindowData::getWindowLength(const std::string& name)
{
    const CManager2Encoder* window = lookUpWindowData(m_manager, name);
    // Limits and length are narrowed to short, which holds values up to 32767.
    return window != nullptr ? static_cast<short>(window->getLength()) : short{-1};
}

} // namespace UMS
