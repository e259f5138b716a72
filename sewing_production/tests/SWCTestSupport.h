// Test support of the sewing controller's stitch production: a recording sewing controller,
// a pattern processor answering from tables (installed behind SWC::getUspProcessor), and
// recording receivers of every message the axes send, on a thread of their own.
#pragma once

#include "actuators/FFXI/CMsgFFXSetMaxTraversingRangeMm.h"
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IElementPosition.h"
#include "pattern_processor/USP/IProcessor.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SWCTest
{

// Reads a configuration whose stored form holds only the given keys (name -> stored text), in
// the configuration's own order; the others keep their defaults. Whether it was read.
inline bool readConfiguration(const std::map<std::string, std::string>& keys,
                              SWC::CSwcConfiguration& configuration)
{
// Turns one entry of the key list into its quoted name and a comma. The type and any further
// arguments are swallowed, and the comma left after the last entry is legal in a braced list.
#define SWC_TEST_KEY_NAME(type, name, ...) #name,
    // Both macro slots of the key list get the same macro, so both kinds of entry land in one list
    // in the order they are declared. Going through the map instead would write the keys
    // alphabetically. Being static, the list is built on the first call only.
    static const std::vector<std::string> order = {
        SWC_CONFIGURATION_KEYS(SWC_TEST_KEY_NAME, SWC_TEST_KEY_NAME)};
#undef SWC_TEST_KEY_NAME
    // The text is built by plain concatenation, without escaping. A stored value must therefore
    // already be in the form the file would hold; a "<" in it would be read as markup.
    std::string text = "<OBJECT>\r\n<SWC::CSwcConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n";
    for (const std::string& key : order)
    {
        // The lookup goes from the declared names to the given ones. A name in keys that the
        // configuration does not declare is never asked for and leaves no trace, so a misspelled
        // key shows up only as a default that stayed in place.
        auto found = keys.find(key);
        // An entry "abc" -> "5" becomes the line "  <abc>5</abc>". A key that is not given writes
        // nothing at all, not an empty element, which is what leaves its default alone.
        if (found != keys.end())
            text += "  <" + key + ">" + found->second + "</" + key + ">\r\n";
    }
    text += "</SWC::CSwcConfiguration>\r\n</OBJECT>\r\n";
    // The reader gets a pointer into text and its length without the closing null. Text is
    // declared before in and so is destroyed after it, which keeps the buffer valid for the whole
    // read; keep that order.
    SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                text.data(), static_cast<int>(text.size()))),
                            SERI::CTextFileOutput::eXml);
    // The result is asked for only after the read, because the state of the input tells whether
    // this step succeeded. On false the configuration may have been filled in part, so a test
    // should not go on using it.
    in.readComplexType(configuration);
    return in.isOk();
}

// Where the sewing stands: the pattern, segment and action a test sets, the first action,
// pattern and segment of one pattern without a break at its end; rewinds succeed.
class CPosition : public USP::IElementPosition
{
public:
    // These three fields feed getPosition only. The questions below answer constants: with segment
    // set to 3, isFirstSegment still says true.
    int pattern = 0;
    int segment = 0;
    int action = 0;
    int getBreakAtEnd() override { return 0; }
    // Copies the fields at the moment of the call, so a test can move the position between two
    // calls by assigning to them.
    void getPosition(int& p, int& s, int& a) override
    {
        p = pattern;
        s = segment;
        a = action;
    }
    bool isFirstAction() override { return true; }
    bool isLastAction(bool) override { return false; }
    bool isFirstPattern() override { return true; }
    bool isLastPattern() override { return true; }
    bool isFirstSegment() override { return true; }
    // Differs from isLastPattern on purpose of the fixed picture: the one pattern is both first
    // and last, while its segment and action count as first but not as last.
    bool isLastSegment() override { return false; }
    bool isSecondAction() override { return false; }
    // Reports success without moving anything. After rewind(1, 2, 3, false) getPosition still
    // gives the values the test assigned.
    bool rewind(int, int, int, bool) override { return true; }
    bool makeDualLayered(const USP::CCommandPtr&) override { return true; }
};

