// Developer mode: control outlines, editing and the overlay under the mouse.
#pragma once

extern bool g_developerMode;
