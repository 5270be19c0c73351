/*
 * Shows the fault list with the state and two flags of each fault, and below it the service
 * counters with their restart buttons. Clicks on the grid, the clear button and the history button
 * only leave a mark; RichiediAggiornamentoErrori, run from AggiornaRealTime, acts on the marks and
 * posts commands when the command slot is free. The lower panel posts its writes at once through
 * ScriviBlocco2, which drops them when the slot is taken. VisualizzaErrori, AggiornaAbilitazioni
 * and AggiornaVisualizzazioni redraw from the block tables. Grid rows count from 1 in these
 * methods, and row r stands for fault r - 1.
 */
#include "main/pages/service/FrmError.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/pages/service/FrmArchivioDatiInstallatore.h"
#include "main/pages/service/LogicaErrori.h"
#include "main/startup/ApplicaFont.h"

using namespace LogicaErrori;

namespace {

constexpr uint32_t BIANCO = 0xFFFFFF;
constexpr uint32_t GRIGIO_STATO = 0xB5B5B5;
constexpr uint32_t ARANCIO_STATO = 0x70B0FF;
constexpr uint32_t AZZURRO = 0xFAD5C7;
constexpr uint32_t SFONDO_PAGINA = 0xDDDDDD;
constexpr uint32_t PANNELLO_ALTO = 0xCAA597;
constexpr uint32_t BORDO_PAGINA = 0x999999;

constexpr int RUOLO_IMMAGINE = Qt::UserRole;
constexpr int RUOLO_NOME_IMMAGINE = Qt::UserRole + 1;

QColor C(uint32_t bgr) { return Colori::ColoreQt(bgr); }

// The four flag pictures and the buttons' pictures, drawn here.
QPixmap Spia(int lato, int altezza, QColor pieno, bool acceso) {
  QPixmap p(lato, altezza);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Two pixels less than the shorter side leave room for the outline: a picture of 16 x 14 gets a
  // disc of 12, placed at 2, 1.
  const int d = std::min(lato, altezza) - 2;
  QRectF r((lato - d) / 2.0, (altezza - d) / 2.0, d, d);
  g.setPen(QPen(QColor(60, 60, 60), 1));
  g.setBrush(acceso ? pieno : QColor(230, 230, 230));
  g.drawEllipse(r);
  if (acceso) {
    g.setPen(QPen(Qt::white, std::max(1, d / 8)));
    g.drawLine(QPointF(r.left() + d * 0.28, r.center().y()), QPointF(r.center().x() - d * 0.05, r.bottom() - d * 0.28));
    g.drawLine(QPointF(r.center().x() - d * 0.05, r.bottom() - d * 0.28), QPointF(r.right() - d * 0.25, r.top() + d * 0.28));
  }
  return p;
}

// The pictures are drawn once, at the first call, which must come after the application object
// exists because QPixmap needs it. A name outside the four, such as "", gives a null pixmap, which
// the delegate does not paint; that is how a cell loses its picture.
const QPixmap& Immagine(const std::string& nome) {
  static const QPixmap on = Spia(Twips::InPixel(240), Twips::InPixel(210), QColor(0, 160, 60), true);
  static const QPixmap off = Spia(Twips::InPixel(240), Twips::InPixel(210), QColor(0, 160, 60), false);
  static const QPixmap backOn = Spia(Twips::InPixel(360), Twips::InPixel(360), QColor(30, 90, 200), true);
  static const QPixmap backOff = Spia(Twips::InPixel(360), Twips::InPixel(360), QColor(30, 90, 200), false);
  static const QPixmap nessuna;
  if (nome == "PctOn") return on;
  if (nome == "PctOff") return off;
  if (nome == "PctBackOn") return backOn;
  if (nome == "PctBackOff") return backOff;
  return nessuna;
}

// A round arrow (restart) or an open book (history) for the picture buttons.
QPixmap Pittogramma(bool libro) {
  QPixmap p(48, 48);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 60, 120), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (libro) {
    g.setBrush(QColor(255, 255, 255));
    g.drawRect(8, 10, 32, 30);
    g.drawLine(24, 10, 24, 40);
    for (int y : {18, 25, 32}) {
      g.drawLine(12, y, 20, y);
      g.drawLine(28, y, 36, y);
    }
  } else {
    // drawArc counts in sixteenths of a degree, counter-clockwise: it starts at 60 degrees and
    // sweeps 300, which leaves a gap of 60 at the upper right with the arrow head at its top end.
    g.drawArc(QRect(10, 10, 28, 28), 60 * 16, 300 * 16);
    QPainterPath punta;
    punta.moveTo(34, 4);
    punta.lineTo(38, 16);
    punta.lineTo(26, 14);
    punta.closeSubpath();
    g.setBrush(QColor(40, 60, 120));
    g.drawPath(punta);
  }
  return p;
}