inline std::string arg(double value)
{
    // The longest %g text, such as "-1.23457e-308", takes 13 characters, so 32 leave ample room
    // for the closing null.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Without this overload a bool would promote to int and print as "1" or "0". A string literal
// passed to arg would land here too, as a pointer converts to bool, and print "true"; text
// therefore has to be joined directly and not go through arg.
inline std::string arg(bool value)
{
    return value ? "true" : "false";
}

// Takes exact int values. A long would be ambiguous between the three overloads, so long values go
// through std::to_string instead.
inline std::string arg(int value)
{
    return std::to_string(value);
}

// A parameter as "null", "<id>" without a value, or "<id>=<value>" (numbers and text).
inline std::string parameterArg(const PARI::CParameterPtr& parameter)
{
    // Has to come first, because the next step already reaches through the pointer for the id.
    if (parameter.isNull())
        return "null";
    std::string text = std::to_string(parameter->getId());
    // Looks at the TEMP layer, whereas the receivers in CActuatorRecorder look at DEFAULT. A
    // missing value and an empty one are treated alike: only the id is printed.
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return text;
    // The stored type picks the format. For a parameter with id 12, the text "ab" gives "12=ab", a
    // long 3 gives "12=3", a bool gives "12=true" and a float 0.5 gives "12=0.5".
    if (value->isString())
        return text + "=" + value->getString();
    if (value->isLong())
        return text + "=" + std::to_string(value->getLong());
    if (value->isBool())
        return text + "=" + arg(value->getBool());
    // The float is widened to double first and then cut to six digits by %g, so 0.1F prints as
    // "0.1" and not with its binary tail.
    if (value->isFloat())
        return text + "=" + arg(static_cast<double>(value->getFloat()));
    // Reached by whatever is none of the types asked above, and read as a double without a further
    // check. A new kind of value needs its own branch before this one.
    return text + "=" + arg(value->getDouble());
}

// Every call of the facade as "name(arguments)", in order; parameters handed to
// publishParameter and requestParameterChange are kept; operations answering bool answer what
// the test set for their name (false otherwise).
class CRecordingSewingController : public SWC::ISewingController
{
public:
    // Grows until the test clears it. There is no lock here, unlike in CActuatorRecorder, so calls
    // and reads have to come from one thread or be ordered by the test.
    std::vector<std::string> calls;
    // Also filled by changePatternOffset and applyScale. The entries carry no method name, so a
    // test tells them apart by matching their order with that of these calls in the list above.
    // The operations that print their parameter through parameterArg do not add to it.
    std::vector<PARI::CParameterPtr> m_parameters;
    // The key is the bare method name, without arguments, so one entry answers every call of that
    // method whatever is passed to it.
    std::map<std::string, bool> answers;
    // Not owned: the test keeps the object alive for as long as the controller may be asked for
    // it. The same holds for the pointers below.
    SWC::CSwcConfiguration* configuration = nullptr;
    // What the getters of the controller's objects answer (null unless a test sets them).
    SWC::CSwcCombinationStarter* starter = nullptr;
    SWC::CSwcFunctionChainSecuring* functionChain = nullptr;
    SWC::CSwcLMSSensorCB* lmsSensorCB = nullptr;

    // Even this getter leaves a line in the list, so code that reads the configuration through the
    // facade adds "getConfiguration()" each time. A test comparing the whole list must expect it.
    SWC::CSwcConfiguration* getConfiguration() override
    {
        record("getConfiguration", "");
        return configuration;
    }

    void injectLMSValue(float lengthMm) override { record("injectLMSValue", arg(lengthMm)); }
    // An argument that is not printed shows as "_", so the line reads "installCombination(_)". The
    // element itself is not kept.
    bool installCombination(USP::AElementPtr) override
    {
        record("installCombination", "_");
        return boolAnswer("installCombination");
    }
    // The line shows only "_"; to check what was published, look at the last entry of
    // m_parameters. A null pointer is kept like any other.
    void publishParameter(PARI::CParameterPtr parameter) override
    {
        record("publishParameter", "_");
        m_parameters.push_back(parameter);
    }
    void resetBackStepping() override { record("resetBackStepping", ""); }
    void reservedOperationA() override { record("reservedOperationA", ""); }
    void resynchronizeSewingWorker() override { record("resynchronizeSewingWorker", ""); }
    void confirmReadyForStart(int value) override { record("confirmReadyForStart", arg(value)); }
    void setConditionsForZLTMode() override { record("setConditionsForZLTMode", ""); }
    void setConditionsForFreeHandSewingMode() override
    {
        record("setConditionsForFreeHandSewingMode", "");
    }
    void setConditionsForServiceBalanceAdjustmentMode() override
    {
        record("setConditionsForServiceBalanceAdjustmentMode", "");
    }
    void setConditionsForSewingMode() override { record("setConditionsForSewingMode", ""); }
    void prepareTerminate() override { record("prepareTerminate", ""); }
    void disableFunctionChainSecuring() override { record("disableFunctionChainSecuring", ""); }
    void disableSingleModeSecuring() override { record("disableSingleModeSecuring", ""); }
    void disableStart() override { record("disableStart", ""); }
    bool checkCollision() override
    {
        record("checkCollision", "");
        return boolAnswer("checkCollision");
    }
    void disableCommandGeneration() override { record("disableCommandGeneration", ""); }
    void enableCommandGeneration() override { record("enableCommandGeneration", ""); }
    void enterSilentMode() override { record("enterSilentMode", ""); }
    bool stopZLTMode() override
    {
        record("stopZLTMode", "");
        return boolAnswer("stopZLTMode");
    }
    void exitSilentMode() override { record("exitSilentMode", ""); }
    bool startBehavior() override
    {
        record("startBehavior", "");
        return boolAnswer("startBehavior");
    }
    bool prepareZLTFreeHandSewingMode() override
    {
        record("prepareZLTFreeHandSewingMode", "");
        return boolAnswer("prepareZLTFreeHandSewingMode");
    }
    bool prepareZLTSewingMode() override
    {
        record("prepareZLTSewingMode", "");
        return boolAnswer("prepareZLTSewingMode");
    }
    void releaseSewingMode() override { record("releaseSewingMode", ""); }
    bool prepareSewingMode() override
    {
        record("prepareSewingMode", "");
        return boolAnswer("prepareSewingMode");
    }
    void setConditionsForThreadlessStitchingMode() override
    {
        record("setConditionsForThreadlessStitchingMode", "");
    }
    void reservedOperationB() override { record("reservedOperationB", ""); }
    // Only records and answers; it does not touch the configuration pointer. Inside this class the
    // name means this method and hides the free function readConfiguration of the namespace.
    bool readConfiguration() override
    {
        record("readConfiguration", "");
        return boolAnswer("readConfiguration");
    }
    void registerMainDriveForZLT() override { record("registerMainDriveForZLT", ""); }
    void registerMainDriveForZLTFreeHandSewing() override
    {
        record("registerMainDriveForZLTFreeHandSewing", "");
    }
    void registerMainDriveForRegularSewing() override
    {
        record("registerMainDriveForRegularSewing", "");
    }
    void revokeSpeedRestriction() override { record("revokeSpeedRestriction", ""); }
    void revokeConditionsForThreadlessStitchingMode() override
    {
        record("revokeConditionsForThreadlessStitchingMode", "");
    }
    void setSpeedRestriction(int value) override { record("setSpeedRestriction", arg(value)); }
    void unregisterMainDrive() override { record("unregisterMainDrive", ""); }
    // Several arguments are joined by a comma without a space, as in
    // "updateCurrentStitch(4,true)". Expected lines must match that to the character.
    void updateCurrentStitch(int value, bool flag) override
    {
        record("updateCurrentStitch", arg(value) + std::string(",") + arg(flag));
    }
    void updatePresserFootPressure() override { record("updatePresserFootPressure", ""); }
    void updateThreadTension() override { record("updateThreadTension", ""); }
    void updateUpperFeedY() override { record("updateUpperFeedY", ""); }
    void enableFunctionChainSecuring() override { record("enableFunctionChainSecuring", ""); }
    void enableSingleModeSecuring() override { record("enableSingleModeSecuring", ""); }
    void enableStartIfCombinationLoaded() override { record("enableStartIfCombinationLoaded", ""); }
    void enterCombinationMode() override { record("enterCombinationMode", ""); }
    void enterSingleMode() override { record("enterSingleMode", ""); }
    void notifyCombinationChanged() override { record("notifyCombinationChanged", ""); }
    void forceProcessTrigger() override { record("forceProcessTrigger", ""); }
    // The reference is left as the caller passed it, even when the answer is set to true. Code
    // under test that then uses the element sees its own initial value.
    bool getCurrentCombination(USP::AElementPtr&) override
    {
        record("getCurrentCombination", "_");
        return boolAnswer("getCurrentCombination");
    }
    // Leaves the string unchanged, as do the two title getters that follow, so a caller keeps the
    // text it came with.
    void getCombinationTitle(std::string&) override { record("getCombinationTitle", "_"); }
    void getPatternTitle(std::string&) override { record("getPatternTitle", "_"); }
    void getSegmentTitle(std::string&) override { record("getSegmentTitle", "_"); }
    void checkStitchManager() override { record("checkStitchManager", ""); }
    SWC::CSwcCombinationStarter* getCombinationStarter() override
    {
        record("getCombinationStarter", "");
        return starter;
    }
    SWC::CSwcFunctionChainSecuring* getFunctionChainSecuring() override
    {
        record("getFunctionChainSecuring", "");
        return functionChain;
    }
    SWC::CSwcLMSSensorCB* getLMSSensorCB() override
    {
        record("getLMSSensorCB", "");
        return lmsSensorCB;
    }
    // Answers null with no field to change it; the same goes for getStitchSnapShot and
    // getStitchManager. Code that needs one of these objects cannot be driven through this
    // controller as it stands.
    SWC::CSwcMainDrive* getMainDrive() override
    {
        record("getMainDrive", "");
        return nullptr;
    }
    SWC::CSwcStitchSnapShot* getStitchSnapShot() override
    {
        record("getStitchSnapShot", "");
        return nullptr;
    }
    // Not linked to setStoredValue or clearStoredValue: after setStoredValue(2.5F) the list holds
    // "setStoredValue(2.5)", but the answer here is still 0.
    float getStoredValue() override
    {
        record("getStoredValue", "");
        return 0.0F;
    }
    // As with the titles, the string stays untouched; only the bool can be set by the test.
    bool getCommonPresserFootRecommendation(std::string&) override
    {
        record("getCommonPresserFootRecommendation", "_");
        return boolAnswer("getCommonPresserFootRecommendation");
    }
    // The std::string in the middle makes the whole sum a string; two bare literals could not be
    // added. The result is "onStitchCommand(_,true)" or "onStitchCommand(_,false)".
    void onStitchCommand(USP::CCommandPtr, bool silent) override
    {
        record("onStitchCommand", "_" + std::string(",") + arg(silent));
    }
    bool hasFabricFeedX() override
    {
        record("hasFabricFeedX", "");
        return boolAnswer("hasFabricFeedX");
    }
    bool hasNeedleBarClutch() override
    {
        record("hasNeedleBarClutch", "");
        return boolAnswer("hasNeedleBarClutch");
    }
    // The argument shows in the recorded line but does not influence the answer, which is looked
    // up by name alone. A test cannot give different answers for true and false.
    bool hasSidewayMotion(bool currentPatternOnly) override
    {
        record("hasSidewayMotion", arg(currentPatternOnly));
        return boolAnswer("hasSidewayMotion");
    }
    bool restartSegment() override
    {
        record("restartSegment", "");
        return boolAnswer("restartSegment");
    }
    void publishTieUpStitchesOn() override { record("publishTieUpStitchesOn", ""); }
    bool isCombinationMode() override
    {
        record("isCombinationMode", "");
        return boolAnswer("isCombinationMode");
    }
    bool isImmediatelyBeforeStartRegistered() override
    {
        record("isImmediatelyBeforeStartRegistered", "");
        return boolAnswer("isImmediatelyBeforeStartRegistered");
    }
    bool isInSewingMode() override
    {
        record("isInSewingMode", "");
        return boolAnswer("isInSewingMode");
    }
    bool isMachineRunning() override
    {
        record("isMachineRunning", "");
        return boolAnswer("isMachineRunning");
    }
    bool isMsgBusSubscribed() override
    {
        record("isMsgBusSubscribed", "");
        return boolAnswer("isMsgBusSubscribed");
    }
    bool initializeProcessing() override
    {
        record("initializeProcessing", "");
        return boolAnswer("initializeProcessing");
    }
    bool reselectCombination(USP::AElementPtr) override
    {
        record("reselectCombination", "_");
        return boolAnswer("reselectCombination");
    }
    void setStartCondition(bool fulfilled) override { record("setStartCondition", arg(fulfilled)); }
    void setCoordinateOption(int value) override { record("setCoordinateOption", arg(value)); }
    void notifyElementIndex() override { record("notifyElementIndex", ""); }
    void startSewing(int value) override { record("startSewing", arg(value)); }
    void onMachineStarted() override { record("onMachineStarted", ""); }
    void onMachineStopped() override { record("onMachineStopped", ""); }
    // Both pairs are passed by reference but neither read nor changed, so the caller keeps its
    // values.
    void reservedOperationD(std::pair<int, int>&, std::pair<int, int>&) override
    {
        record("reservedOperationD", "_" + std::string(",") + "_");
    }
    void updateProcessTrigger(bool force) override { record("updateProcessTrigger", arg(force)); }
    // Keeps its parameter in m_parameters besides recording the call, just like publishParameter.
    void changePatternOffset(PARI::CParameterPtr parameter) override
    {
        record("changePatternOffset", "_");
        m_parameters.push_back(parameter);
    }
    void notifyPresserFootRecommendation(int value) override
    {
        record("notifyPresserFootRecommendation", arg(value));
    }
    void refreshSewingWorker() override { record("refreshSewingWorker", ""); }
    void applyScale(PARI::CParameterPtr parameter) override
    {
        record("applyScale", "_");
        m_parameters.push_back(parameter);
    }
    void updateSidewayMotionAndBalance(bool force) override
    {
        record("updateSidewayMotionAndBalance", arg(force));
    }
    // Here the parameter is written into the line itself, so its value is frozen at the time of
    // the call: "setTieUpStrategy(null)" or, for id 12 with a long 3, "setTieUpStrategy(12=3)".
    // Later changes to the parameter do not alter the line.
    void setTieUpStrategy(PARI::CParameterPtr strategy) override
    {
        record("setTieUpStrategy", parameterArg(strategy));
    }
    void selectPattern(int value) override { record("selectPattern", arg(value)); }
    void checkNeedleBarRange(double position) override
    {
        record("checkNeedleBarRange", arg(position));
    }
    void setNeedleBarRangeCondition(bool fulfilled) override
    {
        record("setNeedleBarRangeCondition", arg(fulfilled));
    }
    void insertSecuringStitchesOnThreadCutterStarted() override
    {
        record("insertSecuringStitchesOnThreadCutterStarted", "");
    }
    void overrideSecuringStitchesForFunctionChain() override
    {
        record("overrideSecuringStitchesForFunctionChain", "");
    }
    void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override
    {
        record("overrideSecuringStitchesForImmediatelyBeforeThreadCutter", "");
    }
    void restoreSingleModeSecuring() override { record("restoreSingleModeSecuring", ""); }
    void registerImmediatelyBeforeStart() override { record("registerImmediatelyBeforeStart", ""); }
    void enableTieUpStitchOperations(bool on) override
    {
        record("enableTieUpStitchOperations", arg(on));
    }
    void leaveSewingMode() override { record("leaveSewingMode", ""); }
    void applyTieUpStitches(int32_t count) override { record("applyTieUpStitches", arg(count)); }
    void updateSnapshot(bool complete, int index) override
    {
        record("updateSnapshot", arg(complete) + std::string(",") + arg(index));
    }
    void clearStoredValue() override { record("clearStoredValue", ""); }
    void selectSewingMode() override { record("selectSewingMode", ""); }
    void revokeConditions() override { record("revokeConditions", ""); }
    void reservedOperationE() override { record("reservedOperationE", ""); }
    // Gives three values with commas, for example "reservedOperationF(1,2,3)".
    void reservedOperationF(int a0, int a1, int a2) override
    {
        record("reservedOperationF",
               arg(a0) + std::string(",") + arg(a1) + std::string(",") + arg(a2));
    }
    void rewindTo(int level) override { record("rewindTo", arg(level)); }
    bool selectCombination(USP::AElementPtr) override
    {
        record("selectCombination", "_");
        return boolAnswer("selectCombination");
    }
    void rewindProcessor(int pattern, int segment, int action) override
    {
        record("rewindProcessor",
               arg(pattern) + std::string(",") + arg(segment) + std::string(",") + arg(action));
    }
    void requestParameterChange(PARI::CParameterPtr parameter) override
    {
        record("requestParameterChange", "_");
        m_parameters.push_back(parameter);
    }
    void sendSnapshot() override { record("sendSnapshot", ""); }
    void setZLTInsertSecuringStitchesIsActive(bool on) override
    {
        record("setZLTInsertSecuringStitchesIsActive", arg(on));
    }
    void reservedOperationG(int a0) override { record("reservedOperationG", arg(a0)); }
    // The one bool operation that does not consult answers: it succeeds whatever the test has
    // entered under its name.
    bool setMaxDifferenceCoords(bool flag) override
    {
        record("setMaxDifferenceCoords", arg(flag));
        return true;
    }
    void setMsgBusAllowed(bool allowed) override { record("setMsgBusAllowed", arg(allowed)); }
    void setStoredValue(float value) override { record("setStoredValue", arg(value)); }
    void setMyWaitForLMS(bool on) override { record("setMyWaitForLMS", arg(on)); }
    void setNeedleBarClutchState(bool on) override { record("setNeedleBarClutchState", arg(on)); }
    void setThreadTensionStrategy(PARI::CParameterPtr strategy) override
    {
        record("setThreadTensionStrategy", parameterArg(strategy));
    }
    void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr strategy) override
    {
        record("setThreadTensionStrategyDirectionalSewing", parameterArg(strategy));
    }
    void setTestPin1(bool on) override { record("setTestPin1", arg(on)); }
    void setTestPin2(bool on) override { record("setTestPin2", arg(on)); }
    void activateVFByParameter(int parameterId, bool on) override
    {
        record("activateVFByParameter", arg(parameterId) + std::string(",") + arg(on));
    }
    void unregisterImmediatelyBeforeStart() override
    {
        record("unregisterImmediatelyBeforeStart", "");
    }
    void finishRewind() override { record("finishRewind", ""); }
    void beginRewind(bool flag) override { record("beginRewind", arg(flag)); }
    void valueFromLMSReceived() override { record("valueFromLMSReceived", ""); }
    void suppressZltStitchLength(bool suppressed) override
    {
        record("suppressZltStitchLength", arg(suppressed));
    }
    // Prints the angle parameter as id and value, and does not add it to m_parameters.
    void setOrientation(PARI::CParameterPtr angle) override
    {
        record("setOrientation", parameterArg(angle));
    }
    void setNeedleBarClutchInvolved(bool involved) override
    {
        record("setNeedleBarClutchInvolved", arg(involved));
    }
    void editAndValidateSelection() override { record("editAndValidateSelection", ""); }
    SWC::CStitchManager* getStitchManager() override
    {
        record("getStitchManager", "");
        return nullptr;
    }

private:
    // Called first in each operation, before an answer is looked up, so a call is listed even when
    // it then answers false or null. Without arguments the line still ends in "()".
    void record(const char* name, const std::string& arguments)
    {
        calls.push_back(std::string(name) + "(" + arguments + ")");
    }
    // Searches with find and not with the index operator, which would add an entry for each name
    // asked. The name must be spelled like the one handed to record, since tests take the key from
    // the recorded lines.
    bool boolAnswer(const char* name)
    {
        auto it = answers.find(name);
        return it != answers.end() && it->second;
    }
};

