#pragma once
// What distinguishes the two builds of the main tool (brand A Brimora, brand B
// TessaroNew): the sixteen file names and extensions, and the program's own name and
// emblem. Nothing else depends on the brand. The brand units of the programs fill one
// DatiMarchio each (main/MarchioBrimora.cpp, main/MarchioTessaro.cpp); every library
// is compiled once for both.

#include <cstdint>
#include <string>

struct NomiFileMarchio {
  std::string FileImpostazioni;          // settings file, bin folder
  std::string EseguibilePonte;           // the bridge, beside the program ("...exe" as installed)
  std::string FileDizionario;            // lng folder
  std::string FileLinguaCorrente;        // lng folder
  std::string FileTabelle;               // table file, lng folder
  std::string FirmwareHw3;               // firmware images, bin folder
  std::string FirmwareHw5;
  std::string Firmware48P;
  std::string FileOsciSet;               // oscilloscope set-up, lng folder
  std::string FileParametriTaratura;     // auto-calibration parameters, lng folder
  std::string EstensionePreset;          // preset configurations, without the point
  std::string FileBackupConfigurazione;  // configuration backup, bin folder
  std::string EstensioneConfigurazione;  // saved configurations, without the point
  std::string RisorsaFirmwareHw3;        // ids of the built-in firmware images
  std::string RisorsaFirmwareHw5;
  std::string RisorsaFirmware48P;

  bool operator==(const NomiFileMarchio&) const = default;
};

// The emblem the splash holds for the main window's icon.
enum class EmblemaMarchio : int32_t {
  Normale = 0,  // piciconormale, brand A
  Tessaro = 1,  // picicotessaro, brand B
};

struct DatiMarchio {
  std::string NomeProgramma;  // "Brimora": message captions, the splash
  NomiFileMarchio Nomi;
  EmblemaMarchio Emblema = EmblemaMarchio::Normale;
};
