/*
 * Offers the preset configurations in a modal list and leaves the path of the chosen one in the
 * shared Comandi.FileDaCaricare. The constructor builds the controls and ends in Form_Load, which
 * empties that field, fills the list and takes over the row shown by the switching page. OK writes
 * the path and cancel leaves the field empty, so Scegli needs only that string after exec. The
 * switching page is reached through two callbacks, and its list index is used directly as a row
 * here, so both lists must keep the same entries in the same order.
 */
#include "main/pages/switching/FrmSelezAlim.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/PresetConfigurazione.h"

namespace LogicaSelezAlim {

// The match is case-sensitive and finds "-RETTA" at any position, so "X-RETTA" and "X-RETTA-2" are
// both left out. Changing the filter or the order here shifts the rows against the index that
// Form_Load takes from the switching page.
std::vector<std::string> VociAlimentazione(const ElencoPreset& preset) {
  std::vector<std::string> voci;
  for (const std::string& nome : preset.ElencoNomiPreset)
    if (nome.find("-RETTA") == std::string::npos) voci.push_back(nome);
  return voci;
}

}  // namespace LogicaSelezAlim

namespace {

// The marker in the current language (this dialog looks there, not in language 0);
// one past the last entry when missing, so every text after it is "".
int16_t Marcatore(const ClsLingue& d) {
  const int16_t lingua = d.IdLingua();
  // UboundVoci is the last valid index, not a count, hence the <= in the loop.
  const int16_t ultima = d.UboundVoci();
  for (int16_t i = 0; i <= ultima; ++i)
    if (d.VoceDizionario(lingua, i) == LogicaSelezAlim::MARCATORE) return i;
  return static_cast<int16_t>(ultima + 1);
}

}  // namespace

PaginaCommutazioneSelezAlim PaginaCommutazioneSelezAlim::DallaFinestra(const AmbientePagina& ambiente) {
  PaginaCommutazioneSelezAlim p;
  // Both lambdas capture ambiente by value, because they run after DallaFinestra has returned.
  p.AggiornaSelezioni = [ambiente] { ambiente.Pagine.Pagina(SCHEDA_COMMUTAZIONE).AggiornaSelezioni(); };
  p.IndiceConfSistema = [ambiente] {
    QWidget* pagina = ambiente.Finestra(IdForm::FRM_GSKCommutazione);
    // The list is looked up by object name at each call. A missing page or a renamed control
    // raises no error: it gives -1, and the dialog opens with no row selected.
    const QComboBox* lista = pagina ? pagina->findChild<QComboBox*>(QStringLiteral("CmbConfSistema")) : nullptr;
    return lista ? lista->currentIndex() : -1;
  };
  return p;
}

