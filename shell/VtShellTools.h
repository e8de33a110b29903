// The shell's own tools behind the main window's commands: the register
// list (actadminregister), the tags and places (acttrantag), the finance
// diary (actdiary; also the planning layer's diary opener), the financial
// calculator (actfinancecalc).
#pragma once

// Registers the tools' dialogs under their command names (VtRegisterCommand).
void RegisterShellToolDialogs();
