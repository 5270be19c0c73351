#pragma once
// The executor through the real bridge executable and the real pipe client, against
// the simulated ECU on a pseudo-terminal: the bridge is started from a temporary
// folder, connected to the simulator on COM3, and the executor gets the program's
// own owned objects around that bridge.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/MemorieEcu.h"
#include "main/link/TabelleEstese.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/bridge/PonteVero.h"
#include "tests/bridge/SupportoEcu.h"
#include "tests/support/PonteRegistrato.h"


struct BancoVero {
  explicit BancoVero(bool marcaB = false, const SupportoEcu::Tempi& tempi = {})
      : p(SupportoEcu::SetCom(tempi, SupportoEcu::VociInstallate())),
        sim(SupportoEcu::Sim(p.porte.Com, 3)),
        ponte(p.d, attesa),
        registrato(ponte),
        blocchi(registrato, modello, comandi, impostazioni, registro),
        trasferimenti(registrato, modello, memorie, comandi, impostazioni, registro) {
    EXPECT_TRUE(
        ModBlck::LeggiFileImpostazioni(SupportoEcu::FileInstallato("SetBrm.ini"), modello, impostazioni, false)
            .FileLetto);
    dizionario.VoceDizionario(0, 0, "Brimora");
    dizionario.VoceDizionario(0, 9, "E9");
    dizionario.VoceDizionario(0, 29, "E29");
    dizionario.IdLingua(0);
    EXPECT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, SupportoEcu::IdentitaAttese()), 0);
    EXPECT_EQ(p.Scambia(PIPE_CONNETTI, SupportoEcu::B({3})), 0);
    EXPECT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
    ContestoEsecutore c{comandi, modello, memorie, tabelle, dati, globali, datiEsecutore, stato,
                        blocchi, trasferimenti, registro, dizionario, marcaB};
    esecutore = std::make_unique<EsecutoreComandiEcu>(c);
  }
  // Carries out one code and gives the slot afterwards.
  int32_t Esegui(int32_t codice) {
    comandi.SlotComandoPendente = codice;
    esecutore->EseguiComandoPendente();
    return comandi.SlotComandoPendente;
  }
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
    sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaDatiZona(z, 0, contenuto)); });
  }
  // The mode the bridge reports now (asked afresh with an echo).
  int ModoPonte() {
    EXPECT_EQ(p.Scambia(PIPE_ECO, ""), 0);
    return p.d.StatoPonte.Modo;
  }

  PonteVero p;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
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
