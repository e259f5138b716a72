// A command of the radio receiver's byte protocol: an exchange of writes and reads through the
// wireless foot control's writer and reader, started by executeCommand and ended by one report
// to its executor. Commands never touch the channel themselves; everything runs on the wireless
// foot control's thread.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

namespace WFC
{

class CWFCReader;
class CWFCWriter;
class CWirelessFootControl;
class ICommandExecutor;

class IWFCCommand
{
public:
    virtual ~IWFCCommand() = default;
    // Both release the token at once.
    virtual void initialize(SYMI::CStepTokenPtr token) = 0;
    virtual void prepareTerminate(SYMI::CStepTokenPtr token) = 0;
    virtual bool terminate() = 0;
    virtual bool resolveRelations() = 0;
    virtual void executeCommand() = 0;
    virtual ICommandExecutor* getExecutor() = 0;
    // A read or write of the command ended without data.
    virtual void onAborted() = 0;
    virtual void onReadDone(int received) = 0;
    virtual void onReadTimeout() = 0;
    virtual void onWriteDone() = 0;
    virtual void setOwner(CWirelessFootControl* owner) = 0;
    // Null is a broken invariant.
    virtual void setExecutor(ICommandExecutor* executor) = 0;
    virtual void setReader(CWFCReader* reader) = 0;
    virtual void setWriter(CWFCWriter* writer) = 0;
};

} // namespace WFC
