// What the package's messages keep process-wide of the last ones delivered, back to a new
// process's: no drive running, the start disabled by nobody. The start-up routine's teardown
// calls these once no thread sends any more, so that a later start in this process (a test's next
// machine) does not begin with the state this machine ended in.
#pragma once

namespace UMSI
{

void forgetLastDriveState();
void forgetLastDisableStart();

} // namespace UMSI
