// How a command supplier strategy switches the supplier that holds it: back-stepping asks for
// restoring when it finds the history empty, restoring asks for regular sewing once it has
// handed out the newest entry. The interface's own bodies are never meant to run. Sewing
// controller thread.
#pragma once

namespace SWC
{

class CSwcCommandSupplierCB
{
public:
    virtual ~CSwcCommandSupplierCB() = default;

    // Broken invariants here; the command supplier overrides both.
    virtual void startBackSteppingRestoring();
    virtual void startRegularSewing();
};

} // namespace SWC
