// The developer mode's one effect on the current screen's controls; the flag
// itself is g_developerMode (common/developer_mode_flag.h).
#pragma once

// Brings the enabled flags of the current screen's controls in line with the
// mode: on, every registered control is enabled; off, each control gets back
// its own interactive flag. Only screens of the screen base hold controls.
void ApplyDeveloperModeToCurrentScreen(bool developerMode);
