// The process-wide stores of what messages told last: the last value of every published
// parameter, the system mode, the condition items' states, the drive's state, the last message of
// each class that keeps one. They outlive a machine, so a machine's end must empty them: a next
// machine started in the same process (a test's next boot) would otherwise begin believing what
// the one before last heard, and a state it publishes that equals the remembered one would not
// even be delivered.
//
// Each store registers the function that empties it once, when its code is loaded or its store is
// first made; the start-up routine's teardown calls forgetLastStates once no thread sends any more.
#pragma once

namespace MSGI
{

// Registers the function that empties one store; a function registered before is kept once.
// Answers true, so that a source file can register at its start:
//     const bool g_registeredLastFeed = MSGI::registerLastState(&forgetLastFeed);
bool registerLastState(void (*forget)());

// Empties every registered store. The functions run outside the registry's lock (they take the
// locks of their own stores), in the order of their registration.
void forgetLastStates();

} // namespace MSGI
