// The process-wide trophy objects: the hall-of-fame record the scripts fill,
// the sender that posts it, the logger it reports to, and the send's
// time-out. They live for the whole run; the logger outlives the sender.
#pragma once

#include "trophies/hall_of_fame_data.h"
#include "trophies/logger.h"
#include "trophies/trophy_sender.h"

extern Logger g_trophyLogger;
extern HallOfFameData g_hallOfFameData;
extern TrophySender g_trophySender;
// The trophy server's time-out in whole seconds; only values above 0 are taken.
extern int g_serverTimeOut;
