// A typed writer into the binary log, for any thread: values are laid out in binary form in a
// byte string of the writer's own, and the string goes to the log controller as one event when
// the writer is flushed or destroyed. Wrapped in a TCSI::CTraceWriter it turns one trace record
// into log data; nothing is shared with the controller until the hand-over.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"

#include <memory>
#include <string>

namespace TCS
{

class CLogController;

class CLogWriter : public BTI::ITypedWriter
{
    CSMALLOBJECTPOOL_DECLARE(CLogWriter)

public:
    // A null controller is a broken invariant.
    explicit CLogWriter(CLogController* controller);
    // Hands what was written to the controller.
    ~CLogWriter() override;
    CLogWriter(const CLogWriter&) = delete;
    CLogWriter& operator=(const CLogWriter&) = delete;

    // Hands what was written so far to the controller and starts afresh.
    void flush() override;
    int getCurrentPos() override { return m_writer->getCurrentPos(); }
    bool isOk() override { return m_writer->isOk(); }

    ITypedWriter& write(char value) override { return put(value); }
    ITypedWriter& write(const char* text) override { return put(text); }
    ITypedWriter& write(const BTI::CByteArray& value) override { return put(value); }
    ITypedWriter& write(uint16_t value) override { return put(value); }
    ITypedWriter& write(uint32_t value) override { return put(value); }
    ITypedWriter& write(const std::string& value) override { return put(value); }
    ITypedWriter& write(int16_t value) override { return put(value); }
    ITypedWriter& write(int32_t value) override { return put(value); }
    ITypedWriter& write(float value) override { return put(value); }
    ITypedWriter& write(double value) override { return put(value); }
    ITypedWriter& write(unsigned char value) override { return put(value); }
    ITypedWriter& write(bool value) override { return put(value); }

    void setCurrentPos(int position) override { m_writer->setCurrentPos(position); }
    void writeBytes(const void* data, int length) override { m_writer->writeBytes(data, length); }
    void writeChars(const char* data, int length) override { m_writer->writeChars(data, length); }

private:
    template <typename T> ITypedWriter& put(const T& value)
    {
        m_writer->write(value);
        return *this;
    }
    void start();
    void handOver();

    RcPtr<std::string> m_bytes;
    std::unique_ptr<SERI::CBinaryBufferWriter> m_writer;
    CLogController* m_controller;
};

} // namespace TCS