// A pattern processor whose control links and state outputs come from tables and whose sew
// commands come from a list; written control links replace the table's entry and are kept in
// order. Everything else answers nothing. Installed behind SWC::getUspProcessor for its
// lifetime.
class CFakeProcessor : public USP::IProcessor
{
public:
    // Keyed by parameter id. Position arguments are ignored, so one entry serves both the plain
    // getter and the one ending in At; the same is true of the state outputs.
    std::map<int, PARI::CParameterPtr> controlLinks;
    std::map<int, PARI::CParameterPtr> stateOutputs;
    // Handed out one by one by getUpdatedSewCommand and getNextCommand; null when empty.
    std::deque<USP::CCommandPtr> sewCommands;
    // What getNextCommands and getPrecedingCommands answer (the first count of them) and
    // whether they succeed.
    std::vector<USP::CCommandPtr> nextCommands;
    // When false, getNextCommands and getPrecedingCommands both fail and leave the caller's list
    // as it was.
    bool nextCommandsAnswer = true;
    // What getUpdateCommands appends.
    std::vector<USP::CCommandPtr> updateCommands;
    // Holds each write, also repeated ones: writing id 7 twice gives two entries here, while
    // controlLinks keeps only the second.
    std::vector<PARI::CParameterPtr> writtenControlLinks;
    // Plain answer of isProcessed. Calling process does not change it; the test has to.
    bool processed = true;
    // Not owned, and null until a test points it at a position, for instance a CPosition that
    // lives at least as long.
    USP::IElementPosition* iterator = nullptr;
    double scaledExtentY = 0.0;

