// Start-up registration of the planning library: the global object's plan,
// alert, budget and goal lists, the account cleaner that removes an account's
// thresholds and the plans naming it, and the registers' month budget of a
// category. The program and the test mains call it once, after
// VtRegisterLedger(); calling it again changes nothing.
#pragma once

void VtRegisterPlanning();

// Start-up registration of the planning screens: the plan dialog behind the
// plan commands of the pages below (ui's plan editor, the income and expense
// dialogs' plan offer, the registers' reminder dialog). The program and the
// test mains call it once, after the lower layers' registrations.
void RegisterPlanningClasses();
