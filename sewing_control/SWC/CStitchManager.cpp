// The least stitch manager: single mode, an empty supply, each call recorded.
#include "sewing_control/SWC/CStitchManager.h"

#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

void CStitchManager::switchToCombinationMode(ISewingController*)
{
    CSwcCallLog::add("StitchManager.switchToCombinationMode");
    m_combinationMode = true;
}

void CStitchManager::switchToSingleMode(ISewingController*)
{
    CSwcCallLog::add("StitchManager.switchToSingleMode");
    m_combinationMode = false;
}

void CStitchManager::startSewing(int value)
{
    CSwcCallLog::add("StitchManager.startSewing " + std::to_string(value));
}

void CStitchManager::requestEditing()
{
    CSwcCallLog::add("StitchManager.requestEditing");
}

void CStitchManager::changePatternOffset(PARI::CParameterPtr parameter)
{
    CSwcCallLog::add("StitchManager.changePatternOffset " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
}

void CStitchManager::rewind(int pattern, int segment, int action)
{
    CSwcCallLog::add("StitchManager.rewind " + std::to_string(pattern) + " " +
                     std::to_string(segment) + " " + std::to_string(action));
}

} // namespace SWC