FrmSelezAlim::FrmSelezAlim(const AmbientePagina& ambiente, PaginaCommutazioneSelezAlim pagina, QWidget* proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint),
      amb_(ambiente),
      pagina_(std::move(pagina)) {
  setObjectName("FrmSelezAlim");
  setModal(true);
  const QSize lato(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  setFixedSize(lato);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  setPalette(pal);

  LblQuestion = new QLabel(this);
  LblQuestion->setObjectName("LblQuestion");
  LblQuestion->setAlignment(Qt::AlignCenter);
  LblQuestion->setWordWrap(true);
  LblQuestion->setFont(DisegnoQt::Carattere("Comic Sans MS", 12, true));
  LblQuestion->setGeometry(Twips::Rettangolo(75, 180, 5835, 645));

  CmbAlim = new QListWidget(this);
  CmbAlim->setObjectName("CmbAlim");
  CmbAlim->setFont(DisegnoQt::Carattere("Comic Sans MS", 12, true));
  CmbAlim->setGeometry(Twips::Rettangolo(135, 900, 5715, 2130));

  Command1 = new PulsanteGsk(this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(Twips::Rettangolo(690, 3480, 1245, 615));
  connect(Command1, &PulsanteGsk::Click, this, &FrmSelezAlim::Command1_Click);

  CmdAnnulla = new PulsanteGsk(this);
  CmdAnnulla->setObjectName("CmdAnnulla");
  CmdAnnulla->setGeometry(Twips::Rettangolo(4080, 3480, 1245, 615));
  connect(CmdAnnulla, &PulsanteGsk::Click, this, &FrmSelezAlim::CmdAnnulla_Click);

  // Must stay last: it writes into the label, the list and both buttons.
  Form_Load();
}

void FrmSelezAlim::Form_Load() {
  const AmbientePagina& c = amb_;
  const ContestoLingue& lingue = c.Lingue;
  // 1.-4. Icon and caption of the main window, the question.
  setWindowIcon(amb_.Principale()->windowIcon());
  setWindowTitle(amb_.Principale()->windowTitle());
  const int16_t m = Marcatore(lingue.Dizionario);
  // Texts are addressed relative to the marker: with m = 40 the OK caption is entry 41 and the
  // question entry 43.
  auto voce = [&](int k) { return lingue.Voce(static_cast<int16_t>(m + k)); };
  LblQuestion->setText(ModLingue::TestoSchermo(lingue.Font, voce(LogicaSelezAlim::VOCE_DOMANDA)));
  // The picture buttons carry a caption so they never go blank.
  const std::string ok = voce(LogicaSelezAlim::VOCE_OK);
  const std::string annulla = voce(LogicaSelezAlim::VOCE_ANNULLA);
  Command1->Caption(ok.empty() ? std::string("OK") : ok);
  CmdAnnulla->Caption(annulla.empty() ? std::string("Annulla") : annulla);
  // 5. Nothing to load until OK.
  amb_.Comandi.FileDaCaricare.clear();
  // 6.-7. The presets, the first one selected.
  CmbAlim->clear();
  for (const std::string& nome : LogicaSelezAlim::VociAlimentazione(c.Preset))
    CmbAlim->addItem(ModLingue::TestoSchermo(lingue.Font, nome));
  if (CmbAlim->count() > 0) CmbAlim->setCurrentRow(0);
  // 8.-9. The switching page from the block table, and the preset it shows.
  if (pagina_.AggiornaSelezioni) pagina_.AggiornaSelezioni();
  // Read only after the refresh above, which can change the page's selection. With 5 rows, index 2
  // selects row 2, while 5 or -1 goes to the else branch.
  const int indice = pagina_.IndiceConfSistema ? pagina_.IndiceConfSistema() : -1;
  if (indice >= 0 && indice < CmbAlim->count()) {
    CmbAlim->setCurrentRow(indice);
  } else {
    // Takes back the provisional selection of row 0, so that OK without a choice by the user loads
    // nothing.
    CmbAlim->setCurrentRow(-1);
    CmbAlim->clearSelection();
  }
  // 10. The program font.
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
}

void FrmSelezAlim::Command1_Click() {
  // In Qt an item can be current without being selected, so both conditions are tested.
  QListWidgetItem* scelta = CmbAlim->currentItem();
  if (scelta && scelta->isSelected()) {
    const ContestoLingue& lingue = amb_.Lingue;
    // Undoes the TestoSchermo conversion made when the list was filled, since the path is built
    // from the preset's own name.
    const std::string nome = ModLingue::TestoDaSchermo(lingue.Font, scelta->text());
    amb_.Comandi.FileDaCaricare = ModMain::PercorsoPreset(amb_.Configurazione, nome);
  }
  accept();
}

void FrmSelezAlim::CmdAnnulla_Click() { reject(); }

void FrmSelezAlim::keyPressEvent(QKeyEvent* evento) {
  // Esc presses the cancel button; Enter does not close the dialog by itself.
  if (evento->key() == Qt::Key_Escape) {
    CmdAnnulla_Click();
    return;
  }
  // QDialog's own handler would look for a default button to press on Enter.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(evento);
}

// A file already pending is lost even when the user cancels, because Form_Load empties the field
// on opening. The result of exec is not used: OK without a selection and cancel both return "".
std::string FrmSelezAlim::Scegli(const AmbientePagina& ambiente, PaginaCommutazioneSelezAlim pagina) {
  std::string scelto;
  {
    FrmSelezAlim dialogo(ambiente, std::move(pagina), ambiente.Principale());
    dialogo.exec();
  }
  // The dialog wrote through its own copy of the environment, so that copy and ambiente must reach
  // the same Comandi object.
  scelto = ambiente.Comandi.FileDaCaricare;
  return scelto;
}
