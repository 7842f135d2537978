// The developer mode: a process-wide flag that the screen base and the
// controls read, and its one effect on the current screen's controls.
#pragma once

extern bool g_developerMode;  // false at start

// Brings the enabled flags of the current screen's controls in line with the
// mode: on, every control is enabled; off, each control gets back its own
// interactive flag. Screens without controls are left as they are.
void ApplyDeveloperModeToCurrentScreen(bool developerMode);
