#include "main/pages/service/FrmFirmware.h"

#include <QKeyEvent>
#include <QPainter>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/IdentitaEcu.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/IdentitaFirmware.h"
#include "main/startup/SalvaConfigurazione.h"

namespace {

QString Schermo(const FontProgramma& font, const std::string& testo) {
  std::string t;
  for (size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') continue;
    t.push_back(testo[i]);
  }
  return ModLingue::TestoSchermo(font, t);
}

}  // namespace

FrmFirmware::FrmFirmware(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmFirmware"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setStyleSheet("FrmFirmware { background-color: #dddddd; }");
  setAttribute(Qt::WA_StyledBackground, true);
  setFocusPolicy(Qt::ClickFocus);
  timerBarra_.setSingleShot(true);
  connect(&timerBarra_, &QTimer::timeout, this, &FrmFirmware::RidisegnaBarra);

  using Disegno::TipoForma;
  SHP_Contorno = Disegno::NuovaForma(TipoForma::Rettangolo, 0, 0, 12000, 7005, 3, 0, false);
  SHP_Contorno.coloreBordo = 0x999999;
  SHP[0] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 60, 60, 2655, 3930, 1, 0xFFFFFF, true);
  SHP[1] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 60, 4080, 2655, 2805, 1, 0xFFFFFF, true);
  SHP[0].visibile = SHP[1].visibile = false;
  SHP[2] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 3060, 60, 8610, 3015, 1, 0xFFFFFF, true);
  SHP[3] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 2940, 3180, 8715, 675, 1, 0xFFFFFF, true);
  SHP[4] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 3060, 4020, 8610, 2820, 1, 0xFFFFFF, true);
  ShpBarUpDate = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 3000, 3240, 8595, 555, 1, 0x00FFFF, true);
  ShpBarUpDate.visibile = false;

  auto pulsante = [&](const char* nome, int t, const char* didascalia) {
    auto* b = new PulsanteGsk(this);
    b->setObjectName(nome);
    b->Caption(didascalia);
    scala_.Aggiungi(*b, 180, t, 2415, 810);
    return b;
  };
  CmdUpdate = pulsante("CmdUpdate", 180, "* ECU Update");
  CmdOk = pulsante("CmdOk", 1140, "* Ok");
  CmdCancel = pulsante("CmdCancel", 2100, "* Cancel");
  CmdOldSW = pulsante("CmdOldSW", 3060, "* Avvia SW precedente");
  connect(CmdUpdate, &PulsanteGsk::Click, this, &FrmFirmware::CmdUpdate_Click);
  connect(CmdOk, &PulsanteGsk::Click, this, &FrmFirmware::CmdOk_Click);
  connect(CmdCancel, &PulsanteGsk::Click, this, &FrmFirmware::CmdCancel_Click);
  connect(CmdOldSW, &PulsanteGsk::Click, this, &FrmFirmware::CmdOldSW_Click);

  FrmInfo = Etichetta("FrmInfo", 3180, 120, 8370, 375, 9.75, false, "Comic Sans MS");
  FrmInfo->setText("**informazioni");
  LblInfo = Etichetta("LblInfo", 3180, 420, 8370, 2535, 9, true, "Comic Sans MS");
  LblInfo->setStyleSheet("QLabel { background-color: white; }");
  LblInfo->setWordWrap(true);
  LblBackBar = Etichetta("LblBackBar", 3060, 3270, 8490, 480, 9.75, true, "Comic Sans MS");
  LblBackBar->setText("---");
  LblMsg = Etichetta("LblMsg", 3180, 4140, 8370, 2580, 12, true, "MS Sans Serif");
  LblMsg->setStyleSheet("QLabel { background-color: white; }");
  LblMsg->setWordWrap(true);
  LblRelEcu = Etichetta("LblRelEcu", 0, 0, 10, 10, 8, false, "MS Sans Serif");
  LblRelEcu_Val = Etichetta("LblRelEcu_Val", 0, 0, 10, 10, 8, false, "MS Sans Serif");
  LblRelFle = Etichetta("LblRelFle", 0, 0, 10, 10, 8, false, "MS Sans Serif");
  LblRelFle_Val = Etichetta("LblRelFle_Val", 0, 0, 10, 10, 8, false, "MS Sans Serif");
  for (QLabel* l : {LblRelEcu, LblRelEcu_Val, LblRelFle, LblRelFle_Val}) l->hide();

  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);

  // Page load: the older release is offered only by brand A.
  CmdOldSW->Enabled(false);
  CmdOldSW->Visible(amb_.Marchio.Emblema != EmblemaMarchio::Tessaro);
  CmdOk->Enabled(false);
  CmdCancel->Enabled(false);
  CaricaLingua();
  LblMsg->setText(Schermo(amb_.Lingue.Font, Voce(14) + " " + Voce(1)));
}

