/*
 * Builds the calibration page and carries out what the calibration engine asks of it: messages,
 * progress, lamp, bars, dials and the injector and method choices. The constructor creates the
 * widgets, then loads looks and texts, fills the injector list and sets the idle state. Start
 * checks its conditions, resets part of the engine's state and raises a request flag; the phases
 * belong to MotoreTaratura, which was given this page to report to. The session state and that
 * flag decide whether a run is under way, and the handlers that could disturb a run test them
 * first.
 */
#include "main/pages/autocal/FrmAutoTuning.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "common/ui/Twips.h"
#include "main/link/ComandiPendenti.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/ServiziModuloUi.h"
#include "main/startup/ApplicaFont.h"

using namespace Taratura;

namespace {

// Colours are written blue, green, red from the high byte down, so 0x00FFFF is yellow.
constexpr uint32_t SFONDO = 0xDDDDDD;
constexpr uint32_t BORDO = 0x999999;
constexpr uint32_t GIALLO = 0x00FFFF;
constexpr const char* FONT = "Comic Sans MS";

// Style sheets need the red-first "#rrggbb" form, which QColor::name() returns.
QString Esadecimale(uint32_t bbggrr) { return Colori::ColoreQt(bbggrr).name(); }

}  // namespace

FrmAutoTuning::FrmAutoTuning(const AmbientePagina& ambiente, QWidget* genitore, ContestoTaratura contesto,
                             FinestraTaratura& finestra)
    : FormPagina(genitore, "FrmAutoTuning"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  // The engine must exist before any text is loaded: Voce() asks it for the dictionary entries,
  // and Form_Load below already uses them.
  motore_ = std::make_unique<MotoreTaratura>(std::move(contesto), *this, finestra);
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  setAutoFillBackground(true);

  LblCalMsg = Etichetta("LblCalMsg", this, 540, 240, 6615, 1995, 9.75, true);
  LblCalMsg->setWordWrap(true);

  TK_RPM = new Tachyonizer(this);
  // Positions and sizes are design units (twips) relative to the parent widget. They are
  // registered with scala_, and Sincronizza applies them to the real window size.
  scala_.Aggiungi(*TK_RPM, 3480, 2460, 4095, 4095, false);
  TK_Press = new Tachyonizer(this);
  scala_.Aggiungi(*TK_Press, 120, 2400, 2295, 2295, false);
  TK_TRID = new Tachyonizer(this);
  scala_.Aggiungi(*TK_TRID, 1200, 4440, 2415, 2415, false);

  FrmCalStatus = Forma("FrmCalStatus", this, 7860, 240, 3855, 2655);
  // The rule names the object because QLabel derives from QFrame: a plain QFrame rule would draw
  // the border around the labels inside as well.
  FrmCalStatus->setStyleSheet(QString("QFrame#FrmCalStatus { background-color: white; border: 1px solid %1; }")
                                  .arg(Esadecimale(BORDO)));
  LAB_STATUS = Etichetta("LAB_STATUS", FrmCalStatus, 60, 180, 1875, 495, 8.25, false);
  // Ok and Cancel as far from the frame's right edge as Start from its left one; the
  // three method buttons inside the frame that lights up around them.
  CmdCalOk = Kit("CmdCalOk", FrmCalStatus, 1980, 120, 1815, 555);
  CmdCalStart = Kit("CmdCalStart", FrmCalStatus, 60, 720, 1875, 555);
  CmdCalCancel = Kit("CmdCalCancel", FrmCalStatus, 1980, 720, 1815, 555);
  // Created before the method buttons, which are its siblings and overlap it; Qt stacks later
  // siblings on top, so the frame does not cover them.
  Shape1 = Forma("Shape1", FrmCalStatus, 120, 1320, 3615, 1275);
  cmd_retta = Kit("cmd_retta", FrmCalStatus, 225, 1380, 1095, 1155);
  cmd_mappa = Kit("cmd_mappa", FrmCalStatus, 1380, 1380, 1095, 1155);
  cmd_Easy = Kit("cmd_Easy", FrmCalStatus, 2535, 1380, 1095, 1155);
  // The method buttons' pictures are not part of the page: their captions name them.
  cmd_retta->Caption("/");
  cmd_mappa->Caption("#");
  cmd_Easy->Caption("E");
  // The injector label and list occupy the same area as the three method buttons. ApriSceltaMetodo
  // and ChiudiScelte show one group and hide the other.
  LBL_Iniettore = Etichetta("LBL_Iniettore", FrmCalStatus, 180, 1500, 3495, 375, 9, false);
  CmbTipoInj = new QComboBox(FrmCalStatus);
  CmbTipoInj->setObjectName("CmbTipoInj");
  CmbTipoInj->setFont(DisegnoQt::Carattere(FONT, 9, true));
  scala_.Aggiungi(*CmbTipoInj, 180, 1980, 3495, 360);

  LblCalStep = Etichetta("LblCalStep", this, 7860, 2880, 3855, 435, 9.75, true);
  PRG_Avanzamento = new BarraProgresso(this, false);
  PRG_Avanzamento->setObjectName("PRG_Avanzamento");
  // The bar counts phases, not percent: Avanzamento receives a phase number, while the percentage
  // appears only in the text.
  PRG_Avanzamento->ImpostaIntervallo(0, NUMERO_FASI);
  scala_.Aggiungi(*PRG_Avanzamento, 7860, 3300, 3855, 435, false);

  FrmStatoTara = Forma("FrmStatoTara", this, 7740, 4200, 4095, 1275);
  LblTaraTbenz = Etichetta("LblTaraTbenz", FrmStatoTara, 60, 0, 3975, 315, 9, false);
  ShpTaraTbenz = new BarraProgresso(FrmStatoTara, false);
  // One unit is 100 microseconds, so a full bar stands for 10 ms.
  ShpTaraTbenz->ImpostaIntervallo(0, 100);
  scala_.Aggiungi(*ShpTaraTbenz, 120, 360, 3855, 255, false);
  ShpTaraTgas = new BarraProgresso(FrmStatoTara, false);
  ShpTaraTgas->ImpostaIntervallo(0, 100);
  scala_.Aggiungi(*ShpTaraTgas, 120, 660, 3855, 255, false);
  LblTaraTGas = Etichetta("LblTaraTGas", FrmStatoTara, 60, 960, 3975, 315, 9, false);

  SLD_Ugelli = new SlideIndicatore(this);
  SLD_Ugelli->setObjectName("SLD_Ugelli");
  scala_.Aggiungi(*SLD_Ugelli, 7680, 5700, 4215, 1215, false);

  // The lamp lies over the message and lets the clicks through.
  ShpLampa = Forma("ShpLampa", this, 180, 180, 7335, 2055);
  ShpLampa->setAttribute(Qt::WA_TransparentForMouseEvents);
  ShpLampa->raise();

  connect(CmdCalStart, &PulsanteGsk::Click, this, [this] { CmdCalStart_Click(); });
  connect(CmdCalOk, &PulsanteGsk::Click, this, [this] { CmdCalOk_Click(); });
  connect(CmdCalCancel, &PulsanteGsk::Click, this, [this] { CmdCalCancel_Click(); });
  connect(cmd_retta, &PulsanteGsk::Click, this, [this] { cmd_retta_Click(); });
  connect(cmd_mappa, &PulsanteGsk::Click, this, [this] { cmd_mappa_Click(); });
  connect(cmd_Easy, &PulsanteGsk::Click, this, [this] { cmd_Easy_Click(); });

  // The order matters: the list must be filled before PresettaLaFinestra, which can only select an
  // entry that already exists.
  Form_Load();
  RiempiCmbSwtch();
  PresettaLaFinestra();
}

