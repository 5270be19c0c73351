#pragma once
// Everything the live monitor page and the live strip read, as the tool has it at
// run time: the block table laid out by the installed settings file, the installed
// dictionary and table file, the smoothed block 1, and the pages' registry.

#include <QApplication>
#include <string>

#include "common/ModGlobFunct.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/shell/DatiLive.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/main/shell/EcuDiProva.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

struct AmbienteLive {
  // lingua: the language the dictionary starts in (0 Italian, 1 English).
  explicit AmbienteLive(int lingua = 0) {
    static int argc = 1;
    static char nome[] = "test_main_shell_ui";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    ModGlobFunct::ImpostaSeparatoreDecimale(",");

    CaricaBlocchi(ecu);
    // As the start-up makes it: a copy of block 1 that every decode refreshes.
    filtrato = ecu.TabellaBlocchi[BLOCCO_TEMPO_REALE];

    const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
    // The shipped folder is never written: the language file lives in the temp folder.
    lingue.Dizionario.PathDizionario(lng + "dbm.diz");
    lingue.Dizionario.PathAttualeLingua(cartella.Scrivi("dbm.con", std::to_string(lingua) + "\r\n"));
    lingue.Dizionario.LoadDizionario();

    ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", tabelle.RigheFileTabelle);
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(tabelle.RigheFileTabelle, tabelle, cartella.Percorso(),
                                            lng + "ConfigScBrm.ini");
  }

  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(ecu.ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  void F(int32_t elemento, int32_t valore) { ASSERT_TRUE(filtrato.ImpostaValore(elemento, valore)) << elemento; }

  // A warm engine on gas at 2450 rpm, four cylinders, probe 1 read by the ECU, probe 2
  // from OBD, both banks in closed loop, most corrections in use.
  void MotoreAGas() {
    B(BLOCCO_CONFIGURAZIONE, 1, 4);
    B(BLOCCO_CONFIGURAZIONE, 38, 1);   // Zirconia 0-1 V
    B(BLOCCO_CONFIGURAZIONE, 48, 2);   // extra-injection filter on
    const int32_t benzina[] = {4321, 4290, 4355, 4302};
    const int32_t gas[] = {5678, 5601, 5702, 5655};
    for (int i = 0; i < 4; ++i) {
      B(BLOCCO_TEMPO_REALE, 15 - i, benzina[i]);
      B(BLOCCO_TEMPO_REALE, 7 - i, gas[i]);
    }
    B(BLOCCO_TEMPO_REALE, 32, 2450);
    B(BLOCCO_TEMPO_REALE, 33, 1250);
    B(BLOCCO_TEMPO_REALE, 37, 0x01);
    B(BLOCCO_TEMPO_REALE, 42, 78);
    B(BLOCCO_TEMPO_REALE, 43, 31);
    B(BLOCCO_TEMPO_REALE, 44, 0x03);
    F(33, 1250);
    F(35, 720);
    F(48, 640);
    B(BLOCCO_STATO, 1, 3);
    B(BLOCCO_STATO, 2, 0x04);
    for (int32_t blocco : {BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO})
      B(blocco, ecu.TabellaBlocchi[static_cast<size_t>(blocco)].NumeroVariabili() - 2, 1);
    B(BLOCCO_EMULA_LAMBDA, 69, 1);
    B(BLOCCO_OBD_DATA, 0, 1);
    B(BLOCCO_OBD_DATA, 18, 3);
    for (int32_t e : {19, 20, 21, 22}) B(BLOCCO_OBD_DATA, e, 1);
    B(BLOCCO_OBD_DATA, 24, 4);
    B(BLOCCO_OBD_DATA, 26, 0x02);
    B(BLOCCO_OBD_DATA, 27, 0x02);
    B(BLOCCO_OBD_DATA, 30, 131);
    B(BLOCCO_OBD_DATA, 34, 124);
    B(BLOCCO_OBD_DATA, 38, 128);
    B(BLOCCO_OBD_DATA, 42, 136);
    B(BLOCCO_OBD_DATA, 50, 90);
    B(BLOCCO_OBD_DATA, 52, 128);
    ecu.ByteConfig[15] = 0xF0;
  }

  MessaggiFinti messaggi;
  CartellaTemporanea cartella;
  ModelloEcu ecu;
  RecBloccoEcu filtrato;  // TempoRealeFiltrato
  DatiLive dati;
  ContestoLingue lingue;
  TabelleFile tabelle;
  RegistroPagine pagine;
  int16_t finestraDatiAperta = 0;
};