// Paints the cell's picture centred over its background.
class DelegatoImmagini final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opzione, const QModelIndex& indice) const override {
    // The base class paints background, selection and text first, so cells without a picture look
    // as usual and a picture lies on top.
    QStyledItemDelegate::paint(p, opzione, indice);
    const QPixmap pixmap = indice.data(RUOLO_IMMAGINE).value<QPixmap>();
    if (pixmap.isNull()) return;
    const QRect r = opzione.rect;
    // QRect::center rounds down, hence the + 1: in a cell of 100 pixels from 0 the centre is 49,
    // and a picture of 16 starts at 49 - 8 + 1 = 42, with 42 pixels free on either side.
    p->drawPixmap(r.center().x() - pixmap.width() / 2 + 1, r.center().y() - pixmap.height() / 2 + 1, pixmap);
  }
};

}  // namespace

FrmError::FrmError(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmError"), amb_(ambiente) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, C(SFONDO_PAGINA));
  setPalette(pal);
  setAutoFillBackground(true);

  GrdErr = new QTableWidget(1, COLONNE_GRIGLIA, this);
  GrdErr->setObjectName("GrdErr");
  GrdErr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdErr->setSelectionMode(QAbstractItemView::SingleSelection);
  GrdErr->verticalHeader()->hide();
  // setItemDelegate does not take ownership; the grid, as parent, deletes the delegate.
  GrdErr->setItemDelegate(new DelegatoImmagini(GrdErr));
  GrdErr->setWordWrap(false);
  // CaricaLingua sets the text of these header items directly, so they must exist before it runs.
  for (int col = 0; col < COLONNE_GRIGLIA; ++col) GrdErr->setHorizontalHeaderItem(col, new QTableWidgetItem);
  QFont fontGriglia = GrdErr->font();
  fontGriglia.setPointSizeF(FONT_GRIGLIA_PROGETTO);
  GrdErr->setFont(fontGriglia);
  connect(GrdErr, &QTableWidget::cellClicked, this, [this](int r, int col) { GrdErr_Click(r + 1, col); });
  // A font size of 0 marks the grid: the font loop at the end of the constructor skips it, and
  // Sincronizza gives it the separately scaled grid size instead.
  Posto(GrdErr, 540, 540, 10920, 3615, 0);

  CmdErrInjCanc = new PulsanteGsk(this);
  CmdErrInjCanc->setObjectName("CmdErrInjCanc");
  CmdErrInjCanc->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
  // The tag is "0" at rest and "1" from the click until RichiediAggiornamentoErrori handles it.
  CmdErrInjCanc->Tag("0");
  connect(CmdErrInjCanc, &PulsanteGsk::Click, this, &FrmError::CmdErrInjCanc_Click);
  Posto(CmdErrInjCanc, 420, 4140, 2235, 510);

  cmd_history = new PulsanteGsk(this);
  cmd_history->setObjectName("cmd_history");
  cmd_history->Picture(Pittogramma(true));
  cmd_history->PictureSize(48);
  cmd_history->BackColor(AZZURRO);
  cmd_history->Tag("0");
  connect(cmd_history, &PulsanteGsk::Click, this, &FrmError::cmd_history_Click);
  Posto(cmd_history, 10500, 4380, 795, 795);

  auto casella = [&](const char* nome, int left, int top, int width, int height, bool centrata, uint32_t sfondo) {
    auto* t = new QLineEdit(this);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setFrame(false);
    if (centrata) t->setAlignment(Qt::AlignCenter);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, C(sfondo));
    t->setPalette(p);
    Posto(t, left, top, width, height);
    return t;
  };
  auto etichetta = [&](const char* nome, int left, int top, int width, int height) {
    auto* l = new QLabel(this);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Posto(l, left, top, width, height);
    return l;
  };
  auto riavvio = [&](const char* nome, int left, int top, void (FrmError::*clic)()) {
    auto* b = new PulsanteGsk(this);
    b->setObjectName(nome);
    b->Picture(Pittogramma(false));
    b->PictureSize(48);
    connect(b, &PulsanteGsk::Click, this, clic);
    Posto(b, left, top, 795, 435);
    return b;
  };
  LblTitolo = casella("LblTitolo", 2880, 4980, 6255, 375, true, BIANCO);
  LblTitolo->setFocusPolicy(Qt::ClickFocus);
  LblTGas = etichetta("LblTGas", 360, 5400, 3255, 435);
  TxtTGas = casella("TxtTGas", 3780, 5400, 1095, 435, true, AZZURRO);
  CmdTGas = riavvio("CmdTGas", 5040, 5400, &FrmError::CmdTGas_Click);
  LblTPetrol = etichetta("LblTPetrol", 360, 5880, 3255, 435);
  TxtTPetrol = casella("TxtTPetrol", 3780, 5880, 1095, 435, true, AZZURRO);
  CmdTPetrol = riavvio("CmdTPetrol", 5040, 5880, &FrmError::CmdTPetrol_Click);
  LblToService = etichetta("LblToService", 6120, 5400, 3315, 435);
  TxtToService = casella("TxtToService", 9600, 5400, 1095, 435, true, AZZURRO);
  TxtToService->installEventFilter(this);
  CmdToService = riavvio("CmdToService", 10860, 5400, &FrmError::CmdToService_Click);
  LblService = etichetta("LblService", 6120, 5880, 3315, 435);
  CmbService = new QComboBox(this);
  CmbService->setObjectName("CmbService");
  QPalette pc = CmbService->palette();
  pc.setColor(QPalette::Base, C(AZZURRO));
  pc.setColor(QPalette::Button, C(AZZURRO));
  CmbService->setPalette(pc);
  connect(CmbService, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbService_Click(); });
  Posto(CmbService, 9600, 5895, 2055, 405, 9.75, true);

  for (const PostoProgetto& p : posti_) {
    if (p.font <= 0) continue;
    QFont f("Comic Sans MS");
    f.setPointSizeF(p.font);
    f.setBold(true);
    p.controllo->setFont(f);
  }
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  CaricaLingua();
  RiempiCmbSwtch();
}

