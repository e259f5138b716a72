// Fakes of the main shaft's tests: a hand-driven machine position point, digital inputs, an
// output that keeps what is written, a speed sensor whose speed the test sets, a step callback
// that records the outcome of a phase step, a stand-in for the position controller's statechart
// that logs the events it takes, and configuration text and files read into objects.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IInterruptCB.h"
#include "io/IOPI/IMachinePosition.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMSI/UMSILastMessages.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OMReactive.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/SYMI/IManagerCB.h"
#include "serialisation/SERI/CTextFileInput.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace UMSTest
{

// The last published parameters, condition-item states, drive state and start lock are
// process-wide: a fixture starts from none, as a fresh machine does, whatever an earlier test of
// the process left there.
inline void forgetPublishedStates()
{
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    CCVI::CMsgCCVConditionItemStateChanged::forgetStates();
    UMSI::forgetLastDriveState();
    UMSI::forgetLastDisableStart();
}

class CFakePosition : public IOPI::IMachinePosition
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool getPosition(int& position) override
    {
        position = m_position;
        return true;
    }
    bool isSynchronized(bool& s) override
    {
        s = true;
        return true;
    }
    bool enablePositionCB(int32_t p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_enabled.insert(p).second;
    }
    bool setPositionParameter(IOPI::IInterruptCB* cb) override
    {
        m_callback = cb;
        return true;
    }
    bool requestPosition(IOPI::IInterruptCB*) override { return true; }
    void cancelRequest(OMThread*) override {}
    bool disablePositionCB(int32_t p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_enabled.erase(p) == 1;
    }

    // Steps one position at a time, as the machine's point does: every enabled position reached
    // is reported with the direction, the start never.
    void step(int count, int size)
    {
        const int dir = count >= 0 ? 1 : -1;
        for (int i = 0; i != count; i += dir)
        {
            const int position = (m_position + dir + size) % size;
            m_position = position;
            bool enabled = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                enabled = m_enabled.count(position) != 0;
            }
            if (enabled && m_callback != nullptr)
            {
                m_callback->onInterruptData(position, dir > 0 ? 1 : 0);
            }
        }
    }

    // Written by the test, read on the main-shaft thread.
    std::atomic<int> m_position{0};
    std::mutex m_mutex;
    std::set<int32_t> m_enabled;
    IOPI::IInterruptCB* m_callback = nullptr;
};

class CFakeInput : public IOPI::IDigitalInput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool read(int& value) override
    {
        value = m_value;
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
    uint32_t getRangeMax() override { return 1; }
    uint32_t getRangeMin() override { return 0; }
    std::atomic<int> m_value{1};
};

class CFakeSpeedSensor : public UMS::ISpeedSensor
{
public:
    long getSpeedFactorPercent() override { return 90; }
    long getSpeed() override { return m_speed; }
    std::atomic<long> m_speed{0};
};

class CStepResult : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// The position controller's statechart as its helpers see it: the ids of the events taken.
class CControllerLog : public OMReactive
{
public:
    explicit CControllerLog(OMThread* thread) : OMReactive(thread)
    {
        setShouldDelete(false);
        startBehavior();
    }
    std::vector<int> ids;

protected:
    bool takeEvent(OMEvent& event) override
    {
        ids.push_back(event.getId());
        return true;
    }
};

// A digital or analog output that keeps every value written.
class COutput : public IOPI::IDigitalOutput, public IOPI::IAnalogOutput
{
public:
    explicit COutput(uint32_t rangeMax = 1, uint32_t initial = 0)
        : m_rangeMax(rangeMax), m_value(initial)
    {
    }
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMax() override { return m_rangeMax; }
    uint32_t getRangeMin() override { return 0; }
    bool write(uint32_t value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
        m_writes.push_back(value);
        return true;
    }
    uint32_t value()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }
    std::vector<uint32_t> writes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writes;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writes.clear();
    }

private:
    uint32_t m_rangeMax;
    std::mutex m_mutex;
    uint32_t m_value;
    std::vector<uint32_t> m_writes;
};

// Reads a configuration file into an object.
inline bool readFile(SERI::IComplexType& object, const std::string& file)
{
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
    {
        // The factory's probe goes into a folder of the test's own, not the build's data
        // folder; the file is named by its whole path.
        WinTestFolder scratch;
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    SERI::CTextFileInput input(file, "", 2, false);
    bool ok = input.isOk();
    if (ok)
    {
        input.readComplexType(object);
        ok = input.isOk();
    }
    return ok;
}

// A configuration text in a temporary file, read into an object.
inline bool readXml(SERI::IComplexType& object, const std::string& xml)
{
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("umsdrive_" + std::to_string(::getpid()) + ".xml"))
                                 .string();
    {
        std::ofstream out(file, std::ios::binary);
        out << xml;
    }
    const bool ok = readFile(object, file);
    std::filesystem::remove(file);
    return ok;
}

inline std::string sourceFile(const std::string& relative)
{
    const char* source = t52test::sourceRoot();
    return std::string(source != nullptr ? source : ".") + "/" + relative;
}

} // namespace UMSTest
