#include "secondline/dialogs/FrmUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/Sfondo.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/files/TestiFrmZU315.h"
#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "secondline/shell/ModDizUi.h"

namespace {

constexpr uint32_t GRIGIO = 0x00E0E0E0;
constexpr uint32_t BIANCO = 0x00FFFFFF;
constexpr const char* TITOLO = "Firmware update";

// The design's places, twips of FmeBack.
constexpr int SINISTRA = 180;
constexpr int LARGHEZZA_INTERNA = 6075;
constexpr int LARGHEZZA_ETICHETTA = 2295;
constexpr int ALTEZZA_RIGA = 285;
constexpr int TOP_BARRA = 3060;
constexpr int ALTEZZA_BARRA = 480;
constexpr int TOP_PULSANTI = 3780;
constexpr int LARGHEZZA_PULSANTE = 1815;
constexpr int ALTEZZA_PULSANTE = 495;

// The key-up's shift state as the rules count it: 1 Shift, 2 Ctrl, 4 Alt.
int StatoShift(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

QLabel* Etichetta(QWidget* genitore, const char* nome, int left, int top, int width, int height) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  l->setTextFormat(Qt::PlainText);
  Twips::Posiziona(*l, left, top, width, height);
  return l;
}

}  // namespace

FrmUpdate::FrmUpdate(ContestoSecondaLinea& c, ConfigurazioneFrmUpdate& configurazione, QWidget* proprietario,
                     OpzioniFrmUpdate opzioni)
    : QDialog(proprietario, Qt::Dialog | Qt::FramelessWindowHint), c_(c) {
  setObjectName("FrmUpdate");
  setWindowTitle(TITOLO);
  setModal(true);
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(ALTEZZA));
  Sfondo::Imposta(*this, ROSSO);

  FmeBack = new QFrame(this);
  FmeBack->setObjectName("FmeBack");
  Sfondo::Imposta(*FmeBack, GRIGIO);

  LblRelEcu = Etichetta(FmeBack, "LblRelEcu", SINISTRA, 180, LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);
  LblRelEcu_Val = Etichetta(FmeBack, "LblRelEcu_Val", SINISTRA + LARGHEZZA_ETICHETTA, 180,
                            LARGHEZZA_INTERNA - LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);
  LblRelFle = Etichetta(FmeBack, "LblRelFle", SINISTRA, 540, LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);
  LblRelFle_Val = Etichetta(FmeBack, "LblRelFle_Val", SINISTRA + LARGHEZZA_ETICHETTA, 540,
                            LARGHEZZA_INTERNA - LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);

  LblMsg = Etichetta(FmeBack, "LblMsg", SINISTRA, 900, LARGHEZZA_INTERNA, 2100);
  LblMsg->setAlignment(Qt::AlignCenter);
  LblMsg->setWordWrap(true);
  LblMsg->setFrameShape(QFrame::Box);
  LblMsg->setAutoFillBackground(true);
  Sfondo::Imposta(*LblMsg, BIANCO);
  QFont grassetto = LblMsg->font();
  grassetto.setPointSizeF(12);
  grassetto.setBold(true);
  LblMsg->setFont(grassetto);

  LblBackBar = Etichetta(FmeBack, "LblBackBar", SINISTRA, TOP_BARRA, LARGHEZZA_INTERNA, ALTEZZA_BARRA);
  LblBackBar->setAlignment(Qt::AlignCenter);
  LblBackBar->setFrameShape(QFrame::Box);
  LblBackBar->setAutoFillBackground(true);
  Sfondo::Imposta(*LblBackBar, BIANCO);
  QFont grande = LblBackBar->font();
  grande.setPointSizeF(19.5);
  LblBackBar->setFont(grande);
  LblBackBar->hide();

  // The bar over the step's label, its left edge fixed; it lets the step's name show
  // through.
  ShpBarUpDate = new QFrame(FmeBack);
  ShpBarUpDate->setObjectName("ShpBarUpDate");
  ShpBarUpDate->setAttribute(Qt::WA_TransparentForMouseEvents);
  ShpBarUpDate->setStyleSheet("background: rgba(0, 0, 192, 110);");
  Twips::Posiziona(*ShpBarUpDate, SINISTRA, TOP_BARRA, 0, ALTEZZA_BARRA);
  ShpBarUpDate->hide();

  CmdUpdate = new QPushButton("Next", FmeBack);
  CmdUpdate->setObjectName("CmdUpdate");
  CmdUpdate->setAutoDefault(false);
  Twips::Posiziona(*CmdUpdate, 1140, TOP_PULSANTI, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE);
  CmdEsc = new QPushButton("Esc", FmeBack);
  CmdEsc->setObjectName("CmdEsc");
  CmdEsc->setAutoDefault(false);
  Twips::Posiziona(*CmdEsc, 3540, TOP_PULSANTI, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE);
  connect(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdate_Click(); });
  connect(CmdEsc, &QPushButton::clicked, this, [this] { CmdEsc_Click(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  ContestoSecondaLinea* contesto = &c_;
  logica_ = std::make_unique<LogicaFrmUpdate>(
      c_, static_cast<VistaFrmUpdate&>(*this), configurazione,
      [contesto](int n) { return ModDiz::TestoDizionario(*contesto, n); }, std::move(opzioni));
}

FrmUpdate::~FrmUpdate() {
  if (attesa_) QApplication::restoreOverrideCursor();
}

void FrmUpdate::Form_Load() {
  const std::string icona = c_.CartellaRadice + "\\LNG\\ico.img";
  if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));
  CaricaTestiDizionario();
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  Twips::Posiziona(*FmeBack, 60, 60, LARGHEZZA - 120, ALTEZZA - 120);
  chiusuraRichiesta_ = chiusa_ = false;
  logica_->Carica();
  if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
    const QRect area = schermo->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  Timer1->start();
}