FrmAutoTuning::~FrmAutoTuning() = default;

// The parent widget owns the button and deletes it. Coordinates are design units inside that
// parent.
PulsanteGsk* FrmAutoTuning::Kit(const char* nome, QWidget* in, int l, int t, int w, int h, double punti) {
  auto* p = new PulsanteGsk(in);
  p->setObjectName(nome);
  p->setFont(DisegnoQt::Carattere(FONT, punti, true));
  p->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
  scala_.Aggiungi(*p, l, t, w, h);
  return p;
}

QLabel* FrmAutoTuning::Etichetta(const char* nome, QWidget* in, int l, int t, int w, int h, double punti, bool centro) {
  auto* e = new QLabel(in);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere(FONT, punti, true));
  e->setAlignment(centro ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QFrame* FrmAutoTuning::Forma(const char* nome, QWidget* in, int l, int t, int w, int h) {
  auto* f = new QFrame(in);
  // The name is more than a label: the style sheets select each frame by it, so renaming one here
  // loses its border or fill.
  f->setObjectName(nome);
  scala_.Aggiungi(*f, l, t, w, h, false);
  return f;
}

std::string FrmAutoTuning::Voce(int k) const { return motore_->Voce(k); }

void FrmAutoTuning::Testo(QLabel& l, const std::string& byte) { l.setText(ModLingue::TestoSchermo(amb_.Lingue.Font, byte)); }

// Enabled state and background change together here. ApriSceltaMetodo sets them separately because
// it needs Ok disabled in the active colour.
void FrmAutoTuning::Colore(PulsanteGsk& p, bool attivo) {
  p.Enabled(attivo);
  p.BackColor(attivo ? COLORE_ATTIVO : COLORE_SPENTO);
}

// ---- Load, texts, layout ---------------------------------------------------------------

void FrmAutoTuning::Form_Load() {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(SFONDO));
  setPalette(pal);
  for (QFrame* f : {FrmStatoTara})
    f->setStyleSheet(QString("QFrame#%1 { border: 1px solid %2; }").arg(f->objectName(), Esadecimale(BORDO)));

  SLD_Ugelli->SL_BACK_Color(0xB5B5B5);
  SLD_Ugelli->SL_BARRA_Color(0xFFFFFF);
  SLD_Ugelli->SL_BORDER_Color(BORDO);
  SLD_Ugelli->SL_OTHERFont_Bold(false);
  SLD_Ugelli->SL_OTHERFont_Colore(0);
  SLD_Ugelli->SL_OTHERFont_Nome(FONT);
  SLD_Ugelli->SL_TITLEFont_Bold(true);
  SLD_Ugelli->SL_TITLEFont_Colore(0);
  SLD_Ugelli->SL_TITLEFont_Nome(FONT);
  SLD_Ugelli->SL_STRVal("---");
  SLD_Ugelli->SL_LambTy(false);
  SLD_Ugelli->SL_ShpBkVis(true);
  // The scale is symmetric around 0, since the corrections it shows can have either sign.
  SLD_Ugelli->SL_ValMax(2500);
  SLD_Ugelli->SL_ValMin(-2500);
  SLD_Ugelli->SL_ValOre(0);

  // One row for each dial holds what differs; the loop below applies it with the settings the
  // dials share. Needle values use the dial's own unit: hundreds of rpm, degrees and tenths of a
  // bar, so the pressure scale ends at 42 for 4.2 bar.
  struct Aspetto {
    Tachyonizer* dial;
    uint32_t colore;
    const char *dida1, *dida2, *scala;
    int val2, val3, massimo;
    double ago;
    const char* testo;
  };
  // Texts in Windows-1252 bytes ("\xB0" is the degree sign).
  const Aspetto aspetti[] = {
      {TK_RPM, 0xFFFFFF, "RPM", "(x100)", FONT, 40, 50, 60, 35, "3500"},
      {TK_TRID, 0x70B0FF, "\xB0" "C", "TEMP.Acqua", "Arial Narrow", 90, 110, 120, 0, "0"},
      {TK_Press, 0xFFB070, "bar", "Gas Press.", "Arial Narrow", 28, 35, 42, 0, "0"},
  };
  for (const Aspetto& a : aspetti) {
    Tachyonizer& t = *a.dial;
    t.TK_Bordo_Scala(2);
    t.TK_Cerchio_ColoreBordo(BORDO);
    t.TK_Cerchio_ColoreInterno(0x333333);
    t.TK_Cerchio_SpessoreBordo(3);
    t.TK_Cerchio_Trasparente(false);
    t.TK_Cerchio_Visible(true);
    t.TK_Colore_Scala(0xB5B5B5);
    t.TK_Colore1(0x00FF00);
    t.TK_Colore2(0x00FFFF);
    t.TK_Colore3(0x0000FF);
    t.TK_CommFont_Bold(true);
    t.TK_CommFont_Colore(a.colore);
    t.TK_CommFont_Nome(FONT);
    t.TK_Dida1(a.dida1);
    t.TK_Dida2(a.dida2);
    t.TK_Indicatore_Spessore(4);
    t.TK_MainFont_Bold(true);
    t.TK_MainFont_Colore(a.colore);
    t.TK_MainFont_Nome(FONT);
    t.TK_ScalFont_Bold(false);
    t.TK_ScalFont_Colore(0xB5B5B5);
    t.TK_ScalFont_Nome(a.scala);
    t.TK_Tachione_ColoreSfondo(0xFFFFFF);
    t.TK_Tachione_Trasparente(true);
    t.TK_Val2ND(a.val2);
    t.TK_Val3RD(a.val3);
    t.TK_ValMax(a.massimo);
    t.TK_ValMin(0);
    t.Aggiorna_Parametri_Visuali();
    t.RiposizionaScala();
    t.TK_ValOre(a.ago);
    t.TK_ValCha(a.testo);
  }
  PRG_Avanzamento->ImpostaColoreBarra(COLORE_ATTIVO);
  ShpTaraTbenz->ImpostaColoreBarra(0xC0);
  ShpTaraTgas->ImpostaColoreBarra(0xC0C000);
  for (BarraProgresso* b : {PRG_Avanzamento, ShpTaraTbenz, ShpTaraTgas}) b->ImpostaColoreSfondoBarra(0xCAA597);
  // Start shows the nozzle indicator, and the lamp appears through LampeggioInTaratura, so the
  // page opens without them.
  ShpLampa->hide();
  FrmStatoTara->hide();
  SLD_Ugelli->hide();
  for (PulsanteGsk* p : {cmd_retta, cmd_mappa, cmd_Easy}) p->Visible(false);
  // Must agree with the filled style set on the next line, because LampeggioInTaratura picks the
  // next look by inverting this flag.
  LampadaPiena = true;
  ShpLampa->setStyleSheet(QString("QFrame#ShpLampa { background-color: rgba(255, 255, 0, 110); border: none; }"));
  Shape1->setStyleSheet(QString("QFrame#Shape1 { border: 2px solid %1; }").arg(Esadecimale(COLORE_ATTIVO)));
  CaricaLingua();
}

