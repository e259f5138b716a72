/*
 * Decodes one layer's byte block into parameter sets and encodes them again without one parameter.
 * readBlock and writeBlock wrap this collection in a CLayerBlock and stream that object, which
 * leads back into read or write here. Both directions pass each set through streamItem, so they
 * agree on item name and layer. The sets stay in the object between calls, so writeBlock writes
 * what the last readBlock left.
 */
#include "sewing_control/SWC/CCombinationLayerStreamer.h"

#include "parameters/PARI/CParameterSetValueStreamer.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SWC
{

namespace
{

// The object around the collection, as the element tree packer writes a layer.
class CLayerBlock : public SERI::IComplexType
{
public:
    explicit CLayerBlock(CCombinationLayerStreamer& layer) : m_layer(layer) {}
    const char* getName() const override { return "Properties"; }
    void serializeAttributes(SERI::ISerContext& context) override { context.serialize(m_layer); }
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}

private:
    CCombinationLayerStreamer& m_layer;
};

// Serves both directions: the item is bound to the given set, and the streamer's context decides
// whether values go into it or come out of it. Each getContext is paired with a releaseContext
// once the item is done.
void streamItem(SERI::IStreamer& streamer, PARI::CRwParamSet& set)
{
    SERI::ISerContext& context = streamer.getContext();
    PARI::CParameterSetValueStreamer item("dummy", set, PARI::DEFAULT);
    context.serialize(item);
    streamer.releaseContext();
}

} // namespace

CCombinationLayerStreamer::CCombinationLayerStreamer(int32_t parameterId)
    : SERI::ICollectionAttribute("Properties", 0), m_parameterId(parameterId)
{
}

void CCombinationLayerStreamer::read(SERI::IInputStreamer& in)
{
    m_parameterSets.clear();
    // Each item takes at least its count from the stream, so a count beyond the data ends
    // with the data: the sets made stay bounded by the bytes read.
    for (int32_t i = 0; i < getSize() && in.isOk(); ++i)
    {
        m_parameterSets.push_back(std::make_unique<PARI::CRwParamSet>());
        streamItem(in, *m_parameterSets.back());
    }
}

void CCombinationLayerStreamer::write(SERI::IOutputStreamer& out)
{
    // The element count lives in the base class, apart from the vector, so the two are compared
    // before anything is written.
    TCSI_ASSERT(getSize() >= 0 && static_cast<std::size_t>(getSize()) == m_parameterSets.size());
    for (const std::unique_ptr<PARI::CRwParamSet>& set : m_parameterSets)
    {
        TCSI_ASSERT(set != nullptr);
        set->removeParameter(static_cast<int16_t>(m_parameterId));
        streamItem(out, *set);
    }
}

bool CCombinationLayerStreamer::readBlock(const std::string& bytes)
{
    // Clears the count together with the sets, so a block that fails before its count is read
    // leaves zero elements for zero sets.
    setSize(0);
    m_parameterSets.clear();
    static const char none = 0;
    SERI::CBinaryBufferReader reader(bytes.empty() ? &none : bytes.data(),
                                     static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj in(&reader, nullptr);
    CLayerBlock block(*this);
    in.stream(static_cast<SERI::IComplexType&>(block));
    return in.isOk() && in.getState() == SERI::IStreamer::eOk;
}

bool CCombinationLayerStreamer::writeBlock(std::string& bytes)
{
    SERI::CBinaryBufferWriter writer(&bytes);
    SERI::CObj2ByteStream out(&writer, nullptr);
    CLayerBlock block(*this);
    out.stream(static_cast<SERI::IComplexType&>(block));
    // Flushed before the state is asked, so an error raised by the flush still counts in the
    // answer.
    out.flush();
    return out.isOk();
}

} // namespace SWC
