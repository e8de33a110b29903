// Syncora's vendor table: the forms of the web bookkeeping services.
#pragma once

// Puts 随手记, 记账啦 and 网大账本 into the vendor table (again: the table is
// the library's own and lives as long as it).
void RegisterSyncoraForms();