// The archive window has no Qt parent, so the page has to delete it; when none was opened, the
// pointer is null and nothing happens.
FrmError::~FrmError() { delete archivio_.data(); }

// Records the design geometry in twips as well as applying it: Sincronizza scales from these
// values, so repeated resizing does not add up rounding errors. A control placed without Posto
// would not be scaled.
void FrmError::Posto(QWidget* w, int left, int top, int width, int height, double font, bool combo) {
  posti_.push_back({w, left, top, width, height, font, combo});
  w->setGeometry(Twips::Rettangolo(left, top, width, height));
}

// ---- Texts and grid ----------------------------------------------------------------

void FrmError::ImpostaCella(int riga, int colonna, const std::string& testo) {
  // Creates the item on first use, so after this call the cell can be coloured or given a picture
  // directly.
  QTableWidgetItem* item = GrdErr->item(riga - 1, colonna);
  if (!item) {
    item = new QTableWidgetItem;
    GrdErr->setItem(riga - 1, colonna, item);
  }
  item->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, testo));
}

std::string FrmError::Cella(int riga, int colonna) const {
  const QTableWidgetItem* item = GrdErr->item(riga - 1, colonna);
  if (!item) return {};
  return ModLingue::TestoDaSchermo(amb_.Lingue.Font, item->text());
}

