// The source tree a test program reads golden pictures, the authored data and the shipped files
// from: the one CTest names in T52_SOURCE_DIR, else the tree the program was configured from (a
// test program run by hand). The configured path is compiled into one small object of its own,
// so no other object of a test program depends on where the tree lies and the compiler cache
// serves them to a clone in another folder.
#pragma once

namespace t52test
{

// T52_SOURCE_DIR when set, else the configured tree.
const char* sourceRoot();

} // namespace t52test
