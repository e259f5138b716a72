// What the command package's tests read of the trace system: the texts traced while a
// CTraceCapture lives (the package's zone then traces everything up to Info), and the texts
// handed to the log-to-file output while a CLogToFileCapture is the registered trace controller.
// Texts are written on the script thread and read on the test's thread after waitAllIdle.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "scripts/CMDI/CMDITraceZone.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ITraceController.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CMDITest
{

// One text: every value appended as plain text (then separator), handed on when the writer goes.
class CTextWriter : public BTI::ITypedWriter
{
public:
    explicit CTextWriter(std::function<void(const std::string&)> done, std::string separator = "")
        : m_done(std::move(done)), m_separator(std::move(separator))
    {
    }
    ~CTextWriter() override { m_done(m_text); }

    void flush() override {}
    int getCurrentPos() override { return static_cast<int>(m_text.size()); }
    bool isOk() override { return true; }
    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override
    {
        return add(std::to_string(static_cast<int>(value)));
    }
    ITypedWriter& write(const char* text) override { return add(text != nullptr ? text : ""); }
    ITypedWriter& write(const BTI::CByteArray&) override { return add("<bytes>"); }
    ITypedWriter& write(uint16_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(uint32_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(const std::string& value) override { return add(value); }
    ITypedWriter& write(int16_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(int32_t value) override { return add(std::to_string(value)); }
    ITypedWriter& write(float value) override { return add(number(value)); }
    ITypedWriter& write(double value) override { return add(number(value)); }
    ITypedWriter& write(unsigned char value) override { return add(std::to_string(value)); }
    ITypedWriter& write(bool value) override { return add(value ? "true" : "false"); }
    void setCurrentPos(int) override {}
    void writeBytes(const void* data, int length) override
    {
        add(std::string(static_cast<const char*>(data), length));
    }
    void writeChars(const char* data, int length) override { add(std::string(data, length)); }

private:
    static std::string number(double value)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    ITypedWriter& add(const std::string& text)
    {
        m_text += text + m_separator;
        return *this;
    }

    std::function<void(const std::string&)> m_done;
    std::string m_separator;
    std::string m_text;
};

// Collected texts, each as "<level> <text>".
class CTraceCapture : public TCSI::CTraceZone::ISink
{
public:
    CTraceCapture()
    {
        CMDI::traceZone.setLevel(TCSI::eInfo);
        TCSI::CTraceZone::setSink(this);
    }
    ~CTraceCapture() override
    {
        TCSI::CTraceZone::setSink(nullptr);
        CMDI::traceZone.resetLevel();
    }

    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone&, int level, int) override
    {
        out = RcPtr<BTI::ITypedWriter>(new CTextWriter([this, level](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(std::to_string(level) + " " + text);
        }));
    }

    // The texts so far that begin with the command's class name and ": ", in order, joined by
    // '\n'; all of them are forgotten.
    std::string take(const std::string& className)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        const std::string prefix = className + ": ";
        for (const std::string& line : m_lines)
        {
            const size_t text = line.find(' ') + 1;
            if (line.compare(text, prefix.size(), prefix) == 0)
                joined += (joined.empty() ? "" : "\n") + line;
        }
        m_lines.clear();
        return joined;
    }

    // The texts so far, of any zone, that contain part, in order, joined by '\n'; all of them
    // are forgotten.
    std::string takeContaining(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string joined;
        for (const std::string& line : m_lines)
        {
            if (line.find(part) != std::string::npos)
                joined += (joined.empty() ? "" : "\n") + line;
        }
        m_lines.clear();
        return joined;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A trace controller that only serves the log-to-file output: each released writer becomes one
// entry "<file name>: <text>".
class CLogToFileCapture : public TCSI::ITraceController
{
public:
    explicit CLogToFileCapture(bool enabled) : m_enabled(enabled)
    {
        TCSI::ITraceController::setInstance(this);
    }
    ~CLogToFileCapture() override { TCSI::ITraceController::setInstance(nullptr); }

    void drain() override {}
    void logSnapshot(std::vector<TCS::CLogEntry*>&) override {}
    void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName) override
    {
        out = RcPtr<BTI::ITypedWriter>(
            new CTextWriter([this, name = std::string(fileName)](const std::string& text) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_entries.push_back(name + ": " + text);
            }));
    }
    void getLogWriter(RcPtr<BTI::ITypedWriter>&) override {}
    void getTraceWriter(RcPtr<BTI::ITypedWriter>&) override {}
    bool isLogToFileEnabled() override { return m_enabled; }
    bool isTraceActive() override { return false; }
    void assertionFailed(uint32_t, const char*, int) override {}
    void waitForDisconnect() override {}

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_entries, {});
    }

private:
    bool m_enabled;
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

} // namespace CMDITest
