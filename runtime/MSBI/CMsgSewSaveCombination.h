// Asks the sewing controller to save the combination through a storage catalog writer.
//
// A template over the catalog writer type, so that this package needs only its name; used as
// MSBI::CMsgSewSaveCombination.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

template <class Writer> class TMsgSewSaveCombination : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewSaveCombination, 38)

public:
    explicit TMsgSewSaveCombination(const RcHandle<Writer>& writer) : m_writer(writer) {}

    RcHandle<Writer> getWriter() const { return m_writer; }

private:
    RcHandle<Writer> m_writer;
};

} // namespace MSBI
