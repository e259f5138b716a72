// A digital input point whose value the microcontroller link sets ("diLtoAbCounter",
// "diLtoAbSignal"). Other subsystems read it on their own threads without a lock: the value is
// one 32-bit word that only the link's thread writes.
#pragma once

#include "io/IOPI/IDigitalInput.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace ATMELKR7
{

class CMyDigitalInput : public IOPI::IDigitalInput
{
public:
    explicit CMyDigitalInput(std::string name) : m_name(std::move(name)) {}

    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMax() override { return 0; }
    uint32_t getRangeMin() override { return 0; }
    bool read(int& value) override
    {
        value = m_value.load(std::memory_order_relaxed);
        return m_valid;
    }
    // The link's values cannot call anybody back: a broken invariant.
    bool setInterruptCB(IOPI::IInterruptCB* callback) override;

    void setValue(int32_t value) { m_value.store(value, std::memory_order_relaxed); }
    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
    std::atomic<int32_t> m_value{0};
    bool m_valid = true;
};

} // namespace ATMELKR7