void FrmAutoTuning::CaricaLingua() {
  const ClsLingue& diz = amb_.Lingue.Dizionario;
  // Without the marker in the dictionary the previous offset stays.
  if (const int16_t m = ModLingue::TrovaMarcatore(diz, MARCATORE); m >= 0) OffsetLinguaTune = m;
  const int16_t config = ModLingue::TrovaMarcatore(diz, "[Frm_Config]");
  const int16_t generale = ModLingue::TrovaMarcatore(diz, "[Frm_Generale]");
  CmdCalCancel->Caption(Voce(Voce::TASTO_ANNULLA));
  CmdCalOk->Caption(Voce(Voce::TASTO_OK));
  CmdCalStart->Caption(Voce(Voce::TASTO_AVVIO));
  Testo(*LAB_STATUS, Voce(Voce::TITOLO_STATO));
  // The captions are kept because the sampling displays write them again in front of each new
  // value.
  TagTbenz = Voce(Voce::TEMPO_BENZINA);
  TagTGas = Voce(Voce::TEMPO_GAS);
  TagUgelli = Voce(Voce::UGELLI);
  Testo(*LblTaraTbenz, TagTbenz);
  Testo(*LblTaraTGas, TagTGas);
  SLD_Ugelli->SL_STRTit(TagUgelli);
  // Reloading the texts during a run must not replace the message of the current phase with the
  // prompt to press Start.
  if (motore_->Stato.FaseTaratura == 0 && amb_.Sessione.StatoSessioneAttuale != SESSIONE_AUTOTARATURA)
    Messaggio(Voce(Voce::PREMI_AVVIO) + " <" + Voce(Voce::TASTO_AVVIO) + ">");
  SLD_Ugelli->SL_STRLef(Voce(Voce::UGELLI_SINISTRA));
  SLD_Ugelli->SL_STRRig(Voce(Voce::UGELLI_DESTRA));
  if (config >= 0) Testo(*LBL_Iniettore, ModLingue::VoceDopoMarcatore(diz, config, 19));
  // If this section is missing, the dials keep the captions they already have, at first those of
  // the table in Form_Load.
  if (generale >= 0) {
    auto g = [&](int k) { return ModLingue::VoceDopoMarcatore(diz, generale, k); };
    TK_TRID->TK_Dida1(g(34));
    TK_TRID->TK_Dida2(g(35));
    TK_Press->TK_Dida1(g(36));
    TK_Press->TK_Dida2(g(37));
    TK_RPM->TK_Dida1(g(38));
    TK_RPM->TK_Dida2(g(39));
  }
  for (Tachyonizer* t : {TK_RPM, TK_TRID, TK_Press}) t->Aggiorna_Parametri_Visuali();
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FrmAutoTuning::RiempiCmbSwtch() {
  // The selection is saved across the refill and restored if the index still exists. At first it
  // is -1, which passes the test and leaves nothing selected until PresettaLaFinestra chooses.
  const int indice = CmbTipoInj->currentIndex();
  ModMain::RiempiCmbTipoIniettore(amb_.Tabelle, amb_.Lingue.Dizionario, amb_.ServiziModulo, nullptr, CmbTipoInj);
  if (indice < CmbTipoInj->count()) CmbTipoInj->setCurrentIndex(indice);
}

void FrmAutoTuning::Sincronizza() {
  const int32_t w = Twips::DaPixel(width());
  const int32_t h = Twips::DaPixel(height());
  // An empty size would scale the controls to nothing, and an unchanged one needs no work. The
  // size is stored only after it has been applied.
  if (w <= 0 || h <= 0 || (w == larghezza_ && h == altezza_)) return;
  scala_.Applica(w, h);
  larghezza_ = w;
  altezza_ = h;
  for (Tachyonizer* t : {TK_RPM, TK_Press, TK_TRID}) t->Aggiorna_Parametri_Visuali();
}

// ---- Entry, refresh ----------------------------------------------------------------------

void FrmAutoTuning::PresettaLaFinestra() {
  const auto& ids = amb_.ServiziModulo.ElencoIdTipoIniettore;
  // The list position and the position in ElencoIdTipoIniettore correspond, so the type id read
  // from the model is turned into an index. The first match wins; without a match the selection
  // stays as it is.
  const int32_t tipo = amb_.Modello.Valore(BLOCCO_CONFIGURAZIONE, 4);
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == tipo && static_cast<int>(i) < CmbTipoInj->count()) {
      CmbTipoInj->setCurrentIndex(static_cast<int>(i));
      break;
    }
  // Coming back to the page during a run leaves the run's controls as they are.
  if (amb_.Sessione.StatoSessioneAttuale == SESSIONE_AUTOTARATURA) return;
  CmbTipoInj->setEnabled(false);
  ShpTaraTbenz->ImpostaValore(0);
  ShpTaraTgas->ImpostaValore(0);
  SLD_Ugelli->SL_ValOre(0);
  Messaggio(Voce(Voce::PREMI_AVVIO) + " <" + Voce(Voce::TASTO_AVVIO) + ">");
  Colore(*CmdCalCancel, false);
  Colore(*CmdCalOk, false);
  Colore(*CmdCalStart, true);
  Avanzamento(motore_->VoceAssoluta(VOCE_AVANZAMENTO), 0);
  SLD_Ugelli->hide();
}

