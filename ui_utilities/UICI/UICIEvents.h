// The events of the reactive user-interface things (ids 24801 to 24810), each from a pool of
// its own named after it. An event owns what it carries: its copy of a confirmation handle, or
// one reference to a bus message; deleting the event (after it was taken, or dropped because
// no state took it or its receiver ended) releases it.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/ERunModes.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"

#include <cstdint>

namespace MSBI
{
class IMsg;
}

namespace UICI
{

// The shape of an event that carries a handle copy.
template <uint16_t ID> class TUICIHandleEvent : public OMEventOf<ID>
{
public:
    explicit TUICIHandleEvent(const CUIConfirmationPtr& handle) : m_handle(handle) {}
    const CUIConfirmationPtr& getHandle() const { return m_handle; }

private:
    CUIConfirmationPtr m_handle;
};

class evUICIInitialize : public TUICIHandleEvent<24801>
{
    CMEMORYPOOL_DECLARE(evUICIInitialize)

public:
    using TUICIHandleEvent::TUICIHandleEvent;
};

class evUICIDeInitialize : public TUICIHandleEvent<24802>
{
    CMEMORYPOOL_DECLARE(evUICIDeInitialize)

public:
    using TUICIHandleEvent::TUICIHandleEvent;
};

class evUICIStart : public OMEventOf<24803>
{
    CMEMORYPOOL_DECLARE(evUICIStart)
};

class evUICITerminate : public OMEventOf<24804>
{
    CMEMORYPOOL_DECLARE(evUICITerminate)
};

class evUICIConfirmDone : public OMEventOf<24805>
{
    CMEMORYPOOL_DECLARE(evUICIConfirmDone)
};

class evUICIConfirmFailed : public OMEventOf<24806>
{
    CMEMORYPOOL_DECLARE(evUICIConfirmFailed)
};

// Carries one reference to a bus message from the bus thread to the handler's own thread.
class evUICIDispatchMsg : public OMEventOf<24807>
{
    CMEMORYPOOL_DECLARE(evUICIDispatchMsg)

public:
    // Takes over one reference the caller holds.
    explicit evUICIDispatchMsg(MSBI::IMsg* message) : m_message(message) {}
    ~evUICIDispatchMsg() override;
    evUICIDispatchMsg(const evUICIDispatchMsg&) = delete;
    evUICIDispatchMsg& operator=(const evUICIDispatchMsg&) = delete;

    MSBI::IMsg* getMessage() const { return m_message; }

private:
    MSBI::IMsg* m_message;
};

class evUICIEnterRunMode : public TUICIHandleEvent<24808>
{
    CMEMORYPOOL_DECLARE(evUICIEnterRunMode)

public:
    evUICIEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       const CUIConfirmationPtr& handle)
        : TUICIHandleEvent(handle), m_runMode(runMode), m_subMode(subMode)
    {
    }
    SYMI::ERunModes getRunMode() const { return m_runMode; }
    SYMI::ESYMISubModes getSubMode() const { return m_subMode; }

private:
    SYMI::ERunModes m_runMode;
    SYMI::ESYMISubModes m_subMode;
};

class evUICIStartRunMode : public OMEventOf<24809>
{
    CMEMORYPOOL_DECLARE(evUICIStartRunMode)
};

class evUICIPrepareModeChange : public TUICIHandleEvent<24810>
{
    CMEMORYPOOL_DECLARE(evUICIPrepareModeChange)

public:
    using TUICIHandleEvent::TUICIHandleEvent;
};

} // namespace UICI