void FrmError::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const FontProgramma& font = amb_.Lingue.Font;
  auto testo = [&](std::string_view t) { return ModLingue::TestoSchermo(font, t); };
  const int16_t s = ModLingue::TrovaMarcatore(d, MARCATORE_SERVIZIO);
  auto vs = [&](int k) { return ModLingue::VoceDopoMarcatore(d, s, k); };
  LblTitolo->setText(testo(vs(1)));
  LblTGas->setText(testo(vs(2)));
  LblTPetrol->setText(testo(vs(3)));
  LblService->setText(testo(vs(4)));
  LblToService->setText(testo(vs(5)));
  for (PulsanteGsk* b : {CmdTGas, CmdTPetrol, CmdToService}) b->ToolTipText(vs(6));

  const std::optional<std::vector<VoceErrore>> tabella = TabellaErroriEcu(d);
  // Without a fault table the grid, its headings, the clear button's caption and the fonts stay as
  // they were; only the lower panel has the new texts.
  if (!tabella) return;
  GrdErr->setUpdatesEnabled(false);
  GrdErr->clearContents();
  GrdErr->setRowCount(std::max<int>(1, static_cast<int>(tabella->size())));
  for (int r = 1; r <= GrdErr->rowCount(); ++r) {
    const VoceErrore v = r <= static_cast<int>(tabella->size()) ? (*tabella)[static_cast<size_t>(r - 1)] : VoceErrore{};
    ImpostaCella(r, 1, v.Descrizione);
    // Columns 4 to 6 keep the fault's three state texts, from which VisualizzaErrori and
    // ClearErrori fill columns 2 and 3.
    for (int k = 0; k < 3; ++k) ImpostaCella(r, 4 + k, v.Stati[static_cast<size_t>(k)]);
    ImpostaCella(r, 0, EtichettaRiga(r));
    for (int col : {2, 3, 7, 8}) ImpostaCella(r, col, "");
    for (int col : {0, 1, 7, 8}) GrdErr->item(r - 1, col)->setBackground(C(BIANCO));
    GrdErr->item(r - 1, 2)->setBackground(C(GRIGIO_STATO));
    GrdErr->item(r - 1, 3)->setBackground(C(ARANCIO_STATO));
    for (int col : {7, 8}) GrdErr->item(r - 1, col)->setTextAlignment(Qt::AlignCenter);
    // An entry without a description is hidden, not left out, since the row number gives the
    // fault's position: with row 5 hidden, row 6 still stands for fault 5, counted from 0.
    GrdErr->setRowHidden(r - 1, v.Descrizione.empty());
  }
  const int16_t h = ModLingue::TrovaMarcatore(d, MARCATORE_PAGINA);
  auto vh = [&](int k) { return ModLingue::VoceDopoMarcatore(d, h, k); };
  GrdErr->horizontalHeaderItem(0)->setText("#");
  GrdErr->horizontalHeaderItem(1)->setText(testo(vh(1)));
  GrdErr->horizontalHeaderItem(2)->setText(testo(vh(2)));
  GrdErr->horizontalHeaderItem(3)->setText(testo(vh(3)));
  GrdErr->horizontalHeaderItem(8)->setText(testo(vh(7)));
  GrdErr->horizontalHeaderItem(7)->setText(testo(vh(8)));
  CmdErrInjCanc->Caption(vh(4));
  GrdErr->setUpdatesEnabled(true);
  ModMain::ApplicaFontForm(*this, font.Charset, font.Nome);
  // The new rows take their states at the next refresh.
  UltimaRispostaErrori.clear();
  // Makes Sincronizza run although the size is the same, so that the scaled font sizes are set
  // again after ApplicaFontForm.
  larghezzaDisposta_ = 0;
  Sincronizza();
}

void FrmError::RiempiCmbSwtch() {
  const std::optional<std::vector<std::string>> voci = VociIntervalli(amb_.Tabelle.RigheFileTabelle);
  if (!voci) return;
  intervalli_ = *voci;
  // While InAggiornamento is not 0, CmbService_Click does nothing. The earlier value is put back
  // at the end, so a refill inside another update does not lift that update's guard.
  const int16_t prima = InAggiornamento;
  InAggiornamento = -1;
  CmbService->clear();
  CmbService->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, amb_.Lingue.Voce(VOCE_NESSUN_INTERVALLO)));
  for (const std::string& v : intervalli_) CmbService->addItem(QString::fromStdString(v));
  InAggiornamento = prima;
}

