// Start-up registration of the planning library: the global object's plan and
// alert lists and the account cleaner that removes an account's thresholds and
// the plans naming it. The program and the test mains call it once, after
// VtRegisterLedger(); calling it again changes nothing.
#pragma once

void VtRegisterPlanning();
