// Makes the tree editor's edit commands by name. The package manager creates it and hands it
// to the editor; its operations grow with the edit commands.
#pragma once

namespace USP
{

class IEditCommandFactory
{
public:
    virtual ~IEditCommandFactory() = default;
};

} // namespace USP