void FrmAutoTuning::TastoEsc() {
  // From the click on Start to the end of the run Esc does nothing here; otherwise the base page
  // handles it.
  if (amb_.Sessione.StatoSessioneAttuale == SESSIONE_AUTOTARATURA || amb_.Dati.RichiestaAutoTaratura == 1) return;
  FormPagina::TastoEsc();
}

void FrmAutoTuning::VisualizzaDatiTune() {
  const ModelloEcu& m = amb_.Modello;
  const int32_t giri = m.Valore(BLOCCO_TEMPO_REALE, 32);
  const int32_t temp = m.Valore(BLOCCO_TEMPO_REALE, 42);
  const int32_t press = m.Valore(BLOCCO_TEMPO_REALE, 33);
  // 3450 rpm puts the needle at 34.5 on the x100 scale, while the text shows the full 3450.
  TK_RPM->TK_ValOre(giri / 100.0);
  TK_RPM->TK_ValCha(std::to_string(giri));
  TK_TRID->TK_ValOre(temp);
  TK_TRID->TK_ValCha(std::to_string(temp));
  // The needle moves in whole tenths of a bar and the text is finer: a reading of 1234 sets the
  // needle to 12 and shows 1.23.
  TK_Press->TK_ValOre(Numeri::ArrotondaPari(press / 100.0));
  TK_Press->TK_ValCha(ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(press / 1000.0, 2), 2, 1));
}

