#include "main/pages/settings/misc/FrmMisc.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <algorithm>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModelloEcu.h"
#include "main/link/TrameScrittura.h"
#include "main/pages/shared/ModComandiNascosti.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/startup/ApplicaFont.h"

namespace {

QString Esadecimale(uint32_t bbggrr) { return Colori::ColoreQt(bbggrr).name(); }

}  // namespace

FrmMisc::FrmMisc(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmMisc"), amb_(ambiente) {
  setStyleSheet("FrmMisc { background-color: #dddddd; }");
  setAttribute(Qt::WA_StyledBackground, true);
  // The page's keys (the production-data gesture, Esc) reach it from any click on it.
  setFocusPolicy(Qt::ClickFocus);
  auto* contorno = new QFrame(this);
  contorno->setObjectName("SHP_Contorno");
  contorno->setStyleSheet("QFrame#SHP_Contorno { border: 3px solid #999999; }");
  Colloca(contorno, 0, 0, 12000, 7005, 0);
  const int pannelli[3][4] = {{180, 180, 5115, 6675}, {5460, 180, 6375, 3075}, {5460, 3360, 6375, 3495}};
  for (const auto& p : pannelli) {
    auto* s = new QFrame(this);
    s->setObjectName("SHP");
    s->setStyleSheet("QFrame#SHP { background-color: #eeeeee; border: 2px solid #999999; border-radius: 8px; }");
    Colloca(s, p[0], p[1], p[2], p[3], 0);
  }
  auto etichetta = [&](int l, int t, int w, int h) {
    auto* e = new QLabel(this);
    e->setAlignment(Qt::AlignCenter);
    Colloca(e, l, t, w, h, 9.75);
    return e;
  };
  LblLingua = etichetta(840, 240, 3795, 435);
  lblPorta = etichetta(5820, 240, 5655, 435);
  lblpdf = etichetta(5640, 3540, 5115, 375);

  auto* frmLingua = new QWidget(this);
  Colloca(frmLingua, 360, 780, 4755, 5835, 0);
  const int topLingua[6] = {105, 1035, 1950, 2880, 3795, 4725};
  for (int i = 0; i < NUMERO_LINGUE; ++i) {
    const int riga = i % 6;
    const bool destra = i >= 6;
    OptLng[i] = new QRadioButton(frmLingua);
    OptLng[i]->setObjectName(QString("OptLng_%1").arg(i));
    Colloca(OptLng[i], destra ? 3300 : (i == 5 ? 780 : 870), i == 11 ? 4680 : topLingua[riga], 1425, 525, 9);
    connect(OptLng[i], &QRadioButton::clicked, this, [this, i] { OptLng_Click(i); });
    BUT_Lang[i] = new PulsanteGsk(frmLingua);
    BUT_Lang[i]->setObjectName(QString("BUT_Lang_%1").arg(i));
    Colloca(BUT_Lang[i], destra ? 2520 : 60, i == 11 ? 4695 : topLingua[riga] + 15, 690, 495, 0);
    connect(BUT_Lang[i], &PulsanteGsk::Click, this, [this, i] { BUT_Lang_Click(i); });
    OptLng[i]->hide();
    BUT_Lang[i]->hide();
  }

  auto* frmCom = new QWidget(this);
  // Tall enough for the last of its buttons (1740 + 810).
  Colloca(frmCom, 5640, 600, 5940, 2550, 0);
  const int topCom[4] = {300, 840, 1380, 1920};
  for (int i = 0; i < LogicaMisc::NUMERO_OPZIONI_PORTA; ++i) {
    OptCom[i] = new QRadioButton(frmCom);
    OptCom[i]->setObjectName(QString("OptCom_%1").arg(i));
    OptCom[i]->setAutoExclusive(false);
    Colloca(OptCom[i], i < 4 ? -30 : 1710, topCom[i % 4], 1500, 285, 9.75);
    OptCom[i]->installEventFilter(this);
    OptCom[i]->hide();
  }
  auto pulsante = [&](QWidget* genitoreP, const char* nome, int l, int t, int w, int h) {
    auto* b = new PulsanteGsk(genitoreP);
    b->setObjectName(nome);
    Colloca(b, l, t, w, h, 9.75);
    return b;
  };
  CmdSearchCom = pulsante(frmCom, "CmdSearchCom", 3240, 60, 2715, 810);
  CmdRun = pulsante(frmCom, "CmdRun", 3240, 900, 2715, 810);
  CmdReplay = pulsante(frmCom, "CmdReplay", 3240, 1740, 2715, 810);
  connect(CmdSearchCom, &PulsanteGsk::Click, this, &FrmMisc::CmdSearchCom_Click);
  connect(CmdRun, &PulsanteGsk::Click, this, &FrmMisc::CmdRun_Click);
  connect(CmdReplay, &PulsanteGsk::Click, this, &FrmMisc::CmdReplay_Click);

  LST_PDF = new QListWidget(this);
  LST_PDF->setObjectName("LST_PDF");
  Colloca(LST_PDF, 5700, 3960, 5055, 2700, 9.75);
  OtpSelLng = new QCheckBox(this);
  OtpSelLng->setObjectName("OtpSelLng");
  Colloca(OtpSelLng, 10860, 3990, 195, 480, 0);
  connect(OtpSelLng, &QCheckBox::toggled, this, [this] { OtpSelLng_Click(); });
  ImgSelLng = new QLabel(this);
  ImgSelLng->setObjectName("ImgSelLng");
  ImgSelLng->setScaledContents(true);
  ImgSelLng->installEventFilter(this);
  Colloca(ImgSelLng, 11100, 3990, 480, 480, 0);
  BUT_PDF = pulsante(this, "BUT_PDF", 10845, 5460, 810, 780);
  BUT_PDF->Caption("PDF");
  connect(BUT_PDF, &PulsanteGsk::Click, this, &FrmMisc::BUT_PDF_Click);

  FrmLotto = new QFrame(this);
  FrmLotto->setObjectName("FrmLotto");
  FrmLotto->setFrameShape(QFrame::Box);
  // A frame is opaque: it covers the port block it lies on.
  FrmLotto->setAutoFillBackground(true);
  Colloca(FrmLotto, 9420, 120, 2505, 2595, 0);
  const char* didascalie[LogicaMisc::NUMERO_DATI_COLLAUDO] = {"S/N Lotto", "Lotto", "Week", "Year",
                                                             "Client",    "SL",    "Num_Cilinder", "ConfigHw"};
  for (int k = 0; k < LogicaMisc::NUMERO_DATI_COLLAUDO; ++k) {
    Label1[k] = new QLabel(didascalie[k], FrmLotto);
    Colloca(Label1[k], 90, 150 + 300 * k, 1215, 270, 8);
    Text1[k] = new QLineEdit(FrmLotto);
    Text1[k]->setObjectName(QString("Text1_%1").arg(k));
    Colloca(Text1[k], 1380, 150 + 300 * k, 1035, 285, 8);
    SfondoCampo(k, COLORE_CAMPO);
    Text1[k]->installEventFilter(this);
    connect(Text1[k], &QLineEdit::textChanged, this, [this, k] { Text1_Change(k); });
  }
  FrmLotto->setVisible(false);

  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  CaricaLingua();
  ElencaManuali("", "");
  AnteprimaTasti();
}

