#include "main/pages/obd/FrmAbilAutoAdat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QTextEdit>

#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ServiziModulo.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace LogicaAbilAutoAdat {

Testi LeggiTesti(const ClsLingue& dizionario) {
  const int16_t m = ModLingue::TrovaMarcatore(dizionario, MARCATORE);
  auto voce = [&](int k) { return ModLingue::VoceDopoMarcatore(dizionario, m, k); };
  Testi t;
  if (m >= 0) t.Messaggio = voce(1) + "\r\n\r\n" + voce(2);
  t.Si = voce(3);
  t.No = voce(4);
  t.Ripristina = voce(5);
  return t;
}

ListaScrittura ListaRipristino(int32_t bitAdattivita) { return ModMain::ListaRipristinoAdattivita(bitAdattivita); }

uint32_t ColoreLampeggio(uint32_t attuale) { return attuale == COLORE_GIALLO ? COLORE_FACCIA_PULSANTE : COLORE_GIALLO; }

}  // namespace LogicaAbilAutoAdat

namespace {

QColor ColoreSistema(uint32_t colore, const QWidget& w) {
  // The button-face system colour is the palette's, any other a plain 0xBBGGRR.
  if (colore == LogicaAbilAutoAdat::COLORE_FACCIA_PULSANTE) return w.palette().color(QPalette::Button);
  return Colori::ColoreQt(colore);
}

}  // namespace

FrmAbilAutoAdat::FrmAbilAutoAdat(const AmbientePagina& ambiente, QWidget* genitore)
    : QWidget(genitore, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      amb_(ambiente) {
  setObjectName("FrmAbilAutoAdat");
  setAutoFillBackground(true);

  TxtMsg = new QTextEdit(this);
  TxtMsg->setObjectName("TxtMsg");
  TxtMsg->setReadOnly(true);
  TxtMsg->setFrameStyle(0);
  TxtMsg->setAlignment(Qt::AlignCenter);
  TxtMsg->setGeometry(Twips::Rettangolo(120, 120, 5640, 1200));
  TxtMsg->installEventFilter(this);

  CmdSi = new PulsanteGsk(this);
  CmdSi->setObjectName("CmdSi");
  CmdSi->setGeometry(Twips::Rettangolo(600, 1440, 1935, 555));
  connect(CmdSi, &PulsanteGsk::Click, this, &FrmAbilAutoAdat::CmdSi_Click);

  CmdNo = new PulsanteGsk(this);
  CmdNo->setObjectName("CmdNo");
  CmdNo->setGeometry(Twips::Rettangolo(3345, 1440, 1935, 555));
  connect(CmdNo, &PulsanteGsk::Click, this, &FrmAbilAutoAdat::CmdNo_Click);

  CmdReplace = new PulsanteGsk(this);
  CmdReplace->setObjectName("CmdReplace");
  CmdReplace->setGeometry(Twips::Rettangolo(RIPRISTINO_LEFT, RIPRISTINO_TOP, RIPRISTINO_WIDTH, RIPRISTINO_HEIGHT));
  CmdReplace->hide();
  connect(CmdReplace, &PulsanteGsk::Click, this, &FrmAbilAutoAdat::CmdReplace_Click);
  // Esc while the question is open answers it, wherever the focus is (see eventFilter).
  if (qApp) qApp->installEventFilter(this);
}

DatiServiziModulo& FrmAbilAutoAdat::Dati() { return amb_.ServiziModulo; }

void FrmAbilAutoAdat::ImpostaSfondo(uint32_t colore) {
  sfondo_ = colore;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColoreSistema(colore, *this));
  setPalette(pal);
  QPalette testo = TxtMsg->palette();
  testo.setColor(QPalette::Base, ColoreSistema(colore, *this));
  TxtMsg->setPalette(testo);
}

void FrmAbilAutoAdat::Form_Load() {
  const ContestoLingue& lingue = amb_.Lingue;
  const LogicaAbilAutoAdat::Testi t = LogicaAbilAutoAdat::LeggiTesti(lingue.Dizionario);
  TxtMsg->setPlainText(ModLingue::TestoSchermo(lingue.Font, t.Messaggio));
  TxtMsg->selectAll();
  TxtMsg->setAlignment(Qt::AlignCenter);
  TxtMsg->moveCursor(QTextCursor::Start);
  CmdSi->Caption(t.Si);
  CmdNo->Caption(t.No);
  CmdReplace->Caption(t.Ripristina);
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);

  Dati().StatoSospensioneAdattivita = SOSPENSIONE_IN_ATTESA;
  setWindowIcon(amb_.Principale()->windowIcon());
  setWindowTitle(amb_.Principale()->windowTitle());
  ImpostaSfondo(LogicaAbilAutoAdat::COLORE_SFONDO);
  setFixedSize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  CmdSi->show();
  CmdNo->show();
  TxtMsg->show();
  CmdReplace->hide();
  chiusuraDaCodice_ = false;
  ripristinoInAttesa_ = false;
}

