// One stored settings layer of a stitch read into plain parameter sets, without any pattern
// tree, and written back with one parameter left out of every set. The layer is the byte block
// the element tree packer writes for one layer: an object "Properties" holding the collection
// "Properties", one item "dummy" per element, each the element's values of the layer (an
// element without values of its own gives an item of size 0). Whatever layer the values came
// from, they are held in layer DEFAULT of the sets and written from there again, so the block
// keeps its content apart from the removed parameter.
//
// Lives for one removal on the thread of its caller (the persistence update of the stored
// stitch settings); no locks.
#pragma once

#include "parameters/PARI/CRwParamSet.h"
#include "serialisation/SERI/ICollectionAttribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SWC
{

class CCombinationLayerStreamer : public SERI::ICollectionAttribute
{
public:
    explicit CCombinationLayerStreamer(int32_t parameterId);

    // Drops the sets of an earlier read, then reads one set per element until the element
    // count the reading framework set is reached or the input fails; a read that stops early
    // keeps what it read, and the caller sees the failure in the input's state.
    void read(SERI::IInputStreamer& in) override;
    // Removes the parameter from every set and writes the sets. The element count must equal
    // the number of sets held (a broken invariant otherwise). The parameter stays removed.
    void write(SERI::IOutputStreamer& out) override;

    // The whole block in the binary object format, framed as the packer frames it. Each answers
    // whether the stream stayed ok; a failed read leaves the sets read so far.
    bool readBlock(const std::string& bytes);
    bool writeBlock(std::string& bytes);

    int32_t getParameterId() const { return m_parameterId; }
    const std::vector<std::unique_ptr<PARI::CRwParamSet>>& getParameterSets() const
    {
        return m_parameterSets;
    }

private:
    int32_t m_parameterId;
    std::vector<std::unique_ptr<PARI::CRwParamSet>> m_parameterSets;
};

} // namespace SWC
