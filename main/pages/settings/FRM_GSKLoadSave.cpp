#include "main/pages/settings/FRM_GSKLoadSave.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/ui/Sfondo.h"
#include "common/ui/Colori.h"
#include "common/DialoghiFile.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"
#include "main/startup/SalvaConfigurazione.h"
#include "main/pages/shared/ModComandiNascosti.h"

using namespace LogicaLoadSave;

namespace {

constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

void ColoriCasella(QWidget& w) {
  QPalette pal = w.palette();
  pal.setColor(QPalette::Base, Colori::ColoreQt(w.isEnabled() ? 0xCAA597 : 0xFAD5C7));
  pal.setColor(QPalette::Text, w.isEnabled() ? Qt::white : Qt::black);
  w.setPalette(pal);
}

// The lines of a text file; none when it cannot be read.
std::vector<std::string> RigheFile(const std::string& percorso) {
  std::string testo;
  std::vector<std::string> righe;
  if (!Piattaforma::LeggiFile(percorso, testo)) return righe;
  size_t inizio = 0;
  while (inizio <= testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string r = testo.substr(inizio, fine - inizio);
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(r);
    inizio = fine + 1;
  }
  return righe;
}

}  // namespace

FRM_GSKLoadSave::FRM_GSKLoadSave(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKLoadSave"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFont(DisegnoQt::Carattere("Arial", 9.75, true));
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  CreaControlli();
  Sfondo::Imposta(*this, 0xDDDDDD);
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  CaricaLingua();
  ImpostaSelezione(0);
  ImpostaSelezione(2);
  ImpostaSelezione(4);
  AnteprimaTasti();
  hide();
}

FRM_GSKLoadSave::~FRM_GSKLoadSave() = default;

