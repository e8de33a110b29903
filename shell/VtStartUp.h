// The registrations of the whole program: everything the layers below call
// upward, made once at start-up before the main window fills its page table.
// Compiled into the program and into the shell tests, which check the
// program's own commands against exactly these registrations.
#pragma once

// The ledger, planning and every module's Register…Classes, in layer order,
// then the shell's own. No message service, theme or signal handling: those
// belong to the running program alone.
void VtRegisterProgramClasses();