void FrmMisc::Colloca(QWidget* w, int left, int top, int width, int height, double font) {
  posti_.push_back({w, left, top, width, height, font});
  w->setGeometry(Twips::Rettangolo(left, top, width, height));
  if (font > 0) {
    QFont f("Comic Sans MS");
    f.setPointSizeF(font);
    f.setBold(true);
    w->setFont(f);
  }
}

std::string FrmMisc::Voce(int k) const { return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, OffsetDizionario, k); }

void FrmMisc::Avviso(int voce, bool critico) const {
  Messaggi::Mostra(Voce(voce), PulsantiMessaggio::Ok, critico ? IconaMessaggio::Critico : IconaMessaggio::Avviso,
                   amb_.Titolo());
}

void FrmMisc::SfondoCampo(int k, uint32_t colore) {
  Text1[k]->setProperty("Sfondo", colore);
  Text1[k]->setStyleSheet(QString("QLineEdit { background-color: %1; }").arg(Esadecimale(colore)));
}

// ---- Texts and languages ------------------------------------------------------------------

void FrmMisc::CaricaLingua() {
  const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[FrmMisc]");
  if (m >= 0) OffsetDizionario = m;
  auto testo = [&](int k) { return ModLingue::TestoSchermo(amb_.Lingue.Font, m >= 0 ? Voce(k) : std::string()); };
  LblLingua->setText(testo(1));
  lblPorta->setText(testo(2));
  CmdSearchCom->Caption(testo(7).toStdString());
  CmdRun->Caption(testo(8).toStdString());
  CmdReplay->Caption(testo(9).toStdString());
  lblpdf->setText(testo(11));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FrmMisc::ElencaSelezionaLingue() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  for (int i = 0; i < NUMERO_LINGUE; ++i) {
    OptLng[i]->hide();
    BUT_Lang[i]->hide();
  }
  for (int i = 0; i <= d.UboundLingue() && i < NUMERO_LINGUE; ++i) {
    const std::string nome = d.NomeLingua(static_cast<int16_t>(i));
    const std::string icona = ModMenu::PercorsoIconaLingua(d, static_cast<int16_t>(i), amb_.Lingue.CartellaIcone);
    QPixmap immagine;
    if (!icona.empty()) immagine.load(QString::fromStdString(icona));
    if (!immagine.isNull()) {
      BUT_Lang[i]->Picture(immagine);
      BUT_Lang[i]->Caption("");
    } else {
      BUT_Lang[i]->Picture(QPixmap());
      BUT_Lang[i]->Caption(nome);
    }
    BUT_Lang[i]->ToolTipText(nome);
    OptLng[i]->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, nome));
    OptLng[i]->show();
    BUT_Lang[i]->show();
    if (i == d.IdLingua()) {
      EventiSospesi = 1;
      OptLng[i]->setChecked(true);
      BUT_Lang[i]->Value(true);
      ImgSelLng->setPixmap(immagine);
      EventiSospesi = 0;
    } else {
      BUT_Lang[i]->Value(false);
    }
  }
}