QLabel* FrmFirmware::Etichetta(const char* nome, int l, int t, int w, int h, double punti, bool grassetto,
                               const char* font) {
  auto* e = new QLabel(this);
  e->setObjectName(nome);
  e->setAlignment(Qt::AlignCenter);
  QFont f(font);
  f.setPointSizeF(punti);
  f.setBold(grassetto);
  e->setFont(f);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

std::string FrmFirmware::Voce(int n) const { return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, OffsetLingua, n); }

void FrmFirmware::CaricaLingua() {
  const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[Frm_Firmware]");
  if (m >= 0) OffsetLingua = m;
  CmdUpdate->Caption(Voce(1));
  CmdOk->Caption(Voce(2));
  CmdCancel->Caption(Voce(3));
  LblRelEcu->setText(Schermo(amb_.Lingue.Font, Voce(4)));
  LblRelFle->setText(Schermo(amb_.Lingue.Font, Voce(5)));
  CmdOldSW->Caption(Voce(30));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FrmFirmware::PreparaPagina() {
  CaricaVersioneCentralina(amb_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta, amb_.Globali.FirmwareAtteso);
}

void FrmFirmware::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_IDENTITA || blocco == BLOCCO_COLLAUDO)
    amb_.Pagine.Servizi().PreparaDatiCentralina(amb_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta,
                                                amb_.Globali.FirmwareAtteso);
}

void FrmFirmware::MostraDatiCentralina(const std::string& titolo, const std::string& testo) {
  FrmInfo->setText(Schermo(amb_.Lingue.Font, titolo));
  LblInfo->setText(Schermo(amb_.Lingue.Font, testo));
}

void FrmFirmware::Navigazione(bool attiva, bool commutatore) {
  for (IdForm id : {IdForm::MenuParametri, IdForm::FRM_GSKMenuTop2})
    if (QWidget* w = amb_.Finestra(id)) w->setEnabled(attiva);
  if (QWidget* w = amb_.Finestra(IdForm::FrmCommutatore)) w->setEnabled(commutatore);
}

// ---- Release display --------------------------------------------------------------------

void FrmFirmware::CaricaVersioneCentralina(const std::string& identitaEcu, const std::string& identitaFile) {
  LblRelEcu_Val->setText(QString::fromStdString(ModMain::FormattaVersioneFirmware(identitaEcu)));
  LblRelFle_Val->setText(QString::fromStdString(ModMain::TestoVersioneImmagine(identitaFile)));
  const LogicaFirmware::Confronto c =
      LogicaFirmware::ConfrontaFirmware(identitaEcu, identitaFile, amb_.Globali.IdBootLoader);
  const LogicaFirmware::Vista v =
      LogicaFirmware::VistaConfronto(c, amb_.Globali.FwSecondaGenerazione, amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE,
                                     [this](int n) { return Voce(n); });
  if (v.CambiaMessaggio) LblMsg->setText(Schermo(amb_.Lingue.Font, v.Messaggio));
  if (v.CmdUpdate) CmdUpdate->Enabled(*v.CmdUpdate);
  if (v.SpegniOkCancel) {
    CmdOk->Enabled(false);
    CmdCancel->Enabled(false);
  }
  if (v.AccendiOldSW) CmdOldSW->Enabled(true);
  if (v.AbilitaNavigazione) Navigazione(true, false);
}

// ---- The update ------------------------------------------------------------------------------

