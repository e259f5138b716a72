// What observes a model: widgets and derived models. The model calls modelChanged on each of its
// observers, synchronously, whenever its state really changed. Observers are not counted: each
// removes itself from the model before it goes away.
#pragma once

namespace UIF
{

class CUIFModel;

class CUIFModelCB
{
public:
    virtual ~CUIFModelCB() = default;
    // model is the one that changed.
    virtual void modelChanged(CUIFModel* model) { (void)model; }
};

} // namespace UIF
