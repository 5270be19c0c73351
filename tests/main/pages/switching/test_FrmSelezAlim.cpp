// The fuel-selection dialog: the preset list, the preselection from the switching
// page, what OK and Cancel leave for the caller.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "common/ui/PulsanteGsk.h"
#include "main/pages/switching/FrmSelezAlim.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

namespace {

struct SelezAlim : ::testing::Test {
  SelezAlim() {
    // Names and ids are parallel lists, so they must keep the same length and order. "12
    // LPG_DIRETTA" ends in RETTA without the hyphen and has to survive the "-RETTA" filter.
    banco.c->Preset.ElencoNomiPreset = {"02 CNG_NVR21", "06 LPG_LVR21-RETTA", "10 LPG_TURBO", "12 LPG_DIRETTA"};
    banco.c->Preset.ElencoIdPreset = {2, 6, 10, 12};
    banco.finestra->Sessione().Configurazione.EstensionePreset = ".xbm";
    banco.finestra->setWindowTitle("Brimora 1.0");
    // Both callbacks capture this and read the fields when called, so a test can change
    // indicePagina after the fixture is built.
    pagina.AggiornaSelezioni = [this] { ++aggiornamenti; };
    pagina.IndiceConfSistema = [this] { return indicePagina; };
  }
  std::vector<std::string> Voci(const FrmSelezAlim& d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.CmbAlim->count(); ++i) v.push_back(d.CmbAlim->item(i)->text().toStdString());
    return v;
  }
  std::string& DaCaricare() { return banco.finestra->Sessione().Comandi.FileDaCaricare; }

  BancoFinestra banco;
  PaginaCommutazioneSelezAlim pagina;
  int aggiornamenti = 0;
  int indicePagina = -1;
};

TEST_F(SelezAlim, LoadListsThePresetsAndPreselectsTheSwitchingPagesOne) {
  // A leftover path makes the later empty check prove that the dialog clears it.
  DaCaricare() = "rimasto";
  struct Caso {
    int indicePagina;
    int atteso;
  } casi[] = {{2, 2}, {0, 0}, {-1, -1}, {7, -1}};
  for (const Caso& c : casi) {
    indicePagina = c.indicePagina;
    aggiornamenti = 0;
    FrmSelezAlim d(*banco.finestra, pagina, banco.finestra.get());
    // "-RETTA" presets are never offered; the order is the list's.
    EXPECT_EQ(Voci(d), (std::vector<std::string>{"02 CNG_NVR21", "10 LPG_TURBO", "12 LPG_DIRETTA"}));
    EXPECT_EQ(aggiornamenti, 1) << "the switching page is refreshed before the preselection";
    EXPECT_EQ(d.CmbAlim->currentRow(), c.atteso) << c.indicePagina;
    // A QListWidget keeps its current row and its selection separately, so both are checked.
    EXPECT_EQ(d.CmbAlim->selectedItems().size(), c.atteso < 0 ? 0 : 1);
    EXPECT_EQ(DaCaricare(), "");
    EXPECT_EQ(d.windowTitle(), "Brimora 1.0");
    EXPECT_EQ(d.LblQuestion->text().toStdString(), "Quale alimentazione ripristinare?");
    EXPECT_EQ(d.Command1->Caption(), "OK");
    EXPECT_EQ(d.CmdAnnulla->Caption(), "Annulla");
  }
}

TEST_F(SelezAlim, OkLeavesThePresetPathCancelAndEscLeaveNothing) {
  indicePagina = 0;
  {
    FrmSelezAlim d(*banco.finestra, pagina, banco.finestra.get());
    d.CmbAlim->setCurrentRow(1);
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Row 1 of the filtered list is the third stored preset; its name gets the session's preset
    // extension.
    EXPECT_EQ(DaCaricare(), banco.c->CartellaRadice + "\\lng\\10 LPG_TURBO.xbm");
  }
  {
    FrmSelezAlim d(*banco.finestra, pagina, banco.finestra.get());
    EXPECT_EQ(DaCaricare(), "") << "every showing starts with nothing to load";
    d.CmbAlim->setCurrentRow(2);
    d.CmdAnnulla_Click();
    EXPECT_EQ(DaCaricare(), "");
  }
  {
    FrmSelezAlim d(*banco.finestra, pagina, banco.finestra.get());
    d.CmbAlim->setCurrentRow(2);
    // QDialog rejects on the Esc key press, so the event is sent straight to the dialog, which
    // need not be visible.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(DaCaricare(), "");
  }
  {
    // OK with nothing selected: nothing to load, the caller posts nothing.
    indicePagina = -1;
    FrmSelezAlim d(*banco.finestra, pagina, banco.finestra.get());
    d.Command1_Click();
    EXPECT_EQ(DaCaricare(), "");
  }
}

TEST_F(SelezAlim, ShownModallyAndAnsweredByOk) {
  indicePagina = 1;
  // Queued before Scegli because that call blocks until the dialog is answered; the timer fires
  // inside its event loop. No row is set here, so the result comes from preselected row 1.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<FrmSelezAlim*>(w)) {
        const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/pages_switching");
        QDir().mkpath(cartella);
        d->grab().save(cartella + "/FrmSelezAlim.png");
        d->Command1_Click();
      }
    }
  });
  EXPECT_EQ(FrmSelezAlim::Scegli(*banco.finestra, pagina), banco.c->CartellaRadice + "\\lng\\10 LPG_TURBO.xbm");
}

TEST_F(SelezAlim, TheMainWindowsSwitchingPageIsRefreshedAndRead) {
  // Through the page registry and the page's CmbConfSistema.
  QWidget* commutazione = banco.finestra->Finestra(IdForm::FRM_GSKCommutazione);
  ASSERT_NE(commutazione, nullptr);
  auto* lista = new QComboBox(commutazione);
  lista->setObjectName("CmbConfSistema");
  lista->addItems({"a", "b", "c"});
  lista->setCurrentIndex(2);
  // Drops what was recorded so far, leaving only the calls made by the dialog's construction for
  // the next check.
  banco.Nuove();
  FrmSelezAlim d(*banco.finestra, PaginaCommutazioneSelezAlim::DallaFinestra(*banco.finestra), banco.finestra.get());
  EXPECT_EQ(banco.Nuove({"FRM_GSKCommutazione."}), (Registro{"FRM_GSKCommutazione.AggiornaSelezioni"}));
  EXPECT_EQ(d.CmbAlim->currentRow(), 2);
}

TEST_F(SelezAlim, NoPresetsAndNoMarkerGiveAnEmptyDialog) {
  // The one preset is filtered out, so the list ends up empty although the source is not.
  banco.c->Preset.ElencoNomiPreset = {"A-RETTA"};
  banco.c->Preset.ElencoIdPreset = {1};
  ClsLingue& d = banco.c->Lingue.Dizionario;
  // The upper bound is inclusive. Renaming the section marker leaves the dialog no texts to find,
  // hence the blank question.
  for (int16_t i = 0; i <= d.UboundVoci(); ++i)
    if (d.VoceDizionario(0, i) == "[Frm_SelAlim]") d.VoceDizionario(0, i, "[Altro]");
  FrmSelezAlim dialogo(*banco.finestra, pagina, banco.finestra.get());
  EXPECT_EQ(dialogo.CmbAlim->count(), 0);
  EXPECT_EQ(dialogo.LblQuestion->text().toStdString(), "");
  dialogo.Command1_Click();
  EXPECT_EQ(DaCaricare(), "");
}

}  // namespace
