#include "pattern_processor/USP/CPropertyLayerStreamer.h"

#include "parameters/PARI/CParameterSetValueStreamer.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementPointer.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace USP
{

namespace
{

void streamLayerItem(SERI::IStreamer& streamer, PARI::IParameterSet& set, int layer)
{
    SERI::ISerContext& context = streamer.getContext();
    PARI::CParameterSetValueStreamer item("dummy", set, layer);
    context.serialize(item);
    streamer.releaseContext();
}

} // namespace

CPropertyLayerStreamer::CPropertyLayerStreamer(const char* name, const AElementPtr& root, int layer)
    : SERI::ICollectionAttribute(name, 0), m_root(root), m_layer(layer)
{
    TCSI_ASSERT(!root.isNull());
    setSize(countElements(root.get()));
}

int CPropertyLayerStreamer::countElements(AElement* root)
{
    int count = 0;
    CElementPointer walk(root, false);
    for (AElement* element = walk.goToNext(); element != nullptr; element = walk.goToNext())
    {
        if (element->getType() < AElement::TYPE_ACTION)
        {
            ++count;
        }
    }
    return count;
}

void CPropertyLayerStreamer::write(SERI::IOutputStreamer& streamer)
{
    PARI::CRwParamSet scratch;
    int written = 0;
    CElementPointer walk(m_root.get(), false);
    for (AElement* element = walk.goToNext();
         element != nullptr && written < getSize() && streamer.isOk(); element = walk.goToNext())
    {
        if (element->getType() >= AElement::TYPE_ACTION)
        {
            continue;
        }
        PARI::CRwParamSet* own = element->getPropertySet();
        streamLayerItem(streamer, own != nullptr ? *own : scratch, m_layer);
        ++written;
    }
}

void CPropertyLayerStreamer::read(SERI::IInputStreamer& streamer)
{
    int read = 0;
    CElementPointer walk(m_root.get(), false);
    for (AElement* element = walk.goToNext();
         element != nullptr && read < getSize() && streamer.isOk(); element = walk.goToNext())
    {
        if (element->getType() >= AElement::TYPE_ACTION)
        {
            continue;
        }
        PARI::CRwParamSet scratch;
        PARI::CRwParamSet* own = element->getPropertySet();
        PARI::CRwParamSet& set = own != nullptr ? *own : scratch;
        streamLayerItem(streamer, set, m_layer);
        ++read;
        PARI::CParameterHandle count = set.getParameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
        if (!count.isNull())
        {
            count->setTempValue(new PARI::CVariant(int32_t(0)));
        }
    }
    for (; read < getSize() && streamer.isOk(); ++read)
    {
        PARI::CRwParamSet scratch;
        streamLayerItem(streamer, scratch, m_layer);
    }
}

} // namespace USP
