// The start-up routine of the machine program: brings up the framework, the operating-system
// services, the factories, the platform singletons and the system manager, creates and
// registers every subsystem manager, then blocks while the system runs and tears everything
// down in order once the system manager has terminated all subsystems. Runs once per process,
// on its main thread.
#pragma once

// 0 after a normal end, 1 when the framework fails to initialise (nothing is created then).
// The arguments go unchanged to the framework.
int runApplication(int argc, char** argv);
