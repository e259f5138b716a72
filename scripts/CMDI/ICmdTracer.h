// The trace lines of a command ("executing:  ", "successful: ", "failed:     ", indented three
// blanks per running command of the session) and the streamer that writes a command as one
// line of text: class name, simple attributes as name=value, nested commands only when asked,
// never the items of a list. Used on the session's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "scripts/CMDI/ICmd.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/IOutputStreamer.h"

namespace CMDI
{

class ICmd::CTracer
{
public:
    explicit CTracer(ICmd& command) : m_command(command) {}
    virtual ~CTracer() = default;
    virtual void traceFailed();
    virtual void traceSuccessful();
    virtual void traceExecuting();

    class CMsg2TraceStreamer;

private:
    void traceLine(const char* label, int level);
    ICmd& m_command;
};

class ICmd::CTracer::CMsg2TraceStreamer : public SERI::IOutputStreamer
{
public:
    CMsg2TraceStreamer(BTI::ITypedWriter* writer, bool complexAttributes);

    SERI::ISerContext& getContext() override { return m_context; }
    void releaseContext() override {}
    int getCurrentPos() override { return 0; }
    void setCurrentPos(int) override {}
    bool isOk() override { return getState() == eOk && m_writer->isOk(); }
    void flush() override {}

    void write(unsigned char value) override { put(value); }
    void write(const BTI::CByteArray& value) override { put(value); }
    void write(bool value) override { put(value); }
    void write(char value) override { put(value); }
    void write(const std::string& value) override { put(value); }
    void write(double value) override { put(value); }
    void write(float value) override { put(value); }
    void write(int32_t value) override { put(value); }
    void write(uint32_t value) override { put(value); }
    void write(int16_t value) override { put(value); }
    void write(uint16_t value) override { put(value); }
    using SERI::IOutputStreamer::write;
    void writeComplexAttribute(SERI::CComplexAttribute& attribute) override;
    void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
    void writeCollection(SERI::ICollectionAttribute& attribute) override;
    void writeComplexType(SERI::IComplexType& object) override;
    void writeChars(const char* data, int length) override;

private:
    template <typename T> void put(const T& value)
    {
        if (m_writer->isOk())
            m_writer->write(value);
    }
    void indent();

    int m_depth = 0;
    SERI::CSContext m_context;
    bool m_complexAttributes;
    BTI::ITypedWriter* m_writer;
};

} // namespace CMDI
