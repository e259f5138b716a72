// One stitch command: what the stitch processor hands the sewing controller, one stitch or one
// origin notice at a time. Commands are shared between the processor, its iterator, the securing
// data and the sewing controller's suppliers, so they are counted objects held through
// CCommandPtr and made only by create or clone. Coordinates are millimetres; the rounding
// setters keep them on a 0.001 mm grid and inside the needle range. Used on the sewing
// controller's thread: the count is a plain counter without a lock.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "parameters/PARI/CParameter.h"

#include <cstdint>
#include <string>
#include <utility>

namespace PARI
{
class CRwParamSet;
}

namespace USP
{

enum ECommandType : int32_t
{
    eInvalidCommandType = 0,
    eCombinationOrigin = 1,
    ePatternOrigin = 2,
    eSegmentOrigin = 3,
    eSew = 4,
    eMove = 5,
    eStartSkip = 6,
    eStopSkip = 7,
    eStopSkipMove = 8,
    eSewOrigin = 9,
    eSewDualLayered = 10,
    eMoveDualLayered = 11,
    eAlsoInvalidCommandType = 999
};

class CCommandPtr;

class CCommand
{
    CSMALLOBJECTPOOL_DECLARE(CCommand)

public:
    // The argument order is the one the producers use: feed Y before the range, feed X last.
    static CCommandPtr create(int32_t kind, double absX, double relX, double ffy, double xMin,
                              double xMax, double ffx);
    // Stores the values as given (neither rounded nor clamped). A kind of 0 or below is a
    // broken invariant.
    CCommand(int32_t kind, double absX, double relX, double ffy, double xMin, double xMax,
             double ffx);
    // out = create(...), except that a command out alone holds is built again in its own
    // block: a walk that reads each command and lets it go takes no block per command.
    static void renew(CCommandPtr& out, int32_t kind, double absX, double relX, double ffy,
                      double xMin, double xMax, double ffx);
    // A copy for the caller to wrap: angle 0, count 0, its own copy of the parameters.
    static CCommand* clone(const CCommand* source);
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;
    virtual ~CCommand();

    void addRef() { ++m_refCount; }
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    // Rounded to 0.001 mm; absX clamped to [xMin, xMax], relX to [xMin - xMax, xMax - xMin].
    void setMyAbsX(double value);
    void setMyRelX(double value);
    void setMyFFX(double value);
    void setMyFFY(double value);

    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    double getMyAbsX() const { return m_myAbsX; }
    double getMyRelX() const { return m_myRelX; }
    double getMyFFX() const { return m_myFFX; }
    double getMyFFY() const { return m_myFFY; }
    double getMyXMin() const { return m_myXMin; }
    double getMyXMax() const { return m_myXMax; }
    double getMyAngle() const { return m_myAngle; }
    void setMyAngle(double angle) { m_myAngle = angle; }
    float getMyAuxValue1() const { return m_myAuxValue1; }
    void setMyAuxValue1(float value) { m_myAuxValue1 = value; }
    float getMyAuxValue2() const { return m_myAuxValue2; }
    void setMyAuxValue2(float value) { m_myAuxValue2 = value; }
    int32_t getMyBreakAtEnd() const { return m_myBreakAtEnd; }
    void setMyBreakAtEnd(int32_t value) { m_myBreakAtEnd = value; }
    bool getMyFadeAndBreak() const { return m_myFadeAndBreak; }
    void setMyFadeAndBreak(bool value) { m_myFadeAndBreak = value; }
    float getMyThreadTension() const { return m_myThreadTension; }
    void setMyThreadTension(float value) { m_myThreadTension = value; }
    bool getMyIsSecuringStitch() const { return m_myIsSecuringStitch; }
    void setMyIsSecuringStitch(bool value) { m_myIsSecuringStitch = value; }
    bool getMyIsConcatenationStitch() const { return m_myIsConcatenationStitch; }
    void setMyIsConcatenationStitch(bool value) { m_myIsConcatenationStitch = value; }
    bool getMyIsConnectingStitch() const { return m_myIsConnectingStitch; }
    void setMyIsConnectingStitch(bool value) { m_myIsConnectingStitch = value; }
    int32_t getMyRepeatCount() const { return m_repeatCount; }
    void setMyRepeatCount(int32_t count) { m_repeatCount = count; }

    // Accumulates another command into this one (moves, balance values, break, kind); a null
    // command changes nothing.
    void incrementValues(const CCommandPtr& other);

    void getCommandTypeName(std::string& name) const;
    static const char* commandTypeName(int32_t kind);

    // The command's own parameters: a clone of the given one is stored (a null handle is
    // ignored); the getter yields a null handle when there is none.
    void setParameter(const PARI::CParameterHandle& parameter);
    virtual void getParameter(PARI::CParameterHandle& out, int16_t id) const;
    virtual bool hasParameter(int16_t id) const;

private:
    PARI::CRwParamSet* m_parameterSet = nullptr;
    int32_t m_repeatCount = 1;
    int32_t m_kind;
    double m_myAbsX;
    double m_myAngle = 0.0;
    float m_myAuxValue1 = 0.0F;
    float m_myAuxValue2 = 0.0F;
    int32_t m_myBreakAtEnd = 0;
    double m_myFFX;
    double m_myFFY;
    bool m_myFadeAndBreak = false;
    bool m_myIsConcatenationStitch = false;
    bool m_myIsConnectingStitch = false;
    bool m_myIsSecuringStitch = false;
    double m_myXMin;
    double m_myXMax;
    float m_myThreadTension = -1.0F;
    double m_myRelX;
    uint16_t m_refCount = 0;
};

// The counted handle of a command: constructing or copying adds a reference, destroying or
// assigning over releases it; the command dies with its last handle.
class CCommandPtr
{
public:
    CCommandPtr() = default;
    CCommandPtr(CCommand* command) : m_command(command)
    {
        if (m_command)
        {
            m_command->addRef();
        }
    }
    CCommandPtr(const CCommandPtr& other) : CCommandPtr(other.m_command) {}
    CCommandPtr(CCommandPtr&& other) noexcept : m_command(other.m_command)
    {
        other.m_command = nullptr;
    }
    ~CCommandPtr() { reset(); }
    CCommandPtr& operator=(const CCommandPtr& other)
    {
        CCommandPtr copy(other);
        std::swap(m_command, copy.m_command);
        return *this;
    }
    CCommandPtr& operator=(CCommandPtr&& other) noexcept
    {
        std::swap(m_command, other.m_command);
        return *this;
    }
    void reset()
    {
        CCommand* old = m_command;
        m_command = nullptr;
        if (old)
        {
            old->release();
        }
    }

    bool isNull() const { return m_command == nullptr; }
    CCommand* get() const { return m_command; }
    CCommand* operator->() const
    {
        TCSI_ASSERT(m_command != nullptr);
        return m_command;
    }
    CCommand& operator*() const { return *operator->(); }
    bool operator==(const CCommandPtr& other) const { return m_command == other.m_command; }

private:
    CCommand* m_command = nullptr;
};

} // namespace USP