    // Installs itself, so constructing one is all a test needs to do. The object must stay at its
    // address while installed, because the raw pointer is what is handed over.
    CFakeProcessor() { SWC::setUspProcessorForTest(this); }
    // Leaves no processor installed and does not bring back an earlier one. Keep one instance
    // alive at a time; with two nested ones, the end of the inner would also take the outer out of
    // use.
    ~CFakeProcessor() override { SWC::setUspProcessorForTest(nullptr); }

    void acquireControlInputKeys(PARI::CParameterIdSet&) override {}
    void acquireMachineControlInputKeys(PARI::CParameterIdSet&) override {}
    void acquireMachineStateOutputKeys(PARI::CParameterIdSet&) override {}
    void acquireStateOutputKeys(PARI::CParameterIdSet&) override {}
    // Observers are not kept, neither here nor in the two methods below, so nothing is ever
    // notified: a write through setControlLinkValue changes the table silently. A test that needs
    // the reaction has to call the observer itself.
    void addObservedControlInput(USP::IParameterObserver*) override {}
    void addObservedStateOutput(USP::IParameterObserver*) override {}
    void addProcessorObserver(USP::IProcessorObserver*) override {}
    void clearParameterLayer(int, int, int) override {}
    void clearParameterLayer(int) override {}
    bool compileToDualLayeredCommands(USP::AElementPtr, std::list<USP::CCommandPtr>&) override
    {
        return false;
    }
    bool compileToSecuringData(USP::AElementPtr) override { return false; }
    USP::AElementPtr getCombination() override { return {}; }
    PARI::CParameterPtr getControlLinkParameter(int id) override { return find(controlLinks, id); }
    // Pattern, segment and action do not matter: the same id gives the same parameter at each
    // position.
    PARI::CParameterPtr getControlLinkParameterAt(int id, int, int, int) override
    {
        return find(controlLinks, id);
    }
    // Stays null even after a command was handed out by getNextCommand or getUpdatedSewCommand.
    USP::CCommandPtr getCurrentCommand() override { return {}; }
    USP::IElementPosition* getIterator() override { return iterator; }
    void getIteratorScaledExtendY(double& extent) override { extent = scaledExtentY; }
    // Appends behind what the list already holds and consumes nothing, so a second call answers
    // the same again. With three entries in nextCommands, a count of 2 appends the first two and a
    // count of 5 appends all three and still succeeds; a count of zero or less appends none.
    bool getNextCommands(std::list<USP::CCommandPtr>& commands, int count) override
    {
        if (!nextCommandsAnswer)
            return false;
        for (int i = 0; i < count && i < static_cast<int>(nextCommands.size()); ++i)
            commands.push_back(nextCommands[static_cast<size_t>(i)]);
        return true;
    }
    // Gives the same commands in the same forward order as getNextCommands, not reversed. A test
    // of preceding commands must fill nextCommands in the order it wants them delivered.
    bool getPrecedingCommands(std::list<USP::CCommandPtr>& commands, int count) override
    {
        return getNextCommands(commands, count);
    }
    // Copies all of updateCommands to the end of the list and keeps them, so each call delivers
    // them again until the test clears the vector.
    void getUpdateCommands(std::list<USP::CCommandPtr>& commands) override
    {
        commands.insert(commands.end(), updateCommands.begin(), updateCommands.end());
    }
    PARI::CParameterPtr getMachineControlInputParameter(int) override { return {}; }
    PARI::CParameterPtr getMachineStateOutputParameter(int) override { return {}; }
    // Shares one queue with getUpdatedSewCommand: a command taken by either is gone for the other.
    // With A and B queued, one call of each yields A, then B, in whichever order they come.
    USP::CCommandPtr getNextCommand() override { return take(); }
    USP::CCommandPtr getUpdatedSewCommand(bool) override { return take(); }
    PARI::CParameterPtr getStateOutputParameter(int id) override { return find(stateOutputs, id); }
    PARI::CParameterPtr getStateOutputParameterAt(int id, int, int, int) override
    {
        return find(stateOutputs, id);
    }
    bool isObservingBreakAtEnd() override { return false; }
    bool isCombinationMode() override { return false; }
    bool isSnapshotMode() override { return false; }
    bool isInitialized() override { return true; }
    // Gives -1 for all three values and does not ask the iterator field, so a position set there
    // is not seen here.
    void getIteratorPosition(int& pattern, int& segment, int& action) override
    {
        pattern = segment = action = -1;
    }
    bool isProcessed() override { return processed; }
    bool isSetUp() override { return true; }
    bool hasSidewayMotion() override { return false; }
    bool hasOrientationOrSkipStitches() override { return false; }
    bool process(bool) override { return true; }
    void removeObservedControlInput(USP::IParameterObserver*) override {}
    void removeObservedStateOutput(USP::IParameterObserver*) override {}
    void removeProcessorObserver(USP::IProcessorObserver*) override {}
    // Leaves the tables, the queue and the written links as they are; a fresh start needs a new
    // processor or clearing by the test.
    void reset() override {}
    void resetMachineControlInputs() override {}
    void resetMachineStateOutputs() override {}
    // Succeeds without putting back commands already taken from sewCommands. What should be sewn
    // again after a rewind has to be queued again by the test.
    bool rewind(int, int, int) override { return true; }
    bool saveTemporaryLayer() override { return true; }
    bool setCombination(USP::AElementPtr) override { return true; }
    bool setControlLinkRange(const PARI::CParameterPtr&, bool, bool, bool) override { return true; }
    // Needs a parameter that is not null, since its id is read. The new entry is visible at once
    // to the getters, which lets code under test read back what it wrote. The flags and the last
    // number are not recorded.
    bool setControlLinkValue(const PARI::CParameterPtr& parameter, bool, bool, bool, int) override
    {
        writtenControlLinks.push_back(parameter);
        controlLinks[parameter->getId()] = parameter;
        return true;
    }
    // Succeeds but stores nothing, so writes aimed at a single element appear neither in
    // writtenControlLinks nor in controlLinks.
    bool setElementControlLinkValue(const PARI::CParameterPtr&, int, int, int, bool, int) override
    {
        return true;
    }
    void start(bool) override {}
    void setMode(bool) override {}
    bool getSnapshot(std::list<USP::CCommandPtr>&, int, int, int) override { return false; }
    // The output pointers are not written to, so a caller has to go by the false and not by their
    // contents.
    bool getVisualStitchSnapshot(int, int, MSBI::CSewCombinationStitches*, PARI::CParameterPtr,
                                 bool*, double*, double*) override
    {
        return false;
    }
    void getSewCommandUpdate() override {}

private:
    // An unknown id gives a null parameter, not a failure, and adds nothing to the table.
    static PARI::CParameterPtr find(const std::map<int, PARI::CParameterPtr>& table, int id)
    {
        auto it = table.find(id);
        return it == table.end() ? PARI::CParameterPtr() : it->second;
    }
    // An empty queue gives a null command, which tells the caller that there is nothing more to
    // sew. The order of filling is the order of delivery.
    USP::CCommandPtr take()
    {
        if (sewCommands.empty())
            return {};
        // The command is copied out before the pop, because pop_front destroys the element that
        // front refers to.
        USP::CCommandPtr command = sewCommands.front();
        sewCommands.pop_front();
        return command;
    }
};

