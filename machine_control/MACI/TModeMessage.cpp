/*
 * Gives the mode messages their send trace: traceModeSend, which TModeMessage calls with its two
 * numbers, writes one line to the channel's zone, with the mode made readable by modeText.
 */
#include "machine_control/MACI/TModeMessage.h"

#include "runtime/MSGI/IMsgChannel.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace MACI
{

std::string modeText(int32_t runMode, int32_t subMode)
{
    // The bounds include the LAST_ values, so a message left at its defaults is still looked up by
    // name; run mode -1 with sub-mode 3 gives "-1::3".
    if (runMode >= 0 && runMode <= SYMI::LAST_RUNMODE && subMode >= 0 &&
        subMode <= SYMI::LAST_SUBMODE)
    {
        return SYMI::getRunModeName(static_cast<SYMI::ERunModes>(runMode),
                                    static_cast<SYMI::ESYMISubModes>(subMode));
    }
    return std::to_string(runMode) + "::" + std::to_string(subMode);
}

void traceModeSend(MSGI::IMessage& message, int32_t runMode, int32_t subMode)
{
    MSGI::IMsgChannel* channel = message.getSentChannel();
    // Leaving before the writer is fetched spares building the text when Info is off.
    if (channel == nullptr || !channel->getZone().isEnabled(TCSI::eInfo))
    {
        return;
    }
    RcPtr<BTI::ITypedWriter> writer;
    channel->getZone().getWriter(writer, TCSI::eInfo, TCSI::eOut);
    writer->write(message.getSerialNumber())
        .write(" >>> ")
        .write(channel->getSenderName(message.getSender()))
        .write(": ")
        .write(message.getName())
        .write(" ")
        .write(modeText(runMode, subMode));
}

} // namespace MACI
