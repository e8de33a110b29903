// The register pages of the account registers.
#pragma once

// Registers every register page by its class name with the page class
// registry, so the main window can open it by name. Called once at start-up
// (and by the test programs) after the entry layer's registration.
void RegisterRegistersClasses();
