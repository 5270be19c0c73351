#include "secondline/dialogs/FrmSetExpert.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/ModDizUi.h"

namespace {

namespace E = LogicaFrmSetExpert;
using E::NUMERO_COMBO;

constexpr int ALTEZZA_RIGA = 315;
constexpr int PASSO_RIGA = 435;
constexpr int TOP_FRAME = 600;
constexpr int LEFT_ETICHETTA = 120;
constexpr int LARGHEZZA_ETICHETTA = 2295;
constexpr int LEFT_COMBO = 2535;
constexpr int LARGHEZZA_COMBO = 2295;

}  // namespace

FrmSetExpert::FrmSetExpert(ContestoSecondaLinea& c, const StatoFrmZU315& stato, QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), c_(c), stato_(stato) {
  setObjectName("FrmSetExpert");
  setWindowTitle("SETTING");
  LblPw = new QLabel("Password", this);
  LblPw->setObjectName("LblPw");
  Twips::Posiziona(*LblPw, LEFT_ETICHETTA, 150, LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);
  TxtPw = new QLineEdit(this);
  TxtPw->setObjectName("TxtPw");
  TxtPw->setEchoMode(QLineEdit::Password);
  Twips::Posiziona(*TxtPw, LEFT_COMBO, 120, LARGHEZZA_COMBO, ALTEZZA_RIGA + 30);
  TxtPw->installEventFilter(this);
  FrmExp = new QFrame(this);
  FrmExp->setObjectName("FrmExp");
  FrmExp->setFrameShape(QFrame::Box);

  // The rows top to bottom: threshold, low rpm, max power, separator, pressure and
  // temperature sensors, separator, hysteresis.
  auto etichetta = [&](const char* nome, const char* testo, int riga) {
    auto* l = new QLabel(testo, FrmExp);
    l->setObjectName(nome);
    Twips::Posiziona(*l, LEFT_ETICHETTA, 150 + riga * PASSO_RIGA, LARGHEZZA_ETICHETTA, ALTEZZA_RIGA);
    return l;
  };
  LblSogliaMinPower = etichetta("LblSogliaMinPower", "MinPower Threshold ", 0);
  TxtSogliaMinPower = new QLineEdit("0", FrmExp);
  TxtSogliaMinPower->setObjectName("TxtSogliaMinPower");
  Twips::Posiziona(*TxtSogliaMinPower, LEFT_COMBO, 120, LARGHEZZA_COMBO, ALTEZZA_RIGA + 30);
  LblMinPowerSol = etichetta("LblMinPowerSol", "Min RPM Low", 1);
  LblMaxpower = etichetta("LblMaxpower", "Max Power", 2);
  LblPressSens = etichetta("LblPressSens", "Pressure sensor", 4);
  LblTempSens = etichetta("LblTempSens", "Temper. sensor", 5);
  LblRpmHyst = etichetta("LblRpmHyst", "Rpm Hysteresis", 7);
  auto separatore = [&](const char* nome, int riga) {
    auto* f = new QFrame(FrmExp);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::HLine);
    Twips::Posiziona(*f, 60, 150 + riga * PASSO_RIGA + 60, LARGHEZZA - 360, 120);
  };
  separatore("Frame1", 3);
  separatore("Frame4", 6);
  const char* nomi[NUMERO_COMBO] = {"CmbRpmLow", "CmbMaxPowerSoh", "CmbTypSensMap", "CmbTypSensTemp", "CmbIsteresi"};
  const int righe[NUMERO_COMBO] = {1, 2, 4, 5, 7};
  for (size_t i = 0; i < NUMERO_COMBO; ++i) {
    auto* k = new QComboBox(FrmExp);
    k->setObjectName(nomi[i]);
    Twips::Posiziona(*k, LEFT_COMBO, 120 + righe[i] * PASSO_RIGA, LARGHEZZA_COMBO, ALTEZZA_RIGA + 30);
    connect(k, &QComboBox::activated, this, [this, i](int indice) { Scelta(static_cast<E::Combo>(i), indice); });
    Combo[i] = k;
  }
  auto* ultimo = new QFrame(FrmExp);  // the line below the last row
  ultimo->setObjectName("Frame2");
  ultimo->setFrameShape(QFrame::NoFrame);
  Twips::Posiziona(*ultimo, 60, 150 + 8 * PASSO_RIGA, 60, 120);

  CaricaTestiDizionario();
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  // Entries of the scaled lists that the ECU would not keep as they stand.
  const auto nonValide = E::VociNonValide(c_.Tabelle);
  if (!nonValide.empty()) {
    std::string testo = MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::VociEspertoNonInviabili,
                                                 {MessaggiFileZU740::Percorso(ModZU315::PercorsoConfigScale(c_))});
    for (const auto& v : nonValide) testo += "\r\n" + v;
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  }
}