void FrmAutoTuning::VisualizzaTempiCampionamentoBenzina(int32_t tempoUs, bool attivo) {
  int32_t v = static_cast<int32_t>(Numeri::ArrotondaPari(tempoUs / 100.0));
  // A longer time fills the bar and no more: 12000 us gives 120, held to 100, while the label
  // still shows the real 12 ms.
  v = std::clamp(v, ShpTaraTbenz->Minimo(), ShpTaraTbenz->Massimo());
  ShpTaraTbenz->ImpostaValore(v);
  Testo(*LblTaraTbenz, TagTbenz + " " + ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(tempoUs / 1000.0, 3), 3, 1));
  // The brighter colour marks a sample just taken; the phases pass false when they only reset or
  // preset the display.
  ColoreBarraBenzina = attivo ? 0xFF : 0xC0;
  ShpTaraTbenz->ImpostaColoreBarra(ColoreBarraBenzina);
}

void FrmAutoTuning::VisualizzaTempiCampionamentoGas(int32_t tempoUs, bool) {
  // A value outside the bar's range leaves the bar as it was.
  ShpTaraTgas->ImpostaValore(static_cast<int32_t>(Numeri::ArrotondaPari(tempoUs / 100.0)));
  // The label follows the value even when the bar does not.
  Testo(*LblTaraTGas, TagTGas + " " + ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(tempoUs / 1000.0, 3), 3, 1));
  ShpTaraTgas->ImpostaColoreBarra(0xFFFF00);
}