void FrmMisc::OptLng_Click(int i) {
  if (EventiSospesi == 1) return;
  if (i < 0 || i > amb_.Lingue.Dizionario.UboundLingue()) return;
  BUT_Lang[i]->Value(true);
  // One switch for the whole program, the language bar's: every form's texts (this
  // page's, the live strip's, the floating windows'), then the current page again.
  amb_.CambiaLingua(static_cast<int16_t>(i));
}

void FrmMisc::BUT_Lang_Click(int i) {
  if (i < 0 || i >= NUMERO_LINGUE) return;
  if (!OptLng[i]->isChecked()) {
    OptLng[i]->setChecked(true);
    OptLng_Click(i);
  }
}

// ---- Entry -----------------------------------------------------------------------------------

void FrmMisc::PreparaPagina() {
  SettaPortaDiComunicazione(amb_.StatoPonte.Porta);
  VisualizzaDatiCentralina(amb_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta, amb_.Globali.FirmwareAtteso);
  ElencaSelezionaLingue();
}

void FrmMisc::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_IDENTITA || blocco == BLOCCO_STATO || blocco == BLOCCO_COLLAUDO)
    VisualizzaDatiCentralina(amb_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta, amb_.Globali.FirmwareAtteso);
}

// ---- Ports -----------------------------------------------------------------------------------

void FrmMisc::ElencaPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato) {
  const LogicaMisc::EsitoPorte e = LogicaMisc::ElencaPorte(elenco, amb_.Impostazioni.TipoPort);
  for (int i = 0; i < LogicaMisc::NUMERO_OPZIONI_PORTA; ++i) {
    OptCom[i]->setText(QString::fromStdString(e.Opzioni[i].Didascalia));
    OptCom[i]->setVisible(e.Opzioni[i].Visibile);
    TagCom[i] = e.Opzioni[i].Tag;
  }
  if (e.ElencoNonValido && avvisoMostrato == 0) {
    avvisoMostrato = 1;
    Avviso(VOCE_ERRORE_PORTE, true);
  }
}

