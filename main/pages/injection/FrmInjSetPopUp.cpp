/*
 * Shows one row per injector, with its live times, time offset and bank box, and turns clicks into
 * queued writes. Values arrive through the shared ModelloEcu: AggiornaSelezioni fills boxes, locks
 * and row visibility, while AggiornaTempiInj refreshes the figures. Clicks go the other way,
 * through Correzione or ChkBank_Click, which prepare data in memory and then call RichiediComando,
 * provided no command is already pending. InAggiornamento is raised by refresh and layout, and
 * while it is up layout and edits return at once. Form_Resize relies on the visibility left by
 * AggiornaSelezioni, because it sizes the window by the rows not hidden.
 */
#include "main/pages/injection/FrmInjSetPopUp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QHideEvent>
#include <QShowEvent>
#include <QToolButton>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModBlck.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/injection/LogicaIniettori.h"
#include "main/startup/ApplicaFont.h"
#include "main/pages/shared/ModComandiNascosti.h"

namespace {

using LogicaIniettori::Modifica;

// The layout formulas work in double twips while Twips::Posiziona is given integers, so computed
// coordinates are rounded here.
int T(double twips) { return static_cast<int>(Numeri::ArrotondaPari(twips)); }

// Each of the four numbers is rounded separately, so a right edge is the rounded left plus the
// rounded width, not the rounded sum.
void Colloca(QWidget& w, double left, double top, double width, double height) {
  Twips::Posiziona(w, T(left), T(top), T(width), T(height));
}

// Auto-fill has to be on: without it a plain child widget lets its parent show through and the
// Window colour has no effect. The palette is changed as a copy and set back, which keeps its
// other roles.
void Sfondo(QWidget& w, const QColor& fondo, const QColor& testo) {
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, fondo);
  pal.setColor(QPalette::WindowText, testo);
  w.setPalette(pal);
}

// The lock beside a bank box: closed (linked) or open.
QPixmap Lucchetto(bool chiuso) {
  QPixmap p(Twips::InPixel(480), Twips::InPixel(480));
  // A new QPixmap has undefined content, so it is cleared before painting; the transparent ground
  // lets the window's colour show around the lock.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const qreal s = p.width();
  g.setPen(QPen(QColor(60, 60, 60), s / 10));
  g.setBrush(Qt::NoBrush);
  // The shackle: closed it enters the body on both sides, open it lifts on the right.
  const QRectF arco(s * 0.28, s * (chiuso ? 0.12 : 0.02), s * 0.44, s * 0.5);
  // Qt measures arcs in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse.
  // The legs then start from the ends of that half, at the rectangle's vertical centre.
  g.drawArc(arco, 0, 180 * 16);
  g.drawLine(QPointF(arco.left(), arco.center().y()), QPointF(arco.left(), s * 0.5));
  if (chiuso) g.drawLine(QPointF(arco.right(), arco.center().y()), QPointF(arco.right(), s * 0.5));
  g.setPen(Qt::NoPen);
  g.setBrush(chiuso ? QColor(200, 150, 20) : QColor(150, 150, 150));
  // Painted last on purpose: the body starts at 0.45 of the side and so covers the ends of the
  // legs, which run down to 0.5.
  g.drawRoundedRect(QRectF(s * 0.18, s * 0.45, s * 0.64, s * 0.45), s * 0.08, s * 0.08);
  return p;
}

// The flag beside the rows of the second injector bank.
QPixmap Bandiera() {
  // The pixel size only fixes the picture's proportions: ImgFlag has scaled contents, so it is
  // stretched to the geometry set by PosizionaBandieraBanco.
  QPixmap p(24, 96);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.fillRect(QRect(4, 0, 4, 96), QColor(80, 80, 80));
  g.fillRect(QRect(8, 4, 14, 88), QColor(0, 128, 255));
  return p;
}

}  // namespace

