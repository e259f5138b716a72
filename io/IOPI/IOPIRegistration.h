// Start-up registration of the I/O point package's serialisable classes: the fifteen stepper
// ramp strategies, by class name, with the global class factory.
#pragma once

namespace IOPI
{

// Once per process (a second call is a broken invariant of the factory).
void registerStrategyCreators();

} // namespace IOPI
