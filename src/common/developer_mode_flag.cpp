/*
 * Defines the process-wide developer flag, which starts switched off.
 */
#include "common/developer_mode_flag.h"

bool g_developerMode = false;