// Recording receivers of the axes' messages, made on a thread of their own; each delivered
// message becomes one line ("NPXMoveToPositionMm 1.5 0", "TAV_THREAD_TENSION 0.5"). A receiver
// exists only for the names attached, so the other actuators count as not there.
class CActuatorRecorder
{
public:
    // The names of every receiver attach() knows.
    static const std::vector<std::string>& allNames()
    {
        // Each name needs a branch of the same spelling in attach(); attachAll() would otherwise
        // report a test failure for it. The two names beginning with TAV_ stand for parameter
        // changes and the others for message types of their own.
        static const std::vector<std::string> names = {
            "NPXMoveToPositionMm",      "NPXSetMaxTraversingRangeMm",
            "FFXSetWorkFeedMm",         "FFXSetMaxTraversingRangeMm",
            "FFYSetWorkFeedMm",         "FFYSetMaxTraversingRangeMm",
            "UFYSetWorkFeedMm",         "UFYSetMaxTraversingRangeMm",
            "ASLSetStitchLength",       "NBCSetNeedleBarClutch",
            "NBCEnableDeclutch",        "TAV_THREAD_TENSION",
            "TAV_PRESSER_FOOT_PRESSURE"};
        return names;
    }

    CActuatorRecorder() : m_thread("ActuatorRecorder", 2) {}
    ~CActuatorRecorder()
    {
        // Receivers are taken down on the thread that made them. It must happen here, before the
        // members go: m_lines and m_mutex are destroyed ahead of m_thread, and a message still
        // delivered in between would make add() use them after their end.
        m_thread.run([this] { m_receivers.clear(); });
    }

