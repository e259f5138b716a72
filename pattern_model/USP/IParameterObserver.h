// Told by the processor, per parameter id, that a published control link or state output
// changed its range, scope or value. The sewing controller implements it; the model only
// defines it.
#pragma once

namespace USP
{

class IParameterObserver
{
public:
    virtual ~IParameterObserver() = default;
    virtual void changeRange(int parameterId) = 0;
    virtual void changeScope(int parameterId) = 0;
    virtual void changeValue(int parameterId) = 0;
    virtual void enterScope(int parameterId) = 0;
    virtual void exitScope(int parameterId) = 0;
};

} // namespace USP
