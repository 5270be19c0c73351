/*
 * Carries edits of the correction model from a click to the plot, the boxes and the write
 * countdown; the table itself is not written here. Online, an edit passes only once dallaEcu_ is
 * set: AttendiTabellaEcu notes the read count and asks for a read, and PrendiTabellaEcu fills the
 * model when that count has moved. A held arrow runs Premi, then Ripeti after each pause, then
 * Rilascia, which relies on the refusal flags Premi left behind. Edits that succeed end in
 * Ridisegna, so plot, boxes and main window follow the same model.
 */
#include "secondline/calibration/LogicaModellazione.h"

#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Correzione.h"

using ModModellazione::PulsanteMod;

namespace {

// The correction table's write countdown an edit sets: the timer builds the table from
// the model and writes it when the countdown runs out.
constexpr double ATTESA_SCRITTURA_TABELLA = 2;

}  // namespace

// The context, plot, boxes and suspension record are kept by reference and must outlive this
// object; only servizi is taken over.
LogicaModellazione::LogicaModellazione(ContestoSecondaLinea& c, GraficoMod::ModelloGraficoMod& grafico,
                                       PannelloMod::Caselle& caselle, RecSospensioneAdattivita& sospensione,
                                       Servizi servizi)
    : c_(c), grafico_(grafico), caselle_(caselle), sospensione_(sospensione), servizi_(std::move(servizi)) {}

void LogicaModellazione::ClickEtichetta(int n) {
  PannelloMod::DeselezionaPuntiMod(grafico_, caselle_);
  PannelloMod::SelezionaPuntoMod(grafico_, caselle_, n);
}

void LogicaModellazione::ClickRiga(int i) { ClickEtichetta(i + 1); }

void LogicaModellazione::ClickLinea(PannelloMod::ValoreLinea valore) {
  PannelloMod::SelezionaLinea(grafico_, caselle_, valore);
}

// ModelloCambiato comes last, so whoever it tells finds the plot, the boxes and the line already
// brought up to date.
void LogicaModellazione::Ridisegna(bool cinema) {
  RecMatricePuntiMod& m = Modello();
  grafico_.PlottaMatricePuntiMod(m, cinema);
  PannelloMod::AggiornaStatoPuntoMod(m, caselle_, c_.SeparatoreDecimale);
  grafico_.DisegnaRettaMod(m.Alfa, m.Offset);
  if (servizi_.ModelloCambiato) servizi_.ModelloCambiato();
}

void LogicaModellazione::AttendiTabellaEcu() {
  // Applies only while the model is the ECU's. Otherwise there is no edit worth keeping and the
  // read is asked for even with a countdown running.
  if (dallaEcu_ && (c_.Richieste.RitardoScritturaCorrezione > 0 || RipetizioneAttiva())) return;
  dallaEcu_ = false;
  // The count at the moment of asking. A read that had already come in leaves it equal and is not
  // mistaken for the answer.
  letturaAttesa_ = c_.TabelleEcu.LettureCorrezioneEcu;
  c_.Richieste.RICH_LEGGI_TABELLA_COR = RichiesteEcu::SI;
}

// A request flag still up means a read is under way, and a count of 0 that none has ever come in
// whole; either one sends this back to asking.
void LogicaModellazione::PrimaLetturaCompletata(bool modelloDaTabella) {
  const RichiesteEcu& r = c_.Richieste;
  if (!modelloDaTabella || r.RICH_LEGGI_TABELLA_COR || r.RitardoScritturaCorrezione > 0 ||
      c_.TabelleEcu.LettureCorrezioneEcu == 0) {
    AttendiTabellaEcu();
    return;
  }
  // Dropping the wait keeps a later PrendiTabellaEcu from refilling the model over edits made
  // since.
  letturaAttesa_.reset();
  dallaEcu_ = true;
}