void FRM_GSKLoadSave::CreaControlli() {
  auto pulsante = [this](QWidget* g, const char* nome, int l, int t, int w, int h, void (FRM_GSKLoadSave::*f)()) {
    auto* p = new PulsanteGsk(g);
    p->setObjectName(nome);
    p->BackColor(0xE0E0E0);
    scala_.Aggiungi(*p, l, t, w, h);
    connect(p, &PulsanteGsk::Click, this, [this, f] { (this->*f)(); });
    return p;
  };
  auto etichetta = [this](QWidget* g, const char* nome, int l, int t, int w, int h) {
    auto* e = new QLabel(g);
    e->setObjectName(nome);
    e->setWordWrap(true);
    scala_.Aggiungi(*e, l, t, w, h);
    return e;
  };
  auto casella = [this](QWidget* g, const char* nome, int l, int t, int w, int h) {
    auto* e = new QLineEdit(g);
    e->setObjectName(nome);
    e->installEventFilter(this);
    scala_.Aggiungi(*e, l, t, w, h);
    return e;
  };
  auto cornice = [this](const char* nome, int l, int t, int w, int h) {
    auto* f = new QFrame(this);
    f->setObjectName(nome);
    Sfondo::Imposta(*f, 0xFFFFFF);
    scala_.Aggiungi(*f, l, t, w, h);
    return f;
  };
  CmdSave = pulsante(this, "CmdSave", 930, 180, 1095, 1110, &FRM_GSKLoadSave::CmdSave_Click);
  CmdSave_ON = pulsante(this, "CmdSave_ON", 930, 180, 1095, 1110, nullptr);
  CmdApriTutto = pulsante(this, "CmdApriTutto", 930, 2565, 1095, 1110, &FRM_GSKLoadSave::CmdApriTutto_Click);
  CmdApriTutto_ON = pulsante(this, "CmdApriTutto_ON", 930, 2565, 1095, 1110, nullptr);
  CmdRipristinaTutto =
      pulsante(this, "CmdRipristinaTutto", 930, 4920, 1095, 1110, &FRM_GSKLoadSave::CmdRipristinaTutto_Click);
  CmdRipristinaTutto_ON = pulsante(this, "CmdRipristinaTutto_ON", 930, 4920, 1095, 1110, nullptr);
  for (PulsanteGsk* p : {CmdSave_ON, CmdApriTutto_ON, CmdRipristinaTutto_ON}) p->BackColor(0x97A5CA);
  disconnect(CmdSave_ON, nullptr, this, nullptr);
  disconnect(CmdApriTutto_ON, nullptr, this, nullptr);
  disconnect(CmdRipristinaTutto_ON, nullptr, this, nullptr);
  connect(CmdSave_ON, &PulsanteGsk::Click, this, [this] { ImpostaSelezione(0); });
  connect(CmdApriTutto_ON, &PulsanteGsk::Click, this, [this] { ImpostaSelezione(2); });
  connect(CmdRipristinaTutto_ON, &PulsanteGsk::Click, this, [this] { ImpostaSelezione(4); });
  LblCmdSave = etichetta(this, "LblCmdSave", 180, 1320, 2595, 735);
  lblCmdApriTutto = etichetta(this, "lblCmdApriTutto", 180, 3705, 2595, 735);
  lblCmdRipristinaTutto = etichetta(this, "lblCmdRipristinaTutto", 180, 6060, 2595, 735);
  for (QLabel* l : {LblCmdSave, lblCmdApriTutto, lblCmdRipristinaTutto}) l->setAlignment(Qt::AlignCenter);

  LFrmConfigVeicolo = etichetta(this, "LFrmConfigVeicolo", 3420, 300, 8505, 360);
  FrmConfigVeicolo = cornice("FrmConfigVeicolo", 3060, 660, 8505, 2235);
  LblCostruttore = etichetta(FrmConfigVeicolo, "LblCostruttore", 120, 120, 2235, 375);
  CmbCostruttori = new QComboBox(FrmConfigVeicolo);
  CmbCostruttori->setObjectName("CmbCostruttori");
  CmbCostruttori->setEditable(true);
  CmbCostruttori->setInsertPolicy(QComboBox::NoInsert);
  CmbCostruttori->lineEdit()->installEventFilter(this);
  scala_.Aggiungi(*CmbCostruttori, 2460, 120, 2535, 375);
  TxtCostrut = casella(FrmConfigVeicolo, "TxtCostrut", 2460, 120, 2535, 375);
  LblModello = etichetta(FrmConfigVeicolo, "LblModello", 120, 660, 2235, 375);
  TxtModello = casella(FrmConfigVeicolo, "TxtModello", 2460, 660, 2535, 375);
  LblCil = etichetta(FrmConfigVeicolo, "LblCil", 5280, 120, 2295, 375);
  TxtCil = casella(FrmConfigVeicolo, "TxtCil", 7680, 120, 735, 375);
  LblId = etichetta(FrmConfigVeicolo, "LblId", 5280, 660, 2295, 375);
  TxtId = casella(FrmConfigVeicolo, "TxtId", 7680, 660, 735, 375);
  LblStar[0] = etichetta(FrmConfigVeicolo, "LblStar(0)", 5040, 120, 200, 375);
  LblStar[1] = etichetta(FrmConfigVeicolo, "LblStar(1)", 5040, 660, 200, 375);
  LblStar[0]->setText("*");
  LblStar[1]->setText("*");
  LblNote = etichetta(FrmConfigVeicolo, "LblNote", 120, 1200, 1035, 375);
  TXTNote = new QPlainTextEdit(FrmConfigVeicolo);
  TXTNote->setObjectName("TXTNote");
  scala_.Aggiungi(*TXTNote, 1200, 1200, 4635, 975);
  LblStar[2] = etichetta(FrmConfigVeicolo, "LblStar(2)", 5880, 1200, 2535, 375);
  CmdOk = pulsante(FrmConfigVeicolo, "CmdOk", 5940, 1620, 2475, 570, &FRM_GSKLoadSave::CmdOk_Click);

  lFrmArchivio = etichetta(this, "lFrmArchivio", 3120, 3120, 8295, 360);
  FrmArchivio = cornice("FrmArchivio", 3240, 3480, 8295, 3075);
  LblCostruttore2 = etichetta(FrmArchivio, "LblCostruttore2", 60, 120, 2415, 375);
  CmbCostr2 = new QComboBox(FrmArchivio);
  CmbCostr2->setObjectName("CmbCostr2");
  CmbCostr2->setEditable(true);
  CmbCostr2->setInsertPolicy(QComboBox::NoInsert);
  CmbCostr2->lineEdit()->installEventFilter(this);
  scala_.Aggiungi(*CmbCostr2, 60, 660, 2415, 375);
  LstFile = new QListWidget(FrmArchivio);
  LstFile->setObjectName("LstFile");
  LstFile->setSortingEnabled(true);
  scala_.Aggiungi(*LstFile, 2640, 120, 5535, 2910);
  CmdCerca = pulsante(FrmArchivio, "CmdCerca", 60, 1680, 2415, 615, &FRM_GSKLoadSave::CmdCerca_Click);
  CmdCancelFile = pulsante(FrmArchivio, "CmdCancelFile", 60, 2460, 2415, 555, &FRM_GSKLoadSave::CmdCancelFile_Click);
  connect(LstFile, &QListWidget::itemClicked, this, [this] { LstFile_Click(); });
  for (QComboBox* c : {CmbCostruttori, CmbCostr2}) {
    connect(c, &QComboBox::editTextChanged, this, [this](const QString& t) { ElencaFileConfigurazione(TestoQt::AByte(t)); });
  }

  FrmReset = cornice("FrmReset", 3240, 540, 8295, 5895);
  LblQuestion = etichetta(FrmReset, "LblQuestion", 360, 240, 7575, 495);
  CmbAlim = new QListWidget(FrmReset);
  CmbAlim->setObjectName("CmbAlim");
  CmbAlim->setSortingEnabled(true);
  scala_.Aggiungi(*CmbAlim, 540, 900, 7215, 2835);
  connect(CmbAlim, &QListWidget::currentRowChanged, this, [this] { CmbAlim_Click(); });
  CmdReset = pulsante(FrmReset, "CmdReset", 2940, 3900, 2475, 735, &FRM_GSKLoadSave::CmdReset_Click);
  TuTNote2 = new QPlainTextEdit(FrmReset);
  TuTNote2->setObjectName("TuTNote2");
  TuTNote2->setReadOnly(true);
  TuTNote2->setStyleSheet("QPlainTextEdit { color: white; background: rgb(151, 165, 202); font-weight: bold; }");
  scala_.Aggiungi(*TuTNote2, 540, 4800, 7215, 855);

  CmdExport = new QPushButton("Export config", this);
  CmdExport->setObjectName("CmdExport");
  CmdExport->setStyleSheet("QPushButton { color: red; }");
  // Wide enough for its caption in the system font; its right edge where it was.
  scala_.Aggiungi(*CmdExport, 9855, 60, 1560, 375);
  CmdExport->setVisible(amb_.Globali.ParametriNascostiVisibili != 0);
  connect(CmdExport, &QPushButton::clicked, this, [this] { CmdExport_Click(); });
}

