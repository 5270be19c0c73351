/*
 * Builds a fixed-size list of eight archive rows, laid out in twips by the constructor, and fills
 * it in Form_Load: texts and column width first, then the records. AggiornaInfo puts the archive
 * in display order and keeps that order in OrdineRighe, so a click on a row's erase button can be
 * turned back into an archive index. Cancella stores that index and posts the command only while
 * no other one is pending. Closing the window hands the main window back to the user.
 */
#include "main/pages/service/FrmArchivioDatiInstallatore.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"

namespace {

// Design positions in twips. The rows step by 420 and are 375 high, which leaves 45 between them:
// row 0 starts at 840, row 7 at 840 + 7 * 420 = 3780.
constexpr int RIGA_TITOLI = 420;
constexpr int PRIMA_RIGA = 840;
constexpr int PASSO_RIGA = 420;
constexpr int ALTEZZA_RIGA = 375;

struct Colonna {
  int x;
  int larghezza;
};
// Each column starts 45 twips after the end of the one before, for example 300 + 555 + 45 = 900
// for the code; the erase buttons follow in the same way at 5280 + 1335 + 45 = 6660. A wider
// column must push everything to its right.
constexpr Colonna COL_ID{300, 555};
constexpr Colonna COL_CODICE{900, 1695};
constexpr Colonna COL_DATA{2640, 1395};
constexpr Colonna COL_ORA{4080, 1155};
constexpr Colonna COL_TIPO{5280, 1335};
constexpr int X_CANCELLA = 6660;
constexpr int LATO_CANCELLA = 375;
// Room the type column keeps beside its widest text (its box and a little air).
constexpr int MARGINE_TIPO_PX = 8;

QFont FontFinestra() {
  QFont f("Comic Sans MS");
  f.setPointSizeF(9.75);
  f.setBold(true);
  return f;
}

}  // namespace

FrmArchivioDatiInstallatore::FrmArchivioDatiInstallatore(const AmbientePagina& ambiente)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      amb_(ambiente) {
  setObjectName("FrmArchivioDatiInstallatore");
  setFixedSize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  setPalette(p);
  setAutoFillBackground(true);
  setFont(FontFinestra());

  auto etichetta = [&](const char* nome, Colonna c, int y, bool bordo) {
    auto* l = new QLabel(this);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(Twips::Rettangolo(c.x, y, c.larghezza, ALTEZZA_RIGA));
    if (bordo) l->setFrameShape(QFrame::Box);
    return l;
  };
  lab_id_title = etichetta("lab_id_title", COL_ID, RIGA_TITOLI, false);
  lab_pccode_title = etichetta("lab_pccode_title", COL_CODICE, RIGA_TITOLI, false);
  lab_data_title = etichetta("lab_data_title", {COL_DATA.x, 1275}, RIGA_TITOLI, false);
  lab_time_title = etichetta("lab_time_title", {3960, 1275}, RIGA_TITOLI, false);
  lab_tipo_title = etichetta("lab_tipo_title", COL_TIPO, RIGA_TITOLI, false);
  for (int r = 0; r < 8; ++r) {
    const int y = PRIMA_RIGA + PASSO_RIGA * r;
    const size_t i = static_cast<size_t>(r);
    lab_id[i] = etichetta("lab_id", COL_ID, y, true);
    lab_pccode[i] = etichetta("lab_pccode", COL_CODICE, y, true);
    lab_data[i] = etichetta("lab_data", COL_DATA, y, true);
    lab_time[i] = etichetta("lab_time", COL_ORA, y, true);
    lab_tipo[i] = etichetta("lab_tipo", COL_TIPO, y, true);
    auto* b = new PulsanteGsk(this, X_CANCELLA, y, LATO_CANCELLA, LATO_CANCELLA);
    b->setObjectName("cmd_erase");
    b->Caption("X");
    b->BackColor(COLORE_SFONDO);
    // Captures the row, not the record: which record the row holds is looked up at the click.
    connect(b, &PulsanteGsk::Click, this, [this, r] { cmd_erase_Click(r); });
    cmd_erase[i] = b;
  }
  cmd_erase_all = new PulsanteGsk(this, X_CANCELLA, RIGA_TITOLI, LATO_CANCELLA, LATO_CANCELLA);
  cmd_erase_all->setObjectName("cmd_erase_all");
  cmd_erase_all->Caption("X");
  connect(cmd_erase_all, &PulsanteGsk::Click, this, &FrmArchivioDatiInstallatore::cmd_erase_all_Click);
}

void FrmArchivioDatiInstallatore::Testo(QLabel* etichetta, const std::string& testo) {
  etichetta->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, testo));
}

