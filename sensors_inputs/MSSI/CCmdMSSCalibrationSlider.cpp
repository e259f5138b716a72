/*
 * Reads five published figures, builds the slider's current range from them and turns the slider
 * position into one new correction. All reading and checking comes before the single send, so a
 * failure leaves the parameters untouched.
 */
#include "sensors_inputs/MSSI/CCmdMSSCalibrationSlider.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/SERI/Declare.h"

#include <cstdint>
#include <string>

namespace MSSI
{

namespace
{

enum class EPart
{
    Value,
    Min,
    Max
};

// The effective value, or the effective limit, of the last published parameter of the id.
bool readPublished(int id, EPart part, int64_t& out)
{
    // Null means that nothing was published for the id yet; out then keeps its old content.
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (parameter.isNull())
        return false;
    const PARI::CVariant* held = nullptr;
    // Every branch yields null for a missing value or an undefined limit, so the one check below
    // covers all three parts.
    if (part == EPart::Value)
        held = PARI::CParameter::hasValue(parameter, PARI::TEMP, true)
                   ? parameter->getValue(PARI::TEMP, true)
                   : nullptr;
    else if (part == EPart::Min)
        held = parameter->isMinUndefined() ? nullptr : parameter->getMin();
    else
        held = parameter->isMaxUndefined() ? nullptr : parameter->getMax();
    // Only numeric and boolean variants are accepted, since the result is taken with getLong.
    if (held == nullptr || !(held->isLong() || held->isFloat() || held->isBool()))
        return false;
    out = held->getLong();
    return true;
}

} // namespace

void CCmdMSSCalibrationSlider::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Upper", m_upper);
}

void CCmdMSSCalibrationSlider::doExecute()
{
    // The order of the rows matters twice: the code below picks the results by index, and the
    // first row that cannot be read is the one the trace names.
    struct SRead
    {
        int id;
        const char* key;
        EPart part;
        const char* what;
        int64_t value;
    } reads[] = {
        {PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, "SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION",
         EPart::Min, "minimum", 0},
        {PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, "SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION",
         EPart::Value, "value", 0},
        {PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, "SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION",
         EPart::Max, "maximum", 0},
        {PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, "SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION",
         EPart::Value, "value", 0},
        {PARI::TAV_SSU_SLIDER_POS, "TAV_SSU_SLIDER_POS", EPart::Value, "value", 0},
    };
    for (SRead& read : reads)
    {
        if (!readPublished(read.id, read.part, read.value))
        {
            trace(std::string(read.key) + " has no published " + read.what, TCSI::eError);
            notifyFailed();
            return;
        }
    }
    // Each correction narrows the range from its own end. With a minimum of 10 and a lower
    // correction of 20 the range starts at 30; with a maximum of 1000 and an upper correction of
    // 70 it ends at 930.
    const int64_t lowerMin = reads[0].value;
    const int64_t lower = reads[1].value + lowerMin;
    const int64_t upperMax = reads[2].value;
    const int64_t upper = upperMax - reads[3].value;
    // The position scales the width of the range, multiplied before the division so that the
    // percentage is not cut to zero: a width of 900 at position 25 gives 225, whereas 25 / 100
    // alone would be 0 in integers.
    const int64_t position = reads[4].value;
    // Equal ends count as empty too, so the width used below is at least 1.
    if (upper <= lower)
    {
        trace("the slider range " + std::to_string(lower) + ".." + std::to_string(upper) +
                  " is empty",
              TCSI::eError);
        notifyFailed();
        return;
    }
    // Both corrections are longs, so the range and the requested value fit one as well.
    const int64_t delta = (upper - lower) * position / 100;
    if (m_upper)
        static_cast<void>(sendLong(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION,
                                   static_cast<int32_t>(upperMax - delta)));
    else
        static_cast<void>(
            sendLong(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, static_cast<int32_t>(delta)));
    notifySuccessful();
}

} // namespace MSSI