// Builds the controls of all eight rows once and leaves them hidden; later refreshes only switch
// visibility, so the pointers in the arrays stay valid whatever the number of cylinders. The Qt
// parents own the widgets, so nothing is deleted by hand. Form_Load has to follow the last
// creation, because it writes to the labels.
FrmInjSetPopUp::FrmInjSetPopUp(const AmbientePagina& ambiente, QWidget* genitore)
    : FinestraFlottante(ambiente, genitore, "FrmInjSetPopUp", COLORE_SFONDO), amb_(ambiente) {
  QWidget& a = Area();
  const QFont carattere = DisegnoQt::Carattere("Comic Sans MS", 9.75, true);

  ImgFlag = new QLabel(&a);
  ImgFlag->setObjectName("ImgFlag");
  ImgFlag->setScaledContents(true);
  ImgFlag->setPixmap(Bandiera());
  ImgFlag->hide();

  auto titolo = [&](const char* nome) {
    QLabel* l = new QLabel(&a);
    l->setObjectName(nome);
    l->setFont(carattere);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setWordWrap(true);
    return l;
  };
  LblInjNum = titolo("LblInjNum");
  LblTimeB = titolo("LblTimeB");
  LblTimeG = titolo("LblTimeG");
  LblEnricht = titolo("LblEnricht");

  const QPixmap chiuso = Lucchetto(true);
  const QPixmap aperto = Lucchetto(false);
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    auto etichetta = [&](const char* nome) {
      QLabel* l = new QLabel(&a);
      l->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
      l->setFont(carattere);
      l->setAlignment(Qt::AlignCenter);
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
      l->hide();
      return l;
    };
    LblInj[k] = etichetta("LblInj");
    LblTimeBenz[k] = etichetta("LblTimeBenz");
    LblTimeGas[k] = etichetta("LblTimeGas");
    LblTimeCor[k] = etichetta("LblTimeCor");
    LblStatoInj[k] = etichetta("LblStatoInj");
    LblStatoInj[k]->setFrameShape(QFrame::NoFrame);

    // The bar is a hidden holder of the offset: AggiornaSelezioni sets its value but keeps it out
    // of sight, and the user works with the minus, plus and default buttons.
    HScrTime[k] = new QScrollBar(Qt::Horizontal, &a);
    HScrTime[k]->setObjectName(QStringLiteral("HScrTime_%1").arg(i));
    HScrTime[k]->setRange(LogicaIniettori::CORREZIONE_MIN, LogicaIniettori::CORREZIONE_MAX);
    HScrTime[k]->setPageStep(10);
    HScrTime[k]->hide();

    auto pulsante = [&](const char* nome, const QString& simbolo) {
      QToolButton* b = new QToolButton(&a);
      b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
      b->setFont(carattere);
      b->setText(simbolo);
      // Without focus on click, the keyboard focus stays where it was when the user steps an
      // offset.
      b->setFocusPolicy(Qt::NoFocus);
      b->hide();
      return b;
    };
    HScrTime_M[k] = pulsante("HScrTime_M", QStringLiteral("\u2212"));
    HScrTime_P[k] = pulsante("HScrTime_P", QStringLiteral("+"));
    CmdDefaultTime[k] = pulsante("CmdDefaultTime", QStringLiteral("0"));
    // The row number is captured by value, since the loop variable is gone by the time a click
    // arrives.
    connect(HScrTime_M[k], &QToolButton::clicked, this, [this, i] { HScrTime_M_Click(i); });
    connect(HScrTime_P[k], &QToolButton::clicked, this, [this, i] { HScrTime_P_Click(i); });
    connect(CmdDefaultTime[k], &QToolButton::clicked, this, [this, i] { CmdDefaultTime_Click(i); });

    ChkBank[k] = new QCheckBox(&a);
    ChkBank[k]->setObjectName(QStringLiteral("ChkBank_%1").arg(i));
    ChkBank[k]->hide();
    // Connected to clicked rather than toggled: setChecked does not emit clicked, so the refresh
    // in AggiornaSelezioni cannot come back as a bank write.
    connect(ChkBank[k], &QCheckBox::clicked, this, [this, i] { ChkBank_Click(i); });

    ImhChkBank_Lock[k] = new QLabel(&a);
    ImhChkBank_Lock[k]->setObjectName(QStringLiteral("ImhChkBank_Lock_%1").arg(i));
    ImhChkBank_Lock[k]->setPixmap(chiuso);
    ImhChkBank_Lock[k]->hide();
    ImhChkBank_UnLock[k] = new QLabel(&a);
    ImhChkBank_UnLock[k]->setObjectName(QStringLiteral("ImhChkBank_UnLock_%1").arg(i));
    ImhChkBank_UnLock[k]->setPixmap(aperto);
    ImhChkBank_UnLock[k]->hide();
  }

  FrmPilotaggioInj = new QGroupBox(&a);
  FrmPilotaggioInj->setObjectName("FrmPilotaggioInj");
  Sfondo(*FrmPilotaggioInj, QColor(230, 230, 230), Qt::black);
  const char* nomi[3] = {"MinTimePPG", "PwmOff", "PwmOn"};
  // These hold the addresses of the member pointers, so one loop can create the three label and
  // field pairs and still store each in its own named member.
  QLabel** etichette[3] = {&LblMinTimePPG, &LblPwmOff, &LblPwmOn};
  QLineEdit** testi[3] = {&TxtMinTimePPG, &TxtPwmOff, &TxtPwmOn};
  for (int r = 0; r < 3; ++r) {
    QLabel* l = new QLabel(QString::fromLatin1(nomi[r]), FrmPilotaggioInj);
    l->setObjectName(QStringLiteral("Lbl%1").arg(QLatin1String(nomi[r])));
    // A step of 420 twips gives tops of 240, 660 and 1080; the last row ends at 1440, within the
    // panel's height of 1560.
    Twips::Posiziona(*l, 120, 240 + 420 * r, 1500, 360);
    QLineEdit* t = new QLineEdit(FrmPilotaggioInj);
    t->setObjectName(QStringLiteral("Txt%1").arg(QLatin1String(nomi[r])));
    Twips::Posiziona(*t, 1680, 240 + 420 * r, 1200, 360);
    *etichette[r] = l;
    *testi[r] = t;
  }
  Twips::Posiziona(*FrmPilotaggioInj, 225, 225, 3000, 1560);
  FrmPilotaggioInj->hide();

  DimensioniArea(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  Form_Load();
  hide();
}

