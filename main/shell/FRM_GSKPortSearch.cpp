/*
 * Builds a hidden strip of child controls and painted shapes, placed in design twips and scaled
 * together by scala_. The constructor creates them, then Form_Load sets the colours, makes the
 * first layout and loads the captions. After that the connect changes message, bar, timer and
 * visibility through the StrisciaRicercaPorte methods, while a STOP click goes the other way, as a
 * flag in stato_. Resizes and shows arrive through Sincronizza, which lays out again only for a
 * new, real size.
 */
#include "main/shell/FRM_GSKPortSearch.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "common/Numeri.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/shell/BarraProgresso.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr uint32_t COLORE_PULSANTE = 0xE0E0E0;
constexpr uint32_t COLORE_PANNELLO = 0x00C0E0FF;
constexpr uint32_t COLORE_CORNICE_BARRA = 0x0080C0FF;
// The frame around the bar keeps the plain black border it was drawn with.
constexpr uint32_t BORDO_CORNICE_BARRA = 0x000000;

constexpr int VOCE_MESSAGGIO = 48;  // searching
constexpr int VOCE_STOP = 50;

// Leaves coloreBordo unset: the constructor sets it for SHP_ABB, Form_Load for the other two
// shapes.
Disegno::Forma Forma(Disegno::TipoForma tipo, int left, int top, int width, int height, int bordo, uint32_t fondo,
                     bool opaca) {
  Disegno::Forma f;
  f.tipo = tipo;
  f.posto = Disegno::Rettangolo{static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
                                static_cast<double>(height)};
  f.spessoreBordo = bordo;
  f.coloreRiempimento = fondo;
  f.opaca = opaca;
  return f;
}

}  // namespace

FRM_GSKPortSearch::FRM_GSKPortSearch(StatoSessioneCondiviso& stato, const ContestoLingue& lingue, QWidget* parent)
    : FormPagina(parent, "FRM_GSKPortSearch"),
      stato_(stato),
      lingue_(lingue),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);

  // The panel ends at 3000 + 8595 = 11595, 240 twips short of the strip's right edge at 11835, the
  // same margin as above and below it (1755 - 240 - 1275 = 240).
  SHP_Evidenz = Forma(Disegno::TipoForma::RettangoloArrotondato, 3000, 240, 8595, 1275, 2, COLORE_PANNELLO, true);
  SHP_ABB = Forma(Disegno::TipoForma::Rettangolo, 3150, 990, 8295, 345, 1, COLORE_CORNICE_BARRA, true);
  SHP_ABB.coloreBordo = BORDO_CORNICE_BARRA;
  SHP_Contorno = Forma(Disegno::TipoForma::Rettangolo, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO, 3, 0, false);

  BUT_STOP = new PulsanteGsk(this);
  BUT_STOP->setObjectName("BUT_STOP");
  BUT_STOP->setFont(DisegnoQt::Carattere("Comic Sans MS", 18, true));
  BUT_STOP->BackColor(COLORE_PULSANTE);
  BUT_STOP->Caption(CAPTION_STOP);
  scala_.Aggiungi(*BUT_STOP, 240, 240, 2535, 1275);
  connect(BUT_STOP, &PulsanteGsk::Click, this, &FRM_GSKPortSearch::BUT_STOP_Click);
  // The search runs inside the main loop's tick, which holds the installer's input
  // back: its stop is served at once.
  PompaMessaggiQt::ServitoInTrattenuta(*BUT_STOP);

  PRG[0] = new BarraProgresso(this, false);
  PRG[0]->setObjectName("PRG");
  // Sits inside SHP_ABB with 30 twips free at left, top and right and 45 below, so the painted
  // frame stays visible around the bar.
  scala_.Aggiungi(*PRG[0], 3180, 1020, 8235, 270, false);

  LAB_MSG = new QLabel(this);
  LAB_MSG->setObjectName("LAB_MSG");
  LAB_MSG->setFont(DisegnoQt::Carattere("Comic Sans MS", 14.25, true));
  LAB_MSG->setAlignment(Qt::AlignCenter);
  LAB_MSG->setAttribute(Qt::WA_TranslucentBackground);
  LAB_MSG->setText(QString::fromLatin1(CAPTION_MESSAGGIO));
  scala_.Aggiungi(*LAB_MSG, 3120, 420, 8355, 435);

  // Runs only while the connect has it enabled.
  TMR = new QTimer(this);
  TMR->setInterval(PERIODO_TMR_MS);
  connect(TMR, &QTimer::timeout, this, &FRM_GSKPortSearch::TMR_Timer);

  Form_Load();
  hide();
}

