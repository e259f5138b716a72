// Start-up registration of the I/O point package's serialisable classes: the fifteen stepper
// ramp strategies, by class name, with the global class factory, and the I/O script commands
// with the command factory.
#pragma once

namespace IOPI
{

// Once per process (a second call is a broken invariant of the factory).
void registerStrategyCreators();
// The I/O script commands, with the command factory (a later registration replaces).
void registerCommandCreators();
// The message classes of the package ("CMsgIOPBobbinRecognition").
void registerMessageCreators();

} // namespace IOPI