// ---- Start -----------------------------------------------------------------------------

void FrmAutoTuning::Rifiuta(const std::string& motivo) {
  Messaggi::Mostra(Voce(Voce::AVVIO_RIFIUTATO) + " " + motivo, PulsantiMessaggio::Ok, IconaMessaggio::Critico,
                   amb_.Titolo());
}

void FrmAutoTuning::CmdCalStart_Click() {
  StatoSessioneCondiviso& s = amb_.Sessione;
  if (s.StatoSessioneAttuale == SESSIONE_OFFLINE) return;
  // A run in progress uses the state a start would reset.
  if (s.StatoSessioneAttuale == SESSIONE_AUTOTARATURA || amb_.Dati.RichiestaAutoTaratura == 1) return;
  // The callback is optional, so it is tested for being set before it is called.
  if (SonoAnticipato && SonoAnticipato()) {
    Messaggi::Mostra(Voce(Voce::SEQUENZA_ANTICIPATA), PulsantiMessaggio::Ok, IconaMessaggio::Critico, amb_.Titolo());
    return;
  }
  // An empty text means nothing prevents the start; otherwise it is the reason shown to the user.
  if (const std::string motivo = motore_->VerificaAvvio(); !motivo.empty()) {
    Rifiuta(motivo);
    return;
  }
  if (amb_.Modello.Valore(BLOCCO_STATO, 1) == 0 && amb_.Modello.Valore(BLOCCO_STATO, 0) == 3) {
    // The ECU waits to go to gas: the same request as the fuel switch's Shift+click.
    amb_.Comandi.ListaScritturaBlocco15 = {RecScrittura{16, 5, 16}};
    // The write list is filled before the command is requested, so the request never refers to an
    // older list.
    amb_.Comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
    ModGlobFunct::AttendiMicrosecondi(500000);
  }
  StatoTaratura& t = motore_->Stato;
  // Starting is only a request: the handler raises this flag and returns. The same flag blocks a
  // second Start and Esc before the session state has changed.
  amb_.Dati.RichiestaAutoTaratura = 1;
  t.TastoEscTaratura = 0;
  t.FaseTaratura = 0;
  t.MediaTempoBenzinaMinimo = 0;
  // The sampling loop ends with ESITO_MOTORE_FERMO when the engine speed falls below this value.
  t.Parametri.RpmMinimi = 200;
  t.FattoreArricchimentoMinimo = 110;
  Colore(*CmdCalStart, false);
  Colore(*CmdCalCancel, true);
  t.Parametri.TempTaratura = 50;
  SLD_Ugelli->SL_ValOre(0);
  SLD_Ugelli->SL_STRVal("---");
  motore_->Finestra().AbilitaMenu(false);
  // True means lamp off, so the run begins with the message uncovered.
  LampeggioInTaratura(true);
  SLD_Ugelli->show();
}

