/*
 * Runs a small modeless dialog with two modes, told apart by the suggestion caption given to
 * CaricaMessaggio. With a caption, each timer tick blinks the message and reads the option lists
 * and the working point through the injected FontiCalcoloVacuum functions, then shows the list
 * item one step above. With an empty caption the tick instead waits for a confirmed stop and posts
 * the command that clears the petrol samples. TagStop carries that confirmation from the button to
 * the timer. Showing the dialog starts the timer, and hiding it stops the timer and drops the
 * confirmation.
 */
#include "main/pages/obd/FrmCalcoloVacuum.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModRetta.h"
#include "main/link/ServiziModulo.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace LogicaCalcoloVacuum {

std::string Suggerimento(int32_t passo, int32_t rigaMap, int32_t fasciaGiri, const std::vector<std::string>& soglieVuoto,
                         const std::vector<std::string>& soglieRpm) {
  const bool giri = passo != 0;
  const std::vector<std::string>& lista = giri ? soglieRpm : soglieVuoto;
  // Widened to 64 bits before adding 1, so a row at the int32 maximum cannot overflow. With passo
  // 0, rigaMap 2 and a list 10|20|30|40, the index is 3 and the result is "40 %"; row 3 gives
  // index 4, past the end, so FUORI_LISTA comes back. A row of -1 selects the first item.
  const int64_t i = static_cast<int64_t>(giri ? fasciaGiri : rigaMap) + 1;
  if (i < 0 || i >= static_cast<int64_t>(lista.size())) return FUORI_LISTA;
  return lista[static_cast<size_t>(i)] + (giri ? " Rpm" : " %");
}

uint32_t ColoreLampeggio(uint32_t attuale) { return attuale == COLORE_GIALLO ? COLORE_ROSSO : COLORE_GIALLO; }

}  // namespace LogicaCalcoloVacuum

FontiCalcoloVacuum FontiCalcoloVacuum::DallaFinestra(const AmbientePagina& ambiente) {
  // The lambda looks the page and the combo up again on each call, so it follows lists that are
  // refilled later. A page or combo that is not found gives an empty list, for which Suggerimento
  // answers FUORI_LISTA.
  auto voci = [ambiente](const char* nome) {
    std::vector<std::string> v;
    QWidget* pagina = ambiente.Finestra(IdForm::FrmObd);
    const QComboBox* lista = pagina ? pagina->findChild<QComboBox*>(QString::fromLatin1(nome)) : nullptr;
    if (!lista) return v;
    const FontProgramma& font = ambiente.Lingue.Font;
    for (int i = 0; i < lista->count(); ++i) v.push_back(ModLingue::TestoDaSchermo(font, lista->itemText(i)));
    return v;
  };
  FontiCalcoloVacuum f;
  // These names must match the object names FrmObd::CreaControlli gives its combos; with another
  // name findChild returns null and the suggestion stays at FUORI_LISTA.
  f.SoglieVuoto = [voci] { return voci("CmbSogliaVac"); };
  f.SoglieRpm = [voci] { return voci("CmbSOH_RPM_ADAT"); };
  f.RigaMap = [ambiente] {
    return ModRetta::CalcolaRigaMap(ambiente.Modello, ambiente.Connessione.PassoRigaMap);
  };
  f.FasciaGiri = [ambiente] {
    return ModMain::CalcolaFasciaGiri(ambiente.Modello, ambiente.Memorie.AsseRpm);
  };
  return f;
}