// ---- States and flags ----------------------------------------------------------------

void FrmError::VisualizzaErrori() {
  const RecBloccoEcu& b4 = amb_.Modello.TabellaBlocchi[BLOCCO_ERRORI];
  // Compares the whole answer, so a tick leaves the grid alone while the faults are unchanged.
  // CaricaLingua empties UltimaRispostaErrori to force a redraw from any answer already held.
  if (b4.UltimaRisposta == UltimaRispostaErrori) return;
  GrdErr->setUpdatesEnabled(false);
  UltimaRispostaErrori = b4.UltimaRisposta;
  for (int r = 1; r <= GrdErr->rowCount(); ++r) {
    const std::array<std::string, 3> stati{Cella(r, 4), Cella(r, 5), Cella(r, 6)};
    const std::array<std::string, 2> t = TestiStatoFault(r - 1, b4, stati);
    ImpostaCella(r, 2, t[0]);
    ImpostaCella(r, 3, t[1]);
  }
  GrdErr->setUpdatesEnabled(true);
}

void FrmError::ClearErrori() {
  for (int r = 1; r <= GrdErr->rowCount(); ++r) {
    const std::string zero = Cella(r, 4);
    ImpostaCella(r, 2, zero);
    ImpostaCella(r, 3, zero);
  }
}

void FrmError::ImpostaImmagine(int riga, int colonna, const char* nome) {
  QTableWidgetItem* item = GrdErr->item(riga - 1, colonna);
  if (!item) return;
  QFont f = item->font();
  f.setBold(true);
  item->setFont(f);
  item->setData(RUOLO_IMMAGINE, Immagine(nome));
  item->setData(RUOLO_NOME_IMMAGINE, QString(nome));
  item->setToolTip(nome);
}

std::string FrmError::ImmagineCella(int riga, int colonna) const {
  const QTableWidgetItem* item = GrdErr->item(riga - 1, colonna);
  return item ? item->data(RUOLO_NOME_IMMAGINE).toString().toStdString() : std::string();
}

void FrmError::AggiornaAbilitazioni() {
  const RecBloccoEcu& b15 = amb_.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  GrdErr->setUpdatesEnabled(false);
  for (int r = 1; r <= GrdErr->rowCount(); ++r) {
    const std::optional<int32_t> elemento = ElementoFlag(r - 1, b15);
    const bool nascosta = GrdErr->isRowHidden(r - 1);
    const int32_t e = elemento ? b15.Valore(*elemento) : 0;
    // A visible row with a flag byte shows two pictures and no text; one without shows
    // TESTO_NON_DISPONIBILE and no picture; a hidden row shows neither. A byte of 1 gives PctOn in
    // column 8 and PctBackOff in column 7, a byte of 2 gives PctOff and PctBackOn.
    ImpostaCella(r, 8, nascosta || elemento ? "" : std::string(TESTO_NON_DISPONIBILE));
    ImpostaCella(r, 7, nascosta || elemento ? "" : std::string(TESTO_NON_DISPONIBILE));
    ImpostaImmagine(r, 8, nascosta || !elemento ? "" : (e & 1) ? "PctOn" : "PctOff");
    ImpostaImmagine(r, 7, nascosta || !elemento ? "" : (e & 2) ? "PctBackOn" : "PctBackOff");
  }
  GrdErr->setUpdatesEnabled(true);
}

bool FrmError::BloccoLetto(int32_t blocco) {
  // An empty UltimaRisposta means that the block has not answered yet, so its values cannot be the
  // base of a write. The refusal shows its message here, which is why callers make this their last
  // test.
  if (!amb_.Modello.TabellaBlocchi[static_cast<size_t>(blocco)].UltimaRisposta.empty()) return true;
  const int16_t h = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, MARCATORE_PAGINA);
  Messaggi::Mostra(ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, h, VOCE_PAGINA_DATI_NON_LETTI),
                   PulsantiMessaggio::Ok, IconaMessaggio::Informazione);
  return false;
}

