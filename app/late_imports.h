// Late-bound system routines (app/late_imports.def): binding one on its first
// call.
#pragma once

extern "C" {

// One listed routine, as late_import_stubs_win32.cpp assembles it.
struct VxLateImport {
  const char* library;  // "shell32.dll", loaded from the system folder
  const char* routine;
  void** slot;          // the import slot compiled code calls through
};

// Called by the stubs' common thunk with the routine's entry: loads the
// library, stores the routine's address into the slot and returns it. A
// library or routine that cannot be loaded is reported to the user and ends
// the process (exit code 0), as a missing runtime routine does.
void* VxBindLateImport(VxLateImport* entry);
}