FrmCalcoloVacuum::FrmCalcoloVacuum(const AmbientePagina& ambiente, FontiCalcoloVacuum fonti, QWidget* proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint),
      amb_(ambiente),
      fonti_(std::move(fonti)) {
  setObjectName("FrmCalcoloVacuum");
  setModal(false);
  setFixedSize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(LogicaCalcoloVacuum::COLORE_SFONDO));
  setPalette(pal);

  LblMessaggio = new QLabel(this);
  LblMessaggio->setObjectName("LblMessaggio");
  LblMessaggio->setAlignment(Qt::AlignCenter);
  LblMessaggio->setWordWrap(true);
  LblMessaggio->setAutoFillBackground(true);
  LblMessaggio->setGeometry(Twips::Rettangolo(120, 90, 6420, 1110));

  LblVaccumSuggerito = new QLabel(this);
  LblVaccumSuggerito->setObjectName("LblVaccumSuggerito");
  LblVaccumSuggerito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblVaccumSuggerito->setGeometry(Twips::Rettangolo(120, 1320, 3735, 375));
  LblVaccumSuggerito->hide();

  LblPercVac = new QLabel(this);
  LblPercVac->setObjectName("LblPercVac");
  LblPercVac->setAlignment(Qt::AlignCenter);
  LblPercVac->setFrameStyle(QFrame::Box | QFrame::Plain);
  LblPercVac->setAutoFillBackground(true);
  QPalette bianco = LblPercVac->palette();
  bianco.setColor(QPalette::Window, Qt::white);
  LblPercVac->setPalette(bianco);
  LblPercVac->setGeometry(Twips::Rettangolo(3975, 1320, 1455, 375));
  LblPercVac->hide();

  CmdCancObdBenz = new PulsanteGsk(this);
  CmdCancObdBenz->setObjectName("CmdCancObdBenz");
  CmdCancObdBenz->Caption("*** Stop");
  CmdCancObdBenz->BackColor(LogicaCalcoloVacuum::COLORE_GIALLO);
  CmdCancObdBenz->setGeometry(Twips::Rettangolo(120, 1800, 1695, 420));
  connect(CmdCancObdBenz, &PulsanteGsk::Click, this, &FrmCalcoloVacuum::CmdCancObdBenz_Click);

  CmdEsc = new QPushButton(QStringLiteral("Esc"), this);
  CmdEsc->setObjectName("CmdEsc");
  // Inside a QDialog push buttons are auto-default, so without this the Enter key could press Esc
  // and close the dialog.
  CmdEsc->setAutoDefault(false);
  CmdEsc->setGeometry(Twips::Rettangolo(5355, 1800, 1185, 420));
  connect(CmdEsc, &QPushButton::clicked, this, &FrmCalcoloVacuum::CmdEsc_Click);

  // The timer is only configured here; showEvent starts it, so a dialog that is built but not
  // shown does no work.
  Timer1 = new QTimer(this);
  Timer1->setInterval(INTERVALLO_MS);
  connect(Timer1, &QTimer::timeout, this, &FrmCalcoloVacuum::Timer1_Timer);

  // Form load.
  setWindowIcon(amb_.Principale()->windowIcon());
  const ClsLingue& d = amb_.Lingue.Dizionario;
  setWindowTitle(ModLingue::TestoSchermo(amb_.Lingue.Font,
                                         d.VoceDizionario(0, 0) + " 5.75.00 - 08/05/2015"));
  // Needs the controls above to exist, because the font is applied to the whole form and the
  // colour goes to LblMessaggio.
  CaricaLingua();
  ImpostaColoreMessaggio(LogicaCalcoloVacuum::COLORE_SFONDO);
}

void FrmCalcoloVacuum::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (!Timer1->isActive()) Timer1->start();
}

void FrmCalcoloVacuum::hideEvent(QHideEvent* evento) {
  Timer1->stop();
  TagStop.clear();
  // Back to the resting colour, so the next guide starts its blink from it: the first tick then
  // gives yellow, the second red.
  ImpostaColoreMessaggio(LogicaCalcoloVacuum::COLORE_SFONDO);
  QDialog::hideEvent(evento);
}

void FrmCalcoloVacuum::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  const int16_t t = ModLingue::TrovaMarcatore(lingue.Dizionario, LogicaCalcoloVacuum::MARCATORE);
  IndiceVoceTuning = t < 0 ? 0 : t;
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
}

