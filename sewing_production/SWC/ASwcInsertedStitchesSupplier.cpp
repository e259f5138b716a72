/*
 * Places prepared relative stitches one after another, carrying the needle position in m_lastAbsX
 * from one command to the next. setCommands supplies the list and start the command to return to;
 * advance moves both iterators so that the last delivered stitch stays one behind the next. An
 * update swaps in a new start command and shifts the last delivered stitch by it, and later
 * stitches continue from there.
 */
#include "sewing_production/SWC/ASwcInsertedStitchesSupplier.h"

#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcCoordDistributorCB.h"

namespace SWC
{

ASwcInsertedStitchesSupplier::ASwcInsertedStitchesSupplier(bool placesUpdatedX)
    : m_placesUpdatedX(placesUpdatedX), m_next(m_commands.begin()),
      m_lastDelivered(m_commands.end())
{
}

void ASwcInsertedStitchesSupplier::reset()
{
    m_active = false;
    restart();
}

void ASwcInsertedStitchesSupplier::restart()
{
    m_next = m_commands.begin();
    m_lastDelivered = m_commands.end();
}

void ASwcInsertedStitchesSupplier::start(USP::CCommandPtr last)
{
    if (!last.isNull())
        m_startCommand = last;
}

void ASwcInsertedStitchesSupplier::setCommands(const std::list<USP::CCommandPtr>& commands)
{
    m_commands = commands;
    // Assigning the list can invalidate both iterators, so they are set anew at once.
    reset();
}

void ASwcInsertedStitchesSupplier::advance()
{
    // For a list A, B the first call gives next B and last delivered A, the second gives the end
    // and B.
    if (m_next != m_commands.end())
        ++m_next;
    if (m_lastDelivered == m_commands.end())
        m_lastDelivered = m_commands.begin();
    else
        ++m_lastDelivered;
}

USP::CCommandPtr ASwcInsertedStitchesSupplier::placed(const USP::CCommandPtr& stitch, double absX,
                                                      double relX) const
{
    double xMin = -10000.0;
    double xMax = 10000.0;
    CSWCHelper::getMachineRangeX(xMin, xMax);
    return USP::CCommand::create(USP::eSewDualLayered, absX, relX, stitch->getMyFFY(), xMin, xMax,
                                 stitch->getMyFFX());
}

USP::CCommandPtr ASwcInsertedStitchesSupplier::produceNextCommand()
{
    USP::CCommandPtr result;
    if (m_next != m_commands.end())
    {
        // With m_lastAbsX at 100, steps of 5 and -3 ask for 105 and then 102. A null entry uses up
        // its position and is answered with a null command.
        const USP::CCommandPtr stitch = *m_next;
        if (!stitch.isNull())
            result = placed(stitch, stitch->getMyRelX() + m_lastAbsX, stitch->getMyRelX());
        advance();
    }
    else
    {
        // Rewinding comes before the callback so that it does not undo a list or active flag the
        // callback sets.
        reset();
        if (m_callback != nullptr)
            m_callback->onSequenceFinished();
        result = m_startCommand;
    }
    if (!result.isNull())
        m_lastAbsX = result->getMyAbsX();
    return result;
}

void ASwcInsertedStitchesSupplier::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                      bool /*immediate*/, int /*parameterId*/,
                                                      USP::CCommandPtr command)
{
    if (command.isNull())
        return;
    // An update before the first delivery counts the first stitch as delivered; an empty list
    // stays at its end.
    if (m_lastDelivered == m_commands.end())
        advance();
    if (m_lastDelivered == m_commands.end())
        return;
    const USP::CCommandPtr delivered = *m_lastDelivered;
    getUspProcessor()->getUpdateCommands(commands);
    if (!commands.empty())
    {
        const USP::CCommandPtr first = commands.front();
        const double x = first.isNull() ? 0.0 : first->getMyAbsX();
        const USP::CCommandPtr updated =
            commands.size() >= 2 ? *std::next(commands.begin()) : commands.front();
        if (!updated.isNull())
        {
            if (!m_startCommand.isNull())
                updated->setMyBreakAtEnd(m_startCommand->getMyBreakAtEnd());
            if (m_placesUpdatedX)
                updated->setMyAbsX(x);
            m_startCommand = updated;
        }
    }
    commands.clear();
    // A null stitch would hand the distributor two null commands: nothing is answered instead.
    if (delivered.isNull())
        return;
    const double startAbsX = m_startCommand.isNull() ? 0.0 : m_startCommand->getMyAbsX();
    const double startRelX = m_startCommand.isNull() ? 0.0 : m_startCommand->getMyRelX();
    // A start at 50 and a stitch at 8 give 58; the relative parts are added the same way.
    const USP::CCommandPtr replaced =
        placed(delivered, delivered->getMyAbsX() + startAbsX, delivered->getMyRelX() + startRelX);
    commands.push_back(replaced);
    commands.push_back(replaced);
    m_lastAbsX = replaced->getMyAbsX();
}

} // namespace SWC
