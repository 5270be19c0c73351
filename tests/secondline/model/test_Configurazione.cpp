// The configuration files and the main window's transfers on the data model, offline
// (nothing reaches a line): the writer and the reader round trip, the writer's limits
// and its failure, the send into the offline window, the marks of the modeling
// limits, the full set of controls with the FTDI watch, the viewer.
#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/VistaFinta.h"

using namespace BancoSecondaLinea;
namespace F = FileConfigurazioneZU740;

namespace {

// The link offline with a data model that differs from the defaults everywhere.
struct BancoOffline : BancoCollegamento {
  BancoOffline() {
    c.Comm.ComState = COM_OFFLINE;
    DatiZU315& d = c.Dati;
    d.Blocco2.CarburanteRichiesto = 3;
    d.Blocco2.CarburanteAttuale = 3;
    d.Blocco2.OreGas = 1500;
    d.Blocco2.OreBenzina = 700;
    d.Blocco2.PrimoControllo = 9;
    d.Blocco2.OpzioniBlocco2 = 0x09;
    d.Blocco3.Bobine = 6;
    d.Blocco3.Cilindri = 6;
    d.Blocco3.TipoIniettore = 3;
    d.Blocco3.RpmCommutazione = 2500;
    d.Blocco3.StatoIniettori = {3, 2, 1, 0, 4, 3, 0, 0};
    d.Blocco3.OffsetIniettori = {0.104, -0.208, 0, 0, 0, 0, 0, 0.016};
    d.CostanteGiri = ModZU315::CalcolaCostanteGiri(c);
    d.Blocco7 = std::string(96, '\x21');
    TabelleSecondaLinea& t = c.TabelleEcu;
    for (size_t k = 0; k < 32; ++k) {
      t.CompTempGas[k] = static_cast<int32_t>(k) * 3 - 40;
      t.CompTempRid[k] = static_cast<int32_t>(k);
      t.CompPress[k] = static_cast<int32_t>(k) * 150;
      t.CompSmag[k] = static_cast<int32_t>(k) * 900;
    }
    t.CompTempGas[30] = 200;  // held to 127 by the writer
    for (size_t k = 0; k < 192; ++k) t.TabellaCorrezione[k] = static_cast<float>(k % 7) * 0.104f;
    for (size_t k = 0; k < 4; ++k) t.CampioniEcu[k] = std::string(240, static_cast<char>(0x40 + k));
  }
  std::string Percorso(const char* nome) { return c.CartellaRadice + "/" + nome; }
};

}  // namespace

// Saved and loaded again offline: the same blocks (petrol, injectors not on petrol
// as 1), block 7, correction and compensation tables; the samples as held.
TEST(Configurazione, SalvataggioECaricamentoOffline) {
  BancoOffline b;
  const std::string percorso = b.Percorso("offline.tzv");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(b.c, percorso));
  // The records in memory keep their fuel, states and offsets; the tables their limits.
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 3);
  EXPECT_EQ(b.c.Dati.Blocco3.StatoIniettori, (std::array<uint8_t, 8>{3, 2, 1, 0, 4, 3, 0, 0}));
  EXPECT_DOUBLE_EQ(b.c.Dati.Blocco3.OffsetIniettori[1], -0.208);
  EXPECT_EQ(b.c.TabelleEcu.CompTempGas[30], 127);
  EXPECT_EQ(b.c.TabelleEcu.CompSmag[30], 20000);
  const std::string testo = LeggiTutto(percorso);
  ASSERT_EQ(ModCript::DividiRighe(testo).size(), F::RIGHE_FILE + 1);
  // Offline the samples go into the file as held, not as zeros.
  const auto campioni = F::LeggiCampioni(testo);
  EXPECT_EQ(campioni[F::CAMPIONI_BENZINA], std::string(240, '\x40'));
  EXPECT_EQ(campioni[F::CAMPIONI_GAS], std::string(240, '\x41'));
  EXPECT_EQ(campioni[F::CAMPIONI_STORICO], std::string(240, '\x42'));
  EXPECT_EQ(campioni[F::CAMPIONI_CORRETTI], std::string(240, '\x43'));

  const RecBlocco3 salvato3 = b.c.Dati.Blocco3;
  const auto correzione = b.c.TabelleEcu.TabellaCorrezione;
  const auto gas = b.c.TabelleEcu.CompTempGas;
  // Another configuration in the window, then the file loaded again.
  b.c.Dati.Blocco3.TipoIniettore = 9;
  b.c.Dati.Blocco3.StatoIniettori = {};
  b.c.Dati.Blocco7.clear();
  b.c.TabelleEcu.TabellaCorrezione = {};
  for (auto& t : b.c.TabelleEcu.CampioniEcu) t.assign(240, '\0');
  EXPECT_EQ(ModZU315::CaricaFileConfigurazione(b.c, percorso), 0);  // offline: nothing written
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 0);
  EXPECT_EQ(b.c.Dati.Blocco2.OreGas, 1500);
  EXPECT_EQ(b.c.Dati.Blocco3.TipoIniettore, 3);
  EXPECT_EQ(b.c.Dati.Blocco3.Cilindri, 6);
  EXPECT_DOUBLE_EQ(b.c.Dati.Blocco3.RpmCommutazione, salvato3.RpmCommutazione);
  EXPECT_EQ(b.c.Dati.Blocco3.StatoIniettori, (std::array<uint8_t, 8>{1, 1, 1, 0, 1, 1, 0, 0}));
  EXPECT_NEAR(b.c.Dati.Blocco3.OffsetIniettori[1], -0.208, 1e-9);
  EXPECT_EQ(b.c.Dati.Blocco7DaScrivere, std::string(96, '\x21'));
  EXPECT_EQ(b.c.TabelleEcu.TabellaCorrezione, correzione);
  // The reader leaves the compensation tables at 0 offline; the window takes them
  // from the file, the gas-temperature table's last pair as the file holds it.
  EXPECT_EQ(b.c.TabelleEcu.CompTempGas[5], 0);
  ModZU315::CaricaCompensazioniDaFile(b.c, percorso);
  EXPECT_EQ(b.c.TabelleEcu.CompTempGas, gas);
  ModZU315::CaricaCampioniDaFile(b.c, percorso);
  EXPECT_EQ(b.c.TabelleEcu.CampioniEcu[CAMPIONI_CORRETTI], std::string(240, '\x43'));
  EXPECT_EQ(b.c.TabelleEcu.CampioniEcu[CAMPIONI_GAS], std::string(240, '\x41'));
  EXPECT_TRUE(b.porta.Richieste.empty());
}