void FrmInjSetPopUp::Form_Load() {
  CaricaLingua();
  if (!amb_.Principale()->windowIcon().isNull()) setWindowIcon(amb_.Principale()->windowIcon());
  ImpostaCaption();
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    LblInj[k]->setText(QString::number(i + 1));
    ultimaCorrezione_[k] = -1;
  }
  // Four starting colours repeat over eight rows, so the fifth injector is blue like the first.
  // They stand until Form_Resize gets a colour for that injector from ColoriIniettori.
  const uint32_t colori[4] = {LogicaIniettori::BLU, LogicaIniettori::ROSSO, LogicaIniettori::VERDE,
                              LogicaIniettori::GIALLO};
  for (int i = 0; i < RIGHE; ++i) Sfondo(*LblInj[static_cast<size_t>(i)], Colori::ColoreQt(colori[i % 4]), Qt::black);
}

void FrmInjSetPopUp::ImpostaCaption() {
  const ContestoLingue& l = amb_.Lingue;
  Caption(ModLingue::TestoSchermo(l.Font, l.Dizionario.VoceDizionario(0, 0) + VERSIONE));
}

void FrmInjSetPopUp::CaricaLingua() {
  const ContestoLingue& l = amb_.Lingue;
  // The marker locates this window's section of the dictionary, and entries are counted from it.
  // Entry 2 is the gas title and entry 3 the petrol one, so swapping the numbers would swap the
  // column headings.
  const int16_t m = ModLingue::TrovaMarcatore(l.Dizionario, MARCATORE);
  auto testo = [&](int k) { return ModLingue::TestoSchermo(l.Font, ModLingue::VoceDopoMarcatore(l.Dizionario, m, k)); };
  LblInjNum->setText(testo(1));
  LblTimeG->setText(testo(2));
  LblTimeB->setText(testo(3));
  LblEnricht->setText(testo(4));
  ModMain::ApplicaFontForm(*this, l.Font.Charset, l.Font.Nome);
}

