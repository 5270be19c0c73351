#include "secondline/dialogs/FrmLevelSetting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/shell/ModDizUi.h"

namespace {

using namespace LogicaFrmLevelSetting;

constexpr int TOP_TITOLO = 120;
constexpr int ALTEZZA_TITOLO = 315;
constexpr int ALTEZZA_RIGA = 285;
constexpr int LEFT_LAMPADA = 120;
constexpr int LEFT_RIGA = 480;
constexpr int LARGHEZZA_RIGA = 495;
constexpr int LEFT_TESTO = 1035;
constexpr int LARGHEZZA_TESTO = 1095;
constexpr int LEFT_CURSORE = 2190;
constexpr int LARGHEZZA_CURSORE = 1935;
constexpr int LEFT_MISURA = 4185;
constexpr int LARGHEZZA_MISURA = 855;
constexpr const char* MARCATORE = "[FrmLevel]";

}  // namespace

FrmLevelSetting::FrmLevelSetting(ContestoSecondaLinea& c, QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), c_(c) {
  setObjectName("FrmLevelSetting");
  setWindowTitle("Level");
  // Load: the id of the configured type when the table has it.
  if (const RecSensoreLivello* s = Sensore(c_)) idSensore_ = s->Id;
  const std::string icona = c_.CartellaRadice + "\\LNG\\ico.img";
  if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));

  LblGasLevel = new QLabel("Gas level", this);
  LblGasLevel->setObjectName("LblGasLevel");
  LblGasLevel->setFrameShape(QFrame::Box);
  LblGasLevel->setAlignment(Qt::AlignCenter);
  QFont grassetto = LblGasLevel->font();
  grassetto.setBold(true);
  LblGasLevel->setFont(grassetto);
  Twips::Posiziona(*LblGasLevel, LEFT_LAMPADA, TOP_TITOLO, LARGHEZZA - 240 - 120, ALTEZZA_TITOLO);
  for (int k = 0; k < RIGHE; ++k) {
    const size_t i = static_cast<size_t>(k);
    LblLevel[i] = new QLabel(this);
    LblLevel[i]->setObjectName(QStringLiteral("LblLevel(%1)").arg(k));
    ShpLevAct[i] = new QFrame(this);
    ShpLevAct[i]->setObjectName(QStringLiteral("ShpLevAct(%1)").arg(k));
    TxtLevel[i] = new QLineEdit(this);
    TxtLevel[i]->setObjectName(QStringLiteral("TxtLevel(%1)").arg(k));
    TxtLevel[i]->setReadOnly(true);
    TxtLevel[i]->setAlignment(Qt::AlignCenter);
    HScrLevel[i] = new QScrollBar(Qt::Horizontal, this);
    HScrLevel[i]->setObjectName(QStringLiteral("HScrLevel(%1)").arg(k));
    HScrLevel[i]->setRange(0, MASSIMO_CURSORE);
    HScrLevel[i]->setPageStep(16);
    HScrLevel[i]->setSingleStep(1);
    connect(HScrLevel[i], &QScrollBar::valueChanged, this, [this, k](int) { HScrLevel_Change(k); });
    LblMisura[i] = new QLabel(this);
    LblMisura[i]->setObjectName(QStringLiteral("LblMisura(%1)").arg(k));
    Lampada(k, false);
  }
  CmdDefaultLevel = new QPushButton("Default", this);
  CmdDefaultLevel->setObjectName("CmdDefaultLevel");
  connect(CmdDefaultLevel, &QPushButton::clicked, this, [this] { CmdDefaultLevel_Click(); });
  LblSensVal = new QLabel(this);
  LblSensVal->setObjectName("LblSensVal");
  LblSensVal->setAlignment(Qt::AlignCenter);
  LblSensVolt = new QLabel("V", this);
  LblSensVolt->setObjectName("LblSensVolt");
  LblSensVoltNofiltro = new QLabel("Livello non filtrato (v)", this);
  LblSensVoltNofiltro->setObjectName("LblSensVoltNofiltro");
  LblSensValNoFiltro = new QLabel(this);
  LblSensValNoFiltro->setObjectName("LblSensValNoFiltro");
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  QApplication::setOverrideCursor(Qt::WaitCursor);
  CaricaTestiDizionario();
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  DisponiLivelli();
  MostraSoglie();
  QApplication::restoreOverrideCursor();
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(ALTEZZA));
  Timer1->start();
}

void FrmLevelSetting::CaricaTestiDizionario() {
  if (!SezioneDizionario::Marcatore(c_, MARCATORE)) return;
  auto riga = [&](size_t k) { return SezioneDizionario::Riga(c_, MARCATORE, k); };
  // The caption names the sensor type whenever the table has it (index 0 included).
  if (const RecSensoreLivello* s = Sensore(c_))
    if (auto t = riga(1)) setWindowTitle(TestoQt::DaByte(*t + " - " + s->Nome));
  if (auto t = riga(2)) LblGasLevel->setText(TestoQt::DaByte(*t));
  if (auto t = riga(3)) CmdDefaultLevel->setText(TestoQt::DaByte(*t));
  if (auto t = riga(4)) LblSensVoltNofiltro->setText(TestoQt::DaByte(*t));
}

