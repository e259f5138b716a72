// What the output streamers over a typed writer share: the writer, the context that forwards
// every declared attribute (to the streamer itself or to a wrapper around it), the reference
// list, and the writer's position, flush and raw characters. Values reach the writer only
// while it is ok. The formats differ only in how they frame the values. Used on the thread
// that writes; the writer and the reference list stay the caller's.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <vector>

namespace SERI
{

class AWriterStreamer : public IOutputStreamer
{
public:
    ISerContext& getContext() override { return m_context; }
    void releaseContext() override {}
    std::vector<IReference*>* getReferenceList() override { return m_references; }
    void flush() override;
    int getCurrentPos() override;
    void setCurrentPos(int position) override;
    void writeChars(const char* data, int length) override;

protected:
    // The context forwards to contextTarget: the streamer itself or the wrapper that owns it.
    AWriterStreamer(BTI::ITypedWriter* writer, IStreamer* contextTarget,
                    std::vector<IReference*>* references)
        : m_context(contextTarget), m_references(references), m_writer(writer)
    {
    }

    BTI::ITypedWriter* getWriter() const { return m_writer; }
    // The writer's typed write of the same type, when the writer is ok.
    template <typename T> void put(const T& value)
    {
        TCSI_ASSERT(m_writer != nullptr);
        if (m_writer->isOk())
            m_writer->write(value);
    }

private:
    CSContext m_context;
    std::vector<IReference*>* m_references;
    BTI::ITypedWriter* m_writer;
};

} // namespace SERI
