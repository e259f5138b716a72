// One activation input of the safety circuit, bound to an input poller: the poller reads the
// named digital input every 20 ms on the security's thread and reports its first value and every
// change here; the context keeps the value and hands it to the security. The security tells its
// three contexts apart by identity.
#pragma once

#include "io/UHDI/IInputPollerCB.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace UHD
{
class CDigitalInputPoller;
}

namespace USSQD5
{

class CUpperShaftSecurity;

class CInputPollerContext : public UHDI::IInputPollerCB
{
public:
    static constexpr uint32_t POLLING_RATE_MS = 20;

    CInputPollerContext(std::string name, CUpperShaftSecurity* security, OMThread* thread);
    // Lets go of the poller on its own (the calling) thread.
    ~CInputPollerContext() override;
    CInputPollerContext(const CInputPollerContext&) = delete;
    CInputPollerContext& operator=(const CInputPollerContext&) = delete;

    // Finds the input by name, activates it and makes and initialises its poller with the
    // token. A missing registry or input, or an input that is no digital input, is a broken
    // invariant; the poller fails the token when it cannot open the input or start.
    void initialize(SYMI::CStepTokenPtr token);
    // The poller reports the current value at once, then every change.
    void start();

    const std::string& getInputName() const { return m_name; }
    int32_t getValue() const { return m_value; }
    void inputChanged(int32_t value) override;

private:
    std::string m_name;
    CUpperShaftSecurity* m_security;
    OMThread* m_thread;
    int32_t m_value = 0;
    std::unique_ptr<UHD::CDigitalInputPoller> m_poller;
};

} // namespace USSQD5
