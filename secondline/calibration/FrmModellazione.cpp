/*
 * Draws the modelling page: the plot of the correction line and its points, the value boxes, the
 * arrow buttons and the notices that cover them while the page is locked. User actions go to
 * logica_, which works on the model, grafico_ and the shared caselle_; the page then copies
 * caselle_ into the line edits and has the canvas repaint from grafico_. Window events arrive
 * through Evento, which loads, lays out and refreshes the page and follows the polled ECU data.
 * Carica has to come before a resize or a language change can lay anything out, because both test
 * caricata_.
 */
#include "secondline/calibration/FrmModellazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/calibration/LogicaTaratura.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/FabbricaFinestreZU740.h"
#include "secondline/shell/LogicaConfigurazione.h"
#include "secondline/shell/LogicaFrmGenerale.h"

using ModModellazione::PulsanteMod;

// ---- the plot canvas ------------------------------------------------------------------

namespace {

// The plot model keeps its coordinates in twips; the division keeps fractions of a pixel, so thin
// lines are not rounded here.
QPointF Px(double x, double y) { return {x / Twips::TWIPS_PER_PIXEL, y / Twips::TWIPS_PER_PIXEL}; }

// The pen set here stays on the painter afterwards. The other overloads set their own pen before
// drawing an outline or text, so none relies on what a line left behind.
void Dipingi(QPainter& p, const GraficoMod::LineaGrafico& l) {
  if (!l.visibile) return;
  QPen penna(Colori::ColoreQt(l.colore));
  penna.setWidth(l.spessore);
  if (l.punteggiata) penna.setStyle(Qt::DotLine);
  p.setPen(penna);
  p.drawLine(Px(l.x1, l.y1), Px(l.x2, l.y2));
}

// Paints one shape by its fill mode and type. The painter state is saved and restored around it,
// since a composition mode left on would alter everything painted after the shape.
void Dipingi(QPainter& p, const GraficoMod::FormaGrafico& f) {
  if (!f.visibile) return;
  const QRectF r = DisegnoQt::InPixel(f.posto);
  QColor riempimento = Colori::ColoreQt(f.riempimento);
  QBrush pennello(riempimento);
  p.save();
  // Multiply darkens what is already on the canvas: a white fill changes nothing and a black one
  // gives black. The result therefore depends on what was painted before this shape.
  if (f.modo == GraficoMod::Riempimento::Maschera) p.setCompositionMode(QPainter::CompositionMode_Multiply);
  if (f.modo == GraficoMod::Riempimento::Sfumato) {
    // The gradient runs from the fill colour at the top to the border colour at the bottom. The
    // border colour is used here even when the shape has no outline.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, riempimento);
    g.setColorAt(1, Colori::ColoreQt(f.bordo));
    pennello = QBrush(g);
  }
  p.setBrush(pennello);
  p.setPen(f.conBordo ? QPen(Colori::ColoreQt(f.bordo)) : QPen(Qt::NoPen));
  switch (f.tipo) {
    case Disegno::TipoForma::Cerchio: {
      // A circle takes the shorter side of its box as diameter and stays centred: a box 20 wide
      // and 12 high gives a circle of 12, with 4 free on its left and right.
      const double d = std::min(r.width(), r.height());
      p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
      break;
    }
    case Disegno::TipoForma::Ovale: p.drawEllipse(r); break;
    case Disegno::TipoForma::RettangoloArrotondato: p.drawRoundedRect(r, 3, 3); break;
    case Disegno::TipoForma::Rettangolo: p.drawRect(r); break;
  }
  p.restore();
}

// The background is optional and is filled before the frame, so that it does not cover the frame.
// Text longer than its box is centred and runs over the edges instead of being cut.
void Dipingi(QPainter& p, const GraficoMod::EtichettaGrafico& e) {
  if (!e.visibile) return;
  const QRectF r = DisegnoQt::InPixel(e.posto);
  if (e.sfondo) p.fillRect(r, Colori::ColoreQt(*e.sfondo));
  if (e.conBordo) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
  p.setFont(DisegnoQt::Carattere(e.carattere));
  p.setPen(Colori::ColoreQt(e.coloreTesto));
  p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, TestoQt::DaByte(e.testo));
}

}  // namespace

