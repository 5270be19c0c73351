#include "secondline/dialogs/FrmInjSet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/ModDizUi.h"

namespace {

using namespace LogicaFrmInjSet;

constexpr const char* MARCATORE = "[FrmInj]";
constexpr int TOP_INTESTAZIONE = 120;
constexpr int ALTEZZA_INTESTAZIONE = 315;
constexpr int TOP_TITOLO0 = 600;
constexpr int ALTEZZA_TITOLO = 315;
constexpr int ALTEZZA_BADBIT = 315;
// Columns: title, live time, offset box, slider, X, mode.
constexpr int LEFT_TITOLO = 120, LARGHEZZA_TITOLO = 1215;
constexpr int LEFT_TEMPO = 1455, LARGHEZZA_TEMPO = 1215;
constexpr int LEFT_OFFSET = 2790, LARGHEZZA_OFFSET = 1095;
constexpr int LEFT_CURSORE = 3960, LARGHEZZA_CURSORE = 2415;
constexpr int LEFT_X = 6450, LARGHEZZA_X = 375;
constexpr int LEFT_MODO = 6930, LARGHEZZA_MODO = 1695;

QString Colore(uint32_t bgr) {
  return QStringLiteral("#%1%2%3")
      .arg(bgr & 0xFF, 2, 16, QChar('0'))
      .arg((bgr >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((bgr >> 16) & 0xFF, 2, 16, QChar('0'));
}

QLineEdit* BoxNero(QWidget* genitore) {
  auto* t = new QLineEdit(genitore);
  t->setReadOnly(true);
  t->setAlignment(Qt::AlignCenter);
  t->setStyleSheet("background-color: black; color: white; font-weight: bold;");
  return t;
}

}  // namespace

FrmInjSet::FrmInjSet(ContestoSecondaLinea& c, QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), c_(c) {
  setObjectName("FrmInjSet");
  const std::string icona = c_.CartellaRadice + "\\LNG\\ico.img";
  if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));
  inAggiornamento_ = true;
  FrmInj = new QFrame(this);
  FrmInj->setObjectName("FrmInj");
  auto intestazione = [&](const char* nome, const char* testo, int left, int larghezza) {
    auto* l = new QLabel(testo, FrmInj);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    Twips::Posiziona(*l, left, TOP_INTESTAZIONE, larghezza, ALTEZZA_INTESTAZIONE);
    return l;
  };
  LblInjNum = intestazione("LblInjNum", "Injector", LEFT_TITOLO, LARGHEZZA_TITOLO);
  LblTime = intestazione("LblTime", "Gas (ms)", LEFT_TEMPO, LARGHEZZA_TEMPO);
  LblEnricht = intestazione("LblEnricht", "OffSet", LEFT_OFFSET, LARGHEZZA_OFFSET + LARGHEZZA_CURSORE + 75 + 450);
  LblInjSet = intestazione("LblInjSet", "Mode", LEFT_MODO, LARGHEZZA_MODO);
  LblBadBitTitolo = new QLabel("Sensibility", FrmInj);
  LblBadBitTitolo->setObjectName("LblBadBit(1)");
  LblBadBit = new QLabel(FrmInj);
  LblBadBit->setObjectName("LblBadBit(0)");
  LblBadBit->setFrameShape(QFrame::Box);
  LblBadBit->setAlignment(Qt::AlignCenter);
  SldBadBit = new QSlider(Qt::Horizontal, FrmInj);
  SldBadBit->setObjectName("SldBadBit");
  SldBadBit->setRange(SENSIBILITA_MINIMA, SENSIBILITA_MASSIMA);
  SldBadBit->setSingleStep(1);
  SldBadBit->setPageStep(1);
  connect(SldBadBit, &QSlider::valueChanged, this, [this](int v) {
    LblBadBit->setNum(v);
    if (!inAggiornamento_) ScegliSensibilita(c_, v);
  });
  CreaRiga(0);

  CaricaTestiDizionario();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DisponiIniettori(c_.Dati.Blocco3.Cilindri);
  MostraImpostazioni();
  RichiesteEcu& r = c_.Richieste;
  r.CommutazioneCilindriAttiva = 0;
  r.ModoCommutazioneCilindri = -1;
  inAggiornamento_ = true;
  const int sensibilita = c_.Dati.Blocco3.BadBit;
  if (sensibilita >= SENSIBILITA_MINIMA && sensibilita <= SENSIBILITA_MASSIMA) SldBadBit->setValue(sensibilita);
  LblBadBit->setNum(SldBadBit->value());
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer1->start();
  QApplication::restoreOverrideCursor();
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  inAggiornamento_ = false;
}