// Packs the ticks into one byte, row i in bit i: with the first and third boxes ticked the result
// is 1 | 4 = 5. Hidden rows are read too, so the refresh must have set their boxes first.
uint8_t FrmInjSetPopUp::Caselle() const {
  uint8_t caselle = 0;
  for (int i = 0; i < RIGHE; ++i)
    if (ChkBank[static_cast<size_t>(i)]->isChecked()) caselle = static_cast<uint8_t>(caselle | (1u << i));
  return caselle;
}

void FrmInjSetPopUp::AggiornaTempiInj() {
  const ModelloEcu& m = amb_.Modello;
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    // Elements run backwards against the rows: row 0 reads ELEMENTO_STATO itself and row 7 the
    // element seven places before it.
    const int32_t stato = m.Valore(BLOCCO_CONFIGURAZIONE, LogicaIniettori::ELEMENTO_STATO - i);
    LblStatoInj[k]->setText(QString::number(stato));
    if (stato != 0) {
      // Gas times take elements 7 down to 0 and petrol times 15 down to 8, so the third row (i =
      // 2) reads 5 and 13. A state of 0 shows a plain "0" for both instead of the values in the
      // table.
      LblTimeGas[k]->setText(QString::fromStdString(ModGlobFunct::FormattaMillesimi(m.Valore(BLOCCO_TEMPO_REALE, 7 - i), 2)));
      LblTimeBenz[k]->setText(
          QString::fromStdString(ModGlobFunct::FormattaMillesimi(m.Valore(BLOCCO_TEMPO_REALE, 15 - i), 2)));
    } else {
      LblTimeGas[k]->setText(QStringLiteral("0"));
      LblTimeBenz[k]->setText(QStringLiteral("0"));
    }
    LblTimeCor[k]->setText(QString::number(LogicaIniettori::Correzione(m, i)));
  }
}

// Updates of other blocks are ignored. After a configuration read the whole page is taken from the
// model again, drive fields included.
void FrmInjSetPopUp::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_CONFIGURAZIONE) AggiornaSelezioni(true);
}

// The order matters: offsets first, then the bank byte, then the boxes, and only then the locks
// and colours, which are derived from the boxes just set. Offset texts are not written here but in
// AggiornaTempiInj.
void FrmInjSetPopUp::AggiornaSelezioni(bool Tutte) {
  ModelloEcu& m = amb_.Modello;
  InAggiornamento = true;
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    const int32_t correzione = LogicaIniettori::Correzione(m, i);
    // The last offset applied to each row is remembered, so the bar is touched only when the
    // model's value has changed.
    if (correzione != ultimaCorrezione_[k]) {
      ultimaCorrezione_[k] = correzione;
      // The bar holds -30..30 only; an offset beyond keeps the bar where it was.
      if (correzione >= LogicaIniettori::CORREZIONE_MIN && correzione <= LogicaIniettori::CORREZIONE_MAX)
        HScrTime[k]->setValue(correzione);
    }
  }
  // With Tutte false the three fields keep what they show, including text being typed.
  if (Tutte) {
    TxtMinTimePPG->setText(QString::number(m.Valore(BLOCCO_CONFIGURAZIONE, 6)));
    TxtPwmOff->setText(QString::number(m.Valore(BLOCCO_CONFIGURAZIONE, 7)));
    TxtPwmOn->setText(QString::number(m.Valore(BLOCCO_CONFIGURAZIONE, 8)));
  }
  // Must run before byte 14 is read, since it is what trims the bank bits to the cylinders
  // present; read earlier, the boxes could show stale bits.
  ModBlck::CalcolaMascheraIniettori(m);
  const uint8_t banco = m.ByteConfig[14];
  // Bit i ticks row i, the reverse of Caselle: a byte of 5 ticks the first and third boxes.
  for (int i = 0; i < RIGHE; ++i) ChkBank[static_cast<size_t>(i)]->setChecked((banco >> i) & 1u);
  const int32_t n = LogicaIniettori::NumeroCilindri(m);
  const QPalette base = palette();
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool visibile = i < n;
    const bool legato = ChkBank[k]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LblInj[k], LblTimeBenz[k], LblTimeGas[k], LblTimeCor[k],
                                                       HScrTime_M[k], HScrTime_P[k], CmdDefaultTime[k], ChkBank[k]})
      w->setVisible(visibile);
    HScrTime[k]->hide();
    // Exactly one of the two locks shows on a row in use, and neither on a row beyond the cylinder
    // count.
    ImhChkBank_Lock[k]->setVisible(visibile && legato);
    ImhChkBank_UnLock[k]->setVisible(visibile && !legato);
    // The unlinked branch has to restore the normal colours explicitly, because the label keeps
    // the palette of the previous refresh.
    if (legato)
      Sfondo(*LblTimeCor[k], QColor(0, 192, 192), Qt::white);
    else
      Sfondo(*LblTimeCor[k], base.color(QPalette::Button), base.color(QPalette::ButtonText));
  }
  PosizionaBandieraBanco();
  InAggiornamento = false;
}

