// A UART device for the foot link's tests: every request written takes the next step of a
// script (a reply, silence or a UART error), or, once the script is used up, the step a
// responder chooses for the request (a foot that answers by command); the device calls its
// callback from a thread of its own, as a real device does. What happened on the line is kept as
// text: "write 51" per request (the bytes in hex) and "reset" per deactivation; the requests alone
// also with the framework tick at which each was written.
#pragma once

#include "io/IOPI/CUartSettings.h"
#include "io/IOPI/IStreamReader.h"
#include "io/IOPI/IStreamWriter.h"
#include "io/IOPI/IUartDevice.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "platform/oxf/OXF.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace asltest
{

class CFakeUart : public IOPI::IUartDevice
{
public:
    struct SStep
    {
        enum EKind
        {
            eReply,
            eSilence,
            eError
        };
        EKind kind;
        std::string bytes;
        int code = 0;
    };
    static SStep reply(std::string bytes) { return {SStep::eReply, std::move(bytes), 0}; }
    static SStep silence() { return {SStep::eSilence, {}, 0}; }
    static SStep error(int code) { return {SStep::eError, {}, code}; }

    CFakeUart() : m_reader(*this), m_writer(*this), m_worker([this] { work(); }) {}
    ~CFakeUart() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    // Chooses the step of each request written while the script is empty; called on the
    // writing thread, outside the device's lock.
    using Responder = std::function<SStep(const std::string& request)>;
    void respond(Responder responder)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responder = std::move(responder);
    }

    void script(std::vector<SStep> steps)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script.insert(m_script.end(), steps.begin(), steps.end());
    }
    std::vector<std::string> line()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_line;
    }
    // The requests with the tick of each.
    std::vector<std::pair<uint64_t, std::string>> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Calls the callback from the device's thread, as a late error or reply would.
    void raiseError(int code)
    {
        queue([this, code] { callback()->onUartError(code); });
    }
    // Reply bytes that arrive now, whatever the script says.
    void deliverLate(std::string bytes)
    {
        queue([this, bytes] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received += bytes;
            }
            deliver();
        });
    }
    // Blocks until the device's thread has nothing to do; how many tasks it ran so far.
    uint64_t waitIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
        return m_done;
    }

    IOPI::IStreamReader* getStreamReader() override { return &m_reader; }
    IOPI::IStreamWriter* getStreamWriter() override { return &m_writer; }
    bool setUartDeviceCB(IOPI::IUartDeviceCB* callback) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callback = callback;
        return true;
    }
    bool configure(const IOPI::CUartSettings* settings) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_baudRate = settings != nullptr ? settings->getBaudRate() : 0;
        return true;
    }
    // The baud rate of the last configuration, 0 before the first.
    int32_t baudRate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_baudRate;
    }
    uint32_t getRangeMax() override { return 0; }
    uint32_t getRangeMin() override { return 0; }
    bool open() override { return true; }
    bool activate() override { return true; }
    // Drops what was received and the read asked for.
    bool deactivate() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_line.push_back("reset");
        m_received.clear();
        m_wanted = nullptr;
        return true;
    }

private:
    class CReader : public IOPI::IStreamReader
    {
    public:
        explicit CReader(CFakeUart& owner) : m_owner(owner) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        void control(int32_t, int32_t) override {}
        uint32_t read(char* buffer, uint32_t length) override
        {
            {
                std::lock_guard<std::mutex> lock(m_owner.m_mutex);
                m_owner.m_wanted = buffer;
                m_owner.m_wantedLength = length;
            }
            m_owner.queue([this] { m_owner.deliver(); });
            return 0;
        }

    private:
        CFakeUart& m_owner;
    };

    class CWriter : public IOPI::IStreamWriter
    {
    public:
        explicit CWriter(CFakeUart& owner) : m_owner(owner) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        void control(int32_t, int32_t) override {}
        int write(const char* data, int length) override
        {
            static const char digits[] = "0123456789abcdef";
            std::string text = "write ";
            for (int i = 0; i < length; ++i)
            {
                const auto b = static_cast<unsigned char>(data[i]);
                text += digits[b >> 4];
                text += digits[b & 15];
            }
            SStep step = silence();
            Responder responder;
            {
                std::lock_guard<std::mutex> lock(m_owner.m_mutex);
                m_owner.m_line.push_back(text);
                m_owner.m_requests.emplace_back(OXF::getTicks(), std::string(data, length));
                if (!m_owner.m_script.empty())
                {
                    step = m_owner.m_script.front();
                    m_owner.m_script.pop_front();
                }
                else
                {
                    responder = m_owner.m_responder;
                }
            }
            if (responder)
                step = responder(std::string(data, static_cast<std::size_t>(length)));
            m_owner.queue([this, step] {
                m_owner.callback()->onDataSent();
                if (step.kind == SStep::eReply)
                {
                    {
                        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
                        m_owner.m_received += step.bytes;
                    }
                    m_owner.deliver();
                }
                else if (step.kind == SStep::eError)
                {
                    m_owner.callback()->onUartError(step.code);
                }
            });
            return length;
        }

    private:
        CFakeUart& m_owner;
    };

    IOPI::IUartDeviceCB* callback()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_callback;
    }

    // On the device's thread: completes the read asked for once enough bytes are there.
    void deliver()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_wanted == nullptr || m_received.size() < m_wantedLength)
                return;
            std::memcpy(m_wanted, m_received.data(), m_wantedLength);
            m_received.erase(0, m_wantedLength);
            m_wanted = nullptr;
        }
        callback()->onDataReceived();
    }

    void queue(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_all();
    }

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_busy = true;
            lock.unlock();
            task();
            lock.lock();
            m_busy = false;
            ++m_done;
            if (m_tasks.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    std::deque<SStep> m_script;
    Responder m_responder;
    std::vector<std::string> m_line;
    int32_t m_baudRate = 0;
    std::vector<std::pair<uint64_t, std::string>> m_requests;
    std::string m_received;
    char* m_wanted = nullptr;
    uint32_t m_wantedLength = 0;
    IOPI::IUartDeviceCB* m_callback = nullptr;
    bool m_busy = false;
    bool m_stop = false;
    uint64_t m_done = 0;
    CReader m_reader;
    CWriter m_writer;
    std::thread m_worker;
};

// Two vectors one after the other (a frame from its parts).
template <class T> std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a shell command wrote to its standard output ("" when it could not start).
inline std::string runShell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

} // namespace asltest
