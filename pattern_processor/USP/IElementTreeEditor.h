// The element tree editor as the sewing controller sees it: the one entry through which the
// current combination's tree is changed by named edit commands. The package manager creates
// and wires it; its operations grow with the editor.
#pragma once

namespace USP
{

class IElementTreeEditor
{
public:
    virtual ~IElementTreeEditor() = default;
};

} // namespace USP
