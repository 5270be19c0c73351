#pragma once
// The ECU model laid out by the installed block definitions, every value 0, for the
// live pages' tests.

#include <gtest/gtest.h>

#include <string>

#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/startup/FileImpostazioni.h"

inline void CaricaBlocchi(ModelloEcu& ecu) {
  ImpostazioniProgramma impostazioni;
  const std::string percorso = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";
  const ModBlck::EsitoImpostazioni esito = ModBlck::LeggiFileImpostazioni(percorso, ecu, impostazioni, false);
  ASSERT_TRUE(esito.Corretto());
}