void FrmError::GrdErr_Click(int riga, int colonna) {
  const RecBloccoEcu& b15 = amb_.Modello.TabellaBlocchi[BLOCCO_SERVIZIO];
  const std::optional<int32_t> elemento = riga >= 1 ? ElementoFlag(riga - 1, b15) : std::nullopt;
  std::optional<int32_t> nuovo =
      elemento ? NuovoValoreFlag(b15.Valore(*elemento), colonna) : std::optional<int32_t>{};
  // The new byte is built from the flags the ECU holds: not before they were read.
  if (nuovo && !BloccoLetto(BLOCCO_SERVIZIO)) nuovo.reset();
  // A click that gives no new value also withdraws an earlier one that was not posted yet.
  if (!nuovo) {
    TagGriglia.clear();
    ValoreAbilitazione = 0;
    ElementoAbilitazione = 0;
    return;
  }
  // Only noted here; RichiediAggiornamentoErrori posts it once the slot is free. Another click
  // before then replaces it, as there is room for one element and one value.
  TagGriglia = "1";
  ElementoAbilitazione = *elemento;
  ValoreAbilitazione = *nuovo;
}

// ---- Refresh tick ------------------------------------------------------------------------

void FrmError::ApriArchivio() {
  // Created at the first opening and then reused; Form_Load runs each time, so language, rows and
  // position are fresh.
  if (!archivio_) archivio_ = new FrmArchivioDatiInstallatore(amb_);
  archivio_->Form_Load();
  archivio_->show();
  archivio_->raise();
  archivio_->AggiornaInfo();
  // The closeEvent of the archive window enables it again.
  amb_.Principale()->setEnabled(false);
}

