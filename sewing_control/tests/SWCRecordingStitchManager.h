// A stitch manager for the facade's and stitch production's tests: every operation the facade
// or the coordinate distributor calls is one line of the call log ("StitchManager.<operation>"),
// it stays in single mode (or combination mode when switched) with an empty supply, hands out
// no utility pattern and posts nothing. It has neither statechart nor suppliers, so it may be
// made before the pattern package.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWCTest
{

class CRecordingStitchManager : public SWC::CStitchManager
{
public:
    CRecordingStitchManager() : CStitchManager(WithoutSupply{}) {}

    void setController(SWC::CSewingController* controller) override { m_controller = controller; }
    bool isCombinationMode() const override { return m_combinationMode; }
    bool isEmpty() const override { return true; }
    void switchToCombinationMode(SWC::CSewingController*) override
    {
        log("switchToCombinationMode");
        m_combinationMode = true;
    }
    void switchToSingleMode(SWC::CSewingController*) override
    {
        log("switchToSingleMode");
        m_combinationMode = false;
    }
    void startSewing(int value) override { log("startSewing " + std::to_string(value)); }
    void requestEditing() override { log("requestEditing"); }
    void changePatternOffset(PARI::CParameterPtr parameter) override
    {
        log("changePatternOffset " + std::to_string(PARI::CParameter::getIdOf(parameter)));
    }
    void rewind(int pattern, int segment, int action) override
    {
        log("rewind " + std::to_string(pattern) + " " + std::to_string(segment) + " " +
            std::to_string(action));
    }
    void quitEditing() override { log("quitEditing"); }
    void requestPostProcessing() override { log("requestPostProcessing"); }
    void reapplyMode() override
    {
        log("reapplyMode");
        if (m_controller == nullptr)
            return;
        if (m_combinationMode)
            m_controller->enterCombinationMode();
        else
            m_controller->enterSingleMode();
    }
    bool updateConnectingStitches(USP::AElementPtr) override
    {
        log("updateConnectingStitches");
        return true;
    }
    void getUtilitySecuring(USP::AElementPtr&) override { log("getUtilitySecuring"); }
    void getSecuringOnPositionStyle(USP::AElementPtr&) override
    {
        log("getSecuringOnPositionStyle");
    }
    void getSecuringInLineStyle(USP::AElementPtr&) override { log("getSecuringInLineStyle"); }
    void getSecuringStitchData(USP::AElementPtr&) override { log("getSecuringStitchData"); }
    void getTieUpRegular(USP::AElementPtr&) override { log("getTieUpRegular"); }
    void getTieUpStepStitch(USP::AElementPtr&) override { log("getTieUpStepStitch"); }
    void getTieUpDecorativeStitch(USP::AElementPtr&) override { log("getTieUpDecorativeStitch"); }
    void getTieUpButtonhole(USP::AElementPtr&) override { log("getTieUpButtonhole"); }

private:
    static void log(const std::string& operation)
    {
        SWC::CSwcCallLog::add("StitchManager." + operation);
    }

    bool m_combinationMode = false;
    SWC::CSewingController* m_controller = nullptr;
};

} // namespace SWCTest
