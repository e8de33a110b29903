// Syncora's vendor table: the forms of the web bookkeeping services.
#pragma once

// Puts 随手记 into the vendor table (again: the table is the library's own
// and lives as long as it); the other services show only their buttons.
void RegisterSyncoraForms();
