// The shell's own tools behind the main window's commands: the register
// list (actadminregister), the tags and places (acttrantag).
#pragma once

// Registers the tools' dialogs under their command names (VtRegisterCommand).
void RegisterShellToolDialogs();
