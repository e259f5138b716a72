// Whoever wants to hear that the processor changed the parameter behind a control link: the
// elements of the tree and the stitch processor. Called synchronously on the thread that
// changed the value, with the parameter's id.
#pragma once

namespace USP
{

class IControlLinkObserver
{
public:
    virtual ~IControlLinkObserver() = default;
    virtual void controlLinkChanged(int parameterId) = 0;
};

} // namespace USP
