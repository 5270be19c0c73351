#pragma once
// The real bridge executable, driven through the real pipe client, against the
// simulated ECU on a pseudo-terminal (COM 3 of the test's own ports folder).
//
// BancoEcuPonte is the bench itself: the bridge, the ECU, and the ECU's memory and
// received frames as a test reads and sets them. Two layers over it give the
// program's own objects around that bridge:
// - BancoVero: the ECU command executor (the bridge connected, mode untouched);
// - BancoTrasferimentiPonte: the transfers, with the bridge left in a polling mode of
//   its own (so a transfer that forgets to give the mode back is seen), every pipe
//   request and reply recorded, and the transfers' waits on a virtual clock.
// The main window over the bridge the program starts itself is in
// BancoFinestraPonte.h.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TabelleEstese.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/PonteRegistrato.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"

// The bridge started with the given SetCom.ini and the simulated ECU on COM 3.
struct BancoEcuPonte {
  explicit BancoEcuPonte(const std::string& setCom) : p(setCom), sim(SupportoEcu::Sim(p.porte.Com, 3)) {}

  // The mode and the link the bridge reports now (asked afresh with an echo).
  int ModoPonte() {
    EXPECT_EQ(p.Scambia(PIPE_ECO, "?"), 0);
    return p.d.StatoPonte.Modo;
  }
  bool LinkAttivo() {
    EXPECT_EQ(p.Scambia(PIPE_ECO, "?"), 0);
    return p.d.StatoPonte.StatoLink == LINK_PONTE_ATTIVO;
  }

  // The ECU's memory (raw element values, before any multiplier; -1 when there is no
  // such element).
  int64_t Elemento(int blocco, int k) {
    int64_t v = -1;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, k).value_or(-1); });
    return v;
  }
  void ImpostaElemento(int blocco, int k, int64_t valore) {
    sim->Accedi(
        [&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(blocco, k, valore)) << blocco << "/" << k; });
  }
  std::string Zona(SimEcu::Zona z) {
    std::string d;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { d = m.DatiZona(z); });
    return d;
  }
  void ImpostaZona(SimEcu::Zona z, const std::string& contenuto) {
    bool ok = false;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { ok = m.ImpostaDatiZona(z, 0, contenuto); });
    EXPECT_TRUE(ok);
  }

  // The frames the ECU received (since the simulator's record was last cleared), and
  // their commands.
  std::vector<std::string> Ricevute() const {
    std::vector<std::string> r;
    for (const auto& s : sim->Scambi()) r.push_back(s.Richiesta);
    return r;
  }
  std::vector<int> ComandiRicevuti() const {
    std::vector<int> c;
    for (const auto& r : Ricevute()) c.push_back(r.size() > 3 ? static_cast<uint8_t>(r[3]) : -1);
    return c;
  }

  PonteVero p;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
};

// The ECU command executor with the program's own owned objects around the bridge.
struct BancoVero : BancoEcuPonte {
  explicit BancoVero(bool marcaB = false, const SupportoEcu::Tempi& tempi = {})
      : BancoEcuPonte(SupportoEcu::SetCom(tempi, SupportoEcu::VociInstallate())),
        ponte(p.d, attesa),
        registrato(ponte),
        blocchi(registrato, modello, comandi, impostazioni, registro),
        trasferimenti(registrato, modello, memorie, comandi, impostazioni, registro) {
    EXPECT_TRUE(ModBlck::LeggiFileImpostazioni(SupportoEcu::FileInstallato("SetBrm.ini"), modello, impostazioni, false)
                    .FileLetto);
    dizionario.VoceDizionario(0, 0, "Brimora");
    dizionario.VoceDizionario(0, 9, "E9");
    dizionario.VoceDizionario(0, 29, "E29");
    dizionario.IdLingua(0);
    EXPECT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, SupportoEcu::IdentitaAttese()), 0);
    EXPECT_EQ(p.Scambia(PIPE_CONNETTI, SupportoEcu::B({3})), 0);
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
    ContestoEsecutore c{comandi, modello, memorie,       tabelle,  dati,       globali, datiEsecutore,
                        stato,   blocchi, trasferimenti, registro, dizionario, marcaB};
    esecutore = std::make_unique<EsecutoreComandiEcu>(c);
  }
  // Carries out one code and gives the slot afterwards.
  int32_t Esegui(int32_t codice) {
    comandi.SlotComandoPendente = codice;
    esecutore->EseguiComandoPendente();
    return comandi.SlotComandoPendente;
  }

  int32_t attesa = PonteVero::ATTESA_US;
  CollegamentoPipe ponte;
  PonteRegistrato registrato;
  ModelloEcu modello;
  ImpostazioniProgramma impostazioni;
  ComandiPendenti comandi;
  RegistroPagine registro;
  MemorieEcu memorie;
  TabelleEstese tabelle;
  DatiSessione dati;
  GlobaliAvvio globali;
  DatiEsecutore datiEsecutore;
  StatoSessioneCondiviso stato;
  ClsLingue dizionario;
  TrasferimentiBlocchi blocchi;
  ContestoTrasferimenti trasferimenti;
  std::unique_ptr<EsecutoreComandiEcu> esecutore;
};