// A file that cannot be written is said so, and nothing half-written is left.
TEST(Configurazione, FileCheNonSiPuoScrivere) {
  BancoOffline b;
  const std::string nonCartella = b.cartella.Scrivi("blocco", "x");
  EXPECT_FALSE(ModZU315::SalvaFileConfigurazione(b.c, nonCartella + "/auto.tzv"));
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("could not be written"), std::string::npos);
  // The path once, then the system's reason.
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo.rfind(
                "The configuration file " + nonCartella + "/auto.tzv could not be written (Not a directory).", 0),
            0u)
      << b.messaggi.Mostrati()[0].Testo;
  EXPECT_EQ(LeggiTutto(nonCartella), "x");
  // A file already there is replaced whole or not at all.
  const std::string esistente = b.cartella.Scrivi("vecchio.tzv", "vecchio");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(b.c, esistente));
  EXPECT_EQ(ModCript::DividiRighe(LeggiTutto(esistente)).size(), F::RIGHE_FILE + 1);
}

// Sent while offline: the window shows the file (blocks, correction table, the
// compensation tables with the gas-temperature table's last pair), the modeling page
// redrawn, the caption naming the file, Timer2 stopped meanwhile; the result 0.
TEST(Configurazione, InvioOfflineNellaFinestra) {
  BancoOffline b;
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  const std::string percorso = b.Percorso("auto.tzv");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(b.c, percorso));
  b.c.Dati.Blocco3.TipoIniettore = 9;
  b.c.TabelleEcu.CompTempGas = {};
  b.c.TabelleEcu.MatricePuntiMod.Alfa = 0;
  b.c.Dati.RicaricaPagineBlocco3 = false;
  EXPECT_EQ(t.FileParametriInvia(percorso), 0);
  EXPECT_FALSE(t.UltimoFileRifiutato());
  EXPECT_EQ(b.c.Dati.Blocco3.TipoIniettore, 3);
  EXPECT_EQ(b.c.TabelleEcu.CompTempGas[30], 127);
  EXPECT_EQ(b.c.TabelleEcu.CompTempGas[31], 31 * 3 - 40);
  EXPECT_FLOAT_EQ(b.c.TabelleEcu.MatricePuntiMod.Alfa, b.c.TabelleEcu.TabellaCorrezione[183]);
  for (const char* chiamata : {"AggiornaObjBlock03", "DisegnaRettaMod", "PlottaMatricePuntiMod 0",
                               "AggiornaStatoPuntoMod", "FermaTimer2", "AvviaTimer2"})
    EXPECT_EQ(vista.Chiamate(chiamata), 1) << chiamata;
  EXPECT_TRUE(vista.Timer2Attivo);
  EXPECT_EQ(vista.CaptionFinestra, " - Release  ver 02.02.00 - 14/12/2010  - [" + percorso + "]");
  EXPECT_TRUE(b.c.Dati.RicaricaPagineBlocco3);
  EXPECT_TRUE(b.porta.Richieste.empty());
}