FRM_GSKPortSearch::~FRM_GSKPortSearch() { TMR->stop(); }

void FRM_GSKPortSearch::Form_Load() {
  zoom_ = 1.0f;
  BackColor = COLORE_SFONDO;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(BackColor));
  setPalette(pal);
  SHP_Evidenz.coloreBordo = COLORE_CONTORNO;
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
  // The first layout at the design size makes the fonts whole points.
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  larghezza_ = LARGHEZZA_PROGETTO;
  altezza_ = ALTEZZA_PROGETTO;
  PRG[0]->ImpostaColoreBarra(COLORE_BARRA);
  PRG[0]->ImpostaColoreSfondoBarra(COLORE_SFONDO_BARRA);
  CaricaLingua();
}

void FRM_GSKPortSearch::Form_Unload() { TMR->stop(); }

// Also replaces a search message already on show with the default one, until the next
// ImpostaMessaggio.
void FRM_GSKPortSearch::CaricaLingua() {
  const std::string stop = lingue_.Voce(VOCE_STOP);
  BUT_STOP->Caption(stop.empty() ? std::string(CAPTION_STOP) : stop);
  const std::string messaggio = lingue_.Voce(VOCE_MESSAGGIO);
  if (messaggio.empty())
    LAB_MSG->setText(QString::fromLatin1(CAPTION_MESSAGGIO));
  else
    ImpostaMessaggio(messaggio);
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

void FRM_GSKPortSearch::BUT_STOP_Click() { stato_.RichiestaStop = 1; }

// The maximum is shown for one tick before the bar starts again: with a range of 0 to 100, 99 goes
// to 100 and the next tick to 0, so a full run takes 101 ticks, about 10 seconds.
void FRM_GSKPortSearch::TMR_Timer() {
  BarraProgresso& barra = *PRG[0];
  if (barra.Valore() < barra.Massimo())
    barra.ImpostaValore(barra.Valore() + 1);
  else
    barra.ImpostaValore(barra.Minimo());
}

void FRM_GSKPortSearch::Mostra(bool visibile) {
  setVisible(visibile);
  if (visibile) raise();
}

void FRM_GSKPortSearch::AbilitaTimer(bool attivo) {
  if (!attivo)
    TMR->stop();
  else if (!TMR->isActive())
    TMR->start();
}

void FRM_GSKPortSearch::ImpostaMessaggio(const std::string& testo) {
  LAB_MSG->setText(ModLingue::TestoSchermo(lingue_.Font, testo));
}

// The bar stays full only with the timer stopped; on a running one the next tick takes it back to
// the minimum.
void FRM_GSKPortSearch::BarraAlMassimo() { PRG[0]->ImpostaValore(PRG[0]->Massimo()); }

// isHidden reads the bar's own flag. isVisible would be false whenever the strip is hidden, and
// the flip would then show the bar each time.
void FRM_GSKPortSearch::InvertiVisibilitaBarra() { PRG[0]->setVisible(PRG[0]->isHidden()); }

void FRM_GSKPortSearch::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  // Squeezed to nothing (a minimised main window) the strip keeps its layout and
  // the size it recorded, so the next real size scales from a real one.
  if (larghezza <= 0 || altezza <= 0) return;
  if (larghezza == larghezza_ && altezza == altezza_) return;
  // Must come before larghezza_ is overwritten, as the ratio is against the previous size, not the
  // design one: 11835 to 23670 gives 2.0, and going back gives 0.5. The controls do not use it;
  // scala_ gets the new size itself.
  zoom_ = static_cast<float>(Numeri::Singolo(static_cast<double>(larghezza) / larghezza_));
  scala_.Applica(larghezza, altezza);
  larghezza_ = larghezza;
  altezza_ = altezza;
  // The three shapes are painted, not widgets, so they move only with a repaint.
  update();
}

void FRM_GSKPortSearch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  auto disegna = [&](const Disegno::Forma& f) { scala_.Disegna(p, f); };
  // Back to front: the panel first, or it would cover the bar's frame.
  disegna(SHP_Evidenz);
  disegna(SHP_ABB);
  disegna(SHP_Contorno);
}
