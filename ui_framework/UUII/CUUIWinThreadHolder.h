// The provider of the window thread for the thread manager: hands out the one window thread
// (creating and starting it on first demand) until it is stopped. Made by the start-up routine
// and registered as THMI::IWinThread's instance.
#pragma once

#include "runtime/THMI/IWinThread.h"

#include <atomic>

namespace UUII
{

class CUUIWinThreadHolder : public THMI::IWinThread
{
public:
    // Null once stopped.
    OMThread* getThread() override;
    // Ends the window thread (when it exists); later calls do nothing.
    void stop() override;

private:
    std::atomic<bool> m_stopped{false};
};

} // namespace UUII
