// One parameter layer of every combination, pattern and segment of a tree as a collection:
// one item per such element in walk order (each element before its children), each the
// element's own values of the layer ("dummy"), an empty item for an element without own
// properties. Actions carry no item.
//
// Reading applies values only to parameters an element already holds; extra items are read
// and dropped, missing ones leave the elements as they are. A combination's repeat count is
// reset to 0 in its TEMP layer after its item is read: a loaded combination starts its
// repetitions afresh. Used on the thread that streams the tree.
#pragma once

#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/ICollectionAttribute.h"

namespace USP
{

class CPropertyLayerStreamer : public SERI::ICollectionAttribute
{
public:
    // An empty root is a programming error.
    CPropertyLayerStreamer(const char* name, const AElementPtr& root, int layer);

    void read(SERI::IInputStreamer& streamer) override;
    void write(SERI::IOutputStreamer& streamer) override;

    const AElementPtr& getRoot() const { return m_root; }
    void setRoot(const AElementPtr& root) { m_root = root; }

    // The number of elements of the walk from the root that are no actions; 0 for none.
    static int countElements(AElement* root);

private:
    AElementPtr m_root;
    int m_layer;
};

} // namespace USP
