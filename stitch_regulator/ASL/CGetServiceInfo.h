// Reads the foot's service information after its initialisation: the bootloader, application
// and hardware versions, a pause of 50 ms, then the chassis number, serial number and production
// date. Each command stores its value in the versions record, which publishes it at once; a run
// reports commandDone when all six were read and commandFailed at the first failure or timeout
// (never commandTimeout); what was read before stays published.
//
//     CGetServiceInfo_ROOT
//       CGetServiceInfo_working                  evASLDoPrepareTerminate
//                                                  --> CGetServiceInfo_terminationPrepared
//         CGetServiceInfo_versionsIdle           done --> gettingVersions
//                                                failed, timeout --> sendingCommandFailed
//           CGetServiceInfo_idle
//           CGetServiceInfo_sendingCommandFailed (entry: caller's commandFailed, finish)
//         CGetServiceInfo_gettingVersions        (default: 'E')
//           CGetServiceInfo_gettingApplicationVersion   done / 'H' --> gettingHardwareVersion
//           CGetServiceInfo_gettingHardwareVersion      done --> gettingNumbers
//         CGetServiceInfo_gettingNumbers         (default: pause)
//           CGetServiceInfo_pause                50 ms / 'C' --> gettingSerialNumber
//           CGetServiceInfo_gettingSerialNumber  done / 'N' --> gettingChassisNumber
//           CGetServiceInfo_gettingChassisNumber done / 'D' --> gettingProductionDate
//           CGetServiceInfo_gettingProductionDate done / commandDone, finish --> idle
//         failures and timeouts of gettingVersions and gettingNumbers --> sendingCommandFailed
//       CGetServiceInfo_terminationPrepared
//
// The number states keep their historical names: the chassis number is read in
// gettingSerialNumber and the serial number in gettingChassisNumber. The pause is the message
// timer, started periodic on entry and stopped on exit, so only its first expiry counts. Runs on
// the stitch-regulator subsystem's thread.
#pragma once

#include "runtime/MSGI/CMsgTimer.h"
#include "stitch_regulator/ASL/CZltCompositeCommand.h"

namespace ASL
{

class CGetChassisNumber;
class CGetProductionDate;
class CGetSerialNumber;
class CGetVersion;

class CGetServiceInfo : public CZltCompositeCommand, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned PAUSE_MS = 50;

    CGetServiceInfo(OMThread* thread, CZLTReader& reader, CZLTWriter& writer);
    ~CGetServiceInfo() override;

    void setChassisNumberCommand(CGetChassisNumber* command) { m_chassis = command; }
    void setProductionDateCommand(CGetProductionDate* command) { m_date = command; }
    void setSerialNumberCommand(CGetSerialNumber* command) { m_serial = command; }
    void setVersionCommand(CGetVersion* command) { m_version = command; }

    using CZltCompositeCommand::start;
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;

    void receive(const MSGI::CMsgTimer& message) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

private:
    void buildStates();
    void queueVersion(char type);

    CGetChassisNumber* m_chassis = nullptr;
    CGetProductionDate* m_date = nullptr;
    CGetSerialNumber* m_serial = nullptr;
    CGetVersion* m_version = nullptr;
};

} // namespace ASL