bool FrmAbilAutoAdat::Mostra() {
  Form_Load();
  // First placed centred over the owner.
  const QRect proprietario = amb_.Principale()->frameGeometry();
  move(proprietario.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  return true;
}

void FrmAbilAutoAdat::CmdSi_Click() {
  // Shrinks around the restore button, over the top left corner of the live strip.
  setFixedSize(Twips::InPixel(2 * RIPRISTINO_LEFT + RIPRISTINO_WIDTH + 90),
               Twips::InPixel(2 * RIPRISTINO_TOP + RIPRISTINO_HEIGHT + 375));
  QPoint origine = amb_.Principale()->pos();
  if (QWidget* striscia = amb_.Finestra(IdForm::FRM_GSKDashBoard))
    origine = striscia->mapToGlobal(QPoint(0, 0));
  move(origine + QPoint(Twips::InPixel(225), Twips::InPixel(225)));
  CmdSi->hide();
  CmdNo->hide();
  TxtMsg->hide();
  CmdReplace->show();
  Dati().StatoSospensioneAdattivita = SOSPENSIONE_ATTIVA;
}

void FrmAbilAutoAdat::CmdNo_Click() {
  Dati().StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
  Dati().SospensioneRifiutata = 1;
  Scarica();
}

bool FrmAbilAutoAdat::PostaRipristino() {
  ComandiPendenti& comandi = amb_.Comandi;
  // The list is filled only with the slot free: a code that waits keeps its own.
  if (comandi.SlotComandoPendente != 0) return false;
  comandi.ListaScritturaBlocco2 = LogicaAbilAutoAdat::ListaRipristino(Dati().BitAdattivitaSospeso);
  return ModMain::RichiediComando(comandi, CP_SCRIVI_BLOCCO2, true);
}

void FrmAbilAutoAdat::Ripristina() {
  if (!PostaRipristino()) {
    // Still suspended: the window stays, and the tick tries again.
    ripristinoInAttesa_ = true;
    return;
  }
  ripristinoInAttesa_ = false;
  Dati().StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
  Scarica();
}

void FrmAbilAutoAdat::CmdReplace_Click() {
  if (Dati().StatoSospensioneAdattivita != SOSPENSIONE_ATTIVA) return;
  Ripristina();
}

void FrmAbilAutoAdat::Lampeggio() {
  ImpostaSfondo(LogicaAbilAutoAdat::ColoreLampeggio(sfondo_));
  if (ripristinoInAttesa_ && Dati().StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA) Ripristina();
}

void FrmAbilAutoAdat::Scarica() {
  chiusuraDaCodice_ = true;
  ripristinoInAttesa_ = false;
  if (isVisible()) close();
  Form_Unload();
}

void FrmAbilAutoAdat::Form_Unload() {
  Dati().StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
  hide();
}

void FrmAbilAutoAdat::closeEvent(QCloseEvent* evento) {
  if (!chiusuraDaCodice_ && Dati().StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA) {
    // The close box of the restore window restores like the button; while the
    // restore cannot be posted the window stays, so the adaptivity is not left off
    // without a way back.
    if (!PostaRipristino()) {
      ripristinoInAttesa_ = true;
      evento->ignore();
      return;
    }
    ripristinoInAttesa_ = false;
  }
  chiusuraDaCodice_ = false;
  evento->accept();
  Form_Unload();
}

bool FrmAbilAutoAdat::DomandaAperta() const {
  return isVisible() && !CmdNo->isHidden() && amb_.ServiziModulo.StatoSospensioneAdattivita == SOSPENSIONE_IN_ATTESA;
}

bool FrmAbilAutoAdat::EscDellaDomanda(QObject* oggetto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !oggetto->isWidgetType()) return false;
  const auto* k = static_cast<QKeyEvent*>(evento);
  if (k->key() != Qt::Key_Escape) return false;
  // Only the Esc given to the main window (its page, bars, strip) or to this window:
  // a box or dialog opened meanwhile keeps its own Esc.
  const QWidget* finestra = static_cast<QWidget*>(oggetto)->window();
  if (finestra != this && finestra != amb_.Principale()) return false;
  if (tipo == QEvent::KeyRelease) {
    // The release of the Esc that answered, or of one pressed while the question is
    // open: never the page's Esc (home menu) behind the question.
    if (DomandaAperta()) return true;
    if (!escRisposta_) return false;
    if (!k->isAutoRepeat()) escRisposta_ = false;
    return true;
  }
  // The keyboard's repeat of the Esc that answered goes nowhere either.
  if (k->isAutoRepeat()) return escRisposta_;
  escRisposta_ = DomandaAperta();
  if (escRisposta_) CmdNo_Click();
  return escRisposta_;
}

bool FrmAbilAutoAdat::eventFilter(QObject* oggetto, QEvent* evento) {
  if (EscDellaDomanda(oggetto, evento)) {
    evento->accept();
    return true;
  }
  // The question text never keeps the focus: it goes to the first visible button.
  if (oggetto == TxtMsg && evento->type() == QEvent::FocusIn) {
    for (PulsanteGsk* p : {CmdSi, CmdNo, CmdReplace}) {
      if (!p->isHidden()) {
        p->setFocus();
        break;
      }
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}
