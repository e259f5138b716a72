// The base of every exchange with the stitch-regulator foot: one request written, one reply of
// a length known in advance read, with the retry rules every command shares.
//
// A run: the runner resets the counters (only when it takes the command from its queue) and
// calls execute, which stores the caller and the runner, writes the request and reads the reply.
// Then one of these ends the read:
//   - the reply: checkReply passes the result to the caller and calls finish, or calls
//     onReplyError for a malformed reply;
//   - the timeout: the reader has reset the device; onTimeout;
//   - a UART error: the reader has reset the device and decided whether a retry is allowed;
//     onStreamError.
// A rejected reply and a timeout are each repeated twice at most (separate counters), a stream
// error as long as the reader allows it, without a counter; the last failure tells the caller
// commandFailed or commandTimeout and then finishes. The caller always hears the outcome before
// the runner hears that the command ended.
//
// A cancelled run is detached: caller and runner are forgotten, so what the command still
// reports of that run reaches nobody. Commands live as long as the controller that made them
// and run on the stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/IZLTReaderCB.h"
#include "stitch_regulator/ASL/IZLTWriterCB.h"

#include <cstdint>

namespace ASL
{

class CZLTReader;
class CZLTWriter;
class IZLTFootCB;
class IZltCommandExecutor;

class CZltCommand : public IZLTReaderCB, public IZLTWriterCB
{
public:
    // Repetitions of a run after rejected replies, and after timeouts.
    static constexpr uint16_t MAX_RETRIES = 2;

    CZltCommand(CZLTReader& reader, CZLTWriter& writer);
    ~CZltCommand() override = default;
    CZltCommand(const CZltCommand&) = delete;
    CZltCommand& operator=(const CZltCommand&) = delete;

    // Every command overrides it, normally with checkReply.
    void onStreamRead() override {}
    void onTimeout() override;
    void onStreamError(bool retry) override;
    // Commands wait only for their reply.
    void onStreamWritten() override {}

    // Starts one run for the caller, run by the executor.
    virtual void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) = 0;
    // name and firstByte are for the diagnostics only.
    virtual void onReplyError(const char* name, char firstByte);
    // Tells the executor that the run has ended.
    virtual void finish();
    virtual void checkReply() {}

    void resetRetryCounters();
    // Forgets caller and executor of the current run.
    void detach();

    uint16_t getReplyErrorRetries() const { return m_replyErrorRetries; }
    uint16_t getTimeoutRetries() const { return m_timeoutRetries; }
    IZLTFootCB* getCaller() const { return m_caller; }
    IZltCommandExecutor* getExecutor() const { return m_executor; }

protected:
    // The part of execute every command shares: keeps caller and executor.
    void begin(IZLTFootCB* callback, IZltCommandExecutor* executor);
    // Writes the request and reads the reply into the buffer with the timeout.
    void exchange(const char* request, int requestLength, char* reply, int replyLength,
                  int timeoutMs);
    // The caller's commandFailed, then finish.
    void fail();
    // The caller's commandDone, then finish.
    void succeed();
    // Releases the writer and asks the executor for another run, without a counter.
    void runAgain();
    // Traces the rejected reply (the command, the byte received and what was expected).
    static void traceRejected(const char* name, unsigned char received, const char* expected);
    // Traces the rejected reply and applies the reply-error rule.
    void rejectReply(const char* name, unsigned char received, const char* expected);
    void countTimeoutRetry() { ++m_timeoutRetries; }
    CZLTReader& getReader() const { return m_reader; }
    CZLTWriter& getWriter() const { return m_writer; }

private:
    uint16_t m_replyErrorRetries = 0;
    uint16_t m_timeoutRetries = 0;
    CZLTReader& m_reader;
    CZLTWriter& m_writer;
    IZLTFootCB* m_caller = nullptr;
    IZltCommandExecutor* m_executor = nullptr;
};

} // namespace ASL
