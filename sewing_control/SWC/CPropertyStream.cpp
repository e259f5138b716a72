/*
 * Carries one layer's property bytes between an element tree packer and a stream, as a length
 * followed by the raw bytes. capture fills m_data from the packer and write stores it; read brings
 * it back and apply hands it to a packer. removeParameter rewrites the held bytes through
 * CCombinationLayerStreamer. write and read set m_length, while capture and removeParameter leave
 * it as it was.
 */
#include "sewing_control/SWC/CPropertyStream.h"

#include "pattern_processor/USP/IElementTreePacker.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "sewing_control/SWC/CCombinationLayerStreamer.h"

#include <algorithm>
#include <string>

namespace SWC
{

void CPropertyStream::write(SERI::IOutputStreamer& out)
{
    m_length = static_cast<uint32_t>(m_data.size());
    if (!out.isOk())
        return;
    out.write(m_length);
    if (out.isOk() && !m_data.empty())
        out.writeChars(m_data.data(), static_cast<int>(m_data.size()));
}

void CPropertyStream::read(SERI::IInputStreamer& in)
{
    m_data.clear();
    m_length = 0;
    if (!in.isOk())
        return;
    const std::string who = std::string(CLASS_NAME) + " " + std::to_string(m_objectId);
    uint32_t length = 0;
    in.read(length);
    if (!in.isOk())
    {
        in.setState(SERI::IStreamer::eReadWriteError);
        SERI::reportReadWriteError(in.getCurrentPos(),
                                   (who + ": the record has no length").c_str());
        return;
    }
    // Checked before any content is read, so a corrupt length ends here and the loop below
    // collects at most MAX_LENGTH bytes.
    if (length > MAX_LENGTH)
    {
        in.setState(SERI::IStreamer::eBadFormat);
        SERI::reportFormatError(in.getCurrentPos(),
                                (who + ": length " + std::to_string(length) + " above the limit " +
                                 std::to_string(MAX_LENGTH))
                                    .c_str());
        return;
    }
    char chunk[CHUNK];
    // Growing chunk by chunk ties the memory used to the bytes that really arrive, not to the
    // length the record claims.
    while (m_data.size() < length && in.isOk())
    {
        const int wanted = static_cast<int>(std::min<std::size_t>(CHUNK, length - m_data.size()));
        const int got = in.readChars(chunk, wanted);
        if (got <= 0)
            break;
        m_data.append(chunk, static_cast<std::size_t>(std::min(got, wanted)));
    }
    // A short record is dropped whole: m_data is emptied and m_length stays 0, so apply has no
    // partial block to hand on.
    if (m_data.size() != length)
    {
        const std::size_t held = m_data.size();
        m_data.clear();
        in.setState(SERI::IStreamer::eReadWriteError);
        SERI::reportReadWriteError(in.getCurrentPos(),
                                   (who + ": the record holds " + std::to_string(held) + " of " +
                                    std::to_string(length) + " bytes")
                                       .c_str());
        return;
    }
    m_length = length;
}

void CPropertyStream::capture(USP::IElementTreePacker& packer, int layer)
{
    m_data.clear();
    packer.getProperties(layer, m_data);
}

void CPropertyStream::apply(USP::IElementTreePacker& packer, int layer)
{
    // Without bytes the packer is not called at all, so its properties are left untouched.
    if (!m_data.empty())
        packer.setProperties(layer, m_data);
}

bool CPropertyStream::removeParameter(int32_t parameterId)
{
    CCombinationLayerStreamer layer(parameterId);
    if (!layer.readBlock(m_data))
        return false;
    // Built in a separate string, so a failed read or write leaves m_data unchanged.
    std::string rewritten;
    if (!layer.writeBlock(rewritten))
        return false;
    m_data = std::move(rewritten);
    return true;
}

} // namespace SWC