void FrmMisc::SettaPortaDiComunicazione(int32_t porta) {
  EventiSospesi = 1;
  if (auto scelte = LogicaMisc::SelezionePorta(TagCom, porta))
    for (int i = 0; i < LogicaMisc::NUMERO_OPZIONI_PORTA; ++i) OptCom[i]->setChecked((*scelte)[i]);
  EventiSospesi = 0;
}

bool FrmMisc::ScriviFilePorta(const std::string& riga) {
  std::string errore;
  if (Piattaforma::ScriviFileAtomico(amb_.Percorsi.PercorsoPortCom, riga, &errore)) return true;
  Messaggi::Mostra(Voce(VOCE_FILE_PORTA) + "\r\n" + Piattaforma::PercorsoNativo(amb_.Percorsi.PercorsoPortCom), PulsantiMessaggio::Ok,
                   IconaMessaggio::Avviso, amb_.Titolo());
  return false;
}

void FrmMisc::OptCom_MouseDown(int i) {
  if (i < 0 || i >= LogicaMisc::NUMERO_OPZIONI_PORTA) return;
  if (!ScriviFilePorta(LogicaMisc::RigaFilePorta(TagCom[i]))) return;
  for (int j = 0; j < LogicaMisc::NUMERO_OPZIONI_PORTA; ++j) OptCom[j]->setChecked(j == i);
  amb_.Sessione.RichiestaConnessione = 1;
}

void FrmMisc::CmdSearchCom_Click() {
  if (!ScriviFilePorta(LogicaMisc::RigaFilePorta(""))) return;
  amb_.Sessione.RichiestaConnessione = 1;
}

void FrmMisc::CmdRun_Click() { amb_.Sessione.RichiestaStop = 1; }

void FrmMisc::CmdReplay_Click() {
  // The replay loader: a saved log's reply lines into the replay data, the session
  // offline (no poll overwrites the replayed blocks), then the replay window.
  RichiestaDialogoFile r;
  r.Cartella = amb_.CartellaDati;
  r.Filtro = "View Files  (*.vfl)|*.vfl|Text Files  (*.txt)|*.txt";
  const std::string nome = DialoghiFile::Scegli(r);
  if (nome.empty()) return;
  std::string contenuto, errore;
  std::optional<LogicaMisc::Replay> letto;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (Piattaforma::LeggiFile(nome, contenuto, &errore)) letto = LogicaMisc::LeggiReplay(contenuto, errore);
  QApplication::restoreOverrideCursor();
  if (!letto) {
    // The replay data already loaded stay as they were.
    Messaggi::Mostra(nome + "\r\n" + errore, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, amb_.Titolo());
    return;
  }
  amb_.Replay.Carica(std::move(letto->Trame), std::move(letto->Tempi));
  amb_.Sessione.RichiestaStop = 1;
  if (!amb_.Pagine.Servizi().MostraReplay()) Avviso(VOCE_REPLAY_ASSENTE);
}

// ---- Manuals ---------------------------------------------------------------------------------

std::string FrmMisc::CartellaPdf() const { return amb_.CartellaRadice + "\\pdf\\"; }

void FrmMisc::ElencaManuali(const std::string& parola, const std::string& esclusa) {
  LST_PDF->clear();
  for (const std::string& nome : Piattaforma::FileInCartella(CartellaPdf())) {
    if (nome.size() < 4 || nome.substr(nome.size() - 4) != ".pdf") continue;
    if (LogicaMisc::ManualeElencato(nome, parola, esclusa)) LST_PDF->addItem(QString::fromStdString(nome));
  }
}

