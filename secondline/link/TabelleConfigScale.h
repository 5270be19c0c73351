#pragma once
// What the table file "\LNG\ConfigScale.ini" gives the tool: the scale steps that turn
// ECU counts into physical units, firmware-version thresholds, the expert settings'
// access codes, the combo lists and the three type tables (level sensors, injectors,
// lambda sensors). Filled by ModZU315::CaricaCostantiConfigScale and the type readers
// (ModConfigScale.cpp); the defaults below hold until then and for every key the file
// lacks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RecSensoreLivello {
  std::string Nome;
  int16_t Id = 0;  // the type id of block 3's TipoSensoreLivello
  std::string Descrizione;
  std::array<int16_t, 6> Soglie{};
  double Scala = 0;
  uint8_t Inverso = 0;  // not 0: thresholds shown in reverse order
};

struct RecTipoIniettore {
  int32_t Id = 0;  // the section number, the type id of block 3's TipoIniettore
  std::string Nome;
  double TempoIniettore = 0;  // ms
  double TempoPwm2 = 0;
  double TempoPwm1 = 0;
  double LimiteCurvaSuperiore = 0;  // ms
  double LimiteCurvaInferiore = 0;  // ms
  float MinimoApertura = 0;         // ms
  std::string Testo1;
  std::string Testo2;
};

struct RecSondaLambda {
  std::string Nome;
  int16_t Id = 0;  // goes into the low four bits of block 3's TipoSondaLambda
  int32_t TensioneMin = 0;  // mV
  int32_t TensioneMax = 0;  // mV
};

struct TabelleConfigScale {
  // ---- scale steps (ms, °C, mbar, V per count)
  double PassoIniezione = 0.008;
  double PassoPwm = 1.0;
  double PassoTemperatura = 1.0;
  double PassoTemperatura2 = 1.0;
  double PassoPressione = 1.0;
  double PassoPressione2 = 1.0;
  double PassoTimer = 0.025;
  double PassoAlimentazione = 3360.0 / 100 / 1024;
  double PassoTensioneLivello = 4.883;  // mV per count
  static constexpr double PASSO_TENSIONE_SONDA = 5.0 / 1024;

  // ---- access codes of the expert settings (never traced or shown)
  std::string CodiceEsperto0;
  std::string CodiceEsperto1;

  // ---- firmware thresholds
  std::array<int32_t, 3> VersioneBlocco7{};  // version, year, month
  int32_t VersioneSmagrimento = 0;
  int32_t VersioneVecchio118 = 0;
  int32_t VersioneVecchio121 = 0;

  // ---- lists (items as they stand between the bars)
  std::vector<std::string> ListaSensTemp{""};
  std::vector<std::string> ListaSensPress{""};
  std::vector<std::string> ListaMinPotenzaL{""};
  std::vector<std::string> ListaMaxPotenza{""};
  std::vector<std::string> ListaIsteresiDecelerazione{""};
  std::vector<std::string> ListaSequenzaCommutazione{""};
  std::vector<std::string> ListaMinOn{""};
  std::vector<std::string> ListaBadBit{""};
  std::vector<std::string> ListaSwtchSovra{""};

  int32_t KmOra = 50;   // km per engine hour
  int32_t TickOra = 4;  // engine hours per count of the service interval

  // ---- type tables
  std::vector<RecSensoreLivello> TabellaSensoriLivello;
  std::vector<RecTipoIniettore> TabellaTipiIniettore;
  std::vector<RecSondaLambda> TabellaSondeLambda;
};
