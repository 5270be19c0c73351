#include "secondline/dialogs/FrmSampleTara.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/LogicaFrmGenerale.h"

namespace {

// The window is designed 5295 twips high; only its upper three rows are shown.
constexpr int LARGHEZZA = 3660, ALTEZZA_VISIBILE = 2970;

bool Accordo(const QKeyEvent& k) {
  constexpr Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  return k.key() == Qt::Key_X && (k.modifiers() & tutti) == tutti;
}
constexpr uint32_t GIALLO = 0x00FFFF;  // &HBBGGRR

QString Q(const std::string& s) { return TestoQt::DaByte(s); }

}  // namespace

FrmSampleTara::FrmSampleTara(ContestoSecondaLinea& c, StatoSampleTara& stato, const StatoLiveGenerale& live,
                             QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::FramelessWindowHint), c_(c), s_(stato), live_(live) {
  setObjectName("FrmSampleTara");
  setAttribute(Qt::WA_DeleteOnClose);
  setStyleSheet("FrmSampleTara { background: black; }");
  setAutoFillBackground(true);
  QPalette nero = palette();
  nero.setColor(QPalette::Window, Qt::black);
  setPalette(nero);
  // Rows: petrol, gas, difference, then (below the visible height) the held sample.
  struct Riga {
    int indice;
    const char* etichetta;
    int top;
    QColor colore;
  };
  const std::array<Riga, 4> righe = {{{3, "BENZ", 90, QColor(0, 255, 0)},
                                      {1, "GAS", 1035, QColor(0, 255, 255)},
                                      {2, "DELTA", 1980, QColor(255, 255, 255)},
                                      {0, "Tinj(0)", 3240, QColor(255, 255, 0)}}};
  for (size_t r = 0; r < righe.size(); ++r) {
    const Riga& riga = righe[r];
    // LblTInj(3) "BENZ" heads TxtTimePet(1), LblTInj(1) "GAS" TxtTimePet(2),
    // LblTInj(2) "DELTA" TxtTimePet(3), LblTInj(0) TxtTimePet(0).
    const size_t t = r == 3 ? 0 : r + 1;
    auto* lbl = new QLabel(riga.etichetta, this);
    lbl->setObjectName(QString::fromStdString(ControlliZU740::Nome("LblTInj", riga.indice)));
    QPalette p = lbl->palette();
    p.setColor(QPalette::WindowText, riga.colore);
    lbl->setPalette(p);
    Twips::Posiziona(*lbl, 60, riga.top, 900, 300);
    auto* txt = new QLineEdit("00,00", this);
    txt->setObjectName(QString::fromStdString(ControlliZU740::Nome("TxtTimePet", static_cast<int>(t))));
    txt->setReadOnly(true);
    txt->setAlignment(Qt::AlignCenter);
    QFont f = txt->font();
    f.setPointSize(33);
    f.setBold(true);
    txt->setFont(f);
    txt->setStyleSheet(QString("QLineEdit { background: black; color: %1; }").arg(riga.colore.name()));
    Twips::Posiziona(*txt, 60, riga.top + 270, 2760, 630);
    LblTInj[static_cast<size_t>(riga.indice)] = lbl;
    TxtTimePet[t] = txt;
    if (r < 3) {
      auto* ms = new QLabel("(ms)", this);
      ms->setObjectName(QString::fromStdString(ControlliZU740::Nome("Label1", static_cast<int>(r))));
      ms->setPalette(p);
      Twips::Posiziona(*ms, 2880, riga.top + 450, 700, 300);
    }
  }
  auto* lblDelay = new QLabel("DELAY (ms)", this);
  lblDelay->setObjectName("LblDelay");
  Twips::Posiziona(*lblDelay, 60, 4185, 1200, 300);
  TxtDelay = new QLineEdit("500", this);
  TxtDelay->setObjectName("TxtDelay");
  Twips::Posiziona(*TxtDelay, 1260, 4185, 900, 360);
  CmdResetSample = new QPushButton("RESET", this);
  CmdResetSample->setObjectName("CmdResetSample");
  Twips::Posiziona(*CmdResetSample, 2280, 4185, 1300, 360);
  auto* lblFiltro = new QLabel("FILTRO", this);
  lblFiltro->setObjectName("LblFiltro");
  Twips::Posiziona(*lblFiltro, 60, 4680, 1200, 300);
  SldFiltro = new QSlider(Qt::Horizontal, this);
  SldFiltro->setObjectName("SldFiltro");
  SldFiltro->setRange(0, 10);
  SldFiltro->setValue(5);
  Twips::Posiziona(*SldFiltro, 1260, 4680, 2320, 360);
  for (QLabel* l : findChildren<QLabel*>()) {
    QPalette p = l->palette();
    if (l->objectName() == "LblDelay" || l->objectName() == "LblFiltro") p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
  }

  connect(CmdResetSample, &QPushButton::clicked, this, [this] { LogicaFrmSampleTara::Reimposta(s_, Live()); });
  connect(TxtDelay, &QLineEdit::textChanged, this, [this] {
    if (!inCaricamento_) SegnaDelay(true);
  });
  TxtDelay->installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // The load.
  inCaricamento_ = true;
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(ALTEZZA_VISIBILE));
  // 15 twips from the screen's top left corner.
  if (const QScreen* schermo = principale ? principale->screen() : QGuiApplication::primaryScreen())
    move(schermo->geometry().topLeft() + QPoint(Twips::InPixel(15), Twips::InPixel(15)));
  LogicaFrmSampleTara::Carica(s_, Live());
  TxtDelay->setText(Q(LogicaFrmSampleTara::TestoRitardo(s_)));
  inCaricamento_ = false;
}