void FrmMisc::OtpSelLng_Click() {
  if (OtpSelLng->isChecked()) {
    const ClsLingue& d = amb_.Lingue.Dizionario;
    ElencaManuali(LogicaMisc::ParolaLingua(d.NomeLingua(d.IdLingua())),
                  LogicaMisc::ParolaEsclusa(amb_.Marchio.Emblema == EmblemaMarchio::Tessaro));
  } else {
    ElencaManuali("", "");
  }
}

void FrmMisc::ImgSelLng_Click() { OtpSelLng->setChecked(!OtpSelLng->isChecked()); }

void FrmMisc::BUT_PDF_Click() {
  QListWidgetItem* scelto = LST_PDF->currentItem();
  const std::string percorso = CartellaPdf() + (scelto ? scelto->text().toStdString() : std::string());
  if (scelto && ModGlobFunct::EsisteFile(percorso)) ModGsk::ApriDocumento(percorso);
}

// ---- ECU data text and production data ---------------------------------------------------------

void FrmMisc::VisualizzaDatiCentralina(const std::string& identita, const std::string& identitaFile) {
  EventiSospesi = 255;
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t a = ModLingue::TrovaMarcatore(d, "[ABOUT]");
  std::vector<std::string> voci(13);
  if (a >= 0)
    for (int k = 1; k <= 12; ++k) voci[k] = d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(a + k));
  // Block 2 elements 3 and 4 read 65535 on an ECU that never set them; the text shows
  // none of them and the table keeps what the ECU sent, so a later save stores it.
  const RecBloccoEcu& collaudo = amb_.Modello.TabellaBlocchi[BLOCCO_COLLAUDO];
  TitoloDatiCentralina = voci[1];
  TestoDatiCentralina = LogicaMisc::TestoDatiCentralina(voci, collaudo, identita, identitaFile);
  amb_.Pagine.Servizi().MostraDatiCentralina(TitoloDatiCentralina, TestoDatiCentralina);
  for (int k = 0; k < LogicaMisc::NUMERO_DATI_COLLAUDO; ++k) {
    Text1[k]->setText(QString::fromStdString(LogicaMisc::TestoDatoCollaudo(collaudo, k)));
    SfondoCampo(k, COLORE_CAMPO);
  }
  EventiSospesi = 0;
}

void FrmMisc::Text1_Change(int k) {
  if (EventiSospesi != 255) SfondoCampo(k, COLORE_MODIFICATO);
}

void FrmMisc::Text1_GotFocus(int k) {
  if (domandaCollaudo_) return;
  testoIniziale_ = testoAccettato_ = Text1[k]->text().toStdString();
}

void FrmMisc::Text1_KeyDown(int k) { testoAccettato_ = Text1[k]->text().toStdString(); }

void FrmMisc::Text1_KeyUp(int k, int tasto) {
  if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
    if (amb_.Comandi.SlotComandoPendente != 0) {
      Avviso(VOCE_COMANDO_IN_CORSO);
    } else {
      const RecBloccoEcu& collaudo = amb_.Modello.TabellaBlocchi[BLOCCO_COLLAUDO];
      std::string errore;
      const std::optional<int32_t> valore =
          LogicaMisc::ValoreCollaudo(collaudo, k, Text1[k]->text().toStdString(), ModGlobFunct::SeparatoreDecimale(), errore);
      // Not written: the box stays marked as an unconfirmed change.
      if (!valore) {
        Avviso(VOCE_FUORI_LIMITI);
        return;
      }
      const std::string trama = TrameScrittura::Collaudo(collaudo, k, *valore);
      if (trama.empty()) {
        Avviso(VOCE_COLLAUDO_NON_LETTO);
        return;
      }
      domandaCollaudo_ = true;
      const RispostaMessaggio risposta = Messaggi::Mostra(Voce(VOCE_DOMANDA_COLLAUDO), PulsantiMessaggio::SiNo,
                                                          IconaMessaggio::Domanda, amb_.Titolo());
      domandaCollaudo_ = false;
      if (risposta != RispostaMessaggio::Si) {
        // Not written: the box shows again what the ECU holds.
        testoAccettato_ = testoIniziale_;
        Text1[k]->setText(QString::fromStdString(testoIniziale_));
        SfondoCampo(k, 0x80000005u);
        return;
      }
      if (amb_.Comandi.SlotComandoPendente != 0) {
        Avviso(VOCE_COMANDO_IN_CORSO);
      } else {
        amb_.Comandi.TramaCollaudo = trama;
        ModMain::RichiediComando(amb_.Comandi, CP_SCRIVI_COLLAUDO, true);
      }
    }
    SfondoCampo(k, 0x80000005u);
    testoIniziale_ = testoAccettato_;
    return;
  }
  const std::string testo = Text1[k]->text().toStdString();
  if (!testo.empty() && Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale())) testoAccettato_ = testo;
  if (testo != testoAccettato_) Text1[k]->setText(QString::fromStdString(testoAccettato_));
}