void FrmError::RichiediAggiornamentoErrori() {
  ComandiPendenti& comandi = amb_.Comandi;
  if (cmd_history->Tag() == "1") {
    cmd_history->Tag("0");
    ApriArchivio();
  }
  const double adesso = ModGlobFunct::LeggiTempoMicrosecondi();
  // With the slot taken, the due time is not moved on, so the read is made at the first tick that
  // finds the slot free.
  if (adesso > ProssimaLetturaErrori && comandi.SlotComandoPendente == 0) {
    comandi.RichiediComando(CP_LEGGI_ERRORI, false);
    ProssimaLetturaErrori = adesso + INTERVALLO_LETTURA_US;
  }
  if (CmdErrInjCanc->Tag() == "1") {
    // The tag stays "1", so the clear is tried again at the next tick; a waiting grid write stays
    // behind it until then.
    if (comandi.SlotComandoPendente != 0) return;
    // Put back before the outcome is chosen, so one press gives either one command or one message:
    // the clear is posted only with bit 0 of FLAG01_0 set.
    CmdErrInjCanc->Tag("0");
    if (amb_.Modello.Valore(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0) & 1)
      comandi.RichiediComando(CP_CANCELLA_ERRORI, true);
    else
      Messaggi::Mostra(amb_.Lingue.Voce(VOCE_QUADRO_SPENTO), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    return;
  }
  // With the slot taken the mark stays for a later tick. The write list is filled before its
  // command is posted, and the mark goes only after that.
  if (!TagGriglia.empty() && comandi.SlotComandoPendente == 0) {
    comandi.ListaScritturaBlocco15 = ListaScrittura{RecScrittura{ValoreAbilitazione, ElementoAbilitazione, 0}};
    comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
    TagGriglia.clear();
  }
}

void FrmError::CmdErrInjCanc_Click() { CmdErrInjCanc->Tag("1"); }
void FrmError::cmd_history_Click() { cmd_history->Tag("1"); }

// ---- Lower panel -------------------------------------------------------------------------

void FrmError::AggiornaVisualizzazioni(bool tutto) {
  const RecBloccoEcu& b2 = amb_.Modello.TabellaBlocchi[BLOCCO_STATO];
  const TestiContatori t = Contatori(b2);
  tagTGas_ = t.Gas;
  if (TxtTGas->text().toStdString() != tagTGas_) TxtTGas->setText(QString::fromStdString(tagTGas_));
  tagTPetrol_ = t.Benzina;
  if (TxtTPetrol->text().toStdString() != tagTPetrol_) TxtTPetrol->setText(QString::fromStdString(tagTPetrol_));
  TxtToService->setText(QString::fromStdString(t.AlService));
  // The tick stops here, so the combo box is not set back while the user is choosing and the focus
  // stays where it is.
  if (!tutto) return;
  InAggiornamento = -1;
  const std::optional<int32_t> indice = IndiceIntervallo(b2.Valore(ElementiBlocchi::Stato::INTERVALLO_SERVICE), intervalli_);
  // An interval that is not found, or an index beyond the list, leaves the combo box without a
  // selection.
  CmbService->setCurrentIndex(indice && *indice < CmbService->count() ? *indice : -1);
  if (isVisible()) LblTitolo->setFocus();
  InAggiornamento = 0;
}

void FrmError::ScriviBlocco2(const ListaScrittura& lista) {
  ComandiPendenti& comandi = amb_.Comandi;
  // A taken slot drops the press, unlike the tagged buttons, which wait. The test also keeps the
  // write list of a pending command from being overwritten.
  if (comandi.SlotComandoPendente != 0) return;
  comandi.ListaScritturaBlocco2 = lista;
  comandi.RichiediComando(CP_SCRIVI_BLOCCO2, true);
}

void FrmError::CmdTGas_Click() { ScriviBlocco2(ScritturaRiavvioGas()); }
void FrmError::CmdTPetrol_Click() { ScriviBlocco2(ScritturaRiavvioBenzina()); }
void FrmError::CmdToService_Click() {
  // The slot is tested first, so a press that would be dropped shows no message. The block must
  // have been read because the write is built from its service interval; the gas and petrol
  // restarts need no such value.
  if (amb_.Comandi.SlotComandoPendente != 0 || !BloccoLetto(BLOCCO_STATO)) return;
  ScriviBlocco2(ScritturaRiavvioService(amb_.Modello.Valore(BLOCCO_STATO, ElementiBlocchi::Stato::INTERVALLO_SERVICE)));
}

void FrmError::CmbService_Click() {
  if (InAggiornamento != 0) return;
  const int i = CmbService->currentIndex();
  // The index may equal the number of intervals because of the extra first entry: with 3
  // intervals, 0 to 3 are valid, 0 means 0 hours and 3 reads intervalli_[2]. A text from which
  // OreIntervallo gets no hours writes nothing.
  if (i < 0 || i > static_cast<int>(intervalli_.size())) return;
  const std::optional<int32_t> ore = i == 0 ? 0 : OreIntervallo(intervalli_[static_cast<size_t>(i - 1)]);
  if (!ore) return;
  ScriviBlocco2(ScritturaIntervallo(*ore));
}

// ---- Page role ---------------------------------------------------------------------------

void FrmError::PreparaPagina() {
  AggiornaAbilitazioni();
  cmd_history->Visible(amb_.Globali.FwDatiInstallatore);
  AggiornaVisualizzazioni(true);
}

void FrmError::BloccoAggiornato(int32_t blocco) {
  switch (blocco) {
    case BLOCCO_ERRORI: VisualizzaErrori(); break;
    case BLOCCO_STATO: AggiornaVisualizzazioni(true); break;
    case BLOCCO_SERVIZIO:
      AggiornaAbilitazioni();
      AggiornaVisualizzazioni(true);
      break;
    default: break;
  }
}

void FrmError::AggiornaRealTime() {
  VisualizzaErrori();
  RichiediAggiornamentoErrori();
  AggiornaVisualizzazioni(false);
}

// Closing the archive window along with the page also enables the main window again.
void FrmError::Form_Unload() { ArchivioScarica(); }

void FrmError::ArchivioAggiornaInfo() {
  if (archivio_ && archivio_->isVisible()) archivio_->AggiornaInfo();
}

void FrmError::ArchivioScarica() {
  if (archivio_) archivio_->Scarica();
}

bool FrmError::eventFilter(QObject* oggetto, QEvent* evento) {
  // The read-only box passes the focus on to its restart button; the event itself still goes to
  // the base class.
  if (oggetto == TxtToService && evento->type() == QEvent::FocusIn) CmdToService->setFocus();
  return FormPagina::eventFilter(oggetto, evento);
}

// ---- Layout ------------------------------------------------------------------------------

void FrmError::Sincronizza() {
  const int32_t w = Twips::DaPixel(width());
  const int32_t h = Twips::DaPixel(height());
  // Nothing to do for an empty size or for one already laid out; CaricaLingua zeroes
  // larghezzaDisposta_ to get past this test.
  if (w <= 0 || h <= 0 || (w == larghezzaDisposta_ && h == altezzaDisposta_)) return;
  larghezzaDisposta_ = w;
  altezzaDisposta_ = h;
  const double rw = static_cast<double>(w) / LarghezzaPrecedente;
  FattoreScala = static_cast<float>(rw);
  // The grid's font size is kept unrounded and multiplied by the change since the last layout: a
  // width halved and then doubled gives 0.5 * 2 = 1, so the size comes back.
  DimensioneFontGriglia *= rw;
  LarghezzaPrecedente = w;
  AltezzaPrecedente = h;
  const double sx = static_cast<double>(w) / LARGHEZZA_PROGETTO;
  const double sy = static_cast<double>(h) / ALTEZZA_PROGETTO;
  for (const PostoProgetto& p : posti_) {
    // A combo box keeps its height; only its place, width and font follow the page.
    const int altezza = p.combo ? Twips::DaPixel(p.controllo->height()) : static_cast<int>(p.height * sy);
    p.controllo->setGeometry(Twips::Rettangolo(static_cast<int>(p.left * sx), static_cast<int>(p.top * sy),
                                               static_cast<int>(p.width * sx), altezza));
    QFont f = p.controllo->font();
    if (p.font > 0) {
      f.setPointSize(std::max(1, static_cast<int>(Numeri::ArrotondaPari(p.font * sx))));
    } else {
      f.setPointSize(LogicaErrori::DimensioneFontGriglia(DimensioneFontGriglia));
    }
    p.controllo->setFont(f);
  }
  // Done after the loop, since the widths are worked out from the grid's new width. A width of 0
  // hides the column.
  const std::array<int32_t, COLONNE_GRIGLIA> larghezze = LarghezzeColonne(Twips::DaPixel(GrdErr->width()));
  for (int col = 0; col < COLONNE_GRIGLIA; ++col) {
    GrdErr->setColumnWidth(col, Twips::InPixel(larghezze[static_cast<size_t>(col)]));
    GrdErr->setColumnHidden(col, larghezze[static_cast<size_t>(col)] == 0);
  }
}

void FrmError::paintEvent(QPaintEvent* evento) {
  FormPagina::paintEvent(evento);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double sx = static_cast<double>(width()) / Twips::InPixel(LARGHEZZA_PROGETTO);
  const double sy = static_cast<double>(height()) / Twips::InPixel(ALTEZZA_PROGETTO);
  // Scales a design rectangle by the page's ratios, so the panels stay behind the controls placed
  // by Sincronizza.
  auto posto = [&](int l, int t, int w, int h) {
    const QRect r = Twips::Rettangolo(l, t, w, h);
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
  };
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(C(BIANCO));
  p.drawRoundedRect(posto(180, 4860, 11655, 2055), 10, 10);
  p.setBrush(C(PANNELLO_ALTO));
  p.drawRoundedRect(posto(180, 180, 11655, 4515), 10, 10);
  // Drawn after both panels because it overlaps them: it runs from 4320 to 5235, while the upper
  // panel ends at 4695 and the lower one starts at 4860. It leaves 60 twips round the history
  // button and is left out when that button is hidden.
  if (cmd_history->Visible()) {
    p.setBrush(C(AZZURRO));
    p.drawRoundedRect(posto(10440, 4320, 915, 915), 8, 8);
  }
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(posto(6000, 5340, 15, 1515).topLeft(), posto(6000, 5340, 15, 1515).bottomLeft());
  // Without a brush the page border is only an outline; filled, it would cover the panels just
  // drawn.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(C(BORDO_PAGINA), 3));
  p.drawRect(posto(0, 0, 12000, 7000));
}
