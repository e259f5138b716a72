// The foot link the command tests run on: a real "ASL" thread with the foot writer, reader,
// device callback and command runner, over a UART device the test gives (the scripted fake or
// the emulated foot), and a caller that logs every report of a run as a line.
#pragma once

#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CUartDeviceCB.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"

#include "io/IOPI/IUartDevice.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace asltest
{

// Everything the caller of a command hears, one line per report.
class CRecordingCaller : public ASL::IZLTFootCB
{
public:
    void applicationStarted() override { add("applicationStarted"); }
    void commandDone() override { add("done"); }
    void commandFailed() override { add("failed"); }
    void commandTimeout() override { add("timeout"); }
    void downloadIsNecessary() override { add("downloadIsNecessary"); }
    void fabricNotMoved() override { add("fabricNotMoved"); }
    void ledIsOn(bool on) override { add(std::string("led ") + (on ? "on" : "off")); }
    void modeIs(char mode) override { add(std::string("mode ") + mode); }
    void pageSizeIs(unsigned char size) override { add("pageSize " + std::to_string(size)); }
    void resolutionIs(int value) override { add("resolution " + std::to_string(value)); }
    void xyDataIs(int x, int y) override
    {
        add("xy " + std::to_string(x) + " " + std::to_string(y));
    }

    // A line of someone else that belongs in the same order (the first runner's, say).
    void note(std::string line) { add(std::move(line)); }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The writer, reader, device callback and runner on their own "ASL" thread.
class CFootLink
{
public:
    explicit CFootLink(IOPI::IUartDevice& device) : m_device(device)
    {
        thread = std::make_unique<MSGITest::CTestThread>("ASL", 11);
        thread->run([this] {
            writer = std::make_unique<ASL::CZLTWriter>(thread->get());
            reader = std::make_unique<ASL::CZLTReader>(thread->get());
            runner = std::make_unique<ASL::CCommandRunner>(thread->get());
            deviceCB = std::make_unique<ASL::CUartDeviceCB>(*reader, *writer);
            ASSERT_TRUE(m_device.setUartDeviceCB(deviceCB.get()));
            writer->setUartDevice(&m_device);
            reader->setUartDevice(&m_device);
            reader->setStreamErrorRetryLimit(2);
            writer->start(SYMI::CStepTokenPtr());
            reader->start(SYMI::CStepTokenPtr());
            runner->start(SYMI::CStepTokenPtr());
        });
    }
    // Commands made with make are destroyed on the thread before the link.
    ~CFootLink()
    {
        m_device.setUartDeviceCB(nullptr);
        thread->run([this] {
            m_commands.clear();
            runner.reset();
            deviceCB.reset();
            reader.reset();
            writer.reset();
        });
        thread.reset();
    }

    // A command of the link, made on its thread and kept until the link goes.
    template <class T, class... Args> T& make(Args&&... args)
    {
        T* command = nullptr;
        thread->run([&] {
            auto owned = std::make_unique<T>(std::forward<Args>(args)..., *reader, *writer);
            command = owned.get();
            m_commands.push_back(std::unique_ptr<ASL::CZltCommand>(std::move(owned)));
        });
        return *command;
    }
    void queue(ASL::CZltCommand& command, ASL::IZLTFootCB& caller)
    {
        thread->run([&] { runner->addToCmdList(&command, &caller); });
    }

    std::unique_ptr<MSGITest::CTestThread> thread;
    std::unique_ptr<ASL::CZLTWriter> writer;
    std::unique_ptr<ASL::CZLTReader> reader;
    std::unique_ptr<ASL::CCommandRunner> runner;
    std::unique_ptr<ASL::CUartDeviceCB> deviceCB;

private:
    IOPI::IUartDevice& m_device;
    std::vector<std::unique_ptr<ASL::CZltCommand>> m_commands;
};

// The bytes as lower-case hex.
inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace asltest