void FrmMisc::Text1_LostFocus(int k) {
  if (domandaCollaudo_) return;
  if (testoAccettato_ != testoIniziale_) {
    Text1[k]->setText(QString::fromStdString(testoIniziale_));
    SfondoCampo(k, 0x80000005u);
  }
}

// ---- Events -----------------------------------------------------------------------------------

bool FrmMisc::eventFilter(QObject* oggetto, QEvent* evento) {
  for (int i = 0; i < LogicaMisc::NUMERO_OPZIONI_PORTA; ++i)
    if (oggetto == OptCom[i] && evento->type() == QEvent::MouseButtonPress) {
      OptCom_MouseDown(i);
      return true;
    }
  if (oggetto == ImgSelLng && evento->type() == QEvent::MouseButtonRelease) {
    ImgSelLng_Click();
    return true;
  }
  for (int k = 0; k < LogicaMisc::NUMERO_DATI_COLLAUDO; ++k) {
    if (oggetto != Text1[k]) continue;
    switch (evento->type()) {
      case QEvent::FocusIn: Text1_GotFocus(k); break;
      case QEvent::FocusOut: Text1_LostFocus(k); break;
      case QEvent::KeyPress: {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        // The gesture and its chords are the page's, also while a box has the focus.
        if (ModComandiNascosti::Accordo(*tasto)) {
          keyPressEvent(tasto);
          return true;
        }
        Text1_KeyDown(k);
        break;
      }
      case QEvent::KeyRelease: {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if ((tasto->modifiers() & tutti) == tutti) return true;  // the gesture's keys
        if (tasto->key() == Qt::Key_Escape) {
          keyReleaseEvent(tasto);
          return true;
        }
        Text1_KeyUp(k, tasto->key());
        break;
      }
      default: break;
    }
  }
  return FormPagina::eventFilter(oggetto, evento);
}

void FrmMisc::keyPressEvent(QKeyEvent* evento) {
  if (ModComandiNascosti::Gestisci(*evento, amb_.Globali.ParametriNascostiVisibili)) {
    FrmLotto->setVisible(amb_.Globali.ParametriNascostiVisibili != 0);
    if (FrmLotto->isVisible()) FrmLotto->raise();
    evento->accept();
    return;
  }
  FormPagina::keyPressEvent(evento);
}

void FrmMisc::Sincronizza() {
  const int32_t w = Twips::DaPixel(width());
  const int32_t h = Twips::DaPixel(height());
  if (w <= 0 || h <= 0 || (w == larghezzaDisposta_ && h == altezzaDisposta_)) return;
  larghezzaDisposta_ = w;
  altezzaDisposta_ = h;
  const double sx = static_cast<double>(w) / LARGHEZZA_PROGETTO;
  const double sy = static_cast<double>(h) / ALTEZZA_PROGETTO;
  for (const Posto& p : posti_) {
    p.controllo->setGeometry(Twips::Rettangolo(static_cast<int>(p.left * sx), static_cast<int>(p.top * sy),
                                               static_cast<int>(p.width * sx), static_cast<int>(p.height * sy)));
    if (p.font > 0) {
      QFont f = p.controllo->font();
      f.setPointSize(std::max(1, static_cast<int>(Numeri::ArrotondaPari(p.font * sx))));
      p.controllo->setFont(f);
    }
  }
}
