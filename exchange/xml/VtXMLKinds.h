// The built kinds of the book-exchange XML and the exchange library's one
// start-up function, which registers them with the driver and the exchange
// dialogs with the main window's commands (actXmlExport, actXmlImport,
// actQifExport, actQifImport).
//
// Each built kind subclasses its class of VtXML.h (selecting
// SetNeedToXML<TCurrencyXML> selects it) and answers IsBuilt() true.
#pragma once

// Registers every built kind for its position. The program's main, the test
// mains and every tool that builds a driver call it once before the first
// driver; a driver built before keeps the kinds it was built with.
void VtRegisterExchange();

// The parts, one per source file.
void VtRegisterCatalogXML();   // currencies, securities, funds, gold, bonds, bank products, other investments
void VtRegisterReferenceXML(); // the eight financial reference tables
void VtRegisterDirectoryXML(); // contacts and income/expense categories
void VtRegisterAccountXML();   // accounts and the household inventory
void VtRegisterTransactXML();  // transactions
void VtRegisterPlanningXML();  // plans, budgets, goals and alert settings
