// Helpers of the key code handler's tests: a key code map written as rows, callbacks, state
// observers and a feedback sink that record what reached them, and a fixture with messaging on
// the virtual clock, a panel thread that sends key messages as the key input control does, and
// the handler's own thread.
#pragma once

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/IAudioFeedback.h"
#include "machine_control/VFM/IStateObserver.h"
#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "machine_control/VFM/VFMRegistration.h"
#include "scripts/tests/CMDITestSupport.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/KICI/KICIRegistration.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VFMTest
{

// One map row: function code, keys, on press (else on release), priority, shut-out functions.
struct CRow
{
    int code;
    std::vector<int> keys;
    bool onPress = true;
    int priority = 0;
    std::vector<int> xorFunctions = {};
};

inline std::string list(const std::string& name, const std::vector<int>& values)
{
    std::string text = "<" + name + " SIZE=\"" + std::to_string(values.size()) + " \">";
    for (int value : values)
        text += std::to_string(value) + " ";
    return text + "</" + name + ">";
}

inline std::string entry(const CRow& row, const std::string& className = "KeyCodeMapEntry")
{
    return "<Element TYPE=\"" + className + "\"><Priority>" + std::to_string(row.priority) +
           "</Priority><ActivationOnPressed>" + (row.onPress ? "1" : "0") +
           "</ActivationOnPressed>" + list("KeyCode", row.keys) + "<VirtualFunctionCode>" +
           std::to_string(row.code) + "</VirtualFunctionCode>" +
           list("XOR_Functions", row.xorFunctions) + "</Element>";
}

// The map in the XML object format, with its elements as given.
inline std::string mapText(const std::vector<std::string>& elements)
{
    std::string text = "<VFM::CKeyCodeMap ID=\"1 \" VERSION=\"0 \"><Entries SIZE=\"" +
                       std::to_string(elements.size()) + " \">";
    for (const std::string& element : elements)
        text += element;
    return text + "</Entries></VFM::CKeyCodeMap>";
}

// Reads the text into a new map; state is the reader's end state.
inline std::unique_ptr<VFM::CKeyCodeMap> readMap(const std::string& text, int* state = nullptr)
{
    auto map = std::make_unique<VFM::CKeyCodeMap>();
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(*map));
    if (state != nullptr)
        *state = streamer.getState();
    return map;
}

inline std::unique_ptr<VFM::CKeyCodeMap> mapOf(const std::vector<CRow>& rows)
{
    std::vector<std::string> elements;
    for (const CRow& row : rows)
        elements.push_back(entry(row));
    return readMap(mapText(elements));
}

// What reached the recorders, in order; filled on the handlers' threads.
class CLog
{
public:
    static void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back(line);
    }
    static std::string take()
    {
        std::lock_guard<std::mutex> lock(mutex());
        std::string joined;
        for (const std::string& line : lines())
            joined += (joined.empty() ? "" : " ") + line;
        lines().clear();
        return joined;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
};

// Logs its name when called.
class CCallback : public VFM::IVirtualFunctionCB
{
public:
    explicit CCallback(std::string name) : m_name(std::move(name)) {}
    void onVirtualFunctionCalled() override { CLog::add(m_name); }
    int getFunctionState() const override { return m_state; }
    void setFunctionState(int state) override { m_state = state; }

private:
    std::string m_name;
    int m_state = 0;
};

// Logs "on <code>" and "off <code>".
class CObserver : public VFM::IStateObserver
{
public:
    void onStateOn(int code) override { CLog::add("on " + std::to_string(code)); }
    void onStateOff(int code) override { CLog::add("off " + std::to_string(code)); }
};

// Logs "beep down" or "beep up".
class CFeedback : public VFM::IAudioFeedback
{
public:
    void playFeedback(bool pressed) override { CLog::add(pressed ? "beep down" : "beep up"); }
};

class CHandlerFixture : public CMDITest::CMDIFixture
{
protected:
    using KeySender = KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender;

    void SetUp() override
    {
        CMDITest::CMDIFixture::SetUp();
        KICI::registerMessageCreators();
        VFM::registerCommandCreators();
        KICI::CMsgKICKeyStateChanged::forgetKeyStates();
        VFM::CKeyCodeMap::deleteInstance();
        m_panel = std::make_unique<MSGITest::CTestThread>("Panel", 11);
        m_panel->run([this] { m_keys = std::make_unique<KeySender>(); });
        m_handlerThread = std::make_unique<MSGITest::CTestThread>("Handler", 12);
        CLog::take();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        m_handlerThread->run([this] { m_handler.reset(); });
        m_panel->run([this] { m_keys.reset(); });
        OXF::waitAllIdle();
        m_handlerThread.reset();
        m_panel.reset();
        CMDITest::CMDIFixture::TearDown();
        VFM::CKeyCodeMap::deleteInstance();
        KICI::CMsgKICKeyStateChanged::forgetKeyStates();
        CLog::take();
    }

    // Installs the map and makes the started handler on its thread.
    void makeHandler(const std::vector<CRow>& rows)
    {
        VFM::CKeyCodeMap::installInstance(mapOf(rows));
        m_handlerThread->run([this] {
            m_handler = std::make_unique<VFM::CKeyCodeHandler>(m_handlerThread->get());
            ASSERT_TRUE(m_handler->startBehavior());
        });
    }

    // Runs fn on the handler's thread (registration belongs there).
    void onHandler(const std::function<void()>& fn)
    {
        m_handlerThread->run(fn);
        OXF::waitAllIdle();
    }

    void key(int32_t keyCode, bool pressed)
    {
        m_panel->run([&] { ASSERT_TRUE(m_keys->send(keyCode, pressed)); });
        OXF::waitAllIdle();
    }
    // A press and its release.
    void tap(int32_t keyCode)
    {
        key(keyCode, true);
        key(keyCode, false);
    }

    std::unique_ptr<MSGITest::CTestThread> m_panel;
    std::unique_ptr<KeySender> m_keys;
    std::unique_ptr<MSGITest::CTestThread> m_handlerThread;
    std::unique_ptr<VFM::CKeyCodeHandler> m_handler;
};

} // namespace VFMTest
