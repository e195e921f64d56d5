/*
 * Counts how often the loop runs an idle task and can stop the loop from inside a run, once a
 * chosen count is reached.
 */
#include "idle_task_probe.h"

#include "runtime/loop/event_loop.h"

struct TaskProbe : vx::IdleTask {
  void Run() override {
    ++runs;
    if (stopAfter && runs == stopAfter) vx::StopLoop();
  }
  int runs = 0;
  int stopAfter = 0;
};

TaskProbe* NewTaskProbe(int stopAfter) {
  TaskProbe* p = new TaskProbe;
  p->stopAfter = stopAfter;
  vx::RegisterIdleTask(p);
  return p;
}

int TaskProbeRuns(TaskProbe* probe) { return probe->runs; }
void DeleteTaskProbe(TaskProbe* probe) { delete probe; }