FrmMod::FrmMod(GraficoMod::ModelloGraficoMod& grafico, QWidget* genitore) : QWidget(genitore), grafico_(grafico) {
  setObjectName("FrmMod");
  // Qt does not clear the background of an opaque widget, which avoids flicker; paintEvent must
  // therefore cover the whole rectangle itself, and its fillRect does so.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrmMod::Aggiorna(bool tutto) {
  // The dirty areas are taken from the model before the test, so a full repaint takes them too,
  // although it has no use for them.
  const auto aree = grafico_.PrendiAreeSporche();
  if (tutto) {
    update();
    return;
  }
  // The area is rounded outwards to whole pixels and widened by 2, to take in pen widths and
  // outlines that reach past it. A span from 10.4 to 20.6 becomes 10 to 21, then 8 to 23. With no
  // dirty area nothing is repainted.
  for (const auto& a : aree) update(DisegnoQt::InPixel(a).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// The order of the calls is the stacking order: the background and bands first, then grid and
// captions, points, lines and trail, and the labels and legend last. Moving a call changes what
// hides what, and also what a multiplying shape darkens.
void FrmMod::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Colori::ColoreQt(Colori::FACCIA_PULSANTE));
  Dipingi(p, grafico_.ShpBackMod());
  Dipingi(p, grafico_.ShpMinOpen());
  Dipingi(p, grafico_.ShpSens());
  for (const auto& l : grafico_.LneXMod()) Dipingi(p, l);
  for (const auto& l : grafico_.LneYMod()) Dipingi(p, l);
  for (const auto& e : grafico_.LblXMod()) Dipingi(p, e);
  for (const auto& e : grafico_.LblYMod()) Dipingi(p, e);
  for (const auto& f : grafico_.ShpPunti()) Dipingi(p, f);
  Dipingi(p, grafico_.LineRifModel());
  for (const auto& l : grafico_.LineRMod()) Dipingi(p, l);
  // Runs from the last element to the first, so that element 0 is painted last and lies on top.
  // The test comes before the decrement takes effect in the body: with 3 elements i is 2, 1, 0,
  // and with none the body is skipped, without the unsigned index wrapping.
  for (size_t i = grafico_.ShpInjTimeMod().size(); i-- > 0;) Dipingi(p, grafico_.ShpInjTimeMod()[i]);
  Dipingi(p, grafico_.ShpPmin());
  Dipingi(p, grafico_.ShpPLoad());
  for (const auto& f : grafico_.ShpSampleTara()) Dipingi(p, f);
  for (const auto& e : grafico_.LblPntMod()) Dipingi(p, e);
  Dipingi(p, grafico_.ImgRicrLean());
  Dipingi(p, grafico_.LblLean());
  Dipingi(p, grafico_.LblRich());
}

// The mouse position is in pixels and the labels are in twips, hence the conversion before the hit
// test. A negative index means that no label was hit. The base handler is not called, so the press
// does not travel on to the page.
void FrmMod::mousePressEvent(QMouseEvent* e) {
  const QPointF t = e->position() * Twips::TWIPS_PER_PIXEL;
  const int n = grafico_.EtichettaIn(t.x(), t.y());
  if (n >= 0 && EtichettaCliccata) EtichettaCliccata(n);
}

// The labels are painted, not widgets, so the single canvas has to find the tool tip of the label
// under the mouse. Over a spot without a label the tip on show is removed. Returning true keeps
// Qt's own tool tip handling out.
bool FrmMod::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* h = static_cast<QHelpEvent*>(e);
    const QPointF t = QPointF(h->pos()) * Twips::TWIPS_PER_PIXEL;
    const int n = grafico_.EtichettaIn(t.x(), t.y());
    if (n >= 0)
      QToolTip::showText(h->globalPos(), TestoQt::DaByte(grafico_.LblPntMod()[static_cast<size_t>(n)].suggerimento),
                         this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

// ---- the page -------------------------------------------------------------------------

FrmModellazione::FrmModellazione(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore),
      ambiente_(ambiente),
      c_(ambiente.Contesto()),
      grafico_([](std::string_view t, const Disegno::Carattere& k) { return DisegnoQt::MisuraTesto(t, k); }) {
  setObjectName("FrmModellazione");
  grafico_.ImpostaSeparatore(c_.SeparatoreDecimale);
  // These callbacks are how logica_ reaches dialogs, windows and widgets, which it is not given
  // directly.
  LogicaModellazione::Servizi s;
  s.Chiedi = [](const std::string& domanda) {
    return Messaggi::Mostra(domanda, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda) == RispostaMessaggio::Si;
  };
  s.ApriPromptAdattivita = [this] { return ambiente_.ApriFinestra(IdFinestra::FrmAbilAutoAdat); };
  s.Avvisa = [](const std::string& testo) {
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Informazione);
  };
  // This callback uses FrmMod_, TmrCinema and the boxes, which are created after logica_. It may
  // run only once CreaControlli has finished.
  s.ModelloCambiato = [this] {
    MostraCaselle();
    FrmMod_->Aggiorna();
    AvviaCinema();
  };
  logica_ = std::make_unique<LogicaModellazione>(c_, grafico_, caselle_, sospensione_, std::move(s));
  TmrRipetizione = new QTimer(this);
  TmrRipetizione->setObjectName("TmrRipetizione");
  // Single shot, because the pause may differ from one repetition to the next: Ripeti returns the
  // pause to the next step and Programma starts the timer again with it.
  TmrRipetizione->setSingleShot(true);
  TmrRipetizione->setTimerType(Qt::PreciseTimer);
  connect(TmrRipetizione, &QTimer::timeout, this, [this] { Programma(logica_->Ripeti()); });
  TmrCinema = new QTimer(this);
  TmrCinema->setObjectName("TmrCinema");
  // The constant is in microseconds and the timer takes milliseconds; the integer division drops
  // the remainder, so 1500 would give 1.
  TmrCinema->setInterval(static_cast<int>(GraficoMod::ATTESA_CINEMA_US / 1000));
  connect(TmrCinema, &QTimer::timeout, this, [this] {
    // The timer stops when the animation has no further step, but the canvas is still refreshed on
    // that tick, so the last position gets painted.
    if (!grafico_.PassoCinema()) TmrCinema->stop();
    FrmMod_->Aggiorna();
  });
  CreaControlli();
}