bool FrmFirmware::VerificaCondizioniAggiornamento() {
  bool mancanti = false;
  const std::optional<bool> r = LogicaFirmware::VerificaCondizioniAggiornamento(
      amb_.Modello, amb_.Ponte, amb_.Impostazioni.AttesaPipe_usec, mancanti);
  if (!r) {
    Messaggi::Mostra("Error 009 - Update \r\nComunication error", PulsantiMessaggio::Ok, IconaMessaggio::Avviso,
                     amb_.Titolo() + ": Error");
    return false;
  }
  if (mancanti) LblMsg->setText(Schermo(amb_.Lingue.Font, amb_.Lingue.Voce(VOCE_CONDIZIONI_MANCANTI)));
  return *r;
}

void FrmFirmware::CmdUpdate_Click() { amb_.Dati.RichiestaAggiornamentoFw = 1; }

void FrmFirmware::AggiornamentoPronto(const std::string& messaggio) {
  CmdOldSW->Enabled(false);
  CmdUpdate->Enabled(false);
  CmdCancel->Enabled(true);
  CmdOk->Enabled(true);
  LblMsg->setText(Schermo(amb_.Lingue.Font, messaggio));
}

void FrmFirmware::AggiornamentoConcluso() {
  CmdCancel->Enabled(false);
  CmdOk->Enabled(false);
  CmdUpdate->Enabled(true);
}

ProgrammazioneFlash FrmFirmware::Procedura() {
  const AmbientePagina& a = amb_;
  ContestoProgrammazione c{a.Ponte,
                           a.Modello,
                           a.Firmware,
                           a.Globali,
                           a.Impostazioni,
                           a.Comandi,
                           a.Pagine,
                           [](int64_t us) { ModLingue::AttendiMicrosecondi(static_cast<double>(us)); },
                           [a](std::string& errore) {
                             return ModMain::LeggiTestoFirmware(a.Globali.FamigliaEcu, a.Percorsi, errore);
                           },
                           [a](const std::string& p, const std::string& blocco2) {
                             return ModMain::SalvaBackupAggiornamento(a.Configurazione, a.Ponte, p, blocco2);
                           },
                           [a](const std::string& p) {
                             return ModMain::CaricaConfigurazioneInEcu(a.Configurazione, a.Ponte, p, true,
                                                                        CP_CARICA_CONFIGURAZIONE);
                           },
                           a.Configurazione.PercorsoBackupConfigurazione,
                           ModMain::PercorsoDefaultCarburante(a.Configurazione),
                           [this](int n) { return Voce(n); }};
  return ProgrammazioneFlash(std::move(c), *this);
}

std::vector<std::string> FrmFirmware::CaricaAdrFlash() { return Procedura().CaricaAdrFlash(); }
bool FrmFirmware::EraseAllFlash() { return Procedura().EraseAllFlash(); }
std::string FrmFirmware::WriteMemoryToTab(uint32_t indirizzo) { return Procedura().WriteMemoryToTab(indirizzo); }

void FrmFirmware::CmdOk_Click() {
  if (amb_.Sessione.StatoSessioneAttuale != SESSIONE_AGGIORNAMENTO_FW) return;
  ProgrammazioneFlash procedura = Procedura();
  UltimoEsito = procedura.Esegui();
  UltimoErrore = procedura.Errore();
  if (UltimoEsito == EsitoAggiornamento::Riuscito) {
    LblMsg->setText(Schermo(amb_.Lingue.Font, "\r\n" + Voce(21)));
    Navigazione(true, true);
    amb_.Dati.RichiestaAggiornamentoFw = 2;
    return;
  }
  if (UltimoEsito == EsitoAggiornamento::ImmagineDanneggiata) {
    // Nothing reached the ECU: the page says so, and why the file was refused.
    LblMsg->setText(Schermo(amb_.Lingue.Font, "\r\n" + Voce(ProgrammazioneFlash::VOCE_IMMAGINE_DANNEGGIATA) +
                                                  "\r\n" + UltimoErrore));
  } else {
    const int prima = UltimoEsito == EsitoAggiornamento::A ? 15 : UltimoEsito == EsitoAggiornamento::B ? 17 : 19;
    LblMsg->setText(Schermo(amb_.Lingue.Font, "\r\n" + Voce(prima) + "\r\n" + Voce(prima + 1)));
  }
  // Failed: the session stays in the update, and only Cancel leads on.
  CmdOk->Enabled(false);
  CmdUpdate->Enabled(false);
  CmdCancel->Enabled(true);
}