bool LogicaModellazione::PrendiTabellaEcu() {
  TabelleSecondaLinea& t = c_.TabelleEcu;
  if (!letturaAttesa_ || t.LettureCorrezioneEcu == *letturaAttesa_) return false;
  letturaAttesa_.reset();
  // The working table is a copy, so the check below leaves TabellaCorrezioneEcu as it was read.
  t.TabellaCorrezione = t.TabellaCorrezioneEcu;
  ModZU315::VerificaTabellaCorrezione(t.TabellaCorrezione, t.MatricePuntiMod);
  dallaEcu_ = true;
  Ridisegna(false);
  return true;
}

bool LogicaModellazione::InEsclusiva() const { return c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna; }

// More than a query: it may fill and redraw the model, or post a read request. Offline it returns
// before either.
bool LogicaModellazione::TabellaEcuMancante() {
  if (c_.Comm.ComState == COM_OFFLINE) return false;
  PrendiTabellaEcu();
  if (dallaEcu_) return false;
  // Asked once only: repeated clicks during the wait keep the count first noted.
  if (!letturaAttesa_) AttendiTabellaEcu();
  return true;
}

std::string LogicaModellazione::TestoTabellaInLettura() const {
  return MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::TabellaCorrezioneInLettura);
}

bool LogicaModellazione::RifiutaSenzaTabella() {
  if (!TabellaEcuMancante()) return false;
  if (servizi_.Avvisa) servizi_.Avvisa(TestoTabellaInLettura());
  return true;
}

// False with no button held or when the step is refused; in both cases nothing is redrawn.
bool LogicaModellazione::Passo() {
  if (!pulsante_ || !ModModellazione::PassoModifica(Modello(), *pulsante_, punto_)) return false;
  Ridisegna(false);
  return true;
}

std::optional<double> LogicaModellazione::Premi(PulsanteMod p) {
  // Cleared first, so that a press refused further down leaves Ripeti nothing to repeat.
  pulsante_.reset();
  // The model is the guided calibration's while it runs.
  premutoInEsclusiva_ = InEsclusiva();
  if (premutoInEsclusiva_) return std::nullopt;
  // Not the ECU's model yet: nothing changes, the release says why.
  premutoSenzaTabella_ = TabellaEcuMancante();
  if (premutoSenzaTabella_) return std::nullopt;
  // The ECU would undo the edit: nothing changes, the release asks.
  if (Bloccata()) return std::nullopt;
  // Started before the step is tried and ended only by Rilascia. Until then AttendiTabellaEcu will
  // not replace a model that came from the ECU, even if no step succeeded.
  ripetizione_.Inizia();
  if (ModModellazione::PulsanteLinea(p)) {
    // An arrow of the line selects the whole line, and -1 records that no single point is being
    // moved.
    ClickLinea(p == PulsanteMod::AlfaUp || p == PulsanteMod::AlfaDown ? PannelloMod::ValoreLinea::Alfa
                                                                       : PannelloMod::ValoreLinea::Offset);
    punto_ = -1;
  } else {
    // The point is taken once, at the press.
    punto_ = GetSelPunto();
    // Only the step is given up here: the repeat stays active until the release, though Ripeti
    // does nothing without pulsante_.
    if (!ModModellazione::PuntoNelCampo(p, punto_)) return std::nullopt;
  }
  // Must be set before Passo, which reads the button from here.
  pulsante_ = p;
  if (!Passo()) {
    pulsante_.reset();
    return std::nullopt;
  }
  return ripetizione_.Attesa();
}

// Runs the step first and then takes the next pause. Once a step fails the button is forgotten,
// and further calls do nothing until a new press.
std::optional<double> LogicaModellazione::Ripeti() {
  if (!ripetizione_.RipetizioneAttiva() || !pulsante_) return std::nullopt;
  if (!Passo()) {
    pulsante_.reset();
    return std::nullopt;
  }
  return ripetizione_.Attesa();
}