FrmModellazione::~FrmModellazione() = default;

// A notice's text whole in its box (the one over the line buttons is one button
// high): its font made smaller, down to 6 points, until the wrapped text fits.
void FrmModellazione::AdattaAvviso(QLabel& avviso) {
  QFont f = avviso.font();
  const QRect area = avviso.contentsRect();
  // The search starts from the page's font size, not from the notice's present one, so a notice
  // that was shrunk grows again when its box does. From 9 it tries 9, 8, 7 and 6, and keeps 6 even
  // if the text still does not fit.
  for (int k = font().pointSize(); k >= 6; --k) {
    f.setPointSize(k);
    // The text is wrapped at the box's width, so a smaller font mostly saves height. The width is
    // tested as well because a single long word cannot be wrapped and may stick out.
    const QRect serve = QFontMetrics(f).boundingRect(area, Qt::TextWordWrap | static_cast<int>(avviso.alignment()),
                                                     avviso.text());
    if (serve.height() <= area.height() && serve.width() <= area.width()) break;
  }
  avviso.setFont(f);
}

// Brings the timer into line with the animation's state. A timer already running is left alone:
// starting it again would restart its interval, and model changes in quick succession could keep
// putting off the next step.
void FrmModellazione::AvviaCinema() {
  if (!grafico_.CinemaInCorso()) {
    TmrCinema->stop();
  } else if (!TmrCinema->isActive()) {
    TmrCinema->start();
  }
}

