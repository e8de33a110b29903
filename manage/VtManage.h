// The account and master-data management layer.
#pragma once

// Registers the layer's pages and wizard classes by name and its dialogs
// behind the pickers' "新建"; main() and the test mains call it at start-up.
void RegisterManageClasses();