std::string FRM_GSKLoadSave::Voce(int k) const { return amb_.Lingue.Voce(static_cast<int16_t>(k)); }

std::string FRM_GSKLoadSave::CartellaDati() const { return amb_.CartellaDati; }

std::string FRM_GSKLoadSave::Testo(const QLineEdit* e) const { return TestoQt::AByte(e->text()); }

void FRM_GSKLoadSave::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t misc = ModLingue::TrovaMarcatore(d, "[FrmMisc]");
  const int16_t salva = ModLingue::TrovaMarcatore(d, "[FrmSalvaAprifile]");
  indiceMisc_ = misc;
  if (salva >= 0) PosSalvaApri = salva + 1;
  auto m = [&](int k) { return TestoQt::DaByte(ModLingue::VoceDopoMarcatore(d, misc, k)); };
  auto s = [&](int k) { return TestoQt::DaByte(salva >= 0 ? S(k) : std::string()); };
  LblCmdSave->setText(m(4));
  lblCmdApriTutto->setText(m(5));
  lblCmdRipristinaTutto->setText(m(6));
  CmdReset->Caption(TestoQt::AByte(m(12)));
  LFrmConfigVeicolo->setText(s(6));
  LblCostruttore->setText(s(7));
  LblCostruttore2->setText(s(7));
  LblModello->setText(s(8));
  LblCil->setText(s(10));
  LblId->setText(s(12));
  LblNote->setText(s(13));
  LblStar[2]->setText(s(14));
  lFrmArchivio->setText(s(15));
  CmdCerca->Caption(TestoQt::AByte(s(17)));
  CmdCancelFile->Caption(TestoQt::AByte(s(20)));
  // The function buttons carry the short words of the same functions: the save and
  // open words of CmdOk and the restore word of CmdReset.
  for (PulsanteGsk* p : {CmdSave, CmdSave_ON}) p->Caption(TestoQt::AByte(s(4)));
  for (PulsanteGsk* p : {CmdApriTutto, CmdApriTutto_ON}) p->Caption(TestoQt::AByte(s(5)));
  for (PulsanteGsk* p : {CmdRipristinaTutto, CmdRipristinaTutto_ON}) p->Caption(TestoQt::AByte(m(12)));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FRM_GSKLoadSave::ImpostaSelezione(int argomento) {
  Funzioni = LogicaLoadSave::ImpostaSelezione(Funzioni, argomento);
  CmdSave->setVisible(Funzioni.Salva);
  CmdSave_ON->setVisible(!Funzioni.Salva);
  CmdApriTutto->setVisible(Funzioni.Apri);
  CmdApriTutto_ON->setVisible(!Funzioni.Apri);
  CmdRipristinaTutto->setVisible(Funzioni.Ripristina);
  CmdRipristinaTutto_ON->setVisible(!Funzioni.Ripristina);
  for (QWidget* w : std::initializer_list<QWidget*>{FrmConfigVeicolo, FrmArchivio, LFrmConfigVeicolo, lFrmArchivio})
    w->setVisible(Funzioni.Archivio());
  FrmReset->setVisible(Funzioni.Reset());
}