void FrmFirmware::CmdCancel_Click() {
  if (QWidget* w = amb_.Finestra(IdForm::MenuParametri)) w->setEnabled(true);
  if (QWidget* w = amb_.Finestra(IdForm::FrmCommutatore)) w->setEnabled(true);
  Barra(false, LarghezzaBarra());
  TestoPasso("");
  amb_.Dati.RichiestaAggiornamentoFw = 2;
}

void FrmFirmware::CmdOldSW_Click() {
  // The older release is another program: the tool closes for it only when it is there.
  const std::string senza = amb_.CartellaProgramma + "\\" + ModMain::SenzaEstensioneExe(VECCHIO_PROGRAMMA);
  if (!ModGlobFunct::EsisteFile(senza) && !ModGlobFunct::EsisteFile(senza + ".exe")) {
    Avviso(Voce(VOCE_VECCHIO_PROGRAMMA_ASSENTE) + "\r\n" + senza);
    return;
  }
  CmdOldSW->Enabled(false);
  amb_.Globali.RichiestaVecchioProgramma = true;
  amb_.Sessione.RichiestaUscita = 1;
}

// ---- The update's view of the page --------------------------------------------------------------

void FrmFirmware::TestoPasso(const std::string& testo) { LblBackBar->setText(Schermo(amb_.Lingue.Font, testo)); }

QRect FrmFirmware::AreaBarra() const {
  if (!ShpBarUpDate.visibile) return {};
  // The border's width and the antialiasing around it.
  const int margine = ShpBarUpDate.spessoreBordo + 2;
  return DisegnoQt::InPixel(scala_.Scala(ShpBarUpDate.posto))
      .toAlignedRect()
      .adjusted(-margine, -margine, margine, margine);
}

void FrmFirmware::Barra(bool visibile, int32_t larghezza) {
  const QRect prima = AreaBarra();
  const bool mostraONasconde = visibile != ShpBarUpDate.visibile;
  ShpBarUpDate.visibile = visibile;
  ShpBarUpDate.posto.width = std::max(0, larghezza);
  const QRect dopo = AreaBarra();
  if (prima == dopo) return;  // nothing that shows has changed
  barraDaRidisegnare_ |= prima | dopo;
  // Shown or hidden (the blinking steps): at once. Growing by a frame's share: at
  // most every INTERVALLO_BARRA_MS; the last growth shows when that time is up.
  if (mostraONasconde || !ultimaBarra_.isValid() || ultimaBarra_.elapsed() >= INTERVALLO_BARRA_MS) {
    RidisegnaBarra();
  } else if (!timerBarra_.isActive()) {
    timerBarra_.start(static_cast<int>(INTERVALLO_BARRA_MS - ultimaBarra_.elapsed()));
  }
}

void FrmFirmware::RidisegnaBarra() {
  timerBarra_.stop();
  if (barraDaRidisegnare_.isEmpty()) return;
  update(barraDaRidisegnare_);
  barraDaRidisegnare_ = QRect();
  ultimaBarra_.start();
}

void FrmFirmware::Inizio() {
  CmdOk->Enabled(false);
  CmdUpdate->Enabled(false);
  CmdCancel->Enabled(false);
  Navigazione(false, false);
}

void FrmFirmware::Avviso(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, amb_.Titolo());
}

bool FrmFirmware::Conferma(const std::string& testo) {
  return Messaggi::Mostra(testo, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, amb_.Titolo()) == RispostaMessaggio::Si;
}

// ---- Events ------------------------------------------------------------------------------------

void FrmFirmware::keyReleaseEvent(QKeyEvent* evento) {
  // (The common key hook does nothing.) Esc opens the home menu.
  FormPagina::keyReleaseEvent(evento);
}

void FrmFirmware::paintEvent(QPaintEvent* evento) {
  FormPagina::paintEvent(evento);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Disegno::Forma& f : SHP) scala_.Disegna(p, f);
  scala_.Disegna(p, ShpBarUpDate);
  scala_.Disegna(p, SHP_Contorno);
}

void FrmFirmware::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza <= 0 || altezza <= 0) return;
  if (scala_.Applica(larghezza, altezza)) update();
}
