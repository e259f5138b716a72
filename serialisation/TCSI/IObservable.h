// A named live value (or a statechart's current state) that diagnostic readers can poll at any
// time without the owner's help: the owner registers it with CObservableRegistry, a reader
// hands the registry a typed writer and every observable writes itself into it.
#pragma once

namespace BTI
{
class ITypedWriter;
}

namespace TCSI
{

class IObservable
{
public:
    virtual ~IObservable() = default;
    virtual void writeValue(BTI::ITypedWriter& writer) = 0;
};

} // namespace TCSI