void FrmInjSet::CaricaTestiDizionario() {
  auto riga = [&](size_t k) { return SezioneDizionario::Riga(c_, MARCATORE, k); };
  auto metti = [&](QLabel* l, size_t k) {
    if (auto t = riga(k)) l->setText(TestoQt::DaByte(*t));
  };
  metti(LblInjNum, 1);
  metti(LblTime, 2);
  metti(LblEnricht, 3);
  metti(LblInjSet, 4);
  // Mode texts: list index 0 is line 5, index 1 line 7, index 2 line 6.
  if (auto t = riga(5)) testiModo_[0] = *t;
  if (auto t = riga(7)) testiModo_[1] = *t;
  if (auto t = riga(6)) testiModo_[2] = *t;
  if (auto t = riga(8)) {
    const auto& tipi = c_.Tabelle.TabellaTipiIniettore;
    const int32_t i = ModZU315::TrovaIndiceTipoIniettore(c_, c_.Dati.Blocco3.TipoIniettore);
    std::string nome = i >= 0 && static_cast<size_t>(i) < tipi.size() ? tipi[static_cast<size_t>(i)].Nome : "";
    titolo_ = *t + " - " + nome;
  }
  setWindowTitle(TestoQt::DaByte(titolo_));
  metti(LblBadBitTitolo, 9);
}

void FrmInjSet::CreaRiga(int i) {
  auto* sfondo = new QFrame(FrmInj);
  sfondo->setObjectName(QStringLiteral("ShpBack(%1)").arg(i));
  auto* titolo = new QLabel(FrmInj);
  titolo->setObjectName(QStringLiteral("LblInj(%1)").arg(i));
  titolo->setAlignment(Qt::AlignCenter);
  QFont f = titolo->font();
  f.setBold(true);
  titolo->setFont(f);
  titolo->setAttribute(Qt::WA_TranslucentBackground);
  auto* tempo = BoxNero(FrmInj);
  tempo->setObjectName(QStringLiteral("TxtInjFuelGas(%1)").arg(i));
  auto* offset = BoxNero(FrmInj);
  offset->setObjectName(QStringLiteral("TxtInjGas(%1)").arg(i));
  auto* cursore = new QScrollBar(Qt::Horizontal, FrmInj);
  cursore->setObjectName(QStringLiteral("HScrTime(%1)").arg(i));
  cursore->setRange(CURSORE_MINIMO, CURSORE_MASSIMO);
  cursore->setPageStep(5);
  cursore->setSingleStep(1);
  connect(cursore, &QScrollBar::valueChanged, this, [this, i](int) { HScrTime_Change(i); });
  auto* x = new QPushButton("X", FrmInj);
  x->setObjectName(QStringLiteral("CmdDefaultTime(%1)").arg(i));
  connect(x, &QPushButton::clicked, this, [this, i] {
    QScrollBar* b = HScrTime[static_cast<size_t>(i)];
    b->setValue(Numeri::InteroPari32((b->maximum() - b->minimum()) / 2.0 + b->minimum()));
  });
  auto* modo = new QComboBox(FrmInj);
  modo->setObjectName(QStringLiteral("CmbSelect(%1)").arg(i));
  modo->installEventFilter(this);
  connect(modo, &QComboBox::activated, this, [this, i](int indice) { CmbSelect_Click(i, indice); });
  ShpBack.push_back(sfondo);
  LblInj.push_back(titolo);
  TxtInjFuelGas.push_back(tempo);
  TxtInjGas.push_back(offset);
  HScrTime.push_back(cursore);
  CmdDefaultTime.push_back(x);
  CmbSelect.push_back(modo);
}