void FrmSetExpert::CaricaTestiDizionario() {
  const char* m = "[FrmSetExpert]";
  if (!SezioneDizionario::Marcatore(c_, m)) return;
  auto metti = [&](QLabel* l, size_t k) {
    if (auto t = SezioneDizionario::Riga(c_, m, k)) l->setText(TestoQt::DaByte(*t));
  };
  metti(LblMinPowerSol, 1);
  metti(LblMaxpower, 4);
  metti(LblPressSens, 5);
  metti(LblTempSens, 6);
  metti(LblRpmHyst, 7);
  // The threshold's caption closes the section; a dictionary without it keeps the
  // designed one.
  if (auto t = SezioneDizionario::Riga(c_, m, 8); t && !t->empty()) LblSogliaMinPower->setText(TestoQt::DaByte(*t));
}

void FrmSetExpert::Apri() {
  if (!isVisible()) {
    // The level of the view the window opens from; the code box stays empty.
    TxtPw->clear();
    ImpostaLivello(stato_.MostraControlliNascosti ? E::Livello::Completo : E::Livello::Base);
    Dimensiona();
    show();
  }
  raise();
  activateWindow();
  Form_Activate();
}

void FrmSetExpert::ImpostaLivello(E::Livello livello) {
  livello_ = livello;
  const bool completo = livello == E::Livello::Completo;
  const QLabel* ultima = completo ? LblRpmHyst : LblMaxpower;
  const QRect u = Twips::GeometriaTwips(*ultima);
  const int altezza = u.y() + u.height() + 150;
  Twips::Posiziona(*FrmExp, 60, TOP_FRAME, LARGHEZZA - 240, altezza);
  LblPw->setVisible(completo);
  LblSogliaMinPower->setVisible(completo);
  TxtSogliaMinPower->setVisible(completo);
  TxtPw->setVisible(LblPw->isVisibleTo(this));
}

void FrmSetExpert::Dimensiona() {
  const QRect f = Twips::GeometriaTwips(*FrmExp);
  ModGlobFunct::GeometriaForm g;
  g.Width = LARGHEZZA;
  g.Height = f.y() + f.height() + 465;
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->geometry();
    ModGlobFunct::CentraFormSchermo(g, Twips::DaPixel(a.width()), Twips::DaPixel(a.height()));
    move(a.x() + Twips::InPixel(static_cast<int>(g.Left)), a.y() + Twips::InPixel(static_cast<int>(g.Top)));
  }
  setFixedSize(Twips::InPixel(static_cast<int>(g.Width)), Twips::InPixel(static_cast<int>(g.Height)));
}

void FrmSetExpert::Form_Activate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  caricamentoInCorso_ = true;
  contenuto_ = E::Riempi(c_, SezioneDizionario::VoceO(c_, 27, "OFF"));
  for (size_t i = 0; i < NUMERO_COMBO; ++i) {
    QComboBox* k = Combo[i];
    k->clear();
    for (const auto& v : contenuto_.Combo[i].Voci) k->addItem(TestoQt::DaByte(v.Testo));
    k->setCurrentIndex(contenuto_.Combo[i].Selezione);
  }
  TxtSogliaMinPower->setText(QString::fromStdString(contenuto_.Soglia));
  Combo[E::CMB_RPM_LOW]->setFocus();
  caricamentoInCorso_ = false;
  QApplication::restoreOverrideCursor();
}

bool FrmSetExpert::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !caricamentoInCorso_ && isVisible()) Form_Activate();
  return QWidget::event(e);
}

bool FrmSetExpert::eventFilter(QObject* o, QEvent* e) {
  if (o == TxtPw && e->type() == QEvent::KeyRelease) {
    const int tasto = static_cast<QKeyEvent*>(e)->key();
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
      if (auto l = E::LivelloDelCodice(c_.Tabelle, TestoQt::AByte(TxtPw->text()))) ImpostaLivello(*l);
    }
    Dimensiona();
  }
  return QWidget::eventFilter(o, e);
}

void FrmSetExpert::Scelta(E::Combo combo, int indice) {
  if (caricamentoInCorso_) return;
  const auto& voci = contenuto_.Combo[combo].Voci;
  if (indice < 0 || static_cast<size_t>(indice) >= voci.size()) return;
  std::string soglia = TestoQt::AByte(TxtSogliaMinPower->text());
  LogicaFrmSetExpert::Scegli(c_, combo, voci[static_cast<size_t>(indice)], soglia);
  if (combo == E::CMB_RPM_LOW) TxtSogliaMinPower->setText(TestoQt::DaByte(soglia));
}
