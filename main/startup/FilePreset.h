#pragma once
// The preset configurations shipped in the lng folder: their list and the readers it
// takes are those of the configuration files (PresetConfigurazione.h).

#include "main/startup/PresetConfigurazione.h"
