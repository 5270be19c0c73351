#pragma once
// The bench of the injection pages: the program's state without a start-up (a
// private installation folder, the block table laid out by the installed settings
// file, the shipped dictionary in a chosen language), the main window over a factory
// that gives the sequence page and the offsets popup (every other form a
// placeholder), and no ECU: the pending slot is read, never served.

#include <QApplication>
#include <QDir>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FabbricaForm.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/ContestoPrincipale.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

class FabbricaIniezione final : public FabbricaForm {
 public:
  FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) override {
    if (id == IdForm::FrmSeqInj) return new FrmSeqInj(finestra, genitore);
    if (id == IdForm::FrmInjSetPopUp) return new FrmInjSetPopUp(finestra, genitore);
    return nullptr;
  }
};

struct BancoIniezione {
  // lingua: 0 Italian, 1 English.
  explicit BancoIniezione(int lingua = 0) {
    static int argc = 1;
    static char nome[] = "test_main_pages_injection";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    marchio.NomeProgramma = "Brimora";
    marchio.Nomi.EseguibilePonte = "CordBrm.exe";
    const std::string bin = t.Cartella("gsk/bin");
    c = std::make_unique<ContestoPrincipale>(
        marchio, AmbienteProgramma{bin + "/Brimora", t.Cartella("run"), std::optional<std::string>()});
    c->CartellaProgramma = bin;
    c->CartellaRadice = t.File("gsk");
    c->NomeEseguibile = "Brimora";
    ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", c->Modello,
                                   c->Impostazioni, false);
    std::string dizionario;
    Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/dbm.diz", dizionario);
    ClsLingue& d = c->Lingue.Dizionario;
    d.PathDizionario(t.Scrivi("gsk/lng/dbm.diz", dizionario));
    d.PathAttualeLingua(t.Scrivi("gsk/lng/dbm.con", std::to_string(lingua) + "\r\n"));
    d.LoadDizionario();
    c->Lingue.Font.PercorsoFontCon = t.File("gsk/lng/font.con");
    finestra = std::make_unique<MDIFrm>(*c, &fabbrica);
    finestra->Sessione().Collegamenti().Connessione = &connessioneNulla;
    finestra->Sessione().ApplicaCollegamenti();
    finestra->MDIForm_Load();
    // No timers: the test serves nothing, it reads what the pages post.
    finestra->Timer1.stop();
    finestra->Timer2.stop();
    Comandi().SlotComandoPendente = 0;
    finestra->resize(1280, 800);
    finestra->show();
    QApplication::processEvents();
  }
  ~BancoIniezione() {
    finestra.reset();
    c.reset();
  }

  FrmSeqInj& Sequenza() { return *static_cast<FrmSeqInj*>(finestra->Form(IdForm::FrmSeqInj)); }
  FrmInjSetPopUp& Popup() { return *static_cast<FrmInjSetPopUp*>(finestra->Form(IdForm::FrmInjSetPopUp)); }
  ComandiPendenti& Comandi() { return finestra->Sessione().Comandi; }
  ModelloEcu& Modello() { return c->Modello; }

  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(c->Modello.ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  // Entry marker + k of the current language.
  std::string Voce(const char* marcatore, int k) {
    const ClsLingue& d = c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, marcatore), k);
  }
  bool PagineAbilitate() {
    for (IdForm id : {IdForm::FRM_GSKMain, IdForm::FRM_GSKGestione, IdForm::FRM_GSKDiagnosi, IdForm::FRM_GSKCommutazione})
      if (!finestra->Finestra(id)->isEnabled()) return false;
    return true;
  }
  void Fotografa(QWidget& w, const std::string& file) {
    QApplication::processEvents();
    const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/main_pages_injection");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w.grab().save(cartella + "/" + QString::fromStdString(file))) << file;
  }

  CartellaTemporanea t;
  MessaggiFinti messaggi;
  DatiMarchio marchio;
  std::unique_ptr<ContestoPrincipale> c;
  FabbricaIniezione fabbrica;
  ConnessioneCentralina connessioneNulla;
  std::unique_ptr<MDIFrm> finestra;
};
