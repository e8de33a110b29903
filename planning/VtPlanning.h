// Start-up registration of the planning library: the global object's plan,
// alert, budget and goal lists, the account cleaner that removes an account's
// thresholds and the plans naming it, and the registers' month budget of a
// category. The program and the test mains call it once, after
// VtRegisterLedger(); calling it again changes nothing.
#pragma once

void VtRegisterPlanning();