void FrmUpdate::Apri() {
  Form_Load();
  if (!chiusuraRichiesta_) exec();
  Timer1->stop();
}

void FrmUpdate::CaricaTestiDizionario() {
  namespace L = LogicaFirmwareSecondaLinea;
  const std::vector<std::string> t = SezioneDizionario::Testi(c_, TestiFrmZU315::SEZIONE_UPDATE, L::RIGA_ESC);
  auto testo = [&](size_t riga) { return TestoQt::DaByte(t[riga - 1]); };
  if (!t[L::RIGA_TITOLO_AGGIORNAMENTO - 1].empty()) setWindowTitle(testo(L::RIGA_TITOLO_AGGIORNAMENTO));
  if (!t[L::RIGA_AVANTI - 1].empty()) CmdUpdate->setText(testo(L::RIGA_AVANTI));
  if (!t[L::RIGA_ESC - 1].empty()) CmdEsc->setText(testo(L::RIGA_ESC));
}

void FrmUpdate::AnnunciaFine() {
  logica_->AnnunciaFine();
  ChiudiSeRichiesto();
}

// ---- events ---------------------------------------------------------------------------

void FrmUpdate::CmdUpdate_Click() {
  if (!CmdUpdate->isVisible() || !CmdUpdate->isEnabled()) return;
  setProperty(FineDalSistemaQt::NON_CHIUDERE, true);
  logica_->Avanti();
  setProperty(FineDalSistemaQt::NON_CHIUDERE, false);
  ChiudiSeRichiesto();
}

void FrmUpdate::CmdEsc_Click() {
  if (!CmdEsc->isVisible()) return;
  logica_->Esc();
  ChiudiSeRichiesto();
}

void FrmUpdate::keyPressEvent(QKeyEvent* e) {
  // Esc is the Esc button's key; Enter presses nothing by itself.
  if (e->key() == Qt::Key_Escape) {
    CmdEsc_Click();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(e);
}

void FrmUpdate::keyReleaseEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat()) logica_->TastoSu(e->key(), StatoShift(e->modifiers()));
  QDialog::keyReleaseEvent(e);
}

void FrmUpdate::closeEvent(QCloseEvent* e) {
  // Only the rules close the window: in the middle of an update nothing may leave it.
  if (!chiusuraRichiesta_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void FrmUpdate::reject() {
  if (chiusuraRichiesta_) QDialog::reject();
}

void FrmUpdate::Timer1_Timer() {
  rosso_ = !rosso_;
  Sfondo::Imposta(*this, rosso_ ? ROSSO : ARANCIO);
}

void FrmUpdate::ChiudiSeRichiesto() {
  if (!chiusuraRichiesta_ || chiusa_) return;
  chiusa_ = true;
  Timer1->stop();
  done(QDialog::Accepted);
}

// ---- the rules' view ---------------------------------------------------------------------

void FrmUpdate::ImpostaMessaggio(const std::string& testo) {
  LblMsg->setText(TestoQt::DaByte(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FrmUpdate::ImpostaEtichetteRilasci(const std::string& ecu, const std::string& file) {
  LblRelEcu->setText(TestoQt::DaByte(ecu));
  LblRelFle->setText(TestoQt::DaByte(file));
}

void FrmUpdate::ImpostaRilasci(const std::string& ecu, const std::string& file) {
  LblRelEcu_Val->setText(TestoQt::DaByte(ecu));
  LblRelFle_Val->setText(TestoQt::DaByte(file));
}

void FrmUpdate::MostraAvanti(bool visibile) { CmdUpdate->setVisible(visibile); }
void FrmUpdate::AbilitaAvanti(bool abilitato) { CmdUpdate->setEnabled(abilitato); }
void FrmUpdate::MostraEsc(bool visibile) { CmdEsc->setVisible(visibile); }
void FrmUpdate::MostraPasso(bool visibile) { LblBackBar->setVisible(visibile); }
void FrmUpdate::ImpostaPasso(const std::string& testo) { LblBackBar->setText(TestoQt::DaByte(testo)); }
int32_t FrmUpdate::LarghezzaPasso() const { return Twips::GeometriaTwips(*LblBackBar).width(); }

void FrmUpdate::MostraBarra(bool visibile) {
  ShpBarUpDate->setVisible(visibile);
  if (visibile) ShpBarUpDate->raise();
}

bool FrmUpdate::BarraVisibile() const { return ShpBarUpDate->isVisibleTo(FmeBack); }

void FrmUpdate::ImpostaLarghezzaBarra(int32_t twips) {
  const QRect g = Twips::GeometriaTwips(*ShpBarUpDate);
  Twips::Posiziona(*ShpBarUpDate, g.x(), g.y(), static_cast<int>(twips), g.height());
}

void FrmUpdate::CursoreAttesa(bool attesa) {
  if (attesa == attesa_) return;
  attesa_ = attesa;
  if (attesa)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

std::string FrmUpdate::Caption() const { return TestoQt::AByte(windowTitle()); }

void FrmUpdate::Chiudi() { chiusuraRichiesta_ = true; }
