// The script commands that move one value between a session (a constant or a variable) and one
// analog or digital point, written once for both kinds: the point is looked up and opened when
// the command is prepared, and a missing point, a failed read or write and a missing variable
// fail the command with the point kind's text. Runs on the session's thread.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cstdint>
#include <string>

namespace IOPI
{

// What differs between the two kinds of a point.
template <class Point> struct TPointKind;
template <> struct TPointKind<IAnalogOutput>
{
    static constexpr const char* name = "AnalogOutput";
};
template <> struct TPointKind<IDigitalOutput>
{
    static constexpr const char* name = "DigitalOutput";
};
template <> struct TPointKind<IAnalogInput>
{
    static constexpr const char* name = "AnalogInput";
    static constexpr TCSI::ETraceLevel readFailure = TCSI::eError;
    // One raw reading, unfiltered.
    static bool read(IAnalogInput& point, int& value) { return point.read(value, 1); }
};
template <> struct TPointKind<IDigitalInput>
{
    static constexpr const char* name = "DigitalInput";
    static constexpr TCSI::ETraceLevel readFailure = TCSI::eWarning;
    static bool read(IDigitalInput& point, int& value) { return point.read(value); }
};

template <class Point> class TCmdIOPPoint : public ACmdIOP
{
protected:
    void doPrepare() override
    {
        if (m_point == nullptr)
            m_point = lookUpAndOpen<Point>(m_name);
    }
    // The opened point, or null after failing the command.
    Point* point()
    {
        if (m_point == nullptr)
            fail(std::string("Invalid ") + TPointKind<Point>::name + " " + m_name, TCSI::eError);
        return m_point;
    }
    bool write(Point& point, int32_t value)
    {
        if (point.write(static_cast<uint32_t>(value)))
            return true;
        fail(std::string("Value could not be set on ") + TPointKind<Point>::name + " " + m_name,
             TCSI::eError);
        return false;
    }

    std::string m_name;

private:
    Point* m_point = nullptr;
};

// Writes a constant Value to an output.
template <class Point> class TCmdIOPOutputSetValue : public TCmdIOPPoint<Point>
{
public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Name", this->m_name);
        SERI::declare(context, "Value", m_value);
    }

protected:
    void doExecute() override
    {
        Point* point = this->point();
        if (point != nullptr && this->write(*point, m_value))
            this->notifySuccessful();
    }

private:
    int32_t m_value = 0;
};

// Writes the value of a session Variable (truncated toward zero) to an output.
template <class Point> class TCmdIOPVariableToOutput : public TCmdIOPPoint<Point>
{
public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Name", this->m_name);
        SERI::declare(context, "Variable", m_variable);
    }

protected:
    void doExecute() override
    {
        Point* point = this->point();
        if (point == nullptr)
            return;
        int32_t value = 0;
        if (!this->getVariableAsLong(m_variable, value))
        {
            this->fail("Context contains no variable: " + m_variable, TCSI::eError);
            return;
        }
        if (this->write(*point, value))
            this->notifySuccessful();
    }

private:
    std::string m_variable;
};

// Reads an input once into a session Variable.
template <class Point> class TCmdIOPInputToVariable : public TCmdIOPPoint<Point>
{
public:
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Name", this->m_name);
        SERI::declare(context, "Variable", m_variable);
    }

protected:
    void doExecute() override
    {
        Point* point = this->point();
        if (point == nullptr)
            return;
        int value = 0;
        if (!TPointKind<Point>::read(*point, value))
        {
            this->fail(std::string("Cant read from ") + TPointKind<Point>::name + " " +
                           this->m_name,
                       TPointKind<Point>::readFailure);
            return;
        }
        this->setVariable(m_variable, static_cast<double>(static_cast<int32_t>(value)));
        this->notifySuccessful();
    }

private:
    std::string m_variable;
};

} // namespace IOPI
