// Stitch commands: construction checks, the 0.001 mm rounding setters and accumulation.
#include "pattern_processor/USP/CCommand.h"

#include "parameters/PARI/CRwParamSet.h"
#include "serialisation/BTI/TextUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace USP
{

CSMALLOBJECTPOOL_DEFINE(CCommand)

namespace
{
constexpr double kGrid = 0.001;

// The general rounding divides by the grid (grid * trunc((value +- grid / 2) / grid)); every
// command takes it several times. Multiplying by 1000 instead gives a quotient within a few
// units in the last place of the divided one (the grid's double is 0.001 to within 2^-53), so
// their integer parts agree unless the product lies that close to a whole number: only those,
// and values too large or not numbers, take the division, out of line so that the usual way
// needs no frame. Inlined into the setters, which the snapshot calls four times a stitch.
[[gnu::noinline]] double roundedByDivision(double value)
{
    BTI::roundToStep(value, kGrid);
    return value;
}

[[gnu::always_inline]] inline double rounded(double value)
{
    // Zero stays (positive) zero on the grid; many of a command's values are zero.
    if (value == 0.0)
    {
        return 0.0;
    }
    const double shifted = value >= 0.0 ? value + kGrid / 2 : value - kGrid / 2;
    const double scaled = shifted * 1000.0;
    const double size = std::fabs(scaled);
    if (size < 1.0e9)
    {
        const int32_t whole = static_cast<int32_t>(scaled);
        const double fraction = std::fabs(scaled - static_cast<double>(whole));
        const double margin = size * 1.0e-15 + 1.0e-300;
        if (fraction > margin && fraction < 1.0 - margin)
        {
            return kGrid * static_cast<double>(whole);
        }
    }
    return roundedByDivision(value);
}
} // namespace

CCommandPtr CCommand::create(int32_t kind, double absX, double relX, double ffy, double xMin,
                             double xMax, double ffx)
{
    return CCommandPtr(new CCommand(kind, absX, relX, ffy, xMin, xMax, ffx));
}

void CCommand::renew(CCommandPtr& out, int32_t kind, double absX, double relX, double ffy,
                     double xMin, double xMax, double ffx)
{
    CCommand* command = out.get();
    if (command == nullptr || command->m_refCount != 1)
    {
        out = create(kind, absX, relX, ffy, xMin, xMax, ffx);
        return;
    }
    // The handle keeps its reference across the rebuild.
    command->m_refCount = 0;
    command->~CCommand();
    ::new (command) CCommand(kind, absX, relX, ffy, xMin, xMax, ffx);
    command->m_refCount = 1;
}

CCommand::CCommand(int32_t kind, double absX, double relX, double ffy, double xMin, double xMax,
                   double ffx)
    : m_kind(kind), m_myAbsX(absX), m_myFFX(ffx), m_myFFY(ffy), m_myXMin(xMin), m_myXMax(xMax),
      m_myRelX(relX)
{
    if (kind <= 0)
    {
        std::string name;
        getCommandTypeName(name);
        std::string text = "CCommand: invalid command kind " + name;
        TCSI_FAIL(text.c_str());
    }
}

CCommand* CCommand::clone(const CCommand* source)
{
    TCSI_ASSERT(source != nullptr);
    CCommand* copy = new CCommand(source->m_kind, source->m_myAbsX, 0.0, source->m_myFFY,
                                  source->m_myXMin, source->m_myXMax, source->m_myFFX);
    if (source->m_parameterSet)
    {
        copy->m_parameterSet = new PARI::CRwParamSet(*source->m_parameterSet);
    }
    copy->m_repeatCount = source->m_repeatCount;
    copy->m_myAuxValue1 = source->m_myAuxValue1;
    copy->m_myAuxValue2 = source->m_myAuxValue2;
    copy->m_myBreakAtEnd = source->m_myBreakAtEnd;
    copy->m_myFadeAndBreak = source->m_myFadeAndBreak;
    copy->m_myIsConcatenationStitch = source->m_myIsConcatenationStitch;
    copy->m_myIsConnectingStitch = source->m_myIsConnectingStitch;
    copy->m_myIsSecuringStitch = source->m_myIsSecuringStitch;
    copy->m_myThreadTension = source->m_myThreadTension;
    copy->setMyRelX(source->m_myRelX);
    return copy;
}

CCommand::~CCommand()
{
    TCSI_ASSERT(m_refCount == 0);
    delete m_parameterSet;
}

void CCommand::release()
{
    TCSI_ASSERT(m_refCount != 0);
    if (--m_refCount == 0)
    {
        delete this;
    }
}

void CCommand::setMyAbsX(double value)
{
    value = rounded(value);
    if (value < m_myXMin)
    {
        value = m_myXMin;
    }
    else if (value > m_myXMax)
    {
        value = m_myXMax;
    }
    m_myAbsX = value;
}

void CCommand::setMyRelX(double value)
{
    value = rounded(value);
    const double low = m_myXMin - m_myXMax;
    const double high = m_myXMax - m_myXMin;
    if (value < low)
    {
        value = low;
    }
    else if (value > high)
    {
        value = high;
    }
    m_myRelX = value;
}

void CCommand::setMyFFX(double value)
{
    m_myFFX = rounded(value);
}

void CCommand::setMyFFY(double value)
{
    m_myFFY = rounded(value);
}

void CCommand::incrementValues(const CCommandPtr& other)
{
    if (other.isNull())
    {
        return;
    }
    const CCommand& o = *other;
    setMyRelX(m_myRelX + o.m_myRelX);
    setMyAbsX(o.m_myAbsX);
    setMyFFX(m_myFFX + o.m_myFFX);
    setMyFFY(m_myFFY + o.m_myFFY);
    m_myAuxValue1 += o.m_myAuxValue1;
    m_myAuxValue2 += o.m_myAuxValue2;
    if (m_myBreakAtEnd == 0)
    {
        m_myBreakAtEnd = o.m_myBreakAtEnd;
        m_myFadeAndBreak = false;
    }
    else
    {
        m_myFadeAndBreak = m_myFadeAndBreak || o.m_myFadeAndBreak;
    }
    m_kind = o.m_kind;
}

const char* CCommand::commandTypeName(int32_t kind)
{
    switch (kind)
    {
    case eCombinationOrigin:
        return "eCombinationOrigin";
    case ePatternOrigin:
        return "ePatternOrigin";
    case eSegmentOrigin:
        return "eSegmentOrigin";
    case eSew:
        return "eSew";
    case eMove:
        return "eMove";
    case eStartSkip:
        return "eStartSkip";
    case eStopSkip:
        return "eStopSkip";
    case eStopSkipMove:
        return "eStopSkipMove";
    case eSewOrigin:
        return "eSewOrigin";
    case eSewDualLayered:
        return "eSewDualLayered";
    case eMoveDualLayered:
        return "eMoveDualLayered";
    case eAlsoInvalidCommandType:
        return "eAlsoInvalidCommandType";
    default:
        return "eInvalidCommandType";
    }
}

void CCommand::getCommandTypeName(std::string& name) const
{
    name = commandTypeName(m_kind);
}

void CCommand::setParameter(const PARI::CParameterHandle& parameter)
{
    if (parameter.isNull())
    {
        return;
    }
    if (!m_parameterSet)
    {
        m_parameterSet = new PARI::CRwParamSet();
    }
    m_parameterSet->addParameter(parameter);
}

void CCommand::getParameter(PARI::CParameterHandle& out, int16_t id) const
{
    out = nullptr;
    if (m_parameterSet)
    {
        out = m_parameterSet->getParameter(id);
    }
}

bool CCommand::hasParameter(int16_t id) const
{
    return m_parameterSet != nullptr && m_parameterSet->contains(id);
}

} // namespace USP
