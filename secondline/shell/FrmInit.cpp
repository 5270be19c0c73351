/*
 * Shows a wait message with a moving block, its visibility derived from the shared link state and
 * not stored. ElaboraMsgCom compares that state with what is on screen, picks the kind of message
 * and starts the timer at the showing; Timer1_Timer then writes the text and moves the block with
 * the pure arithmetic of MuoviBlocco. Positions are read back from the labels in twips, so the
 * block's place lives in Shape1 and its direction in VersoSinistra.
 */
#include "secondline/shell/FrmInit.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/ModDizUi.h"
#include "secondline/shell/StatoFrmZU315.h"

namespace {

constexpr int LARGHEZZA = 4695;
constexpr int ALTEZZA = 1230;
constexpr uint32_t GRIGIO = 0x00E0E0E0u;
constexpr uint32_t BLU_BLOCCO = 0x00800000u;

void Sfondo(QLabel& l, uint32_t colore) {
  // A label does not paint its Window colour by itself; the palette set below shows because of
  // this flag.
  l.setAutoFillBackground(true);
  QPalette p = l.palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(colore));
  l.setPalette(p);
}

// Runs one step and drops whatever it throws, so the steps after it still run. What the step
// changed before the throw stays changed.
template <typename F>
void Passo(F&& passo) {
  try {
    passo();
  } catch (...) {
  }
}

}  // namespace

namespace LogicaFrmInit {

PassoBlocco MuoviBlocco(int left, int larghezza, int tracciaLeft, int tracciaLarghezza, bool versoSinistra) {
  const int passo = static_cast<int>(Numeri::ArrotondaPari(larghezza / 3.0));
  const int prossimo = versoSinistra ? left - passo : left + passo;
  // Touching either end exactly is allowed; passing it turns the block round. With width 542 on a
  // track from 180 to 4515 the step is 181: from 3845 going right, 4026 + 542 passes 4515, so the
  // block goes to 3943 and turns left. From 300 going left, 119 is below 180, so it goes to 210
  // and turns right.
  if (prossimo < tracciaLeft || prossimo + larghezza > tracciaLeft + tracciaLarghezza) {
    const int rientro = versoSinistra ? tracciaLeft + 30 : tracciaLeft + tracciaLarghezza - larghezza - 30;
    return {rientro, !versoSinistra};
  }
  return {prossimo, versoSinistra};
}

}  // namespace LogicaFrmInit

FrmInit::FrmInit(ContestoSecondaLinea& c, StatoFrmZU315& stato, QWidget* proprietario)
    : QWidget(proprietario, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), c_(c), s_(stato) {
  setObjectName("FrmInit");
  // It takes no input: clicks go through it, it never takes the focus.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(ALTEZZA));

  // Sibling widgets stack in the order they are created: the background comes first, and the block
  // Shape1 after its track Label1, or they would cover what belongs above them.
  LblBackGrd = new QLabel(this);
  LblBackGrd->setObjectName("LblBackGrd");
  LblBackGrd->setFrameShape(QFrame::Box);
  Sfondo(*LblBackGrd, GRIGIO);

  LblMsg = new QLabel(this);
  LblMsg->setObjectName("LblMsg");
  LblMsg->setTextFormat(Qt::PlainText);
  LblMsg->setAlignment(Qt::AlignCenter);
  QFont f = LblMsg->font();
  f.setBold(true);
  LblMsg->setFont(f);
  Sfondo(*LblMsg, GRIGIO);
  Twips::Posiziona(*LblMsg, 180, 180, 4335, 435);

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setFrameShape(QFrame::Box);
  Sfondo(*Label1, 0x00FFFFFFu);
  Twips::Posiziona(*Label1, 180, 720, 4335, 285);

  Shape1 = new QLabel(this);
  Shape1->setObjectName("Shape1");
  Sfondo(*Shape1, BLU_BLOCCO);
  Twips::Posiziona(*Shape1, 225, 720, 1215, 285);

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FrmInit::Timer1_Timer);
}

void FrmInit::Form_Load() {
  Passo([&] {
    TestoRicerca = "SEARCH COM";
    s_.ModoOffline = false;
  });
  Passo([&] {
    const std::string icona = c_.CartellaRadice + "\\LNG\\ico.img";
    if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));
  });
  Passo([&] { CaricaLingua(); });
  Passo([&] { ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont); });
  Passo([&] {
    Twips::Posiziona(*LblBackGrd, 60, 60, LARGHEZZA - 120, ALTEZZA - 120);
    LblMsg->clear();
  });
  Passo([&] {
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
      const QRect area = schermo->geometry();
      move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
  });
  Passo([&] {
    const QRect traccia = Twips::GeometriaTwips(*Label1);
    const QRect blocco = Twips::GeometriaTwips(*Shape1);
    // The block becomes an eighth of the track, replacing the constructor's width: 4335 / 8 =
    // 541.875 gives 542.
    const int larghezza = static_cast<int>(Numeri::ArrotondaPari(traccia.width() / 8.0));
    Twips::Posiziona(*Shape1, blocco.x(), blocco.y(), larghezza, blocco.height());
  });
}

void FrmInit::CaricaLingua() {
  if (const auto riga = SezioneDizionario::Riga(c_, "[FrmInit]", 1)) TestoAttesa = *riga;
  TestoRicerca = TestoAttesa;
}

void FrmInit::ImpostaTipoMessaggio(int tipo) {
  if (tipo == TIPO_LETTURA || tipo == TIPO_RICERCA) tipoMessaggio_ = tipo;
}

bool FrmInit::DaMostrare() const {
  // Offline wins over both reasons to show. A FlagRicercaCom of 255 means that no search runs.
  return !s_.ModoOffline && (c_.Comm.FlagRicercaCom != 255 || s_.LetturaInizialeInCorso);
}

void FrmInit::ElaboraMsgCom() {
  if (!DaMostrare()) {
    if (!isVisible()) return;
    hide();
    if (!s_.ModoOffline) LblMsg->clear();
    return;
  }
  // A search takes precedence when both reasons hold. The kind is updated while the window is
  // visible too, so the text follows at the next timer step.
  ImpostaTipoMessaggio(c_.Comm.FlagRicercaCom != 255 ? TIPO_RICERCA : TIPO_LETTURA);
  // Starting a running QTimer restarts its interval; calls closer together than 100 ms would keep
  // putting off the timeout and the block would stand still.
  if (isVisible()) return;
  show();
  Timer1->start();
}

bool FrmInit::NascostaFerma() const { return !isVisible() && !DaMostrare(); }

void FrmInit::Timer1_Timer() {
  Passo([&] {
    const std::string& testo = tipoMessaggio_ == TIPO_RICERCA ? TestoRicerca : TestoAttesa;
    const QString t = TestoQt::DaByte(testo);
    if (LblMsg->text() != t) LblMsg->setText(t);
  });
  Passo([&] {
    const QRect traccia = Twips::GeometriaTwips(*Label1);
    const QRect blocco = Twips::GeometriaTwips(*Shape1);
    const LogicaFrmInit::PassoBlocco p =
        LogicaFrmInit::MuoviBlocco(blocco.x(), blocco.width(), traccia.x(), traccia.width(), VersoSinistra);
    VersoSinistra = p.VersoSinistra;
    Twips::Posiziona(*Shape1, p.Left, blocco.y(), blocco.width(), blocco.height());
  });
}
