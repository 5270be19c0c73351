#pragma once
// The pending-command slot and the write lists live with the ECU link.
#include "main/link/ComandiPendenti.h"