void FRM_GSKLoadSave::CmdSave_Click() {
  ImpostaSelezione(1);
  amb_.Comandi.FileDaSalvare.clear();
  amb_.Configurazione.NoteConfigurazione.clear();
  ModoArchivio = 1;
  PreparaArchivio();
}

void FRM_GSKLoadSave::CmdApriTutto_Click() {
  ImpostaSelezione(3);
  amb_.Comandi.FileDaCaricare.clear();
  ModoArchivio = 2;
  PreparaArchivio();
}

void FRM_GSKLoadSave::CmdRipristinaTutto_Click() {
  ImpostaSelezione(5);
  VisualizzaReset();
}

void FRM_GSKLoadSave::PreparaArchivio() {
  FrmConfigVeicolo->show();
  FrmArchivio->show();
  for (QLineEdit* e : {TxtCostrut, TxtModello, TxtCil, TxtId}) e->clear();
  TXTNote->clear();
  const bool salva = ModoArchivio == 1;
  CmdOk->Caption(S(salva ? 4 : 5));
  CmdCerca->Caption(S(salva ? 18 : 19));
  CmbCostruttori->setVisible(salva);
  TxtCostrut->setVisible(!salva);
  CmbCostr2->setVisible(!salva);
  LblCostruttore2->setVisible(!salva);
  for (QLabel* l : LblStar) l->setVisible(salva);
  for (QWidget* w : std::initializer_list<QWidget*>{TxtCil, TxtId, TxtCostrut, TxtModello, TXTNote}) {
    w->setEnabled(salva);
    ColoriCasella(*w);
  }
  if (auto costruttori = LeggiCostruttori(amb_.CartellaRadice + "\\Data\\Costruttori.txt")) {
    ElencoCostruttori = *costruttori;
    RiempimentoInCorso = true;
    CmbCostruttori->clear();
    CmbCostr2->clear();
    for (const std::string& c : ElencoCostruttori) {
      CmbCostruttori->addItem(TestoQt::DaByte(c));
      CmbCostr2->addItem(TestoQt::DaByte(c));
    }
    CmbCostruttori->setEditText(QString());
    CmbCostr2->setEditText(QString());
    RiempimentoInCorso = false;
  }
  ElencaFileConfigurazione("");
  if (salva)
    CmbCostruttori->setFocus();
  else
    LstFile->setFocus();
}

