/*
 * Passes flush, position and raw characters straight to the typed writer, which must not be null.
 * Unlike put, these calls do not ask isOk first.
 */
#include "serialisation/SERI/AWriterStreamer.h"

namespace SERI
{

void AWriterStreamer::flush()
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->flush();
}

int AWriterStreamer::getCurrentPos()
{
    TCSI_ASSERT(m_writer != nullptr);
    return m_writer->getCurrentPos();
}

void AWriterStreamer::setCurrentPos(int position)
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->setCurrentPos(position);
}

void AWriterStreamer::writeChars(const char* data, int length)
{
    TCSI_ASSERT(m_writer != nullptr);
    m_writer->writeChars(data, length);
}

} // namespace SERI
