// Fakes of the main shaft's tests: a hand-driven machine position point, digital inputs and
// outputs, a speed sensor whose speed the test sets, and a step callback that records the
// outcome of a phase step.
#pragma once

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IInterruptCB.h"
#include "io/IOPI/IMachinePosition.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "runtime/SYMI/IManagerCB.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace UMSTest
{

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

    // Steps one position at a time, reporting every enabled edge crossed: the edge of position
    // p lies between p - 1 and p, so forward it is reported on reaching p, backward on leaving it.
    void step(int count, int size)
    {
        const int dir = count >= 0 ? 1 : -1;
        for (int i = 0; i != count; i += dir)
        {
            const int left = m_position;
            const int position = (m_position + dir + size) % size;
            m_position = position;
            const int edge = dir > 0 ? position : left;
            bool enabled = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                enabled = m_enabled.count(edge) != 0;
            }
            if (enabled && m_callback != nullptr)
            {
                m_callback->onInterruptData(edge, dir > 0 ? 1 : 0);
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

class CFakeOutput : public IOPI::IDigitalOutput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMax() override { return 1; }
    uint32_t getRangeMin() override { return 0; }
    bool write(uint32_t value) override
    {
        writes.push_back(value);
        return true;
    }
    std::vector<uint32_t> writes;
};

class CStepResult : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

} // namespace UMSTest
