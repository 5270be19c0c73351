#pragma once
// A bench for the configuration files: the block table built from the installed
// settings file, the map data, a context whose folders lie in a temporary folder, and
// a simulated ECU (in process, behind the scripted bridge). The routines of other
// modules the configuration files call are played here by ServiziProva, with the
// simulated ECU behind the ECU ones.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ServiziConfigurazioneEcu.h"
#include "tests/support/BancoEcu.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/PonteFinto.h"

// The program's own services against the simulated ECU, each call recorded; the fuel
// switch and the firmware test are played here, so a test chooses their outcome.
class ServiziProva final : public ServiziConfigurazione {
 public:
  explicit ServiziProva(ServiziConfigurazione& reali) : reali_(reali) {}
  bool CommutaCarburante(CollegamentoPonte& ponte) override;
  int32_t LeggiCampioni(CollegamentoPonte& ponte, MemorieEcu& memorie) override;
  int32_t CancellaCampioniGas(CollegamentoPonte& ponte, MemorieEcu& memorie) override;
  int32_t CancellaCampioniBenzina(CollegamentoPonte& ponte, MemorieEcu& memorie) override;
  int32_t CancellaIstogramma(CollegamentoPonte& ponte, MemorieEcu& memorie) override;
  int32_t AzzeraTabellaAdattiva(CollegamentoPonte& ponte, MemorieEcu& memorie) override;
  int32_t CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEstese& estese) override;
  int32_t CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEstese& estese) override;
  int32_t CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEstese& estese) override;
  int32_t TrasferisciVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& vettoreRpm,
                                 std::vector<uint8_t>& vettoreTempoInj, bool scrivi) override;
  bool VerificaOrdineAssi(MemorieEcu& memorie, bool vettoriInAssi) override;
  void EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella) override;
  bool VerificaVersioneRichiesta(std::string_view datiIdentita, std::string_view chiave) override;
  void AttendiMicrosecondi(double us) override { AttesaTotaleUs += us; }

  // The fuel switch: its result, and what it does to the simulated ECU when it
  // succeeds (none: nothing).
  bool EsitoCommutazione = true;
  std::function<void()> DopoCommutazione;
  int Commutazioni = 0;
  // The answers of the firmware test by key ("[TESTER]", "[CANC_ERR_SEL]").
  std::map<std::string, bool, std::less<>> Versioni{{"[TESTER]", true}, {"[CANC_ERR_SEL]", true}};
  // Calls in order, by name.
  std::vector<std::string> Chiamate;
  double AttesaTotaleUs = 0;

 private:
  ServiziConfigurazione& reali_;
};

// The map editor's grid: it puts 77 into the first cell when asked.
class PagineProva final : public ServiziPagine {
 public:
  explicit PagineProva(MemorieEcu& memorie) : memorie_(memorie) {}
  void AcquisisciModificheMappa() override {
    ++GriglieCaricate;
    memorie_.MappaGas[0][0] = 77;
  }
  int GriglieCaricate = 0;

 private:
  MemorieEcu& memorie_;
};

class BancoConfigurazione {
 public:
  BancoConfigurazione();

  CartellaTemporanea Cartella;
  MessaggiFinti Messaggi;
  ModelloEcu Modello;
  ImpostazioniProgramma Impostazioni;
  TabelleFile Tabelle;
  MemorieEcu Memorie;
  TabelleEstese Estese;
  PagineProva Pagine{Memorie};
  RegistroPagine Registro;
  PonteFinto Ponte;
  ComandiPendenti Comandi;
  ContestoTrasferimenti Trasferimenti{Ponte, Modello, Memorie, Comandi, Impostazioni, Registro};
  ServiziConfigurazioneEcu Reali{Trasferimenti, Impostazioni};
  ServiziProva Servizi{Reali};
  ContestoConfigurazione Contesto;
  BancoEcu Ecu;

  // A file in the temporary folder's lng folder.
  std::string Lng(const std::string& nome) const;

  // LeggiTuttoDaEcu through the bench's bridge.
  bool LeggiTuttoDaEcu();

  // Puts another simulated ECU behind the bridge (the bench's own one by default).
  void Collega(BancoEcu& ecu);

  // The main window's offline load of a whole configuration file into the bench's
  // program (no ECU exchange).
  bool CaricaFuoriLinea(const std::string& percorso);
};

// Reads the whole ECU into the program, as a connect does: every block (block 0 as its
// identity data), the map and ByteConfig, the vectors and axes, the samples and the
// extended tables. False when an exchange failed.
bool LeggiTuttoDaEcu(ContestoConfigurazione& contesto, CollegamentoPonte& ponte);

// A simulated ECU filled with bytes drawn from seme: every block, the map, zone 5,
// the vectors (valid ones, from a random strictly ascending axis), the extended
// tables and the lock bits; with the few rules a configuration carries (block 2 no
// fuel request or state, block 3's injector states in their start state, block 12
// byte 24 clear), so that a saved configuration loaded back gives the same memory.
void RiempiEcu(SimEcu::ModelloEcu& sim, uint32_t seme);

// The memories a load writes, for comparing two ECUs: one text per block or zone.
std::map<std::string, std::string> MemorieCaricate(const SimEcu::ModelloEcu& sim, bool archivio);