// The transfers, with the bridge connected and left in the bench's polling mode.
class BancoTrasferimentiPonte : public BancoEcuPonte {
 public:
  static constexpr uint8_t MODO_INIZIALE = MODO_POLLING_CICLICO;

  // Short waits: one resend, an 80 ms reply window (a 118-byte reply takes 31 ms at
  // 38400 baud), so that a silent ECU costs about 165 ms.
  static SupportoEcu::Tempi TempiBrevi() {
    SupportoEcu::Tempi t;
    t.Globale = 80000;
    t.Resend = 1;
    return t;
  }

  BancoTrasferimentiPonte()
      : BancoEcuPonte(SupportoEcu::SetCom(TempiBrevi(), SupportoEcu::VociInstallate())),
        pipe(p.d, attesaPipe),
        Ponte(pipe),
        Contesto(Ponte, Modello, Memorie, Comandi, Impostazioni, Registro) {
    EXPECT_TRUE(ModBlck::LeggiFileImpostazioni(SupportoEcu::FileInstallato("SetBrm.ini"), Modello, Impostazioni, false)
                    .FileLetto);
    // The main tool's normal reply window is the bridge's.
    Impostazioni.AttesaGlobale_usec = TempiBrevi().Globale;
    Contesto.Attendi = [this](double us) { Attese.push_back(us); };
    Contesto.Traccia = [this](const std::string& riga) { Tracce.push_back(riga); };
    EXPECT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, SupportoEcu::IdentitaAttese()), 0);
    Connetti();
    sim->AzzeraScambi();
  }

  // Connects the bridge to the ECU and puts it in the bench's mode.
  void Connetti() {
    ASSERT_EQ(p.Scambia(PIPE_CONNETTI, SupportoEcu::B({3})), 0);
    ASSERT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
    ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, SupportoEcu::B({MODO_INIZIALE})), 0);
  }

  // Between the rows of a table: faults and handlers off, the link back when the
  // bridge gave up on the ECU, the mode the bench's own, the records empty.
  void ProssimoCaso() {
    sim->RimuoviGuasti();
    sim->Accedi([this](SimEcu::ModelloEcu& m) {
      for (uint8_t c : gestori_) m.ImpostaGestore(c, nullptr);
    });
    gestori_.clear();
    if (!LinkAttivo()) Connetti();
    ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_MODO, SupportoEcu::B({MODO_INIZIALE})), 0);
    sim->AzzeraScambi();
    Ponte.Voci.clear();
    Tracce.clear();
    Attese.clear();
  }

  // A fault in the ECU's reply to the n-th frame (from 1) of a command and, unless
  // volte is given, to every one after it, so the bridge's resend meets it too.
  void GuastoDal(uint8_t comando, int n, const SimEcu::Guasto& g, int volte = -1) {
    if (n > 1) sim->AggiungiGuasto({comando, n - 1, SimEcu::Guasto{}});
    sim->AggiungiGuasto({comando, volte, g});
  }
  // A well-formed good reply carrying 8 data bytes, to the n-th frame of a command and
  // after: the bridge passes it on, only the main tool can see it is short.
  void DatiCortiDal(uint8_t comando, int n) {
    auto contate = std::make_shared<int>(0);
    sim->Accedi([&](SimEcu::ModelloEcu& m) {
      m.ImpostaGestore(comando,
                       [contate, n](SimEcu::ModelloEcu&, std::string_view) -> std::optional<SimEcu::RispostaEcu> {
                         if (++*contate < n) return std::nullopt;
                         SimEcu::RispostaEcu r;
                         r.Dati = std::string(8, '\x55');
                         return r;
                       });
    });
    gestori_.push_back(comando);
  }
  // A handler of the test's own (removed by ProssimoCaso).
  void Gestore(uint8_t comando, SimEcu::ModelloEcu::Gestore g) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { m.ImpostaGestore(comando, std::move(g)); });
    gestori_.push_back(comando);
  }

  int32_t attesaPipe = PonteVero::ATTESA_US;
  CollegamentoPipe pipe;
  PonteRegistrato Ponte;
  ModelloEcu Modello;
  MemorieEcu Memorie;
  ComandiPendenti Comandi;
  ImpostazioniProgramma Impostazioni;
  RegistroPagine Registro;
  ContestoTrasferimenti Contesto;
  std::vector<double> Attese;
  std::vector<std::string> Tracce;

 private:
  std::vector<uint8_t> gestori_;
};
