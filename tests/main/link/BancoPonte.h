#pragma once
// A bench for the transfers through the real bridge executable and the real pipe
// client, against the simulated ECU on a pseudo-terminal (COM 3 of the test's own
// ports folder). The bridge is connected and left in a polling mode of its own, so a
// transfer that forgets to give the mode back is seen. Every pipe request of the
// transfers and the bridge's reply to it are recorded. The transfers' own waits run
// on a virtual clock: the bridge and the ECU keep their real timing, the test does
// not sleep through the fuel switch's half seconds.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProtocolloPipe.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/bridge/PonteVero.h"
#include "tests/bridge/SupportoEcu.h"
#include "tests/support/PonteRegistrato.h"


class BancoPonte {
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

  BancoPonte()
      : p(SupportoEcu::SetCom(TempiBrevi(), SupportoEcu::VociInstallate())),
        sim(SupportoEcu::Sim(p.porte.Com, 3)),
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

  // The mode and the link the bridge reports now.
  int ModoPonte() {
    EXPECT_EQ(p.Scambia(PIPE_ECO, "?"), 0);
    return p.d.StatoPonte.Modo;
  }
  bool LinkAttivo() {
    EXPECT_EQ(p.Scambia(PIPE_ECO, "?"), 0);
    return p.d.StatoPonte.StatoLink == LINK_PONTE_ATTIVO;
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

  // The ECU's memory.
  std::string Zona(SimEcu::Zona z) {
    std::string s;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { s = m.DatiZona(z); });
    return s;
  }
  void ImpostaZona(SimEcu::Zona z, const std::string& dati) {
    bool ok = false;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { ok = m.ImpostaDatiZona(z, 0, dati); });
    EXPECT_TRUE(ok);
  }
  int64_t Elemento(int blocco, int k) {
    int64_t v = -1;
    sim->Accedi([&](SimEcu::ModelloEcu& m) { v = m.Elemento(blocco, k).value_or(-1); });
    return v;
  }
  void ImpostaElemento(int blocco, int k, int64_t v) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(blocco, k, v)); });
  }

  // The frames the ECU received since the last ProssimoCaso, and their commands.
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
