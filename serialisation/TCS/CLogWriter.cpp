#include "serialisation/TCS/CLogWriter.h"

#include "serialisation/TCS/CLogController.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace TCS
{

CSMALLOBJECTPOOL_DEFINE(CLogWriter)

CLogWriter::CLogWriter(CLogController* controller) : m_controller(controller)
{
    TCSI_ASSERT(controller != nullptr);
    start();
}

CLogWriter::~CLogWriter()
{
    handOver();
}

void CLogWriter::flush()
{
    handOver();
    start();
}

void CLogWriter::start()
{
    m_bytes = RcPtr<std::string>(new std::string);
    m_writer = std::make_unique<SERI::CBinaryBufferWriter>(m_bytes.get());
}

void CLogWriter::handOver()
{
    // Ending the buffer writer moves its staged bytes into the string.
    m_writer.reset();
    // Nothing written: no event, and no start of the controller's tick.
    if (!m_bytes->empty())
        m_controller->post(m_bytes);
    m_bytes = RcPtr<std::string>();
}

} // namespace TCS