LiveSampleTara FrmSampleTara::Live() const {
  LiveSampleTara l;
  l.TempoGas0 = c_.Dati.TempoReale.TempoGas[0];
  l.TempoBenzinaMedio0 = live_.TempoBenzinaFiltrato[0];
  l.Tempo = c_.Dati.TempoReale.TempoCampione;
  return l;
}

void FrmSampleTara::Aggiorna() {
  LogicaFrmSampleTara::Aggiorna(s_, Live(), SldFiltro->value(), c_.SeparatoreDecimale);
  MostraTesti();
}

void FrmSampleTara::MostraTesti() {
  for (size_t i = 0; i < TxtTimePet.size(); ++i) {
    const QString t = Q(s_.Testi[i]);
    if (TxtTimePet[i]->text() != t) TxtTimePet[i]->setText(t);
  }
}

void FrmSampleTara::SegnaDelay(bool inAttesa) {
  delayInAttesa_ = inAttesa;
  ControlliZU740::ImpostaColoreSfondo(*TxtDelay, inAttesa ? GIALLO : Colori::FINESTRA);
  TxtDelay->setStyleSheet(inAttesa ? "QLineEdit { background: yellow; }" : "");
}

bool FrmSampleTara::eventFilter(QObject* o, QEvent* e) {
  if (o == TxtDelay && e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      const std::string testo = LogicaFrmSampleTara::ConfermaRitardo(s_, TestoQt::AByte(TxtDelay->text()),
                                                                     c_.SeparatoreDecimale);
      inCaricamento_ = true;
      TxtDelay->setText(Q(testo));
      inCaricamento_ = false;
      SegnaDelay(false);
      return true;
    }
  }
  if (o == TxtDelay && e->type() == QEvent::FocusOut && delayInAttesa_) {
    inCaricamento_ = true;
    TxtDelay->setText(Q(LogicaFrmSampleTara::TestoRitardo(s_)));
    inCaricamento_ = false;
    SegnaDelay(false);
  }
  if (e->type() == QEvent::KeyRelease && Accordo(*static_cast<QKeyEvent*>(e))) {
    setFixedSize(width(), Twips::InPixel(ALTEZZA_VISIBILE));
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void FrmSampleTara::keyReleaseEvent(QKeyEvent* e) {
  if (Accordo(*e)) {
    setFixedSize(width(), Twips::InPixel(ALTEZZA_VISIBILE));
    return;
  }
  QWidget::keyReleaseEvent(e);
}
