// Collects the values of session variables into one comma-separated line per session and, when
// the line is complete ("NewLine"), hands it to the trace system's log-to-file output under
// "FileName". Each value is followed by ", ": whole numbers as such, other numbers with two
// decimals, the name of a variable that is not set in double quotes. Nothing is collected while
// log-to-file output is switched off. Runs on the session's thread, as does the line.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdContext.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CStringBufferWriter.h"

namespace CMDI
{

class CCmdLogVariables : public ICmd
{
    CMDI_COMMAND(CCmdLogVariables)

public:
    class CLogContext;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The session's line, made and added to the session on first use; null without a session.
    CLogContext* getLogContext();

protected:
    void doExecute() override;

private:
    std::string m_fileName;
    std::string m_variables;
    bool m_newLine = true;
};

// The log line of one session; the session owns it. Every typed write appends one value and
// the separator.
class CCmdLogVariables::CLogContext : public ICmdContext, public BTI::ITypedWriter
{
public:
    CLogContext() : m_lineWriter(&m_line) {}

    // Hands the whole line to the log-to-file output under fileName and starts a new one.
    void writeLine(const std::string& fileName);
    // The line so far.
    std::string getLine();

    void flush() override { m_lineWriter.flush(); }
    bool isOk() override { return true; }
    // Positions and raw writes mean nothing for a line of values: calling them is a broken
    // invariant.
    int getCurrentPos() override;
    void setCurrentPos(int position) override;
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;

    using BTI::ITypedWriter::write;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(char value) override { return appendValue(value); }
    ITypedWriter& write(const BTI::CByteArray& value) override { return appendValue(value); }
    ITypedWriter& write(uint16_t value) override { return appendValue(value); }
    ITypedWriter& write(uint32_t value) override { return appendValue(value); }
    ITypedWriter& write(int16_t value) override { return appendValue(value); }
    ITypedWriter& write(float value) override { return appendValue(value); }
    ITypedWriter& write(unsigned char value) override { return appendValue(value); }
    ITypedWriter& write(bool value) override { return appendValue(value); }

private:
    // The line writer's own text form of the value, then the separator as a string.
    template <typename T> ITypedWriter& appendValue(const T& value)
    {
        m_lineWriter.write(value);
        m_lineWriter.write(m_separator);
        return *this;
    }
    void appendText(const std::string& text)
    {
        m_lineWriter.writeChars(text.data(), static_cast<int>(text.size()));
    }

    const std::string m_separator = ", ";
    std::string m_line;
    SERI::CStringBufferWriter m_lineWriter;
};

} // namespace CMDI