// The state labels are switched for all eight rows, not just those in use, and AggiornaSelezioni
// does not touch their visibility. The panel lies over the upper left part of the table, hence the
// raise.
void FrmInjSetPopUp::MostraParametriInj(bool Visibili) {
  FrmPilotaggioInj->setVisible(Visibili);
  if (Visibili) FrmPilotaggioInj->raise();
  for (QLabel* l : LblStatoInj) l->setVisible(Visibili);
}

void FrmInjSetPopUp::Form_Resize() {
  // Resizing the area below can bring the window back here through Sincronizza; the flag ends such
  // a nested call at once.
  if (InAggiornamento) return;
  InAggiornamento = true;
  const ModelloEcu& m = amb_.Modello;
  // The width is the user's, but the height is not: rows are computed on the fixed ALTEZZA_LAYOUT,
  // and the window is cut to the rows in use at the end.
  const double w = LarghezzaArea();
  DimensioniArea(T(w), ALTEZZA_LAYOUT);
  const double h = ALTEZZA_LAYOUT;

  const auto colori = LogicaIniettori::ColoriIniettori(m);
  for (int i = 0; i < RIGHE; ++i) {
    const auto& colore = colori[static_cast<size_t>(i)];
    // An injector without a colour of its own keeps the one it already has.
    if (colore) Sfondo(*LblInj[static_cast<size_t>(i)], Colori::ColoreQt(*colore), Qt::black);
  }

  const LogicaIniettori::Colonne c = LogicaIniettori::CalcolaColonne(w);
  const LogicaIniettori::Righe r = LogicaIniettori::CalcolaRighe(h);
  Colloca(*LblInjNum, c.Iniettore.Left, r.TopTitoli, c.Iniettore.Width, r.Altezza);
  Colloca(*LblTimeB, c.Benzina.Left, r.TopTitoli, c.Benzina.Width, r.Altezza);
  Colloca(*LblTimeG, c.Gas.Left, r.TopTitoli, c.Gas.Width, r.Altezza);
  Colloca(*LblEnricht, c.Correzione.Left, r.TopTitoli, c.Correzione.Width, r.Altezza);
  for (int i = 0; i < RIGHE; ++i) {
    const auto k = static_cast<size_t>(i);
    const double top = r.Top[k];
    const double a = r.Altezza;
    Colloca(*LblInj[k], c.Iniettore.Left, top, c.Iniettore.Width, a);
    Colloca(*LblTimeBenz[k], c.Benzina.Left, top, c.Benzina.Width, a);
    Colloca(*LblTimeGas[k], c.Gas.Left, top, c.Gas.Width, a);
    Colloca(*LblTimeCor[k], c.TimeCor.Left, top, c.TimeCor.Width, a);
    Colloca(*HScrTime[k], c.Barra.Left, top, c.Barra.Width, a);
    Colloca(*HScrTime_M[k], c.Meno.Left, top, c.Meno.Width, a);
    Colloca(*HScrTime_P[k], c.Piu.Left, top, c.Piu.Width, a);
    Colloca(*CmdDefaultTime[k], c.Predefinito.Left, top, c.Predefinito.Width, a);
    Colloca(*ChkBank[k], c.Casella.Left, top, c.Casella.Width, a);
    Colloca(*ImhChkBank_Lock[k], c.Lucchetto.Left, top, c.Lucchetto.Width, 480);
    Colloca(*ImhChkBank_UnLock[k], c.Lucchetto.Left, top, c.Lucchetto.Width, 480);
    // The state numbers stand left of their injector, over the flag's strip.
    Colloca(*LblStatoInj[k], 60, top + (a - 300) / 2, 390, 300);
  }
  Twips::Posiziona(*FrmPilotaggioInj, 225, 225, 3000, 1560);
  PosizionaBandieraBanco();

  const int punti = amb_.DimensioneFont();
  // The search is recursive, so it also returns the drive panel's labels and fields; those are
  // recognised by their parent and passed over.
  for (QWidget* controllo : Area().findChildren<QWidget*>()) {
    if (controllo->parentWidget() == FrmPilotaggioInj) continue;
    QFont f = controllo->font();
    f.setPointSize(punti);
    controllo->setFont(f);
  }

  // Counts the leading rows in use. isHidden looks at the row's own flag, whereas isVisible would
  // be false for every row while the window itself is closed.
  int visibili = 0;
  while (visibili < RIGHE && !LblInj[static_cast<size_t>(visibili)]->isHidden()) ++visibili;
  // When AltezzaFinestra gives no height, the area stays at ALTEZZA_LAYOUT.
  if (const auto altezza = LogicaIniettori::AltezzaFinestra(r, visibili)) DimensioniArea(T(w), T(*altezza));
  InAggiornamento = false;
}