void LogicaModellazione::Rilascia() {
  ripetizione_.Termina();
  pulsante_.reset();
  // Both moments count: a long run that began while the button was down blocks the write just as
  // one that was already there at the press.
  const bool inEsclusiva = premutoInEsclusiva_ || InEsclusiva();
  premutoInEsclusiva_ = false;
  if (inEsclusiva) return;
  // A press refused for the missing table writes nothing, even when the table came in
  // meanwhile: the model was not edited.
  const bool senzaTabella = premutoSenzaTabella_;
  premutoSenzaTabella_ = false;
  if (senzaTabella) {
    if (servizi_.Avvisa) servizi_.Avvisa(TestoTabellaInLettura());
    return;
  }
  // Checked again because the connection may have been renewed during the hold, leaving a model
  // that is no longer the ECU's.
  if (RifiutaSenzaTabella()) return;
  // Covers a press refused by the guard as well as a guard that came on during the hold.
  if (Bloccata()) {
    ModSospensioneAdattivita::DisabilitaProcessoAdattativo(c_, sospensione_, servizi_.ApriPromptAdattivita);
    return;
  }
  // Assigned, not added to: another release within the wait starts the countdown afresh, so quick
  // edits share one write.
  c_.Richieste.RitardoScritturaCorrezione = ATTESA_SCRITTURA_TABELLA;
}

bool LogicaModellazione::ClickAvviso() {
  return ModSospensioneAdattivita::DisabilitaProcessoAdattativo(c_, sospensione_, servizi_.ApriPromptAdattivita);
}

// The refusals come before the question, so the user is never asked to confirm a reset that cannot
// happen.
bool LogicaModellazione::ClickReset(Reset r, const Domande& domande) {
  if (InEsclusiva() || RifiutaSenzaTabella()) return false;
  if (Bloccata()) {
    ModSospensioneAdattivita::DisabilitaProcessoAdattativo(c_, sospensione_, servizi_.ApriPromptAdattivita);
    return false;
  }
  const std::string& domanda = r == Reset::Completo ? domande.Reset : domande.ResetLinea;
  // Without a Chiedi service the answer is No and the model stays as it is.
  const bool si = servizi_.Chiedi && servizi_.Chiedi(domanda);
  // The time spent in the box is no missing reply.
  c_.Comm.LoadWDogSend();
  if (!si) return false;
  RecMatricePuntiMod& m = Modello();
  if (r == Reset::Completo) {
    ModModellazione::DisponiMatriceModDefault(m);
  } else {
    ModModellazione::DisponiPuntiSuLineaMod(m);
  }
  Ridisegna(true);
  // The reset has moved the points, so a selection made before it is dropped.
  PannelloMod::DeselezionaPuntiMod(grafico_, caselle_);
  c_.Richieste.RitardoScritturaCorrezione = ATTESA_SCRITTURA_TABELLA;
  return true;
}

bool LogicaModellazione::ClickModl(double tempoBenzinaMinimo, std::string* perche) {
  if (InEsclusiva()) return false;
  // The reason goes back through perche instead of Avvisa, leaving the caller to show it. A
  // refusal during a long run leaves perche untouched.
  if (TabellaEcuMancante()) {
    if (perche) *perche = TestoTabellaInLettura();
    return false;
  }
  ModZU315::IniziaTipoInj(c_);
  TabelleSecondaLinea& t = c_.TabelleEcu;
  // The percentages change Offset and Alfa: kept to put back when the profile is
  // refused, so a refusal changes nothing.
  const RecMatricePuntiMod prima = t.MatricePuntiMod;
  // Done before the profile is applied, so the profile works from the adjusted Offset and Alfa.
  if (t.ProfiloTaratura.PercentualeAlfa != 0 || t.ProfiloTaratura.PercentualeOffset != 0) {
    ModModellazione::ApplicaPercentualiTaratura(t);
  }
  if (!ModModellazione::ApplicaProfiloTaratura(c_, tempoBenzinaMinimo, perche)) {
    t.MatricePuntiMod = prima;
    return false;
  }
  // Normalised before the redraw, so the plot and boxes show the points in their final form.
  ModModellazione::NormalizzaPuntiMod(Modello());
  Ridisegna(false);
  c_.Richieste.RitardoScritturaCorrezione = ATTESA_SCRITTURA_TABELLA;
  return true;
}
