// A LAN test that hangs says where before its time runs out: the kernel state of its own threads and of
// the processes it started, then an abort.
#pragma once

#include <string>
#include <sys/types.h>

// Each call starts the clock again, for the test now beginning.
void ArmHangWatchdog();
void DisarmHangWatchdog();

// The state letter, wait channel and kernel stack of each thread of a process.
std::string KernelState(pid_t pid);
