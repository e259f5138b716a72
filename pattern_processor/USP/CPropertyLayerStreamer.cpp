#include "pattern_processor/USP/CPropertyLayerStreamer.h"

#include "parameters/PARI/CParameterSetValueStreamer.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/PropertyGeneration.h"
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

// Calls visit, until it answers false, for each element above the actions in the order of the
// depth-first walk of CElementPointer from root (parent before children, siblings up to the
// first missing one). The actions are only looked at for their type, not walked through from
// the root each time as the pointer does, which matters in trees of many actions.
template <typename Visit> void forEachAboveActions(AElement* root, Visit visit)
{
    const auto above = [](AElement* element) { return element->getType() < AElement::TYPE_ACTION; };
    if (root == nullptr || (above(root) && !visit(root)))
        return;
    for (int p = 0; AElement* pattern = root->getChild(p); ++p)
    {
        if (above(pattern) && !visit(pattern))
            return;
        for (int s = 0; AElement* segment = pattern->getChild(s); ++s)
        {
            if (above(segment) && !visit(segment))
                return;
            for (int a = 0; AElement* action = segment->getChild(a); ++a)
                if (above(action) && !visit(action))
                    return;
        }
    }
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
    forEachAboveActions(root, [&count](AElement*) {
        ++count;
        return true;
    });
    return count;
}

void CPropertyLayerStreamer::write(SERI::IOutputStreamer& streamer)
{
    PARI::CRwParamSet scratch;
    int written = 0;
    forEachAboveActions(m_root.get(), [&](AElement* element) {
        if (written >= getSize() || !streamer.isOk())
        {
            return false;
        }
        PARI::CRwParamSet* own = element->getPropertySet();
        streamLayerItem(streamer, own != nullptr ? *own : scratch, m_layer);
        ++written;
        return true;
    });
}

void CPropertyLayerStreamer::read(SERI::IInputStreamer& streamer)
{
    int read = 0;
    forEachAboveActions(m_root.get(), [&](AElement* element) {
        if (read >= getSize() || !streamer.isOk())
        {
            return false;
        }
        PARI::CRwParamSet scratch;
        PARI::CRwParamSet* own = element->getPropertySet();
        PARI::CRwParamSet& set = own != nullptr ? *own : scratch;
        streamLayerItem(streamer, set, m_layer);
        // The layer may have brought properties the element did not have.
        propertiesChanged();
        ++read;
        PARI::CParameterHandle count = set.getParameter(PARI::SEW_COMBINATION_REPEAT_COUNT);
        if (!count.isNull())
        {
            count->setTempValue(new PARI::CVariant(int32_t(0)));
        }
        return true;
    });
    for (; read < getSize() && streamer.isOk(); ++read)
    {
        PARI::CRwParamSet scratch;
        streamLayerItem(streamer, scratch, m_layer);
    }
}

} // namespace USP
