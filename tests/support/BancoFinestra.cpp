/*
 * Builds the main window over a program state assembled by hand in a temporary folder, then lets a
 * test read what the window asked for. The constructor fills the brand, the paths, the settings,
 * the dictionary and the page services before it creates the window, and loads the window last.
 * Forms and services append to one shared record, which Nuove reads forward from a cursor.
 */
#include "tests/support/BancoFinestra.h"

#include <QDir>
#include <QPainter>
#include <stdexcept>

#include "common/platform/File.h"
#include "common/ui/FontSistema.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/AlberoProva.h"

namespace {

// QApplication keeps referring to argc and argv as long as it lives, so they are static and not
// locals of the constructor.
int argc = 1;
char nome[] = "test_main_shell";
char* argv[] = {nome, nullptr};

// Each form paints a pale panel with its name, so a picture of the window shows the
// layout even though the pages are not there.
void DipingiSegnaposto(QWidget& w, const QColor& colore) {
  QPainter p(&w);
  p.fillRect(w.rect(), colore);
  p.setPen(QColor(90, 90, 90));
  // A one-pixel outline reaches one pixel past its rectangle: at width 100, the shrunk one puts
  // the right edge on column 99, still inside.
  p.drawRect(w.rect().adjusted(0, 0, -1, -1));
  p.drawText(w.rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, w.objectName());
}

}  // namespace

void FormRegistrata::AggiornaRealTime() {
  n("AggiornaRealTime");
  // Cleared before the throw, so one setting gives one fault; the call is recorded even when it
  // throws.
  if (Guasto) {
    Guasto = false;
    throw std::runtime_error("pagina guasta");
  }
}

void FormRegistrata::paintEvent(QPaintEvent*) { DipingiSegnaposto(*this, QColor(236, 240, 246)); }

FormPagina* FabbricaRegistrata::CreaForm(IdForm id, MDIFrm&, QWidget* genitore) {
  Chieste.push_back(id);
  return new FormRegistrata(genitore, NomeForm(id), r_);
}

BancoFinestra::BancoFinestra(const Opzioni& opzioni) {
  if (!QApplication::instance()) {
    new QApplication(argc, argv);
    // The faces as the program gets them.
    FontSistema::SostituisciFacceWindows();
  }
  marchio.NomeProgramma = "Brimora";
  marchio.Nomi.EseguibilePonte = "CordBrm.exe";
  // Replaces the whole brand, including the two names just set.
  if (opzioni.Marchio) marchio = *opzioni.Marchio;
  const std::string impostazioni = opzioni.Marchio ? marchio.Nomi.FileImpostazioni : "SetBrm.ini";
  const std::string diz = opzioni.Marchio ? marchio.Nomi.FileDizionario : "dbm.diz";
  const std::string bin = t.Cartella("gsk/bin");
  c = std::make_unique<ContestoPrincipale>(
      marchio, AmbienteProgramma{bin + "/Brimora", t.Cartella("run"), std::optional<std::string>()});
  c->CartellaProgramma = bin;
  c->CartellaRadice = t.File("gsk");
  c->NomeEseguibile = "Brimora";
  // The installed settings file gives the block table its layouts.
  ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/" + impostazioni, c->Modello,
                                 c->Impostazioni, false);
  // The shipped dictionary, language 0, and the menus' pictures beside the program.
  std::string dizionario;
  Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + diz, dizionario);
  ClsLingue& d = c->Lingue.Dizionario;
  d.PathDizionario(t.Scrivi("gsk/lng/" + diz, dizionario));
  d.PathAttualeLingua(t.Scrivi("gsk/lng/dbm.con", "0\r\n"));
  d.LoadDizionario();
  c->Lingue.Font.PercorsoFontCon = t.File("gsk/lng/font.con");
  CopiaAlbero(std::string(GSK_SOURCE_DIR) + "/data/bin/img", bin + "/img");
  c->Globali.FirmwareAtteso = "atteso";
  c->Pagine.ImpostaServizi(&servizi);
  if (opzioni.TabelleInstallate)
    ModMain::LeggiRigheFile(std::string(GSK_SOURCE_DIR) + "/data/lng/ConfigScBrm.ini", c->Tabelle.RigheFileTabelle);
  // Services set by this hook replace the recording ones: BancoPonteVero clears them here.
  if (opzioni.PrimaDellaFinestra) opzioni.PrimaDellaFinestra(*this);
  // A given factory wins even when ConForme is false.
  FabbricaForm* forme = opzioni.Fabbrica ? opzioni.Fabbrica : opzioni.ConForme ? &fabbrica : nullptr;
  finestra = std::make_unique<MDIFrm>(*c, forme, nullptr, opzioni.ElencaPorte);
  if (!opzioni.ElencaPorte) {
    // No bridge runs here: the connect is the loop's null one, so the search stays open.
    finestra->Sessione().Collegamenti().Connessione = &connessioneNulla;
    finestra->Sessione().ApplicaCollegamenti();
  }
  finestra->MDIForm_Load();
}

BancoFinestra::~BancoFinestra() {
  // The window goes first because it refers to *c. Left to member order, servizi would be
  // destroyed before c, which still points to it.
  finestra.reset();
  c->Pagine.ImpostaServizi(nullptr);
  c.reset();
}

Registro BancoFinestra::Nuove() {
  // With 5 entries and letti at 3, this copies entries 3 and 4; letti then becomes 5.
  Registro nuove(registro.begin() + static_cast<std::ptrdiff_t>(letti), registro.end());
  letti = registro.size();
  return nuove;
}

Registro BancoFinestra::Nuove(const std::vector<std::string>& prefissi) {
  Registro scelte;
  // Entries that match no prefix are consumed too, so a later call won't return them.
  for (const std::string& voce : Nuove()) {
    for (const std::string& p : prefissi) {
      if (voce.rfind(p, 0) == 0) {
        scelte.push_back(voce);
        // Keeps an entry matching two prefixes from being listed twice.
        break;
      }
    }
  }
  return scelte;
}

void BancoFinestra::Fotografa(const std::string& nomeFile) {
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_shell");
  QDir().mkpath(cartella);
  finestra->grab().save(cartella + "/" + QString::fromStdString(nomeFile) + ".png");
}
