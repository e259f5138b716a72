/*
 * Works in stages driven by published parameters. A width of needle or stitch plate becomes a
 * symmetric range, and that range returns to the same receive method as a message of its own,
 * which starts the recomputation. The recomputation reads the last published parameters, not the
 * message that triggered it, so the handler stores no range itself. Plate and foot ranges are
 * overlapped first; the result, narrowed by the needle, gives the needle bar's range.
 */
#include "machine_control/CCV/CCCVSewingToolHandler.h"

#include "machine_control/CCV/CCVTraceZone.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace CCV
{

namespace
{

// Whether the parameter's last publication has an effective value.
bool hasLastValue(int id)
{
    return PARI::CParameter::hasValue(PARI::CMsgPARParameterChanged::getLastParameter(id),
                                      PARI::TEMP, true);
}

// The range of a parameter: its effective value as a list of pairs. A missing value is no
// range; a value of another type or an odd count is refused with an error trace.
bool lastRange(int id, const char* name, CCCVSewingToolHandler::Range& out, size_t minimum = 0)
{
    // The pointer keeps the parameter, and so its value, while it is read.
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return false;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    // The type test comes first because the later tests read the value as a double list. An empty
    // list passes when minimum is 0, since 0 is even, and then counts as a range without
    // intervals.
    if (!value->isDoubleList() || value->getDoubleList().size() % 2 != 0 ||
        value->getDoubleList().size() < minimum)
    {
        traceError(std::string("CCCVSewingToolHandler: ") + name + " is no list of value pairs" +
                   (minimum > 0 ? " with at least " + std::to_string(minimum) + " values" : "") +
                   "; the allowed ranges are left as they are");
        return false;
    }
    out = value->getDoubleList();
    return true;
}

} // namespace

CCCVSewingToolHandler::CCCVSewingToolHandler()
{
    // The two allowed ranges are not subscribed here, so publishing them does not start another
    // recomputation.
    for (int id :
         {PARI::TAV_STITCH_PLATE_WIDTH, PARI::TAV_NEEDLE_WIDTH, PARI::TAV_PRESSER_FOOT_WIDTH_RANGE,
          PARI::TAV_STITCH_PLATE_WIDTH_RANGE, PARI::TAV_NEEDLE_WIDTH_RANGE})
        subscribe(id, true);
}

void CCCVSewingToolHandler::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    switch (parameter->getId())
    {
    case PARI::TAV_NEEDLE_WIDTH:
    case PARI::TAV_STITCH_PLATE_WIDTH:
    {
        if (!value->isNumeric())
            return;
        // The width is taken as centred on zero: 6 gives the range -3, 3.
        const double half = value->getDouble() / 2;
        publish(parameter->getId() == PARI::TAV_NEEDLE_WIDTH ? PARI::TAV_NEEDLE_WIDTH_RANGE
                                                             : PARI::TAV_STITCH_PLATE_WIDTH_RANGE,
                {-half, half});
        break;
    }
    case PARI::TAV_NEEDLE_WIDTH_RANGE:
    case PARI::TAV_STITCH_PLATE_WIDTH_RANGE:
    case PARI::TAV_PRESSER_FOOT_WIDTH_RANGE:
        updateAllowedRanges();
        break;
    default:
        break;
    }
}

void CCCVSewingToolHandler::updateAllowedRanges()
{
    Range plate;
    Range foot;
    if (!lastRange(PARI::TAV_STITCH_PLATE_WIDTH_RANGE, "TAV_STITCH_PLATE_WIDTH_RANGE", plate) ||
        !lastRange(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, "TAV_PRESSER_FOOT_WIDTH_RANGE", foot))
        return;
    const Range penetration = intersect(plate, foot);
    publish(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, penetration);
    if (!hasLastValue(PARI::TAV_NEEDLE_WIDTH_RANGE))
    {
        // A parameter without a value replaces the earlier needle-bar range, which would otherwise
        // stay published although no needle range is known.
        m_sender.send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE)));
        return;
    }
    Range needle;
    // needleBarRange calls front and back, which are undefined on an empty vector, hence the
    // minimum of 2.
    if (lastRange(PARI::TAV_NEEDLE_WIDTH_RANGE, "TAV_NEEDLE_WIDTH_RANGE", needle, 2))
        publish(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, needleBarRange(penetration, needle));
}

CCCVSewingToolHandler::Range CCCVSewingToolHandler::intersect(const Range& a, const Range& b)
{
    // A sweep over sorted edges: -4, 4 and -2, 6 become -4 open, -2 open, 4 close, 6 close. The
    // depth runs 1, 2, 1, 0, so the result is -2, 4.
    std::vector<std::pair<double, int>> edges;
    for (const Range* range : {&a, &b})
    {
        for (size_t i = 0; i + 1 < range->size(); i += 2)
        {
            edges.emplace_back((*range)[i], +1);
            edges.emplace_back((*range)[i + 1], -1);
        }
    }
    // At equal values a close comes before an open: touching intervals share no interval.
    std::stable_sort(edges.begin(), edges.end(), [](const auto& x, const auto& y) {
        return x.first < y.first || (x.first == y.first && x.second < y.second);
    });
    Range result;
    int depth = 0;
    for (const auto& [value, delta] : edges)
    {
        const int before = depth;
        depth += delta;
        // Depth counts the edges of both lists together, so 2 means open in both only if the
        // intervals within each list do not overlap one another.
        if (before < 2 && depth >= 2)
            result.push_back(value);
        else if (before >= 2 && depth < 2)
            result.push_back(value);
    }
    return result;
}

CCCVSewingToolHandler::Range CCCVSewingToolHandler::needleBarRange(const Range& penetration,
                                                                   const Range& needle)
{
    Range result;
    for (size_t i = 0; i + 1 < penetration.size(); i += 2)
    {
        // With the piercing interval -2, 4 and the needle -0.5, 0.5 the bar may go from -1.5 to
        // 3.5. With 0, 0.6 lo is 0.5 and hi about 0.1, so the interval is dropped. Equal ends are
        // kept as a single position.
        const double lo = penetration[i] - needle.front();
        const double hi = penetration[i + 1] - needle.back();
        if (lo <= hi)
        {
            result.push_back(lo);
            result.push_back(hi);
        }
    }
    return result;
}

void CCCVSewingToolHandler::publish(int id, const Range& range)
{
    m_sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(range))));
}

} // namespace CCV