// The texts come first, because the rows use testi_ and because the type column can widen the
// window, which must have its final size before it is centred.
void FrmArchivioDatiInstallatore::Form_Load() {
  setWindowIcon(amb_.Principale()->windowIcon());
  CaricaLingua();
  AggiornaInfo();
  if (QScreen* schermo = QGuiApplication::primaryScreen())
    move(schermo->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void FrmArchivioDatiInstallatore::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  testi_ = LogicaArchivio::CaricaTesti(lingue.Dizionario);
  Testo(lab_id_title, testi_.TitoloId);
  Testo(lab_pccode_title, testi_.TitoloCodice);
  Testo(lab_data_title, testi_.TitoloData);
  Testo(lab_time_title, testi_.TitoloOra);
  Testo(lab_tipo_title, testi_.TitoloTipo);
  setWindowTitle(ModLingue::TestoSchermo(lingue.Font, testi_.Didascalia));
  // The font has to be applied before the column is laid out, since DisponiColonnaTipo measures
  // with the labels' fonts.
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
  DisponiColonnaTipo();
}

void FrmArchivioDatiInstallatore::DisponiColonnaTipo() {
  // Measured in the font the labels got, which is not the design's face where that is
  // not installed: the column grows to its widest text, and the erase buttons and the
  // window's right edge move out with it.
  const FontProgramma& f = amb_.Lingue.Font;
  int testo = QFontMetrics(lab_tipo_title->font()).horizontalAdvance(ModLingue::TestoSchermo(f, testi_.TitoloTipo));
  // The first row's label stands for all eight, which are created alike.
  const QFontMetrics riga(lab_tipo[0]->font());
  for (const std::string* t : {&testi_.TipoTaratura, &testi_.TipoParametri, &testi_.TipoVuoto, &testi_.TipoAltro})
    testo = std::max(testo, riga.horizontalAdvance(ModLingue::TestoSchermo(f, *t)));
  const int progetto = Twips::InPixel(COL_TIPO.larghezza);
  // Worked out from the design width, so repeated calls do not add up and a shorter language takes
  // the column back. With 89 design pixels, a text of 100 and a frame of 1, it is 100 + 2 + 8 - 89
  // = 21; a text that fits gives 0.
  allargamento_ = std::max(0, testo + 2 * lab_tipo[0]->frameWidth() + MARGINE_TIPO_PX - progetto);
  auto allarga = [&](QWidget* w) { w->resize(progetto + allargamento_, w->height()); };
  allarga(lab_tipo_title);
  for (QLabel* l : lab_tipo) allarga(l);
  const int xCancella = Twips::InPixel(X_CANCELLA) + allargamento_;
  for (PulsanteGsk* b : cmd_erase) b->move(xCancella, b->y());
  cmd_erase_all->move(xCancella, cmd_erase_all->y());
  setFixedSize(Twips::InPixel(LARGHEZZA_PROGETTO) + allargamento_, Twips::InPixel(ALTEZZA_PROGETTO));
  update();
}

void FrmArchivioDatiInstallatore::AggiornaInfo() {
  const ModArchivioDatiInstallatore::ArchivioInstallatore& a = amb_.ArchivioInstallatore;
  OrdineRighe = LogicaArchivio::Ordina(a);
  for (size_t r = 0; r < OrdineRighe.size(); ++r) {
    const LogicaArchivio::TestiRiga t =
        LogicaArchivio::Riga(static_cast<int32_t>(r), a[static_cast<size_t>(OrdineRighe[r])], testi_);
    Testo(lab_id[r], t.Id);
    Testo(lab_pccode[r], t.CodicePc);
    Testo(lab_data[r], t.Data);
    Testo(lab_time[r], t.Ora);
    Testo(lab_tipo[r], t.Tipo);
  }
}

void FrmArchivioDatiInstallatore::Cancella(int32_t indice) {
  ComandiPendenti& comandi = amb_.Comandi;
  // A click while a command is pending, or without FwDatiInstallatore, is dropped and not kept for
  // later, so this method does not change the stored index under a pending erase.
  if (comandi.SlotComandoPendente != 0 || !amb_.Globali.FwDatiInstallatore) return;
  amb_.Esecuzione.RecordArchivioDaCancellare = indice;
  comandi.RichiediComando(CP_CANCELLA_ARCHIVIO_INSTALLATORE, true);
}

void FrmArchivioDatiInstallatore::cmd_erase_Click(int riga) {
  if (riga < 0 || riga >= static_cast<int>(OrdineRighe.size())) return;
  Cancella(OrdineRighe[static_cast<size_t>(riga)]);
}

void FrmArchivioDatiInstallatore::cmd_erase_all_Click() { Cancella(-1); }

void FrmArchivioDatiInstallatore::Scarica() { close(); }

void FrmArchivioDatiInstallatore::closeEvent(QCloseEvent* evento) {
  // Undoes the setEnabled(false) of FrmError::ApriArchivio. Scarica and the title bar's close
  // button both come through here; without this line the main window would stay disabled.
  amb_.Principale()->setEnabled(true);
  QWidget::closeEvent(evento);
}

void FrmArchivioDatiInstallatore::paintEvent(QPaintEvent* evento) {
  QWidget::paintEvent(evento);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  // The right edge moves with the type column, which keeps the right margin of 7335 - 120 - 7095 =
  // 120 twips.
  p.drawRoundedRect(Twips::Rettangolo(120, 120, 7095, 4335).adjusted(0, 0, allargamento_, 0), 12, 12);
}
