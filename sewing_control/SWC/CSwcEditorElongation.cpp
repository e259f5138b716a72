#include "sewing_control/SWC/CSwcEditorElongation.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_processor/USP/CArgument.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>
#include <string>

namespace SWC
{

namespace
{

constexpr double kElongationNoStep = 0.000001;
constexpr int kElongationPairedStyle = 1;

// The effective TEMP value of the key as an integer, own or inherited; false without one.
bool effectiveInteger(USP::AElement* element, int id, int32_t& value)
{
    PARI::CParameterHandle property;
    element->getProperty(property, id);
    const PARI::CVariant* variant =
        property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
    if (variant == nullptr || !variant->isNumeric())
        return false;
    value = variant->isLong() ? variant->getLong()
                              : static_cast<int32_t>(std::lround(variant->getDouble()));
    return true;
}

double elongationStep(double distance, int factor)
{
    return std::fabs(distance) <= kElongationNoStep ? 0.0 : distance / factor;
}

std::string elementTitle(USP::AElement* element)
{
    std::string title;
    if (element != nullptr)
        element->getTitle(title);
    return title;
}

} // namespace

CSwcEditorElongation::CSwcEditorElongation(ISwcEditedCombination* supplier,
                                           IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager)
{
}

CSwcEditorElongation::~CSwcEditorElongation() = default;

int CSwcEditorElongation::factorOf(USP::AElement* pattern)
{
    int32_t factor = 1;
    if (pattern == nullptr || !effectiveInteger(pattern, PARI::SEW_ELONGATION_FACTOR, factor))
        return 1;
    return factor < 1 ? 1 : factor;
}

int CSwcEditorElongation::styleOf(USP::AElement* segment)
{
    int32_t style = 0;
    if (segment == nullptr || !effectiveInteger(segment, PARI::SEW_ELONGATION_STYLE, style))
        return 0;
    return style;
}

bool CSwcEditorElongation::execute()
{
    const USP::AElementPtr root = getRoot();
    TCSI_ASSERT(!root.isNull());
    bool ok = true;
    for (int i = 0; i < root->getChildCount(); ++i)
    {
        USP::AElement* pattern = root->getChild(i);
        bool mirrored = false;
        if (pattern != nullptr)
        {
            USP::IOperandPtr mirror;
            pattern->getControlInputOperand(mirror, PARI::SEW_PATTERN_MIRROR_VERTICAL);
            const PARI::CParameterHandle parameter =
                mirror.isNull() ? PARI::CParameterHandle() : mirror->getParameter();
            if (PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
                mirrored = parameter->getValue(PARI::TEMP, true)->getBool();
        }
        if (mirrored)
            pattern->mirrorVertical(0.0F, 0.0F);
        if (!isElongated(root, i))
            ok = reElongatePattern(i) && ok;
        if (mirrored)
            pattern->mirrorVertical(0.0F, 0.0F);
    }
    return ok;
}

bool CSwcEditorElongation::isElongated(const USP::AElementPtr& root, int patternIndex)
{
    const USP::AElementPtr pattern = getPattern(root, patternIndex);
    if (pattern.isNull())
        return true;
    const int factor = factorOf(pattern.get());
    for (int s = 0; s < pattern->getChildCount(); ++s)
    {
        USP::AElement* segment = pattern->getChild(s);
        TCSI_ASSERT(segment != nullptr);
        if (segment->getSegmentCounter() != factor)
            return false;
    }
    return true;
}

bool CSwcEditorElongation::checkElongation(const USP::AElementPtr& root, int patternIndex)
{
    const USP::AElementPtr pattern = getPattern(root, patternIndex);
    if (pattern.isNull())
        return false;
    const int factor = factorOf(pattern.get());
    for (int s = 0; s < pattern->getChildCount(); ++s)
    {
        USP::AElement* segment = pattern->getChild(s);
        TCSI_ASSERT(segment != nullptr);
        const int n = segment->getChildCount();
        if (n < 2)
        {
            // Too short to be elongated: it holds no generated action.
            for (int k = 0; k < n; ++k)
            {
                if (segment->getChild(k)->isInserted())
                    return false;
            }
            continue;
        }
        const bool paired = styleOf(segment) == kElongationPairedStyle;
        int generated = 0;
        for (int k = paired ? 2 : 1; k <= n - 2 && segment->getChild(k)->isInserted(); ++k)
            ++generated;
        if (generated != (paired ? 2 * factor - 2 : factor - 1))
            return false;
    }
    return true;
}

bool CSwcEditorElongation::reElongatePattern(int p)
{
    bool ok = restorePattern(p);
    const int factor = factorOf(getPattern(p).get());
    if (factor > 1)
        ok = elongatePattern(p, factor) && ok;
    return ok;
}

bool CSwcEditorElongation::restorePattern(int p)
{
    const USP::AElementPtr pattern = getPattern(p);
    if (pattern.isNull())
        return false;
    bool ok = true;
    for (int s = 0; s < pattern->getChildCount(); ++s)
    {
        USP::AElement* segment = pattern->getChild(s);
        TCSI_ASSERT(segment != nullptr);
        ok = restoreSegment(segment, s, p) && ok;
        segment->setSegmentCounter(0);
    }
    return ok;
}

bool CSwcEditorElongation::elongatePattern(int p, int factor)
{
    const USP::AElementPtr pattern = getPattern(p);
    if (pattern.isNull())
        return false;
    bool ok = true;
    for (int s = 0; s < pattern->getChildCount(); ++s)
    {
        USP::AElement* segment = pattern->getChild(s);
        TCSI_ASSERT(segment != nullptr);
        if (segment->getChildCount() < 2)
        {
            trace(TCSI::eWarning, "CSwcEditorElongation: pattern " + std::to_string(p) + " \"" +
                                      elementTitle(pattern.get()) + "\" segment " +
                                      std::to_string(s) + " \"" + elementTitle(segment) +
                                      "\" has " + std::to_string(segment->getChildCount()) +
                                      " action(s), at least 2 are needed: not elongated");
            continue;
        }
        if (styleOf(segment) == kElongationPairedStyle)
            ok = elongatePairedSegment(segment, factor, s, p) && ok;
        else
            ok = elongatePlainSegment(segment, factor, s, p) && ok;
        segment->setSegmentCounter(factor);
    }
    return ok;
}

bool CSwcEditorElongation::restoreSegment(USP::AElement* segment, int s, int p)
{
    if (segment == nullptr)
        return false;
    bool ok = true;
    for (int j = 0; j < segment->getChildCount();)
    {
        USP::AElement* action = segment->getChild(j);
        if (action == nullptr || !action->isInserted())
        {
            ++j;
            continue;
        }
        const double y = action->getY();
        if (!removeAction(p, s, j))
            return false;
        // The removal handed its step to the action behind; that one keeps the X and gives
        // the Y back.
        if (USP::AElement* next = segment->getChild(j))
            ok = setActionPosition(p, s, j, next->getX(), next->getY() - y) && ok;
    }
    return closeSegment(segment, s, p) && ok;
}

bool CSwcEditorElongation::closeSegment(USP::AElement* segment, int s, int p)
{
    const int n = segment->getChildCount();
    if (n == 0)
        return true; // nothing to close
    double sum = 0.0;
    for (int k = 0; k <= n - 2; ++k)
    {
        double x = 0.0;
        double y = 0.0;
        if (!getActionPosition(p, s, k, x, y))
            return false;
        sum += x;
    }
    double x = 0.0;
    double y = 0.0;
    if (!getActionPosition(p, s, n - 1, x, y))
        return false;
    return setActionPosition(p, s, n - 1, -sum, y);
}

bool CSwcEditorElongation::continueIntoNextSegment(USP::AElement* segment, int s, int p)
{
    const USP::AElementPtr next = getNextSegmentAction(p, s);
    const int last = segment->getChildCount() - 1;
    double x = 0.0;
    double y = 0.0;
    if (next.isNull() || !getActionPosition(p, s, last, x, y))
    {
        // An empty following segment has nothing to carry on into.
        return true;
    }
    return setActionPosition(p, s, last, x + next->getX(), y);
}

bool CSwcEditorElongation::elongatePlainSegment(USP::AElement* segment, int factor, int s, int p)
{
    TCSI_ASSERT(segment != nullptr && segment->getChildCount() >= 2);
    bool ok = closeSegment(segment, s, p);
    ok = continueIntoNextSegment(segment, s, p) && ok;
    for (int k = 1; k < segment->getChildCount();)
    {
        double x = 0.0;
        double y = 0.0;
        if (!getActionPosition(p, s, k, x, y))
            break;
        const double step = elongationStep(x, factor);
        for (int r = 0; r < factor - 1; ++r)
        {
            if (!insertGeneratedAction(p, s, k))
                return failed(segment, s, p);
            // The insertion halved the step and shared it; both get their part and the Y back.
            if (getActionPosition(p, s, k, x, y))
                ok = setActionPosition(p, s, k, step, 2.0 * y) && ok;
            if (getActionPosition(p, s, k + 1, x, y))
                ok = setActionPosition(p, s, k + 1, step, 2.0 * y) && ok;
            ++k;
        }
        ++k;
    }
    return closeSegment(segment, s, p) && ok;
}

bool CSwcEditorElongation::elongatePairedSegment(USP::AElement* segment, int factor, int s, int p)
{
    TCSI_ASSERT(segment != nullptr && segment->getChildCount() >= 2);
    const int n = segment->getChildCount();
    const int d = (n - 1) % 2 == 0 ? 2 : 1;
    const int total = ((n - 1) - d) * (factor - 1);
    double yAdd = 0.0;
    if (total > 0)
    {
        double sum = 0.0;
        for (int k = n - d; k < n; ++k)
            sum += yOf(p, s, k);
        yAdd = sum / total;
    }
    bool ok = closeSegment(segment, s, p);
    ok = continueIntoNextSegment(segment, s, p) && ok;

    double a = 0.0;
    double b = 0.0;
    double ya = 0.0;
    double yb = 0.0;
    double stepA = 0.0;
    double stepB = 0.0;
    for (int k = 1; k + 2 < segment->getChildCount(); ++k)
    {
        if (k % 2 == 1)
        {
            a = xOf(p, s, k);
            b = xOf(p, s, k + 1);
            ya = yOf(p, s, k);
            yb = yOf(p, s, k + 1);
            stepA = elongationStep(a + b, factor);
            double c = 0.0;
            if (k + 2 < segment->getChildCount() - 1)
            {
                c = xOf(p, s, k + 2);
            }
            else
            {
                ok = closeSegment(segment, s, p) && ok;
                c = xOf(p, s, k + 2) + xOf(p, s, 0);
            }
            stepB = elongationStep(b + c, factor);
            continue;
        }
        int m = 0;
        while (m < factor - 1)
        {
            ++m;
            double xs = 0.0;
            double ys = 0.0;
            (void)getActionPosition(p, s, k, xs, ys);
            if (!insertGeneratedAction(p, s, k))
                return failed(segment, s, p);
            ok = setActionPosition(p, s, k, m * stepA - (m - 1) * stepB - a, yb + yAdd) && ok;
            ++k;
            if (!insertGeneratedAction(p, s, k))
                return failed(segment, s, p);
            ok = setActionPosition(p, s, k, m * stepB - m * stepA + a, ya + yAdd) && ok;
            ++k;
            // The action that stood at k before the insertions, its step given back.
            ok = setActionPosition(p, s, k, xs, ys) && ok;
        }
        ok = setActionPosition(p, s, k, b - m * stepB, yOf(p, s, k)) && ok;
    }
    return closeSegment(segment, s, p) && ok;
}

bool CSwcEditorElongation::failed(USP::AElement* segment, int s, int p)
{
    (void)closeSegment(segment, s, p);
    return false;
}

bool CSwcEditorElongation::removeAction(int p, int s, int k)
{
    if (!select(p, s, k))
        return false;
    USP::CArgumentMap none;
    return apply("remove element", none, true);
}

bool CSwcEditorElongation::insertGeneratedAction(int p, int s, int k)
{
    if (!select(p, s, -1))
        return false;
    USP::CArgumentMap arguments;
    arguments.add(
        new USP::CArgument("NewElement", USP::AElementPtr(new USP::CAction(0.0F, 0.0F, true))));
    arguments.add(new USP::CArgument("Position", int32_t{k}));
    return apply("add element", arguments, false);
}

double CSwcEditorElongation::xOf(int p, int s, int k)
{
    double x = 0.0;
    double y = 0.0;
    (void)getActionPosition(p, s, k, x, y);
    return x;
}

double CSwcEditorElongation::yOf(int p, int s, int k)
{
    double x = 0.0;
    double y = 0.0;
    (void)getActionPosition(p, s, k, x, y);
    return y;
}

} // namespace SWC