// Works from the labels' actual positions, so Form_Resize has to place the rows before calling it.
void FrmInjSetPopUp::PosizionaBandieraBanco() {
  std::array<double, RIGHE> top{};
  for (int i = 0; i < RIGHE; ++i) top[static_cast<size_t>(i)] = Twips::GeometriaTwips(*LblInj[static_cast<size_t>(i)]).top();
  const auto bandiera =
      LogicaIniettori::PosizioneBandiera(LogicaIniettori::NumeroCilindri(amb_.Modello), top);
  // Leaves 45 twips on both sides of the flag: with the number column at 450, the flag is 360 wide
  // and spans 45 to 405.
  const int larghezza = Twips::GeometriaTwips(*LblInj[0]).left() - 90;
  const QRect attuale = Twips::GeometriaTwips(*ImgFlag);
  if (bandiera)
    Colloca(*ImgFlag, 45, bandiera->Top, larghezza, bandiera->Height);
  else
    Twips::Posiziona(*ImgFlag, 45, attuale.top(), larghezza, attuale.height());
  ImgFlag->setVisible(bandiera.has_value());
  // Kept at the bottom of the stack so that the state numbers, which share the strip, are drawn
  // over it.
  ImgFlag->lower();
}

// Common path of the minus, plus and default buttons. It changes no offset on screen: it only
// prepares a write list, and the figures follow once the model holds the new value.
void FrmInjSetPopUp::Correzione(int riga, int modifica) {
  if (InAggiornamento) return;
  const AmbientePagina& c = amb_;
  ComandiPendenti& comandi = amb_.Comandi;
  // A command still waiting may be using the write list, so a click made meanwhile is dropped
  // rather than queued.
  if (comandi.SlotComandoPendente != 0) return;
  // A running automatic adaptivity is asked about first; the edit is dropped either way.
  const bool sospesa = ModMain::VerificaSospensioneAdattivita(
      c.Modello, c.ServiziModulo, c.Pagine, c.Tabelle.ChiediSospensioneAdattivita, comandi);
  if (sospesa) return;
  const auto k = static_cast<size_t>(riga);
  const auto m = static_cast<Modifica>(modifica);
  // Only the minus and plus steps disable their button while the list is built; for the default
  // button, premuto is set but not used.
  const bool passo = m != Modifica::Predefinito;
  QToolButton* premuto = m == Modifica::Meno ? HScrTime_M[k] : HScrTime_P[k];
  if (passo) {
    HScrTime[k]->setEnabled(false);
    premuto->setEnabled(false);
  }
  // The list goes in before RichiediComando, so the command finds its data ready. The ticks are
  // passed along with the row, taken from the boxes as they stand now.
  comandi.ListaScritturaBlocco3 = LogicaIniettori::ListaCorrezione(c.Modello, riga, m, Caselle());
  if (passo) {
    HScrTime[k]->setEnabled(true);
    premuto->setEnabled(true);
  }
  comandi.RichiediComando(CP_SCRIVI_BLOCCO3, true);
}