// A damaged file is refused once, before anything: the waiting path is dropped, the
// window and the fuel untouched; a file that merely failed to go in waits for another try.
TEST(Configurazione, FileRifiutatoNonRiprovato) {
  BancoOffline b;
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  const std::string danneggiato = b.cartella.Scrivi("rotto.tzv", "[INFO]\r\nx\r\n[BLK2]\r\nB20102\r\n");
  t.AccodaConfigurazione(danneggiato);
  const RecBlocco3 prima = b.c.Dati.Blocco3;
  t.InviaFileInAttesa();
  EXPECT_TRUE(t.UltimoFileRifiutato());
  EXPECT_TRUE(t.FileConfigurazioneInAttesa().empty());
  EXPECT_FALSE(t.InvioInCorso);
  EXPECT_EQ(b.c.Dati.Blocco3.TipoIniettore, prima.TipoIniettore);
  EXPECT_EQ(vista.Chiamate("FermaTimer2"), 0);
  EXPECT_TRUE(vista.CaptionFinestra.empty());
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("damaged: section [BLK2] (line B2)"), std::string::npos)
      << b.messaggi.Mostrati()[0].Testo;
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find(danneggiato), std::string::npos);

  // A good file that cannot reach the ECU (offline here) stays waiting.
  const std::string buono = b.Percorso("buono.tzv");
  ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(b.c, buono));
  t.AccodaConfigurazione(buono);
  t.InviaFileInAttesa();
  EXPECT_FALSE(t.UltimoFileRifiutato());
  EXPECT_EQ(t.FileConfigurazioneInAttesa(), buono);
  EXPECT_TRUE(t.InvioInCorso);
  // Offline the 1 ms timer loads it into the window once and drops it.
  t.CaricaFileInAttesaOffline();
  EXPECT_TRUE(t.FileConfigurazioneInAttesa().empty());
  EXPECT_FALSE(t.InvioInCorso);
}

// One blink step per call: the compensation mark, Alfa and Offset against the
// calibration profile's limits (both included), each colour set only when it changes.
TEST(Configurazione, LimitiAlfaOffsetLampeggiano) {
  BancoOffline b;
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  TabelleSecondaLinea& tab = b.c.TabelleEcu;
  RecProfiloTaratura& p = tab.ProfiloTaratura;
  p.AlfaMinimo = 0.75;
  p.AlfaMassimo = 1.25;
  p.OffsetMinimo = 0;
  p.OffsetMassimo = 5;

  // Every table's last pair at 0, other entries in use: dark blue.
  tab.CompTempGas[30] = tab.CompTempRid[30] = tab.CompPress[30] = tab.CompSmag[30] = 0;
  tab.MatricePuntiMod.Alfa = 1.25f;  // the maximum is inside
  tab.MatricePuntiMod.Offset = 5.5f;
  vista.C("TxtALfaPos").Appearance = 1;  // selected
  t.SegnalaLimitiAlfaOffset();
  EXPECT_EQ(vista.C("ShpInjTimeMod", 0).Colore, TrasferimentiParametri::BLU_SCURO);
  EXPECT_EQ(vista.C("TxtALfaPos").Colore, TrasferimentiParametri::GIALLO);
  EXPECT_EQ(vista.C("TxtOffsetPos").Colore, TrasferimentiParametri::BIANCO);
  const uint32_t attesi[] = {TrasferimentiParametri::ROSSO, TrasferimentiParametri::BIANCO,
                             TrasferimentiParametri::ROSSO};
  for (uint32_t colore : attesi) {
    t.SegnalaLimitiAlfaOffset();
    EXPECT_EQ(vista.C("TxtOffsetPos").Colore, colore);
    EXPECT_EQ(vista.C("TxtALfaPos").Colore, TrasferimentiParametri::GIALLO);
  }
  EXPECT_EQ(vista.Chiamate("ImpostaColore TxtALfaPos"), 1);
  EXPECT_EQ(vista.Chiamate("ImpostaColore ShpInjTimeMod"), 1);
  tab.CompPress[30] = 1500;
  t.SegnalaLimitiAlfaOffset();
  EXPECT_EQ(vista.C("ShpInjTimeMod", 0).Colore, TrasferimentiParametri::ARANCIO);
  tab.MatricePuntiMod.Alfa = 1.2501f;
  t.SegnalaLimitiAlfaOffset();
  EXPECT_EQ(vista.C("TxtALfaPos").Colore, TrasferimentiParametri::ROSSO);
}

