/*
 * Builds a main window over a temporary program folder, with placeholder forms in place of the
 * real pages, and lets tests read what was recorded. The constructor fills the context (block
 * layouts, dictionary, page services) before the window is created and loaded, since the window
 * works on that context by reference. Tests then drive the window and take the new entries through
 * Nuove, which moves a shared read position forward.
 */
#include "tests/main/shell/BancoFinestra.h"

#include <QDir>
#include <QPainter>
#include <stdexcept>

#include "main/startup/FileImpostazioni.h"

namespace {

// QApplication keeps references to these for its whole life, so they need static storage.
int argc = 1;
char nome[] = "test_main_shell";
char* argv[] = {nome, nullptr};

// Each form paints a pale panel with its name, so a picture of the window shows the
// layout even though the pages are not there.
void DipingiSegnaposto(QWidget& w, const QColor& colore) {
  QPainter p(&w);
  p.fillRect(w.rect(), colore);
  p.setPen(QColor(90, 90, 90));
  // A one-pixel outline falls one pixel past the rectangle's right and bottom, hence the -1 that
  // keeps it inside the widget.
  p.drawRect(w.rect().adjusted(0, 0, -1, -1));
  p.drawText(w.rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, w.objectName());
}

}  // namespace

void FormRegistrata::AggiornaRealTime() {
  n("AggiornaRealTime");
  if (Guasto) {
    // Cleared before the throw, so one request gives one fault and the next refresh runs normally.
    Guasto = false;
    throw std::runtime_error("pagina guasta");
  }
}

void FormRegistrata::paintEvent(QPaintEvent*) { DipingiSegnaposto(*this, QColor(236, 240, 246)); }
void BarraRegistrata::paintEvent(QPaintEvent*) { DipingiSegnaposto(*this, QColor(221, 221, 221)); }
void MenuRegistrato::paintEvent(QPaintEvent*) { DipingiSegnaposto(*this, QColor(224, 224, 224)); }

FormPagina* FabbricaRegistrata::CreaForm(IdForm id, MDIFrm&, QWidget* genitore) {
  if (id == IdForm::MenuParametri) return new BarraRegistrata(genitore, NomeForm(id), r_, POS_SOTTOMENU);
  if (id == IdForm::FRM_GSKMenuTop2) return new BarraRegistrata(genitore, NomeForm(id), r_, -1);
  if (id == IdForm::FRM_GSKMenu) return new MenuRegistrato(genitore, NomeForm(id), r_);
  return new FormRegistrata(genitore, NomeForm(id), r_);
}

BancoFinestra::BancoFinestra(bool conForme) {
  if (!QApplication::instance()) new QApplication(argc, argv);
  marchio.NomeProgramma = "Brimora";
  marchio.Nomi.EseguibilePonte = "CordBrm.exe";
  const std::string bin = t.Cartella("gsk/bin");
  c = std::make_unique<ContestoPrincipale>(
      marchio, AmbienteProgramma{bin + "/Brimora", t.Cartella("run"), std::optional<std::string>()});
  c->CartellaProgramma = bin;
  c->CartellaRadice = t.File("gsk");
  c->NomeEseguibile = "Brimora";
  // The installed settings file gives the block table its layouts.
  ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", c->Modello, c->Impostazioni,
                                 false);
  ClsLingue& d = c->Lingue.Dizionario;
  d.VoceDizionario(0, 0, "Brimora");
  d.VoceDizionario(0, 47, "OFFLINE");
  for (int i = 0; i < 8; ++i)
    d.VoceDizionario(0, static_cast<int16_t>(FabbricaRegistrata::POS_SOTTOMENU + i), "Sub" + std::to_string(i));
  d.IdLingua(0);
  c->Globali.FirmwareAtteso = "atteso";
  c->Pagine.ImpostaServizi(&servizi);
  // Without forms the window gets a null factory.
  finestra = std::make_unique<MDIFrm>(*c, conForme ? &fabbrica : nullptr);
  finestra->MDIForm_Load();
}

BancoFinestra::~BancoFinestra() {
  // The window refers to the context, so it must go first.
  finestra.reset();
  c->Pagine.ImpostaServizi(nullptr);
  c.reset();
}

Registro BancoFinestra::Nuove() {
  // With 5 entries recorded and 3 already read, this returns the last 2 and the position becomes
  // 5.
  Registro nuove(registro.begin() + static_cast<std::ptrdiff_t>(letti), registro.end());
  letti = registro.size();
  return nuove;
}

Registro BancoFinestra::Nuove(const std::vector<std::string>& prefissi) {
  Registro scelte;
  // This consumes every new entry, so those matching no prefix are dropped and a later call won't
  // return them.
  for (const std::string& voce : Nuove()) {
    for (const std::string& p : prefissi) {
      if (voce.rfind(p, 0) == 0) {
        scelte.push_back(voce);
        // An entry matching two prefixes is kept once.
        break;
      }
    }
  }
  return scelte;
}

void BancoFinestra::Fotografa(const std::string& nomeFile) {
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_shell");
  QDir().mkpath(cartella);
  finestra->grab().save(cartella + "/" + QString::fromStdString(nomeFile) + ".png");
}
