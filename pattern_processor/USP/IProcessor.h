// The stitch processor as the rest of the machine software sees it: the one object through
// which the sewing controller has a combination checked and prepared and takes its stitch
// commands. The package manager creates and wires it; its operations grow with the processor.
#pragma once

namespace USP
{

class IProcessor
{
public:
    virtual ~IProcessor() = default;
};

} // namespace USP