void FRM_GSKLoadSave::ElencaFileConfigurazione(const std::string& prefisso) {
  if (RiempimentoInCorso) return;
  LstFile->clear();
  for (const std::string& n : ElencaFile(CartellaDati(), prefisso, amb_.Marchio.Nomi.EstensioneConfigurazione))
    LstFile->addItem(TestoQt::DaByte(n));
}

void FRM_GSKLoadSave::LstFile_Click() {
  QListWidgetItem* scelto = LstFile->currentItem();
  if (!scelto) return;
  RiempimentoInCorso = true;
  const std::string nome = TestoQt::AByte(scelto->text());
  std::string note;
  if (ModGlobFunct::EsisteFile(CartellaDati() + nome)) note = NoteDaRighe(RigheFile(CartellaDati() + nome));
  const std::array<std::string, 4> parti = DividiNome(nome);
  CmbCostruttori->setEditText(TestoQt::DaByte(parti[0]));
  TxtCostrut->setText(TestoQt::DaByte(parti[0]));
  TxtModello->setText(TestoQt::DaByte(parti[1]));
  TxtCil->setText(TestoQt::DaByte(parti[2]));
  TxtId->setText(TestoQt::DaByte(parti[3]));
  TXTNote->setPlainText(TestoQt::DaByte(note).replace("\r\n", "\n"));
  RiempimentoInCorso = false;
}

