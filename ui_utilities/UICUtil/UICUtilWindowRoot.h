// Where the user interface's global windows open: the window manager's root thing, else (no
// user-interface manager, as in tests of single windows) the kit's presentation manager.
// Window thread.
#pragma once

class PegThing;

namespace UICUtil
{

PegThing* getWindowRoot();

} // namespace UICUtil
