// What the foot control's set message keeps process-wide of the last one delivered, back to a new
// process's: state 0, value 0. The start-up routine's teardown calls it once no thread sends any
// more, so that a later start in this process (a test's next machine) does not begin with the
// pedal this machine ended with.
#pragma once

namespace MSSI
{

void forgetLastSet();

} // namespace MSSI