bool FRM_GSKLoadSave::Posta(int32_t codice) {
  if (amb_.Comandi.RichiediComando(codice, true)) return true;
  // Another command still runs: nothing was saved or loaded, and the user is told.
  Messaggi::Mostra(S(21), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  return false;
}

void FRM_GSKLoadSave::CmdOk_Click() {
  if (ModoArchivio == 1)
    Salva();
  else
    Apri();
}

void FRM_GSKLoadSave::Salva() {
  const std::string costruttore = TestoQt::AByte(CmbCostruttori->currentText());
  const std::string modello = Testo(TxtModello);
  const std::string cilindri = Testo(TxtCil);
  const std::string id = Testo(TxtId);
  switch (ControllaParti(costruttore, modello, cilindri, id)) {
    case ErroreNome::CostruttoreMancante: Messaggi::Mostra(S(1), PulsantiMessaggio::Ok, IconaMessaggio::Critico); return;
    case ErroreNome::ModelloMancante: Messaggi::Mostra(S(2), PulsantiMessaggio::Ok, IconaMessaggio::Critico); return;
    case ErroreNome::CarattereVietato: Messaggi::Mostra(S(22), PulsantiMessaggio::Ok, IconaMessaggio::Critico); return;
    case ErroreNome::Nessuno: break;
  }
  std::string note = TestoQt::AByte(TXTNote->toPlainText());
  for (size_t p = note.find('\n'); p != std::string::npos; p = note.find('\n', p + 2)) note.replace(p, 1, "\r\n");
  if (!NoteAmmesse(note)) {
    Messaggi::Mostra(S(23), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    return;
  }
  const std::string nome = ComponiNome(costruttore, modello, cilindri, id, amb_.Marchio.Nomi.EstensioneConfigurazione);
  const std::string percorso = CartellaDati() + nome;
  if (ModGlobFunct::EsisteFile(percorso) &&
      Messaggi::Mostra(S(3), PulsantiMessaggio::OkAnnulla) != RispostaMessaggio::Ok)
    return;
  amb_.Comandi.FileDaSalvare = percorso;
  amb_.Configurazione.NoteConfigurazione = note;
  if (!Posta(CP_SALVA_CONFIGURAZIONE)) {
    amb_.Comandi.FileDaSalvare.clear();
    return;
  }
  TitoloFileConfigurazione = " - [" + nome + "] ";
  amb_.Dati.TitoloFileAperto = TitoloFileConfigurazione;
  if (amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE) {
    amb_.ImpostaTitolo(Voce(0) + VERSIONE + " - [" + Voce(47) + "] " + TitoloFileConfigurazione);
    ModMain::SalvaConfigurazioneDaMemoria(amb_.Configurazione, percorso);
  } else {
    amb_.ImpostaTitolo(Voce(0) + VERSIONE + TitoloFileConfigurazione);
  }
  ImpostaSelezione(0);
}

void FRM_GSKLoadSave::Apri() {
  amb_.Comandi.FileDaCaricare.clear();
  QListWidgetItem* scelto = LstFile->currentItem();
  if (scelto) {
    const std::string nome = TestoQt::AByte(scelto->text());
    if (ModGlobFunct::EsisteFile(CartellaDati() + nome)) {
      amb_.Comandi.FileDaCaricare = CartellaDati() + nome;
      TitoloFileConfigurazione = " - [" + nome + "] ";
    }
  }
  if (!amb_.Comandi.FileDaCaricare.empty()) {
    if (!Posta(CP_CARICA_CONFIGURAZIONE)) return;
    amb_.Dati.TitoloFileInCaricamento = TitoloFileConfigurazione;
  }
  ImpostaSelezione(2);
}

void FRM_GSKLoadSave::CmdCerca_Click() {
  const std::string e = amb_.Marchio.Nomi.EstensioneConfigurazione;
  RichiestaDialogoFile r;
  r.Salva = ModoArchivio == 1;
  r.Filtro = "Config Files|*." + e + "|All Files|*.*";
  r.Cartella = CartellaDati();
  const std::optional<std::string> scelto = DialoghiFile::Scegli(r);
  if (scelto->empty()) return;
  const size_t barra = scelto->find_last_of("/\\");
  const std::string titolo = " - [" + (barra == std::string::npos ? *scelto : scelto->substr(barra + 1)) + "] ";
  if (r.Salva) {
    amb_.Comandi.FileDaSalvare = *scelto;
    amb_.Configurazione.NoteConfigurazione.clear();
    if (!Posta(CP_SALVA_CONFIGURAZIONE)) {
      amb_.Comandi.FileDaSalvare.clear();
      return;
    }
    TitoloFileConfigurazione = titolo;
    if (amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE) {
      amb_.ImpostaTitolo(Voce(0) + VERSIONE + " - [" + Voce(47) + "] " + titolo);
      ModMain::SalvaConfigurazioneDaMemoria(amb_.Configurazione, *scelto);
    } else {
      amb_.ImpostaTitolo(Voce(0) + VERSIONE + titolo);
    }
    ImpostaSelezione(0);
  } else {
    amb_.Comandi.FileDaCaricare = *scelto;
    if (!Posta(CP_CARICA_CONFIGURAZIONE)) return;
    TitoloFileConfigurazione = titolo;
    amb_.Dati.TitoloFileInCaricamento = titolo;
    ImpostaSelezione(2);
  }
}

void FRM_GSKLoadSave::CmdCancelFile_Click() {
  QListWidgetItem* scelto = LstFile->currentItem();
  if (!scelto) return;
  const std::string nome = TestoQt::AByte(scelto->text());
  const std::string percorso = CartellaDati() + nome;
  if (!ModGlobFunct::EsisteFile(percorso)) return;
  if (Messaggi::Mostra(S(17) + nome + "?", PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna, " ") !=
      RispostaMessaggio::Si)
    return;
  Piattaforma::CancellaFile(percorso);
  ElencaFileConfigurazione(TestoQt::AByte(CmbCostr2->currentText()));
  if (LstFile->count() > 0) {
    LstFile->setCurrentRow(0);
    LstFile_Click();
  }
}

void FRM_GSKLoadSave::VisualizzaReset() {
  FrmReset->show();
  const int16_t f = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[Frm_SelAlim]");
  LblQuestion->setText(TestoQt::DaByte(ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, f, 3)));
  amb_.Comandi.FileDaCaricare.clear();
  CmbAlim->clear();
  for (const std::string& n : amb_.Preset.ElencoNomiPreset) CmbAlim->addItem(TestoQt::DaByte(n));
  CmbAlim->setCurrentRow(CmbAlim->count() > 0 ? 0 : -1);
  int posizione = -1;
  if (FormPagina* commutazione = amb_.Form(IdForm::FRM_GSKCommutazione)) {
    commutazione->AggiornaSelezioni();
    if (auto* c = commutazione->findChild<QComboBox*>("CmbConfSistema")) posizione = c->currentIndex();
  }
  CmbAlim->setCurrentRow(posizione < CmbAlim->count() ? posizione : -1);
  CmbAlim_Click();
}

void FRM_GSKLoadSave::CmbAlim_Click() {
  TuTNote2->clear();
  QListWidgetItem* scelto = CmbAlim->currentItem();
  if (!scelto) return;
  const std::string percorso = amb_.CartellaRadice + "\\lng\\" + TestoQt::AByte(scelto->text()) + "." +
                               amb_.Marchio.Nomi.EstensionePreset;
  const std::vector<std::string> righe = RigheFile(percorso);
  const auto nota = std::find(righe.begin(), righe.end(), "[NOTE]");
  if (nota != righe.end() && nota + 1 != righe.end()) TuTNote2->setPlainText(TestoQt::DaByte(*(nota + 1)));
}

void FRM_GSKLoadSave::CmdReset_Click() {
  QListWidgetItem* scelto = CmbAlim->currentItem();
  if (scelto) {
    const std::string percorso = amb_.CartellaRadice + "\\lng\\" + TestoQt::AByte(scelto->text()) + "." +
                                 amb_.Marchio.Nomi.EstensionePreset;
    if (ModGlobFunct::EsisteFile(percorso)) {
      amb_.Comandi.FileDaCaricare = percorso;
      if (!Posta(CP_CARICA_CONFIGURAZIONE)) return;
      TitoloFileConfigurazione.clear();
      amb_.Dati.TitoloFileInCaricamento = std::string();  // a preset: no file named
    }
  }
  ImpostaSelezione(4);
}

void FRM_GSKLoadSave::CmdExport_Click() {
  RichiestaDialogoFile r;
  r.Salva = true;
  r.Filtro = "Text Files|*.txt";
  const std::optional<std::string> scelto = DialoghiFile::Scegli(r);
  if (scelto->empty()) return;
  Piattaforma::ScriviFileAtomico(*scelto, TestoDump(amb_.Modello.TabellaBlocchi, amb_.Modello.ByteConfig));
}

bool FRM_GSKLoadSave::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(evento);
    const QString t = k->text();
    if (t.size() == 1 && t[0].unicode() >= 32 && !CarattereAmmesso(t[0].unicode())) return true;
  }
  return FormPagina::eventFilter(oggetto, evento);
}

void FRM_GSKLoadSave::keyPressEvent(QKeyEvent* evento) {
  if (ModComandiNascosti::Gestisci(*evento, amb_.Globali.ParametriNascostiVisibili)) {
    CmdExport->setVisible(amb_.Globali.ParametriNascostiVisibili != 0);
    evento->accept();
    return;
  }
  FormPagina::keyPressEvent(evento);
}

void FRM_GSKLoadSave::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza <= 0 || altezza <= 0 || isMinimized()) return;
  if (larghezza == larghezzaRiferimento_ && altezza == altezzaRiferimento_) return;
  scala_.Applica(larghezza, altezza);
  larghezzaRiferimento_ = larghezza;
  altezzaRiferimento_ = altezza;
}
