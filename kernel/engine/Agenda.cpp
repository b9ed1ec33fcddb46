/*
 * Defines the tie flag that Agenda's walk reads after each ordering call.
 */
#include "kernel/engine/Agenda.h"

bool gEquallyPlacedEventFlag = false;