    void attachAll()
    {
        for (const std::string& name : allNames())
            attach(name);
    }
    // Defined after the class, which keeps the long chain of names out of it. Attaching a name a
    // second time replaces its receiver, so the map never holds two for one name.
    void attach(const std::string& name);
    // Erasing a name that is not attached does nothing. The name is captured by reference, so the
    // task has to be done before run returns.
    void detach(const std::string& name)
    {
        m_thread.run([&] { m_receivers.erase(name); });
    }

    // The lines so far (after the queued deliveries), and a fresh start.
    std::vector<std::string> take()
    {
        // Must stay ahead of the lock. The deliveries waited for end in add(), which takes the
        // same mutex; waiting with it held would never finish.
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> guard(m_mutex);
        std::vector<std::string> lines;
        // Swapping with an empty vector hands over the lines and clears the store in one step
        // under the lock. No line can be lost or reported twice: a second take() with no message
        // in between gives an empty vector.
        lines.swap(m_lines);
        return lines;
    }

    // Called by the receivers on the recorder's thread while take() runs on the test's, hence the
    // lock. The line is taken by value so that it can be moved into the vector.
    void add(std::string line)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back(std::move(line));
    }

private:
    // Common base without a template parameter, so that one map can own receivers of differing
    // types. The virtual destructor is what lets unique_ptr destroy the real receiver through it.
    struct CHolder
    {
        virtual ~CHolder() = default;
    };
    // Binds one message type to the function that turns it into a line. Format is a template
    // parameter because each lambda has a type of its own, and it is stored by value, so it
    // outlives the attach() call that created it.
    template <class Msg, class Format> struct TReceiver : CHolder, MSGI::TMsgReceiver<Msg>
    {
        TReceiver(CActuatorRecorder& owner, Format format) : m_owner(owner), m_format(format) {}
        void receive(const Msg& message) override { m_owner.add(m_format(message)); }
        // A plain reference, valid because the recorder clears its receivers in its own
        // destructor.
        CActuatorRecorder& m_owner;
        Format m_format;
    };
    // Listens to changes of one parameter and not to a message type as a whole, so it takes the id
    // and carries the name to print.
    struct CParameterReceiver : CHolder,
                                PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
    {
        CParameterReceiver(CActuatorRecorder& owner, int id, std::string name)
            : m_owner(owner), m_name(std::move(name))
        {
            // Subscribes in the constructor's body, when m_owner and m_name are already set, so
            // that receive() finds both ready.
            subscribe(id, true);
        }
        void receive(const PARI::CMsgPARChangeParameter& message) override
        {
            // Reads the DEFAULT layer of the parameter in the message. The parameter itself is
            // used without a null test, so the message has to carry one.
            const PARI::CVariant* value = message.getParameter()->getValue(PARI::DEFAULT, false);
            // Remains for a missing value and for any type other than long and float. A long 3
            // gives "TAV_THREAD_TENSION 3", a float 0.5 gives "TAV_THREAD_TENSION 0.5", and a bool
            // gives "TAV_THREAD_TENSION none".
            std::string text = "none";
            if (value != nullptr && value->isLong())
                text = std::to_string(value->getLong());
            else if (value != nullptr && value->isFloat())
                text = arg(static_cast<double>(value->getFloat()));
            // One of the two bounds is enough for the suffix, as in "TAV_THREAD_TENSION 0.5 with
            // limits". The line tells that bounds came along, not what they are.
            const bool limits = message.getParameter()->getMin() != nullptr ||
                                message.getParameter()->getMax() != nullptr;
            m_owner.add(m_name + " " + text + (limits ? " with limits" : ""));
        }
        using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
        CActuatorRecorder& m_owner;
        std::string m_name;
    };

    // To be called only from within the task that attach() runs on m_thread, as it creates the
    // receiver and changes m_receivers. Msg is given by the caller and Format is deduced from the
    // lambda.
    template <class Msg, class Format> void make(const std::string& name, Format format)
    {
        m_receivers[name] = std::make_unique<TReceiver<Msg, Format>>(*this, format);
    }

    // Declared first and so destroyed last among the members; the receivers that live on it are
    // gone by then.
    MSGITest::CTestThread m_thread;
    // Has no lock: it is changed only in tasks run on m_thread, by attach(), detach() and the
    // destructor. Keep it that way when adding a method.
    std::map<std::string, std::unique_ptr<CHolder>> m_receivers;
    // Guards m_lines alone, the one member that the recorder's thread and the test's thread both
    // use directly.
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