void FrmInjSet::DisponiIniettori(int n) {
  if (!Disponi(n, TOP_TITOLO0, ALTEZZA_TITOLO, ALTEZZA_BADBIT, geometria_)) {
    // A count the window cannot lay out: the designed row alone.
    Disponi(1, TOP_TITOLO0, ALTEZZA_TITOLO, ALTEZZA_BADBIT, geometria_);
    n = 1;
  }
  for (int i = Righe(); i < n; ++i) CreaRiga(i);
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int top = geometria_.TopTitolo(i, ALTEZZA_TITOLO);
    Twips::Posiziona(*LblInj[k], LEFT_TITOLO, top, LARGHEZZA_TITOLO, ALTEZZA_TITOLO);
    LblInj[k]->setText(QStringLiteral("Inj #%1").arg(i + 1));
    Twips::Posiziona(*ShpBack[k], LEFT_TITOLO, top - 30, LARGHEZZA_TITOLO, ALTEZZA_TITOLO + 60);
    ShpBack[k]->setStyleSheet("background-color: " + Colore(ColoreRiga(i)) + ";");
    Twips::Posiziona(*TxtInjFuelGas[k], LEFT_TEMPO, top - 30, LARGHEZZA_TEMPO, ALTEZZA_TITOLO + 60);
    Twips::Posiziona(*TxtInjGas[k], LEFT_OFFSET, top - 30, LARGHEZZA_OFFSET, ALTEZZA_TITOLO + 60);
    Twips::Posiziona(*HScrTime[k], LEFT_CURSORE, top - 30, LARGHEZZA_CURSORE, ALTEZZA_TITOLO + 60);
    Twips::Posiziona(*CmdDefaultTime[k], LEFT_X, top - 30, LARGHEZZA_X, ALTEZZA_TITOLO + 60);
    Twips::Posiziona(*CmbSelect[k], LEFT_MODO, top - 30, LARGHEZZA_MODO, ALTEZZA_TITOLO + 60);
    ShpBack[k]->lower();
  }
  Twips::Posiziona(*FrmInj, 0, 0, LARGHEZZA, geometria_.AltezzaFrame);
  Twips::Posiziona(*LblBadBit, LEFT_OFFSET, geometria_.TopBadBit0, LARGHEZZA_OFFSET, ALTEZZA_BADBIT);
  Twips::Posiziona(*LblBadBitTitolo, LEFT_TITOLO, geometria_.TopBadBit1, 2535, ALTEZZA_BADBIT - 105);
  Twips::Posiziona(*SldBadBit, LEFT_CURSORE, geometria_.TopSlider, LARGHEZZA_CURSORE, ALTEZZA_BADBIT);
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(geometria_.AltezzaFinestra));
}

void FrmInjSet::MostraImpostazioni() {
  inAggiornamento_ = true;
  const RecBlocco3& b = c_.Dati.Blocco3;
  for (int i = 0; i < Righe(); ++i) {
    const size_t k = static_cast<size_t>(i);
    QComboBox* m = CmbSelect[k];
    m->clear();
    for (const auto& t : testiModo_) m->addItem(TestoQt::DaByte(t));
    m->setCurrentIndex(IndiceModo(b.StatoIniettori[k]));
    TxtInjGas[k]->setText(TestoQt::DaByte(TestoOffset(c_, b.OffsetIniettori[k])));
    HScrTime[k]->setValue(PosizioneCursore(c_, b.OffsetIniettori[k]));
  }
  CmbSelect[0]->setEnabled(false);
  inAggiornamento_ = false;
}

void FrmInjSet::HScrTime_Change(int i) {
  if (inAggiornamento_) return;
  QScrollBar* b = HScrTime[static_cast<size_t>(i)];
  b->setEnabled(false);
  TxtInjGas[static_cast<size_t>(i)]->setText(TestoQt::DaByte(MuoviCursore(c_, i, b->value())));
  b->setEnabled(true);
}

void FrmInjSet::CmbSelect_Click(int i, int indice) {
  if (inAggiornamento_) return;
  inAggiornamento_ = true;
  QComboBox* m = CmbSelect[static_cast<size_t>(i)];
  const uint8_t stato = c_.Dati.Blocco3.StatoIniettori[static_cast<size_t>(i)];
  switch (ScegliModo(c_, i, indice)) {
    case EsitoModo::RichiedeGas:
      TxtInjFuelGas[0]->setFocus();
      Messaggi::Mostra(c_.Dizionario.Testi.Testo(IdTesto::MsgFrmInjSet), PulsantiMessaggio::Ok, IconaMessaggio::Critico,
                       titolo_);
      m->setCurrentIndex(IndiceModo(stato));
      break;
    case EsitoModo::InCorso:
      // A switch-over runs: the combo shows the present state again.
      m->setCurrentIndex(IndiceModo(stato));
      break;
    default: break;
  }
  TxtInjFuelGas[0]->setFocus();
  inAggiornamento_ = false;
}

bool FrmInjSet::eventFilter(QObject* o, QEvent* e) {
  // No second switch-over can be chosen while one runs.
  if (e->type() == QEvent::FocusIn && c_.Richieste.CommutazioneCilindriAttiva == 1)
    for (QComboBox* m : CmbSelect)
      if (o == m) {
        TxtInjFuelGas[0]->setFocus();
        break;
      }
  return QWidget::eventFilter(o, e);
}

void FrmInjSet::Timer1_Timer() {
  const int n = std::min(Righe(), static_cast<int>(c_.Dati.Blocco3.Cilindri));
  for (int i = 0; i < n; ++i) TxtInjFuelGas[static_cast<size_t>(i)]->setText(TestoQt::DaByte(TempoGas(c_, i)));
}

void FrmInjSet::Apri() {
  show();
  raise();
  activateWindow();
}

void FrmInjSet::closeEvent(QCloseEvent* e) {
  Timer1->stop();
  QWidget::closeEvent(e);
}