void FrmInjSetPopUp::HScrTime_M_Click(int index) {
  // The index is checked before it reaches Correzione, which uses it directly on the control
  // arrays.
  if (index >= 0 && index < RIGHE) Correzione(index, static_cast<int>(Modifica::Meno));
}
void FrmInjSetPopUp::HScrTime_P_Click(int index) {
  if (index >= 0 && index < RIGHE) Correzione(index, static_cast<int>(Modifica::Piu));
}
void FrmInjSetPopUp::CmdDefaultTime_Click(int index) {
  if (index >= 0 && index < RIGHE) Correzione(index, static_cast<int>(Modifica::Predefinito));
}

void FrmInjSetPopUp::ChkBank_Click(int index) {
  if (InAggiornamento || index < 0 || index >= RIGHE) return;
  ComandiPendenti& comandi = amb_.Comandi;
  if (comandi.SlotComandoPendente != 0) return;
  ModelloEcu& m = amb_.Modello;
  // Qt has already flipped the box when clicked arrives, so isChecked is the wanted state. The
  // byte is changed in the model first and the write is requested afterwards.
  m.ByteConfig[14] = LogicaIniettori::ByteBanco(m.ByteConfig[14], index, ChkBank[static_cast<size_t>(index)]->isChecked());
  comandi.RichiediComando(CP_SCRIVI_BANCO_INIETTORI, true);
}

void FrmInjSetPopUp::Form_Activate() { amb_.AbilitaDisabilitaForm(false); }

// Reverses the call made in Form_Activate, whatever the reason for closing. A close by the user is
// cancelled and turned into a hide, so the window and its controls survive to be shown again.
void FrmInjSetPopUp::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  amb_.AbilitaDisabilitaForm(true);
  if (UnloadMode == UNLOAD_UTENTE) {
    Cancel = 1;
    hide();
    RegistroPagine& pagine = amb_.Pagine;
    // The tab number is moved back only if it still stands on the injector diagnosis, so a page
    // chosen meanwhile is not overridden.
    if (pagine.SchedaCorrente == SCHEDA_DIAGNOSI_INIETTORI) pagine.SchedaCorrente = SCHEDA_DIAGNOSI;
  }
}

// Gestisci both recognises the key combination and updates the flag it is given, so the flag is
// read after the call. Keys it does not take must still reach the base class.
void FrmInjSetPopUp::keyPressEvent(QKeyEvent* evento) {
  if (ModComandiNascosti::Gestisci(*evento, amb_.Globali.ParametriNascostiVisibili)) {
    MostraParametriInj(amb_.Globali.ParametriNascostiVisibili != 0);
    evento->accept();
    return;
  }
  FinestraFlottante::keyPressEvent(evento);
}

