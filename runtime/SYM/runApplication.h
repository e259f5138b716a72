// The start-up routine of the machine program: brings up the framework, the operating-system
// services, the factories, the platform singletons and the system manager, creates and
// registers every subsystem manager, then blocks while the system runs and tears everything
// down in order once the system manager has terminated all subsystems. Runs once per process,
// on its main thread.
#pragma once

#include "platform/oxf/OXF.h"

class WinFolderLock;

// 0 after a normal end, 1 when the framework fails to initialise or the file access refuses the
// data folder it chose (nothing is created then). The arguments go unchanged to the framework.
// folderLock: the program's lock, taken in the data folder the file access chooses, so that no
// second machine runs on it.
int runApplication(int argc, char** argv, WinFolderLock* folderLock = nullptr);

// The two halves of runApplication, for a test that runs the whole machine in its own process
// on the virtual clock and steps time between them. startApplication returns once every
// manager is registered and the system manager boots them (false, with nothing created, when
// the framework fails to initialise or the data folder is refused); finishApplication blocks
// until the system has terminated, then tears everything down. Both on the same thread.
bool startApplication(int argc, char** argv, OXF::Clock clock, WinFolderLock* folderLock = nullptr);
void finishApplication();
