#pragma once
// The program's ServiziConfigurazione: the transfers of main/link (ModBlck, with the
// transfers' context bound to the bridge), the axis conversion with its message, and
// the two small routines the configuration files need of the line editor and of the
// scan tool.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/TrasferimentiEcu.h"
#include "main/startup/ContestoConfigurazione.h"

class ClsLingue;

class ServiziConfigurazioneEcu final : public ServiziConfigurazione {
 public:
  // trasferimenti: bound to the bridge the configuration files are given (the calls'
  // bridge argument is that one). dizionario: the texts of the axis messages (none:
  // empty texts). titolo: their caption (the main window's).
  ServiziConfigurazioneEcu(ContestoTrasferimenti& trasferimenti, const ImpostazioniProgramma& impostazioni,
                           const ClsLingue* dizionario = nullptr, std::string titolo = {});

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
  void AttendiMicrosecondi(double us) override;

 private:
  ContestoTrasferimenti& t_;
  const ImpostazioniProgramma& impostazioni_;
  const ClsLingue* dizionario_;
  std::string titolo_;
};
