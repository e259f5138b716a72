#include "serialisation/SERI/SERIStreamErrors.h"

#include "platform/win/WinFiles.h"
#include "serialisation/SERI/IStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>
#include <string>

namespace SERI
{

namespace
{
std::atomic<StreamErrorReporter> g_formatErrorReporter{nullptr};
std::atomic<StreamErrorReporter> g_readWriteErrorReporter{nullptr};

void seriStreamErrorsInstall(std::atomic<StreamErrorReporter>& slot, StreamErrorReporter reporter)
{
    TCSI_ASSERT(reporter != nullptr);
    StreamErrorReporter expected = nullptr;
    const bool first = slot.compare_exchange_strong(expected, reporter);
    TCSI_ASSERT(first);
}

thread_local int t_quietScopes = 0;
} // namespace

CQuietStreamErrors::CQuietStreamErrors()
{
    ++t_quietScopes;
}

CQuietStreamErrors::~CQuietStreamErrors()
{
    --t_quietScopes;
}

void reportFormatError(int position, const char* name)
{
    StreamErrorReporter reporter = g_formatErrorReporter.load();
    if (reporter != nullptr && t_quietScopes == 0)
        reporter(position, name);
}

void reportReadWriteError(int position, const char* name)
{
    StreamErrorReporter reporter = g_readWriteErrorReporter.load();
    if (reporter != nullptr && t_quietScopes == 0)
        reporter(position, name);
}

void refuseValue(IStreamer& streamer, const std::string& what)
{
    if (streamer.getState() != IStreamer::eOk)
        return;
    streamer.setState(IStreamer::eBadFormat);
    reportFormatError(streamer.getCurrentPos(), what.c_str());
}

void setFormatErrorReporter(StreamErrorReporter reporter)
{
    seriStreamErrorsInstall(g_formatErrorReporter, reporter);
}

void setReadWriteErrorReporter(StreamErrorReporter reporter)
{
    seriStreamErrorsInstall(g_readWriteErrorReporter, reporter);
}

namespace
{
thread_local CStreamFileScope* t_innermostScope = nullptr;
} // namespace

CStreamFileScope::CStreamFileScope(std::string file)
    : m_file(std::move(file)), m_outer(t_innermostScope), m_head(&t_innermostScope)
{
    t_innermostScope = this;
}

CStreamFileScope::~CStreamFileScope()
{
    // Scopes end in the order they began on their thread; one that ends out of order only
    // takes itself out of its thread's chain.
    CStreamFileScope** link = m_head;
    while (*link != nullptr && *link != this)
        link = &(*link)->m_outer;
    if (*link == this)
        *link = m_outer;
}

std::string CStreamFileScope::current()
{
    return t_innermostScope != nullptr ? t_innermostScope->m_file : std::string();
}

void reportRefusedPath(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    WinFiles::setLastError("refused '" + text + "': it would leave its folder");
    reportReadWriteError(-1, text.c_str());
}

} // namespace SERI
