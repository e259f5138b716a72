// What every wireless foot control command shares: its executor, reader and writer, the life
// cycle operations that have nothing to do, the callbacks passed on to the command's own
// operations, and the reports to the executor. A command derives from it and writes
// executeCommand, onReadDone and onWriteDone.
#pragma once

#include "sensors_inputs/WFC/IWFCCommand.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/IWFCWriterCB.h"

#include <cstdint>

namespace WFC
{

class AWFCCommand : public IWFCCommand, public IWFCReaderCB, public IWFCWriterCB
{
public:
    void initialize(SYMI::CStepTokenPtr) override {}
    void prepareTerminate(SYMI::CStepTokenPtr) override {}
    bool terminate() override { return true; }
    bool resolveRelations() override { return true; }
    ICommandExecutor* getExecutor() override { return m_executor; }
    void onAborted() override {}
    void onReadTimeout() override {}
    void setOwner(CWirelessFootControl*) override {}
    void setExecutor(ICommandExecutor* executor) override;
    void setReader(CWFCReader* reader) override;
    void setWriter(CWFCWriter* writer) override;

    // The callbacks of reader and writer.
    void onReadAborted() override { onAborted(); }
    void onWriteAborted() override { onAborted(); }

    virtual void reportExecuted();
    virtual void reportExecutionFailed();

protected:
    void write(const char* buffer, uint32_t length);
    void read(char* buffer, uint32_t length);

    ICommandExecutor* m_executor = nullptr;
    CWFCReader* m_reader = nullptr;
    CWFCWriter* m_writer = nullptr;
};

} // namespace WFC
