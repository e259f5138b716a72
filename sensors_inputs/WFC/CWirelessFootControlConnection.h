// The wireless foot control's connection as a digital input ("diWirelessFootControlConnection")
// that always reads 1: a wireless pedal counts as plugged in. It registers itself under its
// name with the I/O point registry for its lifetime. Any thread may read it.
#pragma once

#include "io/IOPI/IDigitalInput.h"

#include <cstdint>

namespace WFC
{

class CWirelessFootControlConnection : public IOPI::IDigitalInput
{
public:
    static constexpr const char* NAME = "diWirelessFootControlConnection";

    // Without an I/O point registry: broken invariant.
    CWirelessFootControlConnection();
    ~CWirelessFootControlConnection() override;

    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 1; }
    bool read(int& value) override
    {
        value = 1;
        return true;
    }
    // It never changes, so it reports no changes.
    bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
};

} // namespace WFC