void FrmCalcoloVacuum::ImpostaColoreMessaggio(uint32_t colore) {
  coloreMessaggio_ = colore;
  QPalette pal = LblMessaggio->palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(colore));
  LblMessaggio->setPalette(pal);
}

void FrmCalcoloVacuum::CaricaMessaggio(int32_t passo, const std::string& messaggio, const std::string& suggerimento) {
  const FontProgramma& font = amb_.Lingue.Font;
  // A stop confirmed for an earlier message (a threshold guide, where it does
  // nothing) must not clear the samples behind a new one: the installer confirms it
  // for this message, or not at all.
  TagStop.clear();
  PassoCalcolo = passo;
  LblVaccumSuggerito->setVisible(!suggerimento.empty());
  LblPercVac->setVisible(!suggerimento.empty());
  LblMessaggio->setText(ModLingue::TestoSchermo(font, messaggio));
  // This text is also the mode switch: Timer1_Timer takes an empty caption as the result display,
  // so it has to be set even though the label is hidden in that mode.
  LblVaccumSuggerito->setText(ModLingue::TestoSchermo(font, suggerimento));
  // For a hidden dialog this raises showEvent, which starts the timer. If the dialog is already on
  // screen the running timer simply goes on with the new message.
  show();
}

void FrmCalcoloVacuum::Timer1_Timer() {
  // Result display: a confirmed stop clears the petrol samples once the slot is free.
  if (LblVaccumSuggerito->text().isEmpty()) {
    ComandiPendenti& comandi = amb_.Comandi;
    // The order of the tests matters: the command is requested only after a confirmed stop and
    // with the slot free. If the request is not accepted, TagStop keeps its "1" and the next tick
    // tries again.
    if (TagStop == "1" && comandi.Libero() && ModMain::RichiediComando(comandi, CP_CANCELLA_CAMPIONI_BENZINA, true)) {
      TagStop.clear();
      hide();
    }
    return;
  }
  // Threshold guide: blink and propose the item above the working point.
  ImpostaColoreMessaggio(LogicaCalcoloVacuum::ColoreLampeggio(coloreMessaggio_));
  const std::vector<std::string> vuoto = fonti_.SoglieVuoto ? fonti_.SoglieVuoto() : std::vector<std::string>{};
  const std::vector<std::string> rpm = fonti_.SoglieRpm ? fonti_.SoglieRpm() : std::vector<std::string>{};
  // A source function that is not set counts as -1, and a list source that is not set as an empty
  // list, so the tick never calls an empty std::function.
  const int32_t riga = fonti_.RigaMap ? fonti_.RigaMap() : -1;
  const int32_t fascia = fonti_.FasciaGiri ? fonti_.FasciaGiri() : -1;
  LblPercVac->setText(ModLingue::TestoSchermo(amb_.Lingue.Font,
                                              LogicaCalcoloVacuum::Suggerimento(PassoCalcolo, riga, fascia, vuoto, rpm)));
}

void FrmCalcoloVacuum::CmdCancObdBenz_Click() {
  // Cleared before asking, so that answering No also withdraws a Yes given earlier for the same
  // message.
  TagStop.clear();
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t t = ModLingue::TrovaMarcatore(d, LogicaCalcoloVacuum::MARCATORE);
  const std::string testo =
      ModLingue::VoceDopoMarcatore(d, t, 32) + "\r\n\r\n" + ModLingue::VoceDopoMarcatore(d, t, 33);
  const std::string titolo = ModLingue::TestoDaSchermo(amb_.Lingue.Font, windowTitle());
  if (Messaggi::Mostra(testo, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, titolo) == RispostaMessaggio::Si)
    TagStop = "1";
}

// The dialog does not set delete-on-close, so closing only hides it; hideEvent then stops the
// timer and drops the stop request.
void FrmCalcoloVacuum::CmdEsc_Click() { close(); }
