// The two process-wide stream error reporters. Every streamer that fails sets its own state
// (2 read or write failure, 3 bad format) and then reports here, with the position of its
// reader or writer and, where it has one, the expected class name, the attribute name or the
// refused path. A reporter is installed once; without one a report does nothing. A report
// neither stops nor changes the streamer. Any thread; installation precedes use.
#pragma once

#include <string>

namespace SERI
{

using StreamErrorReporter = void (*)(int position, const char* name);

void reportFormatError(int position, const char* name);
void reportReadWriteError(int position, const char* name);

// A second installation or a null reporter is a broken invariant.
void setFormatErrorReporter(StreamErrorReporter reporter);
void setReadWriteErrorReporter(StreamErrorReporter reporter);

class IStreamer;

// Refuses a value a streamer read that its reader cannot take (an id outside its range, one
// given twice): the streamer's state becomes bad format and the value is reported at the
// streamer's position, unless an earlier failure is already visible.
void refuseValue(IStreamer& streamer, const std::string& what);

// A file or member name from outside that would leave its folder: reported as a read/write
// error at position -1 with the name, and remembered for the calling thread as the host
// layer's last error.
void reportRefusedPath(const char* path);

// While one lives on a thread, the thread's stream errors are not reported: what its readers
// read is given up on purpose (a script load the machine stops, or one refused and said
// already), and the rest of the file is no news. Scopes nest; a scope belongs to the thread
// that made it.
class CQuietStreamErrors
{
public:
    CQuietStreamErrors();
    ~CQuietStreamErrors();
    CQuietStreamErrors(const CQuietStreamErrors&) = delete;
    CQuietStreamErrors& operator=(const CQuietStreamErrors&) = delete;
};

// While it lives, the file its thread is reading, for reporters to name: the object file
// readers hold one. Scopes nest; the innermost names the file. A scope belongs to the thread
// that made it.
class CStreamFileScope
{
public:
    explicit CStreamFileScope(std::string file);
    ~CStreamFileScope();
    CStreamFileScope(const CStreamFileScope&) = delete;
    CStreamFileScope& operator=(const CStreamFileScope&) = delete;

    // The file of the calling thread's innermost scope; empty when there is none.
    static std::string current();

private:
    std::string m_file;
    CStreamFileScope* m_outer;
    CStreamFileScope** m_head;
};

} // namespace SERI