// The full set of controls once; a second FTDI cable restarts the link once, the
// count at the first call does not.
TEST(Configurazione, ControlliCompletiEDispositiviUsb) {
  BancoCollegamento b;
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  b.c.Dati.Blocco3.Cilindri = 3;
  b.c.Comm.ComState = COM_LIBERA;
  b.porta.NumeroFtdi = 1;
  t.AggiornaVisibilitaControlli();
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);
  EXPECT_TRUE(b.c.MostraErroriCom);
  for (const char* p : {"CmdView", "CmdExpert", "CmdTpyInj", "CmdTimeDw", "CmdTimeUp"}) EXPECT_TRUE(vista.C(p).Visibile) << p;
  EXPECT_FALSE(vista.C("CmdMaxPower").Visibile);
  EXPECT_TRUE(vista.C("LblTarget", VistaFrmZU315::OGNI_ELEMENTO).Visibile);
  EXPECT_TRUE(vista.C("TxtInjTimeGas", VistaFrmZU315::OGNI_ELEMENTO).Visibile);
  EXPECT_EQ(vista.Tag("GrdMappetta"), "1");
  EXPECT_EQ(vista.Tag("GrdMapSample"), "1");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(vista.C("InjGasBar", i).Visibile, i < 3) << i;

  // Later calls leave the controls alone.
  vista.C("CmdView").Visibile = false;
  b.c.MostraErroriCom = false;
  t.AggiornaVisibilitaControlli();
  EXPECT_FALSE(vista.C("CmdView").Visibile);
  EXPECT_FALSE(b.c.MostraErroriCom);
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);

  b.porta.NumeroFtdi = 2;  // a second cable plugged in
  t.AggiornaVisibilitaControlli();
  EXPECT_EQ(b.c.Comm.ComState, COM_RIAVVIO);
  b.c.Comm.ComState = COM_LIBERA;
  t.AggiornaVisibilitaControlli();
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);
  b.porta.NumeroFtdi = 0;
  b.porta.Fallisci("ContaFtdi", 5);  // no driver: nothing changes
  t.AggiornaVisibilitaControlli();
  EXPECT_EQ(b.c.Comm.ComState, COM_LIBERA);
}

TEST(Configurazione, Visualizzatore) {
  BancoCollegamento b;
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  const char* etichette[] = {"LblCalInjTg", "LblCalInjTp", "LblAbsPres", "LblCalVacuum",
                             "LblCalLambda", "LblCalRpm", "LblCalTempGas", "LblCalTempVap"};
  for (const char* e : etichette) vista.C(e).Caption = std::string("  ") + e + " ";
  b.c.Dati.CostanteGiri = 15000000;
  bool timer2Fermo = false;
  vista.AlVisualizzatore = [&] {
    timer2Fermo = !vista.Timer2Attivo;
    b.c.Dati.CostanteGiri = 1875000;  // the viewer worked out a recording's
  };
  b.c.Comm.WDogPresente = true;
  t.ApriVisualizzatore();
  b.c.Comm.WDogPresente = false;
  vista.Timer1Tick = true;
  t.ApriVisualizzatore();
  EXPECT_EQ(vista.Chiamate("MostraVisualizzatore"), 0);
  vista.Timer1Tick = false;
  t.ApriVisualizzatore();
  ASSERT_EQ(vista.Chiamate("MostraVisualizzatore"), 1);
  EXPECT_TRUE(timer2Fermo);
  EXPECT_TRUE(vista.Timer2Attivo);
  EXPECT_EQ(b.c.Dati.CostanteGiri, 15000000);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(vista.CanaliVisualizzatore[i], etichette[i]) << i;
}

// Block 7 of an ECU without it (96 zero bytes in the data model) is saved as an empty
// line, which the reader takes as no block 7 to send; an ECU with block 7 saves its
// zeros as they are.
TEST(Configurazione, Blocco7DiUnEcuSenza) {
  for (bool supportato : {false, true}) {
    BancoOffline b;
    b.c.Dati.Blocco7Supportato = supportato;
    b.c.Dati.Blocco7.assign(96, '\0');
    const std::string percorso = b.Percorso("b7.tzv");
    ASSERT_TRUE(ModZU315::SalvaFileConfigurazione(b.c, percorso));
    const auto righe = ModCript::DividiRighe(LeggiTutto(percorso));
    ASSERT_GT(righe.size(), 7u);
    EXPECT_EQ(righe[6], "[BLK7]");
    EXPECT_EQ(righe[7], supportato ? std::string(192, '0') : "") << supportato;
    b.c.Dati.Blocco7DaScrivere = "x";
    EXPECT_EQ(ModZU315::CaricaFileConfigurazione(b.c, percorso), 0);
    EXPECT_EQ(b.c.Dati.Blocco7DaScrivere, supportato ? std::string(96, '\0') : "") << supportato;
    EXPECT_TRUE(b.messaggi.Mostrati().empty());
  }
}
