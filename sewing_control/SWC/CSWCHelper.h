// The sewing controller's static helpers, used by its control half and by its stitch
// production: where the processor's command iterator stands, the processor's commands, the
// machine control links the sewing controller sets (ranges, step limits, axis resolutions),
// relative parameter changes made absolute, rewinding, section bounds in a combination, trace
// texts; and the numeric, text and presser-foot helpers (plane geometry with angles from +Y
// counter-clockwise, rounding, quantising a parameter to a step, linear mapping between ranges,
// comma-separated lists). Never instantiated; the processor helpers reach the processor through
// getUspProcessor and run on the caller's thread, the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "pattern_processor/USP/CCommand.h"

#include <string>

namespace SWC
{

class CSWCHelper
{
public:
    // Who is told after a processing pass that post-processing is due (the stitch manager).
    class IPostProcessingRequester
    {
    public:
        virtual ~IPostProcessingRequester() = default;
        virtual void requestPostProcessing() = 0;
    };

    CSWCHelper() = delete;
    virtual ~CSWCHelper() = default;

    // ---- the command iterator's position; -1 where there is none ----
    static int getCurrentPatternIndex();
    static int getCurrentSegmentIndex();
    static int getCurrentActionIndex();
    static void getCurrentIndices(int& pattern, int& segment, int& action);
    static void getCurrentPatternAndSegment(int& pattern, int& segment);
    // The number of patterns of the combination, of segments of the current pattern and of
    // actions of the current segment; -1 for a level the iterator is not on.
    static void getCurrentCounts(int& patterns, int& segments, int& actions);
    // True when the combination is processed and the iterator stands on an action.
    static bool isAtAction();

    // ---- commands ----
    // The next sew command in feed steps.
    static USP::CCommandPtr getNextCommand();
    // The command at the iterator's position.
    static USP::CCommandPtr getCommand();
    // Moves the command iterator one element on.
    static void stepIterator();
    static bool rewind(int pattern, int segment, int action);
    // The processor's processing pass; with postProcessing and a requester, the requester is
    // told afterwards.
    static bool process(bool postProcessing, IPostProcessingRequester* requester);

    // ---- machine control links; refusals are not reported ----
    static void setMachineRangeFFX(float min, float max);
    static void setMachineRangeX(float min, float max);
    static void setMachineRangeY(float min, float max);
    static void setMaxStepX(float min, float max);
    static void setMaxStepY(float min, float max);
    static void setMinStepX(float min, float max);
    static void setMinStepY(float min, float max);
    // Value, minimum and maximum r = |(rangeMax - rangeMin) / (maxSteps - minSteps)| (steps -1
    // and 1 when both are equal): the range first, then the TEMP value.
    static void setAxisResolution(float rangeMin, float rangeMax, int minSteps, int maxSteps,
                                  int key);
    // The limits of the effective link when it has a value; false and outputs unchanged
    // otherwise.
    static bool getControlLinkRange(double& min, double& max, int key);
    static bool getMachineRangeFFX(double& min, double& max);
    static bool getMachineRangeX(double& min, double& max);
    static bool getMachineRangeY(double& min, double& max);

    // A copy of absolute whose TEMP value is absolute's plus relative's, kept in absolute's
    // limits; with tempOnly absolute counts only when its own TEMP layer is set. Parameters of
    // different keys are a broken invariant.
    static PARI::CParameterHandle relative2Absolut(const PARI::CParameterPtr& absolute,
                                                   const PARI::CParameterPtr& relative,
                                                   bool tempOnly);

    // ---- sections of a combination, each closed by a pattern of type 35 ----
    // Walks back from index to the first pattern of its section.
    static bool findSectionFirst(int& index, const USP::AElementPtr& combination);
    // Walks on from index to the last pattern of its section.
    static bool findSectionLast(int& index, const USP::AElementPtr& combination);

    // ---- trace texts ----
    static std::string describeCurrentElement();
    static std::string formatParameter(const PARI::CParameterPtr& parameter);
    static std::string describeControlLinkParameter(int key);
    static std::string describeStateOutputParameter(int key);

    // ---- geometry and numbers ----
    static double getPi();
    // Degrees from +Y, counter-clockwise, in [0, 360); the null vector gives 180.
    static void getVectorAngle(const double& x, const double& y, double& angle);
    static double getDistance(double dx, double dy);
    // Halves round away from zero.
    static int roundToInt(double value);
    static void fromThousandths(int thousandths, float& value);
    // A negative value is checked against min only, any other against max only.
    static bool isInRange(const double& value, const double& min, const double& max);
    // Equal input bounds map every value to outMin.
    static void linearMap(float inMin, float inMax, float outMin, float outMax, float& value);
    // Bounds that are not numbers are taken as 0..1; a null bound leaves the value.
    static void mapRange(const PARI::CVariant* inMin, const PARI::CVariant* inMax,
                         const PARI::CVariant* outMin, const PARI::CVariant* outMax, float& value);
    static void mapRangeByParameters(const PARI::CParameterPtr& from, const PARI::CParameterPtr& to,
                                     float& value);
    // Rounds the limits (when both exist) and every layer value the parameter holds to
    // multiples of step; a step that is not positive is a broken invariant.
    static void quantizeParameter(const PARI::CParameterHandle& parameter, const double& step);
    static void quantizeParameterByCount(const PARI::CParameterHandle& parameter, int count);

    // ---- text ----
    static bool occursIn(const std::string& part, const std::string& text);
    // Appends text[position .. next separator) to token; returns the separator's index or the
    // text's length.
    static unsigned readToken(unsigned position, char separator, const std::string& text,
                              std::string& token);
    // The comma-separated entries of list that occur in key, in order, joined by commas.
    static void filterList(const std::string& list, const std::string& key, std::string& result);
    // As filterList on the parameter's TEMP text; no parameter or no text leaves result.
    static void filterListParameter(std::string& result, const PARI::CParameterPtr& list,
                                    const std::string& key);
    static void applyFallback(std::string& result, const std::string& fallback,
                              const std::string& override, bool useOverride);
    static void filterListWithFallback(std::string& result, const PARI::CParameterPtr& list,
                                       const std::string& key, const std::string& fallback,
                                       const std::string& override, bool useOverride);
    static void appendRepeated(std::string& text, const std::string& part, int count);
    // Right-aligns part in width columns.
    static void appendPadded(std::string& text, const std::string& part, int width);
    // Whether the length-measurement presser foot (last published name, "3A" when none) is
    // among the feet the pattern recommends or allows.
    static bool isLmsPresserFootListed();
};

} // namespace SWC
