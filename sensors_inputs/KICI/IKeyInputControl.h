// The key input control as other packages hold it, without knowing its class.
#pragma once

namespace KICI
{

class IKeyInputControl
{
public:
    virtual ~IKeyInputControl() = default;
};

} // namespace KICI