// Creates the widgets and connects them, without placing them; positions and most fonts come from
// Disponi.
void FrmModellazione::CreaControlli() {
  FrmMod_ = new FrmMod(grafico_, this);
  FrmMod_->EtichettaCliccata = [this](int n) {
    logica_->ClickEtichetta(n);
    MostraCaselle();
    FrmMod_->Aggiorna();
  };
  // The buttons take no focus, so a click leaves it where it was, and they do not become a
  // dialog's default button on Enter.
  auto pulsante = [](QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // The boxes are read-only: their values come from caselle_, and a press on one selects its line
  // value or its row by way of eventFilter.
  auto casella = [this](QWidget* genitore, const QString& nome) {
    auto* t = new QLineEdit(genitore);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignCenter);
    t->installEventFilter(this);
    return t;
  };
  // A caption the dictionary replaces (the design's text until then).
  auto etichetta = [](QWidget* genitore, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    // Plain text keeps Qt from reading a caption that contains markup characters as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  // The x-axis title, at the plot's bottom right.
  TxtPetrolMod = etichetta(this, "TxtPetrolMod", "T Petrol (ms)");
  TxtPetrolMod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblLean = etichetta(this, "LblLean", "** lean");
  LblRich = etichetta(this, "LblRich", "** rich");
  // These two labels stay hidden. They hold the captions in the current language, which Disponi
  // reads and hands to the plot's legend.
  LblLean->hide();
  LblRich->hide();
  FrmModCmd = new QGroupBox(this);
  FrmModCmd->setObjectName("FrmModCmd");
  // The frame's buttons are squares of the button size: pictures, their names in the
  // tool tips.
  auto quadrato = [&](const char* nome, QStyle::StandardPixmap immagine, const char* suggerimento) {
    QPushButton* b = pulsante(FrmModCmd, nome, QString());
    b->setIcon(style()->standardIcon(immagine));
    b->setToolTip(suggerimento);
    return b;
  };
  CmdModOpen = quadrato("CmdModOpen", QStyle::SP_DialogOpenButton, "Open");
  CmdModSave = quadrato("CmdModSave", QStyle::SP_DialogSaveButton, "Save");
  CmdComputeModl = pulsante(FrmModCmd, "CmdComputeModl", "Modl");
  ChkSampleTara = new QCheckBox(FrmModCmd);
  ChkSampleTara->setObjectName("ChkSampleTara");
  ChkSampleTara->setToolTip("Petrol and gas time comparison");
  CmdTableComp = quadrato("CmdTableComp", QStyle::SP_FileDialogDetailedView, "TABLES");

  FrmModPnt = new QGroupBox("Point", this);
  FrmModPnt->setObjectName("FrmModPnt");
  LblPlace = etichetta(FrmModPnt, "LblPlace", "Place");
  LblEnrich = etichetta(FrmModPnt, "LblEnrich", "Enrich. (ms)");
  for (QLabel* l : {LblPlace, LblEnrich}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  }
  for (int i = 0; i < PannelloMod::RIGHE; ++i) {
    QLabel* numero = etichetta(FrmModPnt, QStringLiteral("LblXPos(%1)").arg(i), QString::number(i + 1));
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblXPos[static_cast<size_t>(i)] = numero;
    TxtXPos[static_cast<size_t>(i)] = casella(FrmModPnt, QStringLiteral("TxtXPos(%1)").arg(i));
    TxtYPos[static_cast<size_t>(i)] = casella(FrmModPnt, QStringLiteral("TxtYPos(%1)").arg(i));
  }
  CmdResetLine = pulsante(FrmModPnt, "CmdResetLine", "Reset");
  FrmModLine = new QGroupBox("Line", this);
  FrmModLine->setObjectName("FrmModLine");
  LblAlfa = etichetta(FrmModLine, "LblAlfa", "Alfa");
  LblOffset = etichetta(FrmModLine, "LblOffset", "Offset");
  TxtALfaPos = casella(FrmModLine, "TxtALfaPos");
  TxtOffsetPos = casella(FrmModLine, "TxtOffsetPos");
  CmdReset = pulsante(FrmModLine, "CmdReset", "Reset");

  // CmdLeft stands at the right of CmdRight and moves the point to longer petrol times:
  // each arrow points the way its point moves.
  const struct {
    PulsanteMod p;
    const char* nome;
    const char* testo;
    bool linea;
  } frecce[] = {{PulsanteMod::AlfaUp, "CmdAlfaUp", "\u25B2", true},
                {PulsanteMod::AlfaDown, "CmdAlfaDown", "\u25BC", true},
                {PulsanteMod::OffsetUp, "CmdOffsetUp", "\u25B2", true},
                {PulsanteMod::OffsetDown, "CmdOffsetDown", "\u25BC", true},
                {PulsanteMod::Left, "CmdLeft", "\u25B6", false},
                {PulsanteMod::Right, "CmdRight", "\u25C0", false},
                {PulsanteMod::Up, "CmdUp", "\u25B2", false},
                {PulsanteMod::Down, "CmdDown", "\u25BC", false}};
  // Frecce is indexed by the value of PulsanteMod, so the order of this table does not matter, but
  // every enumerator used here must fit the array.
  for (const auto& f : frecce) {
    QPushButton* b = pulsante(f.linea ? FrmModLine : FrmModPnt, f.nome, QString::fromUtf8(f.testo));
    Frecce[static_cast<size_t>(f.p)] = b;
    // The lambda needs its own copy: f refers to an element of a local table that is gone once
    // this method returns, while the connection lives as long as the button.
    const PulsanteMod p = f.p;
    // Pressed and released are used instead of clicked, so that holding the button down can repeat
    // the step until it is let go.
    connect(b, &QPushButton::pressed, this, [this, p] { Premuto(p); });
    connect(b, &QPushButton::released, this, [this] { Rilasciato(); });
  }

  for (size_t i = 0; i < TxtWarnigMap.size(); ++i) {
    auto* w = new QLabel(QString::fromUtf8(TESTO_MAPPA_DINAMICA), this);
    w->setObjectName(QStringLiteral("TxtWarnigMap(%1)").arg(i));
    w->setTextFormat(Qt::PlainText);
    w->setWordWrap(true);
    w->setAlignment(Qt::AlignCenter);
    w->setStyleSheet("background: red; color: white;");
    QFont grassetto = w->font();
    grassetto.setBold(true);
    w->setFont(grassetto);
    // It takes the clicks meant for the buttons it hides: a click on it asks whether
    // to suspend adaptivity, and reaches no button.
    w->installEventFilter(this);
    w->hide();
    TxtWarnigMap[i] = w;
  }

  LblBadBit_2 = etichetta(this, "LblBadBit_2", "Sensitivity (ms)");
  LblMinOn_2 = etichetta(this, "LblMinOn_2", "Min. opening (ms)");
  CmbBadBit = new QComboBox(this);
  CmbBadBit->setObjectName("CmbBadBit");
  CmbMinOn_2 = new QComboBox(this);
  CmbMinOn_2->setObjectName("CmbMinOn_2");
  // The Configuration page fills them and selects the ECU's values (under the refresh
  // guard); a choice here goes into block 3's edit record as the twin list's there.
  connect(CmbMinOn_2, &QComboBox::currentIndexChanged, this,
          [this](int i) { SceltaBlocco3(LogicaConfigurazione::Comando::CmbMinOn, i, CmbMinOn_2); });
  // List positions start at 0 and the sensitivity at 1, so the first entry passes 1. An emptied
  // list reports -1, which becomes 0 and is turned away by the lower limit in SceltaBlocco3.
  connect(CmbBadBit, &QComboBox::currentIndexChanged, this,
          [this](int i) { SceltaBlocco3(LogicaConfigurazione::Comando::SldBadBit, i + 1, CmbBadBit); });

  connect(CmdReset, &QPushButton::clicked, this, [this] {
    if (logica_->ClickReset(LogicaModellazione::Reset::Completo, DomandeReset())) logica_->Ridisegna(true);
  });
  connect(CmdResetLine, &QPushButton::clicked, this, [this] {
    if (logica_->ClickReset(LogicaModellazione::Reset::Linea, DomandeReset())) logica_->Ridisegna(true);
  });
  connect(CmdComputeModl, &QPushButton::clicked, this, [this] {
    std::string perche;
    // A refused calculation leaves its reason in perche, which is shown to the user.
    if (!logica_->ClickModl(ambiente_.Stato().Taratura.TempoBenzinaMinimo, &perche)) Messaggi::Mostra(perche);
  });
  // The File menu's load and save of a configuration file, whose model they hold.
  connect(CmdModOpen, &QPushButton::clicked, this,
          [this] { ambiente_.EseguiFunzione(IdFunzione::CaricaConfigurazione); });
  connect(CmdModSave, &QPushButton::clicked, this,
          [this] { ambiente_.EseguiFunzione(IdFunzione::SalvaConfigurazione); });
  connect(CmdTableComp, &QPushButton::clicked, this, [this] { ambiente_.ApriFinestra(IdFinestra::FrmCompensaTbl); });
  // The clicked signal comes from the user's click, not from setChecked, so clearing the tick from
  // code does not run this handler again. If the samples window does not open, the tick is taken
  // back.
  connect(ChkSampleTara, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) {
      SpegniCampioni();
    } else if (!ambiente_.ApriFinestra(IdFinestra::FrmSampleTara)) {
      ChkSampleTara->setChecked(false);
    }
  });
}

