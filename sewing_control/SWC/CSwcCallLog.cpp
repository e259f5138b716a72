// The record of the stand-in parts' calls: a list under one mutex, kept only while recording.
#include "sewing_control/SWC/CSwcCallLog.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace SWC
{

namespace
{

// Changed only under the mutex, together with the list, but read without it, so that a call costs
// one atomic read while nothing is recorded.
std::atomic<bool> s_recording{false};

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& recordedLines()
{
    static std::vector<std::string> recorded;
    return recorded;
}

} // namespace

void CSwcCallLog::setRecording(bool on)
{
    std::lock_guard<std::mutex> lock(logMutex());
    recordedLines().clear();
    s_recording = on;
}

bool CSwcCallLog::isRecording()
{
    return s_recording;
}

void CSwcCallLog::add(const std::string& line)
{
    if (!s_recording)
        return;
    std::lock_guard<std::mutex> lock(logMutex());
    // Asked again under the lock: recording may have stopped since the first test, and the line
    // would then land in a log that was just emptied.
    if (s_recording)
        recordedLines().push_back(line);
}

std::vector<std::string> CSwcCallLog::take()
{
    std::lock_guard<std::mutex> lock(logMutex());
    std::vector<std::string> taken;
    taken.swap(recordedLines());
    return taken;
}

} // namespace SWC
