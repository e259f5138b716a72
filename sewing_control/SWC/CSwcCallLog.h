// The record of the calls that reach the sewing controller's stand-in parts (the stitch
// production's main drive, worker, operations and callbacks, and the control half's parts that
// later work completes). A stand-in writes one line per call it takes, "<part>.<operation>" with
// its arguments; the log keeps lines only while recording is on, so the machine program, which
// never switches it on, keeps nothing. Tests switch it on, read it and switch it off.
//
// Process-wide; any thread (the parts themselves run on the sewing controller thread).
#pragma once

#include <string>
#include <vector>

namespace SWC
{

class CSwcCallLog
{
public:
    CSwcCallLog() = delete;

    // Starts (true) or stops recording; both empty the log.
    static void setRecording(bool on);
    static bool isRecording();
    static void add(const std::string& line);
    // The lines recorded since the last take, in order; the log is emptied.
    static std::vector<std::string> take();
};

} // namespace SWC
