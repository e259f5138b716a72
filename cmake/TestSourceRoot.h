// The source tree a test program was configured from: where a test run outside CTest (which names
// the tree in T52_SOURCE_DIR) finds golden pictures, the authored data and the shipped files. The
// path is compiled into one small object of its own, so no other object of a test program depends
// on where the tree lies and the compiler cache serves them to a clone in another folder.
#pragma once

namespace t52test
{

const char* configuredSourceRoot();

} // namespace t52test
