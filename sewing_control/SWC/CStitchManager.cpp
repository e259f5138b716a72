// The least stitch manager: single mode, an empty supply, each call recorded.
#include "sewing_control/SWC/CStitchManager.h"

#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/ISewingController.h"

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

void CStitchManager::quitEditing()
{
    CSwcCallLog::add("StitchManager.quitEditing");
}

void CStitchManager::reapplyMode()
{
    CSwcCallLog::add("StitchManager.reapplyMode");
    if (m_controller == nullptr)
        return;
    if (m_combinationMode)
        m_controller->enterCombinationMode();
    else
        m_controller->enterSingleMode();
}

bool CStitchManager::updateConnectingStitches(USP::AElementPtr)
{
    CSwcCallLog::add("StitchManager.updateConnectingStitches");
    return true;
}

void CStitchManager::getUtilitySecuring(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getUtilitySecuring");
}

void CStitchManager::getSecuringOnPositionStyle(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getSecuringOnPositionStyle");
}

void CStitchManager::getSecuringInLineStyle(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getSecuringInLineStyle");
}

void CStitchManager::getSecuringStitchData(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getSecuringStitchData");
}

void CStitchManager::getTieUpRegular(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getTieUpRegular");
}

void CStitchManager::getTieUpStepStitch(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getTieUpStepStitch");
}

void CStitchManager::getTieUpDecorativeStitch(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getTieUpDecorativeStitch");
}

void CStitchManager::getTieUpButtonhole(USP::AElementPtr&)
{
    CSwcCallLog::add("StitchManager.getTieUpButtonhole");
}

} // namespace SWC
