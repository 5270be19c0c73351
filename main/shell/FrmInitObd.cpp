/*
 * Shows a small window with a title, a status field and a cancel button while the OBD protocol
 * search runs, and starts that search. CercaProtocolloObd creates the window and hands it to
 * RicercaProtocolloObd together with the search data. The window takes its texts and colours
 * through the Imposta methods and reports a cancel only as a flag in that data. It refuses to
 * close until Scarica has set scaricando_, so the user cannot remove it in the middle of a search.
 */
#include "main/shell/FrmInitObd.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr int LARGHEZZA_FORM = 6375;
constexpr int ALTEZZA_FORM = 1920;
constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;
// Design colours; the search sets its own before it shows the dialog.
constexpr uint32_t COLORE_STATO_DISEGNO = 0x8080FF;
constexpr uint32_t COLORE_BACK_DISEGNO = 0x0000FF;

QFont Comic(double punti) {
  QFont f("Comic Sans MS");
  f.setPointSizeF(punti);
  f.setBold(true);
  return f;
}

}  // namespace

FrmInitObd::FrmInitObd(const ContestoLingue& lingue, DatiRicercaObd& dati, QWidget* proprietario)
    : QDialog(proprietario), lingue_(lingue), dati_(dati) {
  setObjectName("FrmInitObd");
  // A fixed tool window: no minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  setFixedSize(Twips::InPixel(LARGHEZZA_FORM), Twips::InPixel(ALTEZZA_FORM));
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  setPalette(p);
  setAutoFillBackground(true);

  // Back to front: the band, the status field on it, the title on both.
  ShpBack = new QFrame(this);
  ShpBack->setObjectName("ShpBack");
  Twips::Posiziona(*ShpBack, 120, 855, 6135, 915);
  Riempi(*ShpBack, COLORE_BACK_DISEGNO);

  // Inset by 45 twips on each side of ShpBack (165 - 120, 900 - 855), so the band shows as a
  // border around it, and as a full field when ImpostaStatoVisibile hides this one. The title is a
  // child of the form, not of this frame, and so stays visible then.
  ShpStato = new QFrame(this);
  ShpStato->setObjectName("ShpStato");
  Twips::Posiziona(*ShpStato, 165, 900, 6045, 825);
  Riempi(*ShpStato, COLORE_STATO_DISEGNO);

  LblTitolo = new QLabel(this);
  LblTitolo->setObjectName("LblTitolo");
  Twips::Posiziona(*LblTitolo, 300, 945, 5685, 735);
  LblTitolo->setAlignment(Qt::AlignCenter);
  LblTitolo->setWordWrap(true);
  LblTitolo->setAttribute(Qt::WA_TranslucentBackground);
  LblTitolo->setAutoFillBackground(false);
  LblTitolo->setFont(Comic(13.5));

  CmdAnnulla = new QPushButton(this);
  CmdAnnulla->setObjectName("CmdAnnulla");
  Twips::Posiziona(*CmdAnnulla, 2160, 180, 2085, 555);
  CmdAnnulla->setFont(Comic(12));
  // Buttons in a QDialog are auto-default otherwise, and Enter would cancel the search.
  CmdAnnulla->setAutoDefault(false);
  connect(CmdAnnulla, &QPushButton::clicked, this, &FrmInitObd::CmdAnnulla_Click);

  Form_Load();
}

void FrmInitObd::Form_Load() {
  // The program's title in the first language, whatever language is current.
  setWindowTitle(ModLingue::TestoSchermo(lingue_.Font, lingue_.Dizionario.VoceDizionario(0, 0) + VERSIONE));
  if (parentWidget()) setWindowIcon(parentWidget()->window()->windowIcon());
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
  if (QScreen* schermo = QGuiApplication::primaryScreen()) {
    const QRect area = schermo->availableGeometry();
    // Centres by the size without the title bar: in a 1920 x 1040 area at 0,0 the centre is
    // 959,519, so a 400 x 120 window would go to 759,459.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void FrmInitObd::Riempi(QFrame& forma, uint32_t colore) {
  QPalette p = forma.palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(colore));
  forma.setPalette(p);
  forma.setAutoFillBackground(true);
}

void FrmInitObd::ImpostaTitolo(const std::string& testo) {
  LblTitolo->setText(ModLingue::TestoSchermo(lingue_.Font, testo));
}

void FrmInitObd::ImpostaPulsante(const std::string& caption) {
  CmdAnnulla->setText(ModLingue::TestoSchermo(lingue_.Font, caption));
}

void FrmInitObd::ImpostaColoreBack(uint32_t colore) { Riempi(*ShpBack, colore); }

void FrmInitObd::ImpostaColoreStato(uint32_t colore) { Riempi(*ShpStato, colore); }

void FrmInitObd::ImpostaStatoVisibile(bool visibile) { ShpStato->setVisible(visibile); }

// Reads the field's own flag, so the answer is also right before Mostra; isVisible would be false
// until the window is shown.
bool FrmInitObd::StatoVisibile() const { return !ShpStato->isHidden(); }

// show returns at once, unlike exec, so the search goes on in the caller while the window is open.
void FrmInitObd::Mostra() { show(); }

void FrmInitObd::Scarica() {
  // Must be set before close: closeEvent tests it, and QDialog's own closeEvent then calls reject,
  // which tests it again. Nothing here clears it, so the window is finished after this call.
  scaricando_ = true;
  close();
}

// Leaves the window open; the search reads the flag and closes through Scarica.
void FrmInitObd::CmdAnnulla_Click() { dati_.RicercaObdAnnullata = true; }

// Esc comes here in a QDialog. Outside an unload it does nothing: it neither hides the window nor
// counts as a cancel.
void FrmInitObd::reject() {
  if (scaricando_) QDialog::reject();
}

void FrmInitObd::closeEvent(QCloseEvent* evento) {
  // The title bar's close box ends here too, and does not raise RicercaObdAnnullata.
  if (!scaricando_) {
    evento->ignore();
    return;
  }
  QDialog::closeEvent(evento);
}

namespace ModRicercaObd {

bool CercaProtocolloObd(const ContestoLingue& lingue, CollegamentoPonte& ponte, ModelloEcu& modello,
                        const ImpostazioniProgramma& impostazioni, int32_t famigliaEcu,
                        bool erroriSelettiviSupportati, const std::string& titoloPrincipale,
                        QWidget* principale) {
  // Declared before the window that refers to it, so it is destroyed after it. All these objects
  // live only for this call, and the window goes with them at the return.
  DatiRicercaObd dati;
  FrmInitObd finestra(lingue, dati, principale);
  OrologioProgramma orologio;
  RicercaProtocolloObd ricerca(ContestoRicercaObd{ponte, modello, impostazioni, lingue.Dizionario, orologio,
                                                  finestra, dati, famigliaEcu, erroriSelettiviSupportati,
                                                  titoloPrincipale});
  return ricerca.CercaProtocolloObd();
}

}  // namespace ModRicercaObd