void FrmLevelSetting::DisponiLivelli() {
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  const RecSensoreLivello* s = Sensore(c_);
  for (int k = 0; k < RIGHE; ++k) {
    const size_t i = static_cast<size_t>(k);
    const int top = TOP_TITOLO + ALTEZZA_TITOLO + 150 + (ALTEZZA_RIGA + 225) * (3 - k);
    Twips::Posiziona(*LblLevel[i], LEFT_RIGA, top, LARGHEZZA_RIGA, ALTEZZA_RIGA);
    LblLevel[i]->setText(QStringLiteral("%1/4").arg(k + 1));
    Twips::Posiziona(*ShpLevAct[i], LEFT_LAMPADA, top, 285, 285);
    Twips::Posiziona(*TxtLevel[i], LEFT_TESTO, top, LARGHEZZA_TESTO, ALTEZZA_RIGA);
    Twips::Posiziona(*HScrLevel[i], LEFT_CURSORE, top, LARGHEZZA_CURSORE, ALTEZZA_RIGA);
    Twips::Posiziona(*LblMisura[i], LEFT_MISURA, top, LARGHEZZA_MISURA, ALTEZZA_RIGA);
    if (s) LblMisura[i]->setText(TestoQt::DaByte(s->Descrizione));
    ShpLevAct[i]->raise();
  }
  const QRect h = Twips::GeometriaTwips(*HScrLevel[0]);
  const int topPulsante = h.y() + h.height() + 225;
  Twips::Posiziona(*CmdDefaultLevel, h.x(), topPulsante, h.width(), 375);
  Twips::Posiziona(*LblSensVolt, LEFT_MISURA, topPulsante, LARGHEZZA_MISURA, 375);
  Twips::Posiziona(*LblSensVal, LEFT_TESTO, topPulsante, LARGHEZZA_TESTO, 375);
  const int topNonFiltrato = topPulsante + 375 + 225;
  Twips::Posiziona(*LblSensVoltNofiltro, LEFT_RIGA, topNonFiltrato, 2400, 285);
  Twips::Posiziona(*LblSensValNoFiltro, LEFT_RIGA + 2400 + 225, topNonFiltrato, 1200, 285);
}

void FrmLevelSetting::MostraSoglie() {
  gestioneAttiva_ = false;
  const RecSensoreLivello* s = Sensore(c_);
  if (!s) return;
  const bool inverso = Inverso(s);
  for (int k = 0; k < RIGHE; ++k) {
    const int e = c_.Dati.Blocco3.SoglieLivello[static_cast<size_t>(ElementoRiga(inverso, k))];
    HScrLevel[static_cast<size_t>(k)]->setValue(PosizioneCursore(e));
    TxtLevel[static_cast<size_t>(k)]->setText(TestoQt::DaByte(Visualizza(c_, *s, e)));
  }
  gestioneAttiva_ = true;
}

void FrmLevelSetting::HScrLevel_Change(int k) {
  if (!gestioneAttiva_) return;
  const RecSensoreLivello* s = Sensore(c_);
  if (!s) return;
  const bool inverso = Inverso(s);
  QScrollBar* b = HScrLevel[static_cast<size_t>(k)];
  std::array<int, RIGHE> righe{};
  for (int j = 0; j < RIGHE; ++j) righe[static_cast<size_t>(j)] = HScrLevel[static_cast<size_t>(j)]->value();
  const int v = Ordina(righe, k, b->value(), inverso);
  if (v != b->value()) {
    // The correction raises the change again, which stores the corrected value.
    b->setValue(v);
    return;
  }
  ScriviRiga(c_, inverso, k, v);
  QLineEdit* t = TxtLevel[static_cast<size_t>(k)];
  t->setFocus();
  t->setText(TestoQt::DaByte(Visualizza(c_, *s, v)));
}

void FrmLevelSetting::CmdDefaultLevel_Click() {
  if (!ApplicaDefault(c_)) return;
  const RecSensoreLivello* s = Sensore(c_);
  if (!s) return;
  gestioneAttiva_ = false;
  const bool inverso = Inverso(s);
  for (int k = 0; k < RIGHE; ++k) {
    const int e = s->Soglie[static_cast<size_t>(ElementoRiga(inverso, k))];
    HScrLevel[static_cast<size_t>(k)]->setValue(PosizioneCursore(e));
    TxtLevel[static_cast<size_t>(k)]->setText(TestoQt::DaByte(Visualizza(c_, *s, e)));
  }
  gestioneAttiva_ = true;
}

void FrmLevelSetting::Timer1_Timer() {
  const RecTempoReale& t = c_.Dati.TempoReale;
  LblSensVal->setText(TestoQt::DaByte(Volt(c_, t.LetturaLivello1)));
  LblSensValNoFiltro->setText(TestoQt::DaByte(Volt(c_, t.LetturaLivello2)));
  fase_ = !fase_;
  const auto l = Lampade(c_, fase_);
  for (int k = 0; k < RIGHE; ++k) Lampada(k, l[static_cast<size_t>(k)]);
  if (const RecSensoreLivello* s = Sensore(c_); s && s->Id != idSensore_) {
    idSensore_ = s->Id;
    MostraSoglie();
  }
}

void FrmLevelSetting::Lampada(int k, bool acceso) {
  accesi_[static_cast<size_t>(k)] = acceso;
  ShpLevAct[static_cast<size_t>(k)]->setStyleSheet(acceso
                                                       ? "background-color: #00FF00; border: 1px solid #00FF00;"
                                                       : "background-color: transparent; border: 1px solid #00FF00;");
}

void FrmLevelSetting::Apri() {
  if (!isVisible()) {
    // Centred on the main window.
    if (QWidget* p = parentWidget()) {
      const QPoint centro = p->frameGeometry().center();
      const QSize fuori = frameGeometry().size();
      move(centro.x() - fuori.width() / 2, centro.y() - fuori.height() / 2);
    }
  }
  show();
  raise();
  activateWindow();
}

void FrmLevelSetting::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void FrmLevelSetting::closeEvent(QCloseEvent* e) {
  Timer1->stop();
  QWidget::closeEvent(e);
}
