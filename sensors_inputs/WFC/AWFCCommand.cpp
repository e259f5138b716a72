/*
 * Keeps the executor, reader and writer that a command is given and passes its reports, reads and
 * writes on to them. The setters refuse null and each use asserts its pointer first, so a command
 * must be fully wired before it runs.
 */
#include "sensors_inputs/WFC/AWFCCommand.h"

#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCWriter.h"
#include "sensors_inputs/WFC/ICommandExecutor.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace WFC
{

void AWFCCommand::setExecutor(ICommandExecutor* executor)
{
    TCSI_ASSERT(executor != nullptr);
    m_executor = executor;
}

void AWFCCommand::setReader(CWFCReader* reader)
{
    TCSI_ASSERT(reader != nullptr);
    m_reader = reader;
}

void AWFCCommand::setWriter(CWFCWriter* writer)
{
    TCSI_ASSERT(writer != nullptr);
    m_writer = writer;
}

void AWFCCommand::reportExecuted()
{
    TCSI_ASSERT(m_executor != nullptr);
    m_executor->onCommandExecuted();
}

void AWFCCommand::reportExecutionFailed()
{
    TCSI_ASSERT(m_executor != nullptr);
    m_executor->onCommandExecutionFailed();
}

void AWFCCommand::write(const char* buffer, uint32_t length)
{
    TCSI_ASSERT(m_writer != nullptr);
    // The command hands itself over as the callback, so the outcome comes back to its own
    // operations.
    m_writer->write(buffer, length, this);
}

void AWFCCommand::read(char* buffer, uint32_t length)
{
    TCSI_ASSERT(m_reader != nullptr);
    m_reader->read(buffer, length, this);
}

} // namespace WFC
