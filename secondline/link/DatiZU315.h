#pragma once
// The tool's picture of the ECU (ModZU315): the live data, blocks 2 and 3 with their
// edit records, block 7, and the flags kept beside them. Field positions on the wire
// are named in common/CampiSecondaLinea.h.
//
// Pages never change a block record: they put the new value into the block's edit
// record, whose fields hold their no-change marker (the Nessuna* values below) until
// edited, and start the block's write countdown (RichiesteEcu). The block's encoder
// merges every pending edit into the record when it builds the next write.

#include <array>
#include <cstdint>
#include <string>

// The live data, 91 bytes, read several times a second. Reals in physical units.
struct RecTempoReale {
  std::array<double, 8> TempoBenzina{};     // ms, per cylinder
  std::array<double, 8> TempoGas{};         // ms
  std::array<double, 8> TempoIniezione3{};  // ms
  std::array<double, 8> TempoIniezione4{};  // ms, added to TempoGas for the cylinders on gas
  double Rpm = 0;
  double PressioneGas = 0;                  // mbar
  double Pressione2 = 0;
  float TensioneSonda = 0;                  // V, lambda sensor
  uint8_t Chiave = 0;                       // 1 = ignition key on
  uint8_t Elettrovalvola = 0;               // 1 = gas valve on
  uint8_t Byte74 = 0;
  int32_t LetturaLivello1 = 0;
  int32_t LetturaLivello2 = 0;
  double TempRiduttore = 0;                 // °C
  double TempGas = 0;                       // °C
  double TensioneAlimentazione = 0;         // V
  int32_t ParolaStato = 0;
  double PressioneMappa = 0;                // selects the sample map's row
  int32_t Riservato87 = 0;                  // always 0
  int32_t ErroriPresenti = 0;
  int32_t Byte90 = 0;                       // low four bits: the lean-out step
  double TempoCampione = 0;                 // ms of the clock when decoded
};

// Block 2, 14 bytes: switching and service. Also the layout of its edit record.
struct RecBlocco2 {
  std::string Risposta;  // the reply decoded last
  uint8_t CarburanteRichiesto = 0;  // 0 petrol, 3 gas
  uint8_t CarburanteAttuale = 0;    // the fuel the ECU runs on
  uint8_t ModoEcu = 0;              // 0 run, 1 slave
  int32_t OreGas = 0;
  int32_t OreProssimoService = 0;
  int32_t OreBenzina = 0;
  uint8_t PrimoControllo = 0;       // in units of KmOra km
  uint8_t NumeroControlli = 0;
  uint8_t OpzioniBlocco2 = 0;       // edit record: a mask of bits to toggle
  uint8_t IntervalloManutenzione = 0;  // in units of TickOra hours
  uint8_t Byte13Blocco2 = 0;
};

// Block 3, 74 bytes: configuration. Also the layout of its edit record.
struct RecBlocco3 {
  std::string Risposta;  // the reply decoded last
  int16_t Bobine = 0;
  int16_t Cilindri = 0;
  double TempCommutazione = 0;       // °C
  double RpmCommutazione = 0;        // rpm, 0 none
  uint8_t TipoIniettore = 0;
  uint8_t OpzioniBlocco3 = 0;        // CampiSecondaLinea::Blocco3 bits
  double TempoIniettore = 0;         // ms
  double TempoPwm1 = 0;
  int32_t Target = 0;                // -10..10
  double TempoPwm2 = 0;
  int32_t TempoAttesa = 0;
  std::array<uint8_t, 8> StatoIniettori{};
  std::array<double, 8> OffsetIniettori{};  // ms
  uint8_t TipoSensoreLivello = 0;
  uint8_t Byte39Blocco3 = 0;
  std::array<int16_t, 6> SoglieLivello{};
  int16_t MinimoApertura = 0;
  int32_t IsteresiDecelerazione = 0;  // rpm
  int32_t SequenzaCommutazione = 0;
  double RitardoCommutazione = 0;     // ms
  int32_t MinDiffCorrezione = 0;
  int32_t MaxValCorrezione = 0;
  double ForzaCommutazione = 0;       // ms
  int16_t TipoSondaLambda = 0;
  double PressioneFineGas = 0;        // mbar
  double RitardoFineGas = 0;          // ms
  int16_t AbilMinPotenza = 0;
  int16_t GasVuoto = 0;
  int32_t SogliaMaxPotenza = 0;       // rpm
  int32_t SogliaMinPotenzaL = 0;      // rpm
  int32_t SogliaMinPotenzaH = 0;      // rpm
  uint8_t TipoSensoreTemp = 0;
  uint8_t TipoSensorePressione = 0;
  uint8_t BadBit = 0;
};

// The no-change markers of the edit records.
namespace NessunaModifica {
inline constexpr uint8_t BYTE = 255;
inline constexpr int32_t INTERO = -1;
inline constexpr double REALE = -1.0;
inline constexpr double PWM = 255.0;
inline constexpr int32_t BYTE_INTERO = 255;             // Target and TempoAttesa
inline constexpr double OFFSET = 99999999.0;            // per-cylinder offsets
inline constexpr int32_t ORE = 0;                       // block 2's words and bytes 9..12
}  // namespace NessunaModifica

struct DatiZU315 {
  RecTempoReale TempoReale;
  RecBlocco2 Blocco2;
  RecBlocco2 ModificheBlocco2;
  RecBlocco3 Blocco3;
  RecBlocco3 ModificheBlocco3;
  RecBlocco3 Blocco3Precedente;  // Blocco3 before the last decode (the change test)
  // Blocco2 as it stood when a configuration load began (its service fields, and what
  // a failed write puts back); the guided calibration keeps its own copy here too.
  RecBlocco2 Blocco2Salvato;
  // Block 7's data as the ECU sent them; 96 zero bytes on an ECU without block 7.
  std::string Blocco7;
  // What the next block-7 write sends: a copy of Blocco7 with a page's change.
  std::string Blocco7DaScrivere;

  // rpm = CostanteGiri / period count; from the coils and cylinders of block 3.
  double CostanteGiri = 1.0;
  bool Blocco3Cambiato = false;        // the last block-3 decode changed a field
  bool RicaricaPagineBlocco3 = false;  // a new cylinder count was merged
  bool Blocco7Supportato = false;      // the connected ECU has block 7
  bool SmagrimentoSupportato = false;  // ... and the lean-out-in-acceleration table
  // The pending flip of adaptivity's bit (block 2's options, bit 0) is the installer's
  // suspension of adaptivity: the block-2 write that carries it leaves the bit clear,
  // where every other write sets it.
  bool SospensioneAdattivitaInCoda = false;
};