// ---- What the phases do with the page ---------------------------------------------------

void FrmAutoTuning::Messaggio(const std::string& testo) {
  messaggio_ = testo;
  Testo(*LblCalMsg, testo);
}

void FrmAutoTuning::Avanzamento(const std::string& testo, int32_t valore) {
  Progresso = testo;
  Testo(*LblCalStep, testo);
  // The value is a phase number within 0..NUMERO_FASI, the range given to the bar in the
  // constructor.
  PRG_Avanzamento->ImpostaValore(valore);
}

void FrmAutoTuning::LampeggioInTaratura(bool spenta) {
  ShpLampa->setVisible(!spenta);
  if (spenta) return;
  const double adesso = ModGlobFunct::LeggiTempoMicrosecondi();
  // The lamp has no timer of its own: the phases call this on their passes, and the look changes
  // at most every 250 ms however often they do. If the calls stop, the lamp stays as it was.
  if (adesso > ProssimoLampeggioTaratura) {
    LampadaPiena = !LampadaPiena;
    ShpLampa->setStyleSheet(LampadaPiena
                                ? QString("QFrame#ShpLampa { background-color: rgba(255, 255, 0, 110); border: none; }")
                                : QString("QFrame#ShpLampa { background-color: transparent; border: none; }"));
    ProssimoLampeggioTaratura = adesso + 250000;
  }
}

void FrmAutoTuning::ApriSceltaIniettore() {
  Colore(*CmdCalOk, true);
  CmbTipoInj->setEnabled(true);
}

void FrmAutoTuning::ApriSceltaMetodo(bool easy) {
  CmdCalOk->Enabled(false);
  // Ok keeps the active colour although it cannot be pressed, because in this step the choice is
  // made with the method buttons.
  CmdCalOk->BackColor(COLORE_ATTIVO);
  CmbTipoInj->hide();
  LBL_Iniettore->hide();
  cmd_mappa->Visible(true);
  cmd_retta->Visible(true);
  cmd_Easy->Visible(easy);
}

// Undoes both ApriSceltaIniettore and ApriSceltaMetodo, so it fits whichever choice was open.
void FrmAutoTuning::ChiudiScelte() {
  CmbTipoInj->setEnabled(false);
  Colore(*CmdCalOk, false);
  CmbTipoInj->show();
  LBL_Iniettore->show();
  for (PulsanteGsk* p : {cmd_mappa, cmd_retta, cmd_Easy}) p->Visible(false);
  // The blink may have stopped on either colour; the frame goes back to its resting one.
  ColoreCornice = COLORE_ATTIVO;
  Shape1->setStyleSheet(QString("QFrame#Shape1 { border: 2px solid %1; }").arg(Esadecimale(ColoreCornice)));
}

void FrmAutoTuning::LampeggioCornice() {
  // Every call swaps the colour, with no time check as for the lamp, so the caller sets the pace.
  ColoreCornice = ColoreCornice == COLORE_ATTIVO ? COLORE_CORNICE : COLORE_ATTIVO;
  Shape1->setStyleSheet(QString("QFrame#Shape1 { border: 2px solid %1; }").arg(Esadecimale(ColoreCornice)));
}

// Returns the buttons to the state before Start. Message and progress are left alone, so the
// outcome stays readable.
void FrmAutoTuning::FineTaratura() {
  Colore(*CmdCalStart, true);
  Colore(*CmdCalCancel, false);
  Colore(*CmdCalOk, false);
  CmbTipoInj->setEnabled(false);
  SLD_Ugelli->hide();
}

// The nozzle indicator while phases 3 to 6 run: its text and the corrections applied.
void FrmAutoTuning::Ugelli(const std::string& testo, int32_t valore) {
  SLD_Ugelli->SL_STRVal(testo);
  // The pointer is set only when its value changes, while the text is written on every call. The
  // indicator is shown again each time because PresettaLaFinestra and FineTaratura hide it.
  if (SLD_Ugelli->SL_ValOre() != valore) SLD_Ugelli->SL_ValOre(valore);
  SLD_Ugelli->show();
}
