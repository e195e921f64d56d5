// An idle task that counts its runs, kept behind plain functions so that test
// code built with type information never touches the runtime's class.
#pragma once

struct TaskProbe;
// Registered at once with period 0; stops the loop after stopAfter runs (0: never).
TaskProbe* NewTaskProbe(int stopAfter);
int TaskProbeRuns(TaskProbe* probe);
void DeleteTaskProbe(TaskProbe* probe);