// The two reset questions, in the current language.
LogicaModellazione::Domande FrmModellazione::DomandeReset() const {
  // Both texts are read from the dictionary at the moment of the click, so a change of language
  // needs no further step here.
  const TestiConservati& t = c_.Dizionario.Testi;
  return {t.Testo(IdTesto::DomandaCmdReset), t.Testo(IdTesto::DomandaCmdResetLine)};
}

// Puts the samples display back to its off state: box enabled and unticked, tag at 0, markers
// hidden. The signal goes out last, so whoever receives it finds the page already switched off.
void FrmModellazione::SpegniCampioni() {
  ChkSampleTara->setEnabled(true);
  ChkSampleTara->setChecked(false);
  ControlliZU740::ImpostaTag(*ChkSampleTara, "0");
  grafico_.NascondiMarcatoriCampioni();
  FrmMod_->Aggiorna();
  emit CampioniSpenti();
}

void FrmModellazione::SceltaBlocco3(LogicaConfigurazione::Comando comando, int indice, QComboBox* lista) {
  // While a refresh fills the lists, their index changes are not the user's choices and must not
  // become edits. The lowest accepted value is 1 for the sensitivity and 0 for the minimum
  // opening, which also drops the -1 of a list without a selection.
  if (ambiente_.Stato().AggiornamentoInCorso || indice < (comando == LogicaConfigurazione::Comando::SldBadBit ? 1 : 0))
    return;
  const LogicaConfigurazione::Esito e = LogicaConfigurazione::Modifica(c_, comando, indice,
                                                                       TestoQt::AByte(lista->currentText()));
  if (!e.Motivo.empty()) Messaggi::Mostra(e.Motivo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  // The bands are moved only when the edit was queued; after a refusal they keep showing the
  // values in force.
  if (e.Accodato) MostraZone();
}

// The minimum-opening and sensitivity bands of the plot, from block 3 with its pending
// edits.
void FrmModellazione::MostraZone() {
  const RecBlocco3& b = c_.Dati.Blocco3;
  const RecBlocco3& m = c_.Dati.ModificheBlocco3;
  // A pending edit wins over the value last read. A negative number marks no edit for the opening,
  // and a reserved byte value does so for the sensitivity. With 3 read and -1 pending the result
  // is 3; with 0 pending it is 0, since zero is a real edit.
  const int minOn = m.MinimoApertura >= 0 ? m.MinimoApertura : b.MinimoApertura;
  const int badBit = m.BadBit != NessunaModifica::BYTE ? m.BadBit : b.BadBit;
  grafico_.DisponiZonaDiMinimaAperura(minOn, badBit);
  FrmMod_->Aggiorna();
}

void FrmModellazione::NonDisponibile(const char* nome) {
  Messaggi::Mostra(MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::NonDisponibile, {nome}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Informazione);
}

// Handles the mouse on two kinds of widget: the lock notices, which consume it, and the value
// boxes, which let it through after the selection.
bool FrmModellazione::eventFilter(QObject* o, QEvent* e) {
  for (QLabel* avviso : TxtWarnigMap) {
    if (o != avviso) continue;
    // The click counts on release, and only if the mouse is still inside the notice, so the user
    // can back out by dragging away.
    if (e->type() == QEvent::MouseButtonRelease &&
        avviso->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
      logica_->ClickAvviso();
    // Press, release and double click are reported as handled, so they stop at the notice; other
    // events, such as painting, go on to the label.
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
           e->type() == QEvent::MouseButtonDblClick;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    if (o == TxtALfaPos || o == TxtOffsetPos) {
      logica_->ClickLinea(o == TxtALfaPos ? PannelloMod::ValoreLinea::Alfa : PannelloMod::ValoreLinea::Offset);
      MostraCaselle();
      FrmMod_->Aggiorna();
      // Returning false lets the line edit handle the press as well, after the selection has been
      // made and shown.
      return false;
    }
    for (int i = 0; i < PannelloMod::RIGHE; ++i)
      if (o == TxtXPos[static_cast<size_t>(i)] || o == TxtYPos[static_cast<size_t>(i)]) {
        logica_->ClickRiga(i);
        MostraCaselle();
        FrmMod_->Aggiorna();
        return false;
      }
  }
  return PaginaZU740::eventFilter(o, e);
}

// A repetition still waiting from an earlier press is cancelled first; otherwise it would fire in
// the middle of the new one.
void FrmModellazione::Premuto(PulsanteMod p) {
  TmrRipetizione->stop();
  Programma(logica_->Premi(p));
}

// Shows the step just made and plans the next. No pause, or a repetition no longer active, ends
// the chain here.
void FrmModellazione::Programma(std::optional<double> pausa) {
  FrmMod_->Aggiorna();
  if (!pausa || !logica_->RipetizioneAttiva()) return;
  // The pause is in seconds and is rounded to milliseconds, with 1 as the least: 0.25 gives 250,
  // while 0.0002 rounds to 0 and is raised to 1.
  TmrRipetizione->start(std::max(1, static_cast<int>(std::lround(*pausa * 1000))));
}

void FrmModellazione::Rilasciato() {
  // The timer is stopped before the logic is told, so no further step follows the release.
  TmrRipetizione->stop();
  logica_->Rilascia();
  FrmMod_->Aggiorna();
}

// Copies caselle_ to the widgets, in that direction only. Code that has changed caselle_ through
// logica_ must call this for the change to be seen.
void FrmModellazione::MostraCaselle() {
  auto mostra = [](QLineEdit* t, const PannelloMod::Casella& k) {
    t->setText(TestoQt::DaByte(k.Testo));
    t->setStyleSheet(k.Selezionata ? "background: yellow; border: 2px inset gray;"
                                   : "background: white; border: 1px solid gray;");
  };
  for (size_t i = 0; i < PannelloMod::RIGHE; ++i) {
    mostra(TxtXPos[i], caselle_.TxtXPos[i]);
    mostra(TxtYPos[i], caselle_.TxtYPos[i]);
  }
  mostra(TxtALfaPos, caselle_.TxtALfaPos);
  mostra(TxtOffsetPos, caselle_.TxtOffsetPos);
}

void FrmModellazione::MostraBlocco() {
  const bool bloccata = PannelloMod::Bloccata(c_, sospensione_);
  // Remembers the state on show, so that the Passo8 event can compare it with the current one and
  // rebuild the lock only when it changes.
  bloccoMostrato_ = bloccata;
  for (QGroupBox* f : {FrmModPnt, FrmModLine}) {
    f->setEnabled(!bloccata);
    // An empty style sheet gives the frame its normal look back when the lock goes.
    f->setStyleSheet(bloccata ? "QGroupBox { background: white; }" : QString());
  }
  for (QLabel* w : TxtWarnigMap) {
    w->setVisible(bloccata);
    // The notices are siblings of the frames they cover, so they must be brought to the front to
    // hide them and to receive their clicks.
    if (bloccata) w->raise();
  }
}

void FrmModellazione::MostraVistaEstesa() {
  const bool estesa = ambiente_.Stato().MostraControlliNascosti;
  CmdComputeModl->setVisible(estesa);
  ChkSampleTara->setVisible(estesa);
  grafico_.ImpostaVistaEstesa(estesa);
  FrmMod_->Aggiorna();
}

void FrmModellazione::Disponi() {
  // The layout keeps the places it gave: the combos go under the line frame's place of
  // the run before, so the first layout runs twice.
  PannelloMod::Geometria& g = geo_;
  // The layout goes by the tab control the page stands in.
  QWidget* scheda = parentWidget();
  while (scheda && !qobject_cast<QTabWidget*>(scheda)) scheda = scheda->parentWidget();
  const QSize misura = scheda ? scheda->size() : size();
  const double altezza = Twips::DaPixel(misura.height());
  const double larghezza = Twips::DaPixel(misura.width());
  PannelloMod::MisureWidget m;
  // The least height of a box is the height of its font plus 6 pixels, which leave room for the
  // frame and margins.
  m.AltezzaMinimaCasella = [](int k) { return Twips::DaPixel(QFontMetrics(DisegnoQt::Carattere("Arial", k, false)).height() + 6); };
  // The combos' labels take the panel's font size in their own face.
  m.LarghezzaTesto = [this](const std::string& t, int k) {
    QFont carattere = LblBadBit_2->font();
    carattere.setPointSize(k);
    return Twips::DaPixel(QFontMetrics(carattere).horizontalAdvance(TestoQt::DaByte(t)) + 2);
  };
  // The column headings wrap, so their row is given the height of two text lines and 2 pixels
  // more.
  m.AltezzaIntestazioni = Twips::DaPixel(2 * LblEnrich->fontMetrics().lineSpacing() + 2);
  for (int volta = disposta_ ? 1 : 2; volta > 0; --volta) {
    PannelloMod::DisponiPannelloModellazione(g, altezza, m, TestoQt::AByte(LblBadBit_2->text()),
                                             TestoQt::AByte(LblMinOn_2->text()));
    PannelloMod::DisponiPaginaModellazione(g, larghezza, altezza);
  }
  disposta_ = true;
  auto metti = [](QWidget* w, const PannelloMod::Posto& p) {
    Twips::Posiziona(*w, static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width),
                     static_cast<int>(p.height));
  };
  metti(FrmMod_, g.FrmMod);
  metti(FrmModCmd, g.FrmModCmd);
  metti(FrmModPnt, g.FrmModPnt);
  metti(FrmModLine, g.FrmModLine);
  metti(CmdModOpen, g.CmdModOpen);
  metti(CmdModSave, g.CmdModSave);
  metti(CmdComputeModl, g.CmdComputeModl);
  metti(ChkSampleTara, g.ChkSampleTara);
  metti(CmdTableComp, g.CmdTableComp);
  metti(CmdResetLine, g.CmdResetLine);
  metti(Frecce[static_cast<size_t>(PulsanteMod::Up)], g.CmdUp);
  metti(Frecce[static_cast<size_t>(PulsanteMod::Down)], g.CmdDown);
  metti(Frecce[static_cast<size_t>(PulsanteMod::Left)], g.CmdLeft);
  metti(Frecce[static_cast<size_t>(PulsanteMod::Right)], g.CmdRight);
  for (size_t i = 0; i < PannelloMod::RIGHE; ++i) {
    metti(LblXPos[i], g.LblXPos[i]);
    metti(TxtXPos[i], g.TxtXPos[i]);
    metti(TxtYPos[i], g.TxtYPos[i]);
  }
  metti(TxtALfaPos, g.TxtALfaPos);
  metti(TxtOffsetPos, g.TxtOffsetPos);
  metti(Frecce[static_cast<size_t>(PulsanteMod::AlfaDown)], g.CmdAlfaDown);
  metti(Frecce[static_cast<size_t>(PulsanteMod::AlfaUp)], g.CmdAlfaUp);
  metti(Frecce[static_cast<size_t>(PulsanteMod::OffsetDown)], g.CmdOffsetDown);
  metti(Frecce[static_cast<size_t>(PulsanteMod::OffsetUp)], g.CmdOffsetUp);
  metti(CmdReset, g.CmdReset);
  metti(CmbBadBit, g.CmbBadBit);
  metti(CmbMinOn_2, g.CmbMinOn_2);
  metti(LblBadBit_2, g.LblBadBit_2);
  metti(LblMinOn_2, g.LblMinOn_2);
  metti(LblPlace, g.LblPlace);
  metti(LblEnrich, g.LblEnrich);
  metti(LblAlfa, g.LblAlfa);
  metti(LblOffset, g.LblOffset);
  metti(TxtPetrolMod, g.TxtPetrolMod);
  // The title shares the area of the canvas, which is its sibling, and would be hidden if it were
  // not in front.
  TxtPetrolMod->raise();
  for (size_t i = 0; i < TxtWarnigMap.size(); ++i) {
    metti(TxtWarnigMap[i], g.TxtWarnigMap[i]);
    // This has to follow the placing, because the font is fitted to the box's new size.
    AdattaAvviso(*TxtWarnigMap[i]);
  }
  // The boxes and combos take the font size the tab control's height gives.
  QFont carattere = TxtXPos[0]->font();
  carattere.setPointSize(g.Carattere);
  for (QWidget* w :
       std::initializer_list<QWidget*>{TxtALfaPos, TxtOffsetPos, CmbBadBit, CmbMinOn_2, LblBadBit_2, LblMinOn_2})
    w->setFont(carattere);
  for (size_t i = 0; i < PannelloMod::RIGHE; ++i) {
    LblXPos[i]->setFont(carattere);
    TxtXPos[i]->setFont(carattere);
    TxtYPos[i]->setFont(carattere);
  }
  // The plot's scales follow the canvas; its legend takes the captions of this language.
  grafico_.ImpostaTestiLegenda(TestoQt::AByte(LblLean->text()), TestoQt::AByte(LblRich->text()));
  // The scales are set before the bands, the table points and the model are placed on them again.
  // The full repaint comes at the end, when all of it is in position.
  grafico_.InizVarMod(g.FrmMod.width, g.FrmMod.height);
  grafico_.DisegnaGraficoMod();
  MostraZone();
  grafico_.DisponiPuntiTabellaCorrezione(c_.TabelleEcu.TabellaCorrezioneEcu);
  logica_->Ridisegna(false);
  FrmMod_->Aggiorna(true);
}

void FrmModellazione::resizeEvent(QResizeEvent* e) {
  PaginaZU740::resizeEvent(e);
  // Resizes that arrive before the Carica event are ignored; that event runs the layout itself.
  if (caricata_) Disponi();
}

// Receives the window events; aperta tells whether the page is the one on show. The lock is
// followed even when it is not, while the live trail and the table points are refreshed only when
// it is.
void FrmModellazione::Evento(EventoFinestra evento, bool aperta) {
  switch (evento) {
    case EventoFinestra::Carica:
      caricata_ = true;
      // No model yet (nothing loaded one): the default line.
      if (logica_->Modello().Alfa == 0 && logica_->Modello().Offset == 0)
        ModModellazione::DisponiMatriceModDefault(logica_->Modello());
      // The separator is set again at load, so a setting changed since the constructor is taken up
      // before the first layout.
      grafico_.ImpostaSeparatore(c_.SeparatoreDecimale);
      Disponi();
      MostraVistaEstesa();
      break;
    case EventoFinestra::ControlliNascosti: MostraVistaEstesa(); break;
    case EventoFinestra::Lingua:
      // The captions are in the new language: the legend and the labels' widths follow.
      if (caricata_) Disponi();
      break;
    case EventoFinestra::Mostra:
      // Opened online: the ECU's correction table is read again, drawn and made the
      // model when it comes; not while a guided calibration moves the model.
      if (c_.Comm.ComState != COM_OFFLINE && ambiente_.Stato().Taratura.Stato == TARA_RIPOSO)
        logica_->AttendiTabellaEcu();
      MostraBlocco();
      Disponi();
      break;
    case EventoFinestra::PrimaLettura:
      // A (re)connection or a configuration sent: the model must be this ECU's (the
      // table the first reading has just read and made the model, unless an arrow was
      // held; else one read afresh), and the lock its block 2's.
      if (c_.Comm.ComState != COM_OFFLINE) logica_->PrimaLetturaCompletata(!logica_->RipetizioneAttiva());
      MostraBlocco();
      break;
    case EventoFinestra::Passo4:
      // The samples are refreshed by whoever listens to this signal, and only while the box is
      // ticked.
      if (ChkSampleTara->isChecked()) emit AggiornaCampioni();
      break;
    case EventoFinestra::Passo8:
      // Block 2 as last polled: the dynamic map turned on or off (on the Map page, or
      // by the ECU itself) puts the lock up or takes it down.
      if (PannelloMod::Bloccata(c_, sospensione_) != bloccoMostrato_) MostraBlocco();
      // live_ may be null, and then the trail is left as it is.
      if (aperta && live_) {
        // The trail on the last live points; in the extended view the calibration's
        // minimum and load points.
        GraficoMod::PuntiTaratura punti;
        // Without a calibration the points keep the defaults of their type, and the call below is
        // made all the same.
        if (taratura_) {
          punti.TBenMin = taratura_->TBenMin;
          punti.CorrMin = taratura_->CorrMin;
          punti.TBenLoad = taratura_->TBenLoad;
        }
        grafico_.VisualizzaPuntoInjTimeMod(live_->StoricoTempoBenzina1, live_->StoricoTempoGas1,
                                           ambiente_.Stato().MostraControlliNascosti, punti);
      }
      if (aperta) {
        // Gives true when a table that was waited for has become the model; the boxes must then
        // show its values. The table points below are placed again in either case.
        if (logica_->PrendiTabellaEcu()) MostraCaselle();
        grafico_.DisponiPuntiTabellaCorrezione(c_.TabelleEcu.TabellaCorrezioneEcu);
        FrmMod_->Aggiorna();
      }
      break;
    case EventoFinestra::DisegnaRettaMod:
      // Redraws the line from the model's present slope and offset; the model itself is not
      // touched.
      grafico_.DisegnaRettaMod(logica_->Modello().Alfa, logica_->Modello().Offset);
      FrmMod_->Aggiorna();
      break;
    case EventoFinestra::PlottaMatricePuntiMod:
    case EventoFinestra::PlottaMatricePuntiModCinema:
    case EventoFinestra::AggiornaStatoPuntoMod:
      // The three events end in the same redraw from the model.
      logica_->Ridisegna(false);
      break;
    case EventoFinestra::DeselezionaPuntiMod:
      // The selection shows both on the plot and in the boxes, so both are refreshed after it is
      // cleared.
      PannelloMod::DeselezionaPuntiMod(grafico_, caselle_);
      MostraCaselle();
      FrmMod_->Aggiorna();
      break;
    default: break;
  }
}