inline void CActuatorRecorder::attach(const std::string& name)
{
    // Builds a formatter for the range messages. The inner lambda is generic, so one body fits the
    // four message classes, which share the getter names but need no common base. A range of -4.5
    // to 4.5 with a stroke of 9 gives the prefix followed by "-4.5 4.5 9".
    auto range = [](const char* prefix) {
        // The prefix is copied as a pointer, not as text. It has to be a string literal, which
        // lasts for the whole program, because the formatter is used long after attach() has
        // returned.
        return [prefix](const auto& m) {
            float low = 0.0F;
            float high = 0.0F;
            m.getMaxTraversingRangeMm(low, high);
            return std::string(prefix) + " " + arg(static_cast<double>(low)) + " " +
                   arg(static_cast<double>(high)) + " " +
                   arg(static_cast<double>(m.getMaxStroke()));
        };
    };
    // Same scheme for the three feed messages: a feed of 2.5 gives "FFXSetWorkFeedMm 2.5".
    auto feed = [](const char* prefix) {
        return [prefix](const auto& m) {
            return std::string(prefix) + " " + arg(static_cast<double>(m.getFeedMm()));
        };
    };
    // The whole choice runs on the recorder's thread, so that each receiver is created there.
    // Capturing by reference is enough for the name and the two factories, since run has to finish
    // the task first; the receivers keep copies of what they need.
    m_thread.run([&] {
        // The names are compared one by one and the first match creates the receiver. A name
        // without a branch creates nothing and is reported as a test failure at the end of the
        // chain.
        if (name == "NPXMoveToPositionMm")
            make<NPXI::CMsgNPXMoveToPositionMm>(name, [](const NPXI::CMsgNPXMoveToPositionMm& m) {
                // Position first, then the behavior number, so a move to 1.5 with behavior 0 reads
                // "NPXMoveToPositionMm 1.5 0".
                return "NPXMoveToPositionMm " + arg(static_cast<double>(m.getMm())) + " " +
                       std::to_string(m.getBehavior());
            });
        else if (name == "NPXSetMaxTraversingRangeMm")
            make<NPXI::CMsgNPXSetMaxTraversingRangeMm>(name, range("NPXSetMaxTraversingRangeMm"));
        else if (name == "FFXSetWorkFeedMm")
            make<FFXI::CMsgFFXSetWorkFeedMm>(name, feed("FFXSetWorkFeedMm"));
        else if (name == "FFXSetMaxTraversingRangeMm")
            make<FFXI::CMsgFFXSetMaxTraversingRangeMm>(name, range("FFXSetMaxTraversingRangeMm"));
        else if (name == "FFYSetWorkFeedMm")
            make<FFYI::CMsgFFYSetWorkFeedMm>(name, feed("FFYSetWorkFeedMm"));
        else if (name == "FFYSetMaxTraversingRangeMm")
            make<FFYI::CMsgFFYSetMaxTraversingRangeMm>(name, range("FFYSetMaxTraversingRangeMm"));
        else if (name == "UFYSetWorkFeedMm")
            make<UFYI::CMsgUFYSetWorkFeedMm>(name, feed("UFYSetWorkFeedMm"));
        else if (name == "UFYSetMaxTraversingRangeMm")
            make<UFYI::CMsgUFYSetMaxTraversingRangeMm>(name, range("UFYSetMaxTraversingRangeMm"));
        else if (name == "ASLSetStitchLength")
            make<ASLI::CMsgASLSetStitchLength>(name, [](const ASLI::CMsgASLSetStitchLength& m) {
                return "ASLSetStitchLength " + std::to_string(m.getStitchLength());
            });
        else if (name == "NBCSetNeedleBarClutch")
            make<NBCI::CMsgNBCSetNeedleBarClutch>(
                name, [](const NBCI::CMsgNBCSetNeedleBarClutch& m) {
                    return "NBCSetNeedleBarClutch " + std::to_string(m.getCommandValue());
                });
        else if (name == "NBCEnableDeclutch")
            make<NBCI::CMsgNBCEnableDeclutch>(name, [](const NBCI::CMsgNBCEnableDeclutch& m) {
                return "NBCEnableDeclutch " + arg(m.getNBCDeclutchIsEnabled());
            });
        else if (name == "TAV_THREAD_TENSION")
            m_receivers[name] =
                std::make_unique<CParameterReceiver>(*this, PARI::TAV_THREAD_TENSION, name);
        else if (name == "TAV_PRESSER_FOOT_PRESSURE")
            m_receivers[name] =
                std::make_unique<CParameterReceiver>(*this, PARI::TAV_PRESSER_FOOT_PRESSURE, name);
        else
            ADD_FAILURE() << "no recorder for " << name;
    });
}

} // namespace SWCTest
