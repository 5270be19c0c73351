#pragma once
// Every folder and file path of the main tool, derived once at start from the
// installation root (the parent of the program's folder bin) and the brand's names.
// Paths are kept as the installation writes them, the root followed by
// backslash-separated parts ("<root>\lng\dbm.diz"); the platform layer resolves them.

#include <string>
#include <string_view>

#include "main/startup/NomiMarchio.h"

struct PercorsiProgramma {
  std::string PercorsoSuonoCampioneOk;
  std::string PercorsoSuonoCampionamento;
  std::string PercorsoPortCom;
  std::string PercorsoImpostazioni;
  std::string PercorsoTabelle;
  std::string PercorsoFlash;
  std::string PercorsoFlashHw5;
  std::string PercorsoFirmwareHw3;
  std::string PercorsoFirmwareHw5;
  std::string PercorsoFirmware48P;
  std::string PercorsoOsciSet;
  std::string PercorsoOsciList;
  std::string PercorsoAbout;
  std::string PercorsoParametriTaratura;
  std::string PercorsoStatoTaratura;
  std::string PercorsoStatoTaratura1;
  std::string PercorsoStatoTaratura2;
  std::string PercorsoStatoTaratura3;
  std::string PercorsoStatoTaratura4;
  std::string PercorsoDefaultLpg;
  std::string PercorsoDefaultCng;
  std::string PercorsoBackupConfigurazione;
  std::string CartellaDatiInstallazione;  // the first value of CartellaDati: root + "\Data\"
  std::string PercorsoCostruttori;        // stays in the installation's Data folder
  std::string PercorsoLogger;
  std::string CartellaIcone;
  std::string CartellaManuali;
  std::string PercorsoFontCon;
  std::string PercorsoCompPressione;

  // Not in the path table, but fixed by the same root and names.
  std::string CartellaLng;                // root + "\lng\": coefficient files, presets
  std::string PercorsoDizionario;
  std::string PercorsoLinguaCorrente;
  std::string PercorsoInjTest;

  // "." followed by the preset extension.
  std::string EstensionePreset;
};

namespace ModMain {

// The paths below cartellaRadice for the brand's names, in the order of the path table.
PercorsiProgramma CostruisciPercorsi(std::string_view cartellaRadice, const NomiFileMarchio& nomi);

// The executable name without a final ".exe" (any case): "CordBrm.exe" -> "CordBrm".
std::string SenzaEstensioneExe(std::string_view nome);

}  // namespace ModMain
