#pragma once
// The session's test bench: the block table from the installed settings file, the
// scripted bridge in front of the small ECU, pages and page services that record
// what they are asked, fakes of the collaborators and a virtual clock.

#include <memory>
#include <string>
#include <vector>

#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/session/ComandiPendenti.h"
#include "main/session/DatiSessione.h"
#include "main/session/InterfacceSessione.h"
#include "main/session/SessioneEcu.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/GlobaliAvvio.h"
#include "tests/support/BancoEcu.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/PonteFinto.h"

// Everything the fakes are asked, in order, as short texts ("Connetti",
// "Pagina17.AggiornaSelezioni", "Pagina7.BloccoAggiornato 12", ...).
using Registro = std::vector<std::string>;

class PaginaRegistrata final : public PaginaCalibrazione {
 public:
  PaginaRegistrata(Registro& r, int id) : r_(r), nome_("Pagina" + std::to_string(id)) {}
  PaginaRegistrata(Registro& r, std::string nome) : r_(r), nome_(std::move(nome)) {}
  void AggiornaSelezioni() override { r_.push_back(nome_ + ".AggiornaSelezioni"); }
  void BloccoAggiornato(int32_t blocco) override {
    r_.push_back(nome_ + ".BloccoAggiornato " + std::to_string(blocco));
  }

 private:
  Registro& r_;
  std::string nome_;
};

class ServiziRegistrati final : public ServiziPagine {
 public:
  explicit ServiziRegistrati(Registro& r) : r_(r) {}
  bool CondizioniAggiornamento = false;
  std::string MessaggioFirmware;

  void TabellaRettaCambiata() override { n("TabellaRettaCambiata"); }
  void DeselezionaPuntiRetta() override { n("DeselezionaPuntiRetta"); }
  void ByteConfigurazioneCambiati() override { n("ByteConfigurazioneCambiati"); }
  void BitBloccaMappaCambiati() override { n("BitBloccaMappaCambiati"); }
  void AssiMappaCambiati() override { n("AssiMappaCambiati"); }
  void RiabilitaTastiMappa() override { n("RiabilitaTastiMappa"); }
  void RegioniCaricoCambiate() override { n("RegioniCaricoCambiate"); }
  void ApriLogScelto() override { n("ApriLogScelto"); }
  bool AggiornamentoFirmwareConsentito() override {
    n("AggiornamentoFirmwareConsentito");
    return CondizioniAggiornamento;
  }
  void MostraAggiornamentoFirmwarePronto(const std::string& m) override {
    MessaggioFirmware = m;
    n("MostraAggiornamentoFirmwarePronto");
  }
  void MostraAggiornamentoFirmwareConcluso() override { n("MostraAggiornamentoFirmwareConcluso"); }
  // Connect and offline load.
  void MostraPorteDisponibili(std::vector<RecPorta>&, uint8_t&) override { n("MostraPorteDisponibili"); }
  void ConvertiArchivioInstallatore(bool) override { n("ConvertiArchivioInstallatore"); }
  void RiempiConfigurazioniSistema() override { n("RiempiConfigurazioniSistema"); }
  void MostraStrisciaLive() override { n("MostraStrisciaLive"); }
  void NascondiStrisciaLive() override { n("NascondiStrisciaLive"); }
  void RiempiTipiIniettore() override { n("RiempiTipiIniettore"); }

 private:
  void n(const char* s) { r_.push_back(s); }
  Registro& r_;
};

class FinestraRegistrata final : public FinestraSessione {
 public:
  explicit FinestraRegistrata(Registro& r) : r_(r) {}
  std::vector<std::string> Titoli;
  std::vector<int32_t> Puntatori;
  int Scaricamenti = 0;
  bool Timer2 = true;
  void ImpostaTitolo(const std::string& t) override { Titoli.push_back(t); }
  void AbilitaTastiNautici() override { r_.push_back("AbilitaTastiNautici"); }
  void SelezioneScheda(int32_t s) override { r_.push_back("SelezioneScheda " + std::to_string(s)); }
  void Scarica() override {
    ++Scaricamenti;
    r_.push_back("Scarica");
  }
  void ImpostaPuntatore(int32_t p) override { Puntatori.push_back(p); }
  void AbilitaTimer2(bool a) override { Timer2 = a; }

 private:
  Registro& r_;
};

class OrologioVirtuale final : public OrologioSessione {
 public:
  double Adesso = 0;
  double AdessoUs() override { return Adesso; }
  void AttendiUs(double us) override { Adesso += us; }
};

struct BancoSessione {
  BancoSessione();

  // A collaborator that does what the test says; by default it records itself.
  struct Connessione final : ConnessioneCentralina {
    BancoSessione* b;
    std::function<void()> Azione;
    void ConnettiCentralina() override;
    void VerificaVersioneFirmware(const std::string&, const std::string&) override;
  };
  struct Esecutore final : EsecutoreComandi {
    BancoSessione* b;
    std::function<void()> Azione;
    void EseguiComandoPendente() override;
    void RipristinaBlocchiDopoTaratura() override;
  };
  struct Taratura final : AutoTaratura {
    BancoSessione* b;
    void EseguiAutoTaratura() override;
  };
  struct Offline final : CaricamentoOffline {
    BancoSessione* b;
    bool CaricaConfigurazioneOffline(int32_t codice, const std::string& percorso) override;
  };

  // A new session over the same data, built as brand A or brand B.
  void RicreaSessione(bool marcaB);

  // One tick of Timer1; the clock advances by the tick's 50 ms first.
  void Tick();
  // The requests the bridge received since the last call, as "command:payload-hex".
  std::vector<std::string> Richieste();

  MessaggiFinti messaggi;
  Registro registro;
  StatoSessioneCondiviso stato;
  DatiSessione dati;
  GlobaliAvvio globali;
  ComandiPendenti comandi;
  ModelloEcu modello;
  MemorieEcu memorie;
  ImpostazioniProgramma impostazioni;
  PonteFinto ponte;
  RegistroPagine pagine;
  ClsLingue dizionario;
  ServiziRegistrati servizi{registro};
  std::vector<std::unique_ptr<PaginaRegistrata>> pagineRegistrate;
  FinestraRegistrata finestra{registro};
  OrologioVirtuale orologio;
  Connessione connessione;
  Esecutore esecutore;
  Taratura taratura;
  Offline offline;
  std::unique_ptr<BancoEcu> ecu;
  std::unique_ptr<SessioneEcu> sessione;
  size_t richiesteLette = 0;
};
