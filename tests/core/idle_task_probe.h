// An idle task that counts its runs.
#pragma once

struct TaskProbe;
// Registered at once with period 0; stops the loop after stopAfter runs (0: never).
TaskProbe* NewTaskProbe(int stopAfter);
int TaskProbeRuns(TaskProbe* probe);
void DeleteTaskProbe(TaskProbe* probe);
