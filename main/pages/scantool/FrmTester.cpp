/*
 * Shows the scan tool window, a grid of PIDs or results under a row of view buttons. A button
 * click chooses a view and, where the ECU must be asked, leaves a mark in Tag; GestioneRichieste
 * later passes the marks on once the command slot is free. Whoever carries out a request writes
 * its results through the object that Richieste returns, which leads back to this window's grid,
 * message boxes and tables. Column 3 of the grid holds a row's index into TabellaPid, and the key,
 * mouse and value code all find their record through it. TabellaPid, the block table and the
 * command data are shared between these steps.
 */
#include "main/pages/scantool/FrmTester.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

#include "common/ServizioMessaggi.h"
#include "common/platform/Shell.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"

namespace {

// The lowest byte is red and the third is blue, the reverse of the usual RGB notation: 0x00C0FFFF
// becomes red 255, green 255, blue 192, a pale yellow.
QColor Colore(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The grid's pictures: the on/off switch of a PID (a ringed one for the PIDs the
// installer cannot switch) and the closed/open mark of a group.
QPixmap Immagine(ModTester::ImmagineCella i) {
  using ModTester::ImmagineCella;
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (i) {
    case ImmagineCella::Acceso:
    case ImmagineCella::AccesoFisso:
    case ImmagineCella::Spento:
    case ImmagineCella::SpentoFisso: {
      // The fill tells on from off and the pen tells fixed from switchable, so four cell values
      // come from two independent tests.
      const bool acceso = i == ImmagineCella::Acceso || i == ImmagineCella::AccesoFisso;
      const bool fisso = i == ImmagineCella::AccesoFisso || i == ImmagineCella::SpentoFisso;
      g.setPen(QPen(fisso ? QColor(200, 0, 0) : QColor(60, 60, 60), fisso ? 2 : 1));
      g.setBrush(acceso ? QColor(0, 200, 0) : QColor(170, 170, 170));
      g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
      break;
    }
    case ImmagineCella::AlberoChiuso:
    case ImmagineCella::AlberoAperto:
      g.setPen(QColor(60, 60, 60));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(3.5, 3.5, 9, 9));
      g.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
      // The second stroke turns the minus of an open group into the plus of a closed one.
      if (i == ImmagineCella::AlberoChiuso) g.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
      break;
    default: break;
  }
  return p;
}

// The report button's picture: a page with lines.
QPixmap ImmagineReport() {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(40, 40, 40));
  g.setBrush(Qt::white);
  g.drawRect(5, 2, 14, 19);
  g.setPen(QColor(30, 90, 200));
  for (int y = 6; y <= 17; y += 3) g.drawLine(8, y, 16, y);
  return p;
}

Qt::Alignment Allineamento(ModTester::AllineamentoCella a) {
  switch (a) {
    case ModTester::AllineamentoCella::Centro: return Qt::AlignCenter;
    case ModTester::AllineamentoCella::Destra: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

// ---- The grid and the boxes -------------------------------------------------------------

// The flex grid over a QTableWidget. Grid row 0, the fixed header row, is the table's
// header, so it stays in view while the rows scroll; grid row r >= 1 is table row r - 1.
class FrmTester::Griglia_ final : public ModTester::GrigliaRisultati {
 public:
  // Only references are kept, so the table and the font record must outlive the adapter.
  Griglia_(QTableWidget& t, const FontProgramma& f) : t_(t), font_(f) {}
  void Svuota() override {
    // Only texts and icons are cleared. Row and column counts, hidden rows and the selection stay
    // as they were, and cells that were never written have no item to clear.
    for (int c = 0; c < t_.columnCount(); ++c)
      if (QTableWidgetItem* i = t_.horizontalHeaderItem(c)) {
        i->setText({});
        i->setIcon({});
      }
    for (int r = 0; r < t_.rowCount(); ++r)
      for (int c = 0; c < t_.columnCount(); ++c)
        if (QTableWidgetItem* i = t_.item(r, c)) {
          i->setText({});
          i->setIcon({});
        }
  }
  void Ridisegno(bool attivo) override { t_.setUpdatesEnabled(attivo); }
  // A column the grid gains has an empty header, as a flex grid's new cell (the table
  // would show its column number there).
  void ImpostaColonne(int32_t n) override {
    t_.setColumnCount(n);
    for (int c = 0; c < t_.columnCount(); ++c)
      if (!t_.horizontalHeaderItem(c)) t_.setHorizontalHeaderItem(c, new QTableWidgetItem);
  }
  void ImpostaRighe(int32_t n) override {
    const int prima = t_.rowCount();
    // The count passed in includes the header row: 5 gives four table rows, and 0 or 1 gives none.
    t_.setRowCount(std::max(0, n - 1));
    // Only rows gained by this call are shown explicitly; a row that was already there keeps its
    // hidden state.
    for (int r = prima; r < t_.rowCount(); ++r) t_.setRowHidden(r, false);
  }
  int32_t NumeroRighe() const override { return t_.rowCount() + 1; }
  int32_t NumeroColonne() const override { return t_.columnCount(); }
  int32_t Larghezza() const override { return Twips::DaPixel(t_.width()); }
  void LarghezzaColonna(int32_t c, int32_t twips) override { t_.setColumnWidth(c, Twips::InPixel(twips)); }
  void Testo(int32_t r, int32_t c, const std::string& testo, ModTester::AllineamentoCella a) override {
    QTableWidgetItem* i = Cella(r, c);
    if (!i) return;
    // Text is converted for the program font on the way in and converted back by TestoCella, so
    // callers see program text on both sides.
    i->setText(ModLingue::TestoSchermo(font_, testo));
    i->setTextAlignment(Allineamento(a));
  }
  // The alignment argument is ignored, because the icon is set on the item without any placement
  // of its own.
  void Immagine(int32_t r, int32_t c, ModTester::ImmagineCella im, ModTester::AllineamentoCella) override {
    if (QTableWidgetItem* i = Cella(r, c))
      i->setIcon(im == ModTester::ImmagineCella::Nessuna ? QIcon() : QIcon(::Immagine(im)));
  }
  void NascondiRiga(int32_t r) override {
    if (r >= 1) t_.setRowHidden(r - 1, true);
  }
  // Before any choice the current row is the first below the header, as in a flex grid.
  int32_t RigaCorrente() const override { return t_.currentRow() < 0 ? 1 : t_.currentRow() + 1; }
  int32_t RigaFineSelezione() const override {
    // Only the first selected range counts; without a selection, the end row is the current row.
    const auto s = t_.selectedRanges();
    return s.isEmpty() ? RigaCorrente() : s.front().bottomRow() + 1;
  }
  void Seleziona(int32_t r, int32_t c, int32_t rf, int32_t cf) override {
    // A start cell outside the data rows changes nothing, while the end cell is clamped into the
    // grid instead. In a grid of 4 columns, a call with r 5, c 0, rf 2, cf 9 selects table rows 1
    // to 4 and columns 0 to 3.
    if (r < 1 || r > t_.rowCount() || c < 0 || c >= t_.columnCount()) return;
    // NoUpdate moves the current cell without touching the selection, which is then cleared and
    // built anew as one range. RigaCorrente therefore reports r even when the range runs upwards
    // from it.
    t_.setCurrentCell(r - 1, c, QItemSelectionModel::NoUpdate);
    t_.clearSelection();
    rf = std::clamp(rf, 1, t_.rowCount());
    cf = std::clamp(cf, 0, t_.columnCount() - 1);
    t_.setRangeSelected(QTableWidgetSelectionRange(std::min(r, rf) - 1, std::min(c, cf), std::max(r, rf) - 1,
                                                   std::max(c, cf)),
                        true);
  }
  std::string TestoCella(int32_t r, int32_t c) const override {
    const QTableWidgetItem* i = nullptr;
    // Row 0 reads the header item and other rows read the table one row higher. A cell outside the
    // grid, or one never written, reads as empty text.
    if (c >= 0 && c < t_.columnCount()) i = r == 0 ? t_.horizontalHeaderItem(c) : r <= t_.rowCount() ? t_.item(r - 1, c) : nullptr;
    return i ? ModLingue::TestoDaSchermo(font_, i->text()) : std::string();
  }
  bool RigaVisibile(int32_t r) const override { return r == 0 || (r >= 1 && r <= t_.rowCount() && !t_.isRowHidden(r - 1)); }

 private:
  QTableWidgetItem* Cella(int32_t r, int32_t c) {
    // Returns null outside the grid, which Testo and Immagine take as nothing to do. Inside it, a
    // missing item is created on first writing and handed to the table, which then owns it.
    if (c < 0 || c >= t_.columnCount() || r < 0 || r > t_.rowCount()) return nullptr;
    if (r == 0) {
      QTableWidgetItem* i = t_.horizontalHeaderItem(c);
      if (!i) {
        i = new QTableWidgetItem;
        t_.setHorizontalHeaderItem(c, i);
      }
      return i;
    }
    QTableWidgetItem* i = t_.item(r - 1, c);
    if (!i) {
      i = new QTableWidgetItem;
      // Leaving out the editable flag keeps the cell read-only while it can still be selected.
      i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      t_.setItem(r - 1, c, i);
    }
    return i;
  }
  QTableWidget& t_;
  const FontProgramma& font_;
};

class FrmTester::Casella_ final : public ModTester::CasellaTester {
 public:
  // davanti: the box that stays in front of this one (the message over its backing box).
  Casella_(QLabel& l, const FontProgramma& f, uint32_t sfondo, uint32_t testo, QWidget* davanti = nullptr)
      : l_(l), font_(f), sfondo_(sfondo), davanti_(davanti) {
    l_.setAutoFillBackground(true);
    QPalette p = l_.palette();
    p.setColor(QPalette::WindowText, Colore(testo));
    l_.setPalette(p);
    Sfondo(sfondo);
  }
  void Testo(const std::string& t) override {
    l_.setText(ModLingue::TestoSchermo(font_, t));
    // repaint draws at once instead of waiting for the event loop, so a message appears even if
    // the caller goes on working without returning to it.
    l_.repaint();
  }
  void Visibile(bool v) override {
    l_.setVisible(v);
    if (!v) return;
    // Raising this box could cover the one that belongs in front, so that one is raised again
    // straight after.
    l_.raise();
    if (davanti_) davanti_->raise();
  }
  uint32_t Sfondo() const override { return sfondo_; }
  void Sfondo(uint32_t c) override {
    sfondo_ = c;
    QPalette p = l_.palette();
    p.setColor(QPalette::Window, Colore(c));
    l_.setPalette(p);
    l_.repaint();
  }

 private:
  QLabel& l_;
  const FontProgramma& font_;
  uint32_t sfondo_;
  QWidget* davanti_;
};

// ---- Helpers of the module --------------------------------------------------------------

int32_t ModTester::TrovaVoceDizionario(const ClsLingue& d, int16_t lingua, const std::string& testo) {
  // The result is the entry after the marker, not the marker itself: a marker at 300 gives 301,
  // and Voce(2) then reads entry 303. The first match wins, and -1 means that the language has no
  // marker.
  for (int32_t k = 0; k <= d.UboundVoci(); ++k)
    if (d.VoceDizionario(lingua, static_cast<int16_t>(k)) == testo) return k + 1;
  return -1;
}

std::string ModTester::EstraiNomeFile(const std::string& percorso) {
  // Only the backslash separates folders: "BIN\SelPar.ini" gives "SelPar.ini", a path without one
  // comes back whole, and a path ending in one gives empty text.
  const size_t b = percorso.rfind('\\');
  return b == std::string::npos ? percorso : percorso.substr(b + 1);
}

// ---- The window --------------------------------------------------------------------------

FrmTester::FrmTester(const AmbientePagina& ambiente, QWidget* principale)
    : QWidget(principale, Qt::Window), amb_(ambiente) {
  setObjectName("FrmTester");
  // Closing only hides the window; its grid, tables and request object live on until the owner
  // deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colore(SFONDO));
  setPalette(pal);
  setAutoFillBackground(true);

  auto pulsante = [this](const char* nome, const char* testo, int left, int width) {
    auto* b = new QPushButton(testo, this);
    b->setObjectName(nome);
    QFont f("Arial");
    f.setPointSize(9);
    f.setBold(true);
    b->setFont(f);
    b->setGeometry(Twips::Rettangolo(left, 60, width, 495));
    // The buttons never take the keyboard focus, so after a click the space bar still reaches the
    // grid and does not press the button again.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  CmdSelPid = pulsante("CmdSelPid", "*** SEL", 60, 1215);
  CmdvalPid = pulsante("CmdvalPid", "*** PID", 1320, 1215);
  CmdFreeze = pulsante("CmdFreeze", "*** FREEZE", 2580, 1215);
  CmdError = pulsante("CmdError", "*** ERRORS", 3840, 1215);
  CmdHide = pulsante("CmdHide", "*** HIDE", 5100, 1215);
  CmdVin = pulsante("CmdVin", "*** VIN", 6360, 1215);
  CmdClearMil = pulsante("CmdClearMil", "*** ERASE", 7620, 1215);
  Command1 = pulsante("Command1", "", 8880, 615);
  Command1->setIcon(QIcon(ImmagineReport()));
  Command1->setIconSize(QSize(24, 24));
  for (QPushButton* b : {CmdSelPid, CmdvalPid, CmdFreeze, CmdError, CmdHide, CmdVin, CmdClearMil})
    ColoraPulsante(*b, SFONDO);
  ColoraPulsante(*Command1, 0x00C0C0C0);

  GrdPid = new QTableWidget(this);
  GrdPid->setObjectName("GrdPid");
  GrdPid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  GrdPid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  GrdPid->horizontalHeader()->setHighlightSections(false);
  GrdPid->verticalHeader()->hide();
  GrdPid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdPid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  GrdPid->setGeometry(Twips::Rettangolo(60, 660, 9435, 5415));
  // Both filters are needed: key releases arrive at the table itself, mouse presses at its
  // viewport.
  GrdPid->installEventFilter(this);
  GrdPid->viewport()->installEventFilter(this);

  // Created from 1 down to 0 because a later sibling lies above an earlier one, which puts the
  // message over its backing box from the start.
  for (int k = 1; k >= 0; --k) {
    TxtMsg[k] = new QLabel(this);
    TxtMsg[k]->setObjectName(QString("TxtMsg%1").arg(k));
    TxtMsg[k]->setAlignment(Qt::AlignCenter);
    TxtMsg[k]->setWordWrap(true);
    TxtMsg[k]->hide();
  }
  QFont fm("Arial");
  fm.setPointSize(12);
  fm.setBold(true);
  TxtMsg[0]->setFont(fm);
  TxtMsg[0]->setGeometry(Twips::Rettangolo(2640, 2520, 3255, 795));
  TxtMsg[1]->setGeometry(Twips::Rettangolo(2640, 2400, 3255, 795));

  // Both fields start hidden and are shown or hidden by Shift+P. Their key releases go through
  // eventFilter, where Enter submits them.
  auto campo = [this](const char* nome, int top, uint32_t sfondo) {
    auto* t = new QLineEdit("0", this);
    t->setObjectName(nome);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Colore(sfondo));
    t->setPalette(p);
    t->setGeometry(Twips::Rettangolo(360, top, 3795, 285));
    t->hide();
    t->installEventFilter(this);
    return t;
  };
  TxtTarget = campo("TxtTarget", 5280, 0x00C0FFC0);
  TxtPrio = campo("TxtPrio", 5640, 0x00C0FFFF);

  const FontProgramma& font = amb_.Lingue.Font;
  // The adapters must exist before the load steps further down, since SelezionaVista fills the
  // grid through griglia_.
  griglia_ = std::make_unique<Griglia_>(*GrdPid, font);
  caselle_[0] = std::make_unique<Casella_>(*TxtMsg[0], font, SFONDO_MESSAGGIO, TESTO_MESSAGGIO);
  // Text and background share one colour, so this box is a plain coloured area; TxtMsg[0] is named
  // as the box to keep in front.
  caselle_[1] = std::make_unique<Casella_>(*TxtMsg[1], font, CORNICE_MESSAGGIO, CORNICE_MESSAGGIO, TxtMsg[0]);

  connect(CmdSelPid, &QPushButton::clicked, this, [this] { CmdSelPid_Click(); });
  connect(CmdvalPid, &QPushButton::clicked, this, [this] { CmdvalPid_Click(); });
  connect(CmdFreeze, &QPushButton::clicked, this, [this] { CmdFreeze_Click(); });
  connect(CmdError, &QPushButton::clicked, this, [this] { CmdError_Click(); });
  connect(CmdHide, &QPushButton::clicked, this, [this] { CmdHide_Click(); });
  connect(CmdVin, &QPushButton::clicked, this, [this] { CmdVin_Click(); });
  connect(CmdClearMil, &QPushButton::clicked, this, [this] { CmdClearMil_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(GrdPid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { GrdPid_DblClick(); });

  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));

  // Form_Load.
  if (QWidget* p = amb_.Principale()) setWindowIcon(p->windowIcon());
  FileSelezionePid = amb_.CartellaRadice + "\\BIN\\SelPar.ini";
  VisualizzazioneDaAggiornare = false;
  // Must come before the first SelezionaVista: it finds the dictionary offset, without which the
  // grid titles from Titoli would be empty.
  CaricaLingua();
  const ClsLingue& d = amb_.Lingue.Dizionario;
  ColonnaLingua = ModTester::CaricaColonnaLingua("", amb_.CartellaRadice, d.Sigla(d.IdLingua()));
  std::string percorso;
  ModTester::CaricaDescrizioniPid(TabellaPid, percorso, amb_.CartellaRadice);
  // The same string serves three loaders, and emptying it in between keeps the path of one from
  // reaching the next.
  percorso.clear();
  ModTester::CaricaDescrizioniDtc(DescrizioniDtc, percorso, amb_.CartellaRadice);
  percorso.clear();
  ModTester::CaricaDescrizioniInfo(TabellaTipiInfo, percorso, amb_.CartellaRadice);
  // The table is brought in line with the block before it is written to the selection file and
  // shown, so both start from the same state.
  ModTester::AggiornaPidSupportati(Blocco(BLOCCO_OBD_DAT3), TabellaPid);
  ModTester::ScriviSelezionePid(FileSelezionePid, TabellaPid);
  SelezionaVista(LogicaTester::VISTA_SELEZIONE);
  // Raised last, so that the first free call of GestioneRichieste fills the two hidden fields
  // before it looks at any button.
  VisualizzazioneDaAggiornare = true;
  // -1 marks the window as open in the shared data, and closeEvent sets it back to 0.
  amb_.Dati.TesterAperto = -1;
}

// What the executor's car services work on (codes 90..95).
class FrmTester::Richieste_ final : public ModTester::FinestraRichieste {
 public:
  // Every call goes straight through to the window and nothing is copied, so a change of view or
  // table is seen at once. The window owns this object, hence the plain reference.
  explicit Richieste_(FrmTester& f) : f_(f) {}
  ModTester::GrigliaRisultati& Griglia() override { return f_.Griglia(); }
  ModTester::CasellaTester& Messaggio() override { return f_.Casella(0); }
  ModTester::CasellaTester& Sfondo() override { return f_.Casella(1); }
  std::string Voce(int32_t n) const override { return f_.Voce(n); }
  ModTester::TabellaPid& Pid() override { return f_.TabellaPid; }
  const std::vector<std::string>& DescrizioniDtc() const override { return f_.DescrizioniDtc; }
  const ModTester::TabellaTipiInfo& TipiInfo() const override { return f_.TabellaTipiInfo; }
  int32_t ColonnaLingua() const override { return f_.ColonnaLingua; }
  ModTester::TitoliGriglia Titoli() const override { return f_.Titoli(); }

 private:
  FrmTester& f_;
};

// Only its close lowers the open flag: deleted with the main window, the session it
// would write to may be gone already.
FrmTester::~FrmTester() = default;

ModTester::GrigliaRisultati& FrmTester::Griglia() { return *griglia_; }
// Any index other than 0 leads to the backing box, so no value can reach outside the two boxes.
ModTester::CasellaTester& FrmTester::Casella(int indice) { return *caselle_[indice == 0 ? 0 : 1]; }

std::string FrmTester::Voce(int32_t n) const {
  // Without the marker in the current language the offset is -1 and every entry reads as empty,
  // instead of text taken from an unrelated place in the dictionary.
  if (OffsetLinguaTester < 0) return {};
  const ClsLingue& d = amb_.Lingue.Dizionario;
  return d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(OffsetLinguaTester + n));
}

void FrmTester::Mostra(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Informazione, amb_.Titolo());
}

void FrmTester::ColoraPulsante(QPushButton& b, uint32_t colore) {
  QPalette p = b.palette();
  p.setColor(QPalette::Button, Colore(colore));
  b.setPalette(p);
  b.setAutoFillBackground(true);
  // The colour is also kept as a property of the button, in the same byte order as the constants,
  // so it can be read back without taking the palette apart.
  b.setProperty("Sfondo", static_cast<uint>(colore));
}

void FrmTester::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  // Must run before the captions are set, because Voce counts from this offset.
  OffsetLinguaTester = ModTester::TrovaVoceDizionario(d, d.IdLingua(), LogicaTester::MARCATORE);
  const FontProgramma& f = amb_.Lingue.Font;
  setWindowTitle(ModLingue::TestoSchermo(f, d.VoceDizionario(0, 0) + VERSIONE));
  auto testo = [&](QPushButton* b, int32_t voce) { b->setText(ModLingue::TestoSchermo(f, Voce(voce))); };
  testo(CmdSelPid, LogicaTester::VOCE_SEL);
  testo(CmdvalPid, LogicaTester::VOCE_PID);
  testo(CmdFreeze, LogicaTester::VOCE_FREEZE);
  testo(CmdError, LogicaTester::VOCE_ERRORI);
  testo(CmdVin, LogicaTester::VOCE_VIN);
  testo(CmdClearMil, LogicaTester::VOCE_CANCELLA);
  testo(CmdHide, LogicaTester::VOCE_PENDENTI);
  ModMain::ApplicaFontForm(*this, f.Charset, f.Nome);
}

ModTester::TitoliGriglia FrmTester::Titoli() const {
  return {Voce(LogicaTester::VOCE_TITOLO_PID), Voce(LogicaTester::VOCE_TITOLO_DESCRIZIONE)};
}

void FrmTester::SelezionaVista(int32_t vista) {
  // Stored first, because RicaricaLaGrigllia decides by it what to fill.
  VistaTester = vista;
  const std::pair<QPushButton*, int32_t> viste[] = {
      {CmdSelPid, LogicaTester::VISTA_SELEZIONE}, {CmdvalPid, LogicaTester::VISTA_VALORI},
      {CmdFreeze, LogicaTester::VISTA_FREEZE_FRAME}, {CmdError, LogicaTester::VISTA_ERRORI},
      {CmdVin, LogicaTester::VISTA_VIN},           {CmdHide, LogicaTester::VISTA_ERRORI_PENDENTI}};
  // Every view button is recoloured, which takes the mark off the previous view without having to
  // remember which it was.
  for (const auto& [b, v] : viste) ColoraPulsante(*b, v == vista ? SFONDO_VISTA : SFONDO);
  RicaricaLaGrigllia();
}

void FrmTester::RicaricaLaGrigllia() {
  // Only three views can be rebuilt from TabellaPid. Error, pending error and VIN results exist
  // nowhere but in the grid, so they must not be cleared here.
  switch (VistaTester) {
    case LogicaTester::VISTA_SELEZIONE:
      ModTester::AggiornaPidSupportati(Blocco(BLOCCO_OBD_DAT3), TabellaPid);
      ModTester::RiempiGrigliaSelezione(*griglia_, TabellaPid, ColonnaLingua, Titoli());
      break;
    case LogicaTester::VISTA_VALORI:
      ModTester::AggiornaPidSupportati(Blocco(BLOCCO_OBD_DAT3), TabellaPid);
      ModTester::RiempiGrigliaMonitorati(*griglia_, TabellaPid, ColonnaLingua, Titoli());
      break;
    case LogicaTester::VISTA_FREEZE_FRAME:
      AggiornaPidSupportati();
      RiempiGrigliaPid();
      break;
    default: break;  // the grid keeps what the last request wrote
  }
}

void FrmTester::AggiornaPidSupportati() { ModTester::AggiornaPidSupportati(Blocco(BLOCCO_OBD_DAT3), TabellaPid); }
void FrmTester::RiempiGrigliaPid() { ModTester::RiempiGrigliaPid(*griglia_, TabellaPid, ColonnaLingua, Titoli()); }

// ---- The tick ------------------------------------------------------------------------------

void FrmTester::AggiornaRealTime() {
  // Two separate guards: a failure while the values are written must not keep the buttons from
  // following the session state.
  try {
    AggiornaValoriPidMonitorati();
  } catch (...) {
  }
  try {
    AbilitazioneTasti();
  } catch (...) {
  }
}

void FrmTester::AbilitazioneTasti() {
  const ModelloEcu& m = amb_.Modello;
  if (!LogicaTester::CancelloTasti(m)) {
    // CmdvalPid stands for the state of the whole group, so the buttons are switched only when the
    // gate changes and not on every call. CmdSelPid stays usable, since choosing PIDs needs no
    // answer from the ECU.
    if (CmdvalPid->isEnabled())
      for (QPushButton* b : {CmdClearMil, CmdError, CmdHide, CmdFreeze, CmdvalPid, CmdVin}) b->setEnabled(false);
    return;
  }
  if (!CmdvalPid->isEnabled()) {
    CmdvalPid->setEnabled(true);
    CmdClearMil->setEnabled(true);
  }
  // CmdFreeze marks the state of the four buttons in this second step. When the gate has just
  // reopened they are all still off: with propria false they come on now, with propria true they
  // stay off and only the values and erase buttons are usable.
  const bool propria = LogicaTester::ClearMilDellaCentralina(m);
  if (propria && CmdFreeze->isEnabled()) {
    for (QPushButton* b : {CmdError, CmdHide, CmdFreeze, CmdVin}) b->setEnabled(false);
  } else if (!propria && !CmdFreeze->isEnabled()) {
    for (QPushButton* b : {CmdError, CmdHide, CmdFreeze, CmdVin}) b->setEnabled(true);
  }
}

void FrmTester::AggiornaValoriPidMonitorati() {
  // Other views use the same cells for other content, so values are written only while the values
  // view is shown.
  if (VistaTester != LogicaTester::VISTA_VALORI || !LogicaTester::CancelloValori(amb_.Modello)) return;
  const RecBloccoEcu& b18 = Blocco(BLOCCO_OBD_DATA_VAR);
  for (int32_t r = 1; r < griglia_->NumeroRighe(); ++r) {
    bool ok = false;
    const int i = QString::fromStdString(griglia_->TestoCella(r, 3)).trimmed().toInt(&ok);
    // Rows whose column 3 holds no number, or an index outside TabellaPid, are left alone. Empty
    // text makes toInt report failure, so it is not mistaken for index 0.
    if (!ok || i < 0 || static_cast<size_t>(i) >= TabellaPid.size()) continue;
    const std::string valore = LogicaTester::ValoreSlot(b18, TabellaPid[static_cast<size_t>(i)].Slot);
    griglia_->Testo(r, 2,
                    ModTester::FormattaValorePid(valore, i, TabellaPid, ColonnaLingua) + " " +
                        ModTester::LeggiUnitaPid(i, TabellaPid),
                    ModTester::AllineamentoCella::Sinistra);
  }
}

void FrmTester::AggiornaVisualizzazione() {
  const RecBloccoEcu& b19 = Blocco(BLOCCO_OBD_DAT3);
  TxtTarget->setText(QString::fromStdString(LogicaTester::TestoTarget(b19)));
  TxtPrio->setText(QString::fromStdString(LogicaTester::TestoPriorita(b19)));
}

void FrmTester::GestioneRichieste() {
  // The order matters: nothing happens while a command is pending, then one call is spent on
  // refreshing the hidden fields, and only a later call looks for a new request. Results are thus
  // shown before the next command goes out.
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  if (VisualizzazioneDaAggiornare) {
    VisualizzazioneDaAggiornare = false;
    AggiornaVisualizzazione();
    return;
  }
  const bool offline = amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE;
  const LogicaTester::Passo p = LogicaTester::PassoRichieste(Tag, amb_.Comandi, offline);
  if (p.RifiutatoOffline) Mostra(Voce(LogicaTester::VOCE_SENZA_ECU));
  if (p.Codice == 0) return;
  if (p.Disabilita) setEnabled(false);
  // Set only for an accepted request, so the fields are read again once the command slot is empty.
  VisualizzazioneDaAggiornare = true;
}

// ---- The executor's requests ----------------------------------------------------------------

ModTester::FinestraRichieste& FrmTester::Richieste() {
  // Built on first use and then kept, so a reference handed out stays valid as long as the window
  // exists.
  if (!richieste_) richieste_ = std::make_unique<Richieste_>(*this);
  return *richieste_;
}

// ---- Buttons ---------------------------------------------------------------------------------

void FrmTester::CmdSelPid_Click() { SelezionaVista(LogicaTester::VISTA_SELEZIONE); }
void FrmTester::CmdvalPid_Click() { SelezionaVista(LogicaTester::VISTA_VALORI); }

void FrmTester::CmdFreeze_Click() {
  SelezionaVista(LogicaTester::VISTA_FREEZE_FRAME);
  // The click only leaves a mark; the request itself is formed when GestioneRichieste finds the
  // slot free. The view is changed first, so the results arrive in the view that they belong to.
  // The error, VIN and pending buttons work the same way.
  Tag.CmdFreeze = "1";
}

void FrmTester::CmdError_Click() {
  SelezionaVista(LogicaTester::VISTA_ERRORI);
  Tag.CmdError = "1";
}

void FrmTester::CmdVin_Click() {
  SelezionaVista(LogicaTester::VISTA_VIN);
  Tag.CmdVin = "1";
}

void FrmTester::CmdHide_Click() {
  SelezionaVista(LogicaTester::VISTA_ERRORI_PENDENTI);
  Tag.CmdHide = "1";
}

void FrmTester::CmdClearMil_Click() {
  // The value tells the two ways of erasing apart, "2" when ClearMilDellaCentralina holds and "1"
  // otherwise. The view and the grid stay as they are.
  Tag.CmdClearMil = LogicaTester::ClearMilDellaCentralina(amb_.Modello) ? "2" : "1";
}

void FrmTester::Command1_Click() {
  // The report is titled with the caption of the current view's button, already in the user's
  // language. If no button matches, the title stays empty.
  QPushButton* pulsante = nullptr;
  switch (VistaTester) {
    case LogicaTester::VISTA_SELEZIONE: pulsante = CmdSelPid; break;
    case LogicaTester::VISTA_VALORI: pulsante = CmdvalPid; break;
    case LogicaTester::VISTA_FREEZE_FRAME: pulsante = CmdFreeze; break;
    case LogicaTester::VISTA_ERRORI: pulsante = CmdError; break;
    case LogicaTester::VISTA_VIN: pulsante = CmdVin; break;
    case LogicaTester::VISTA_ERRORI_PENDENTI: pulsante = CmdHide; break;
    default: break;
  }
  const FontProgramma& f = amb_.Lingue.Font;
  const std::string didascalia = pulsante ? ModLingue::TestoDaSchermo(f, pulsante->text()) : std::string();
  const std::string adesso =
      ModLingue::TestoDaSchermo(f, QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  const std::string messaggio = LogicaTester::CreaReportScansione(
      amb_.CartellaRadice, VistaTester, didascalia, adesso, *griglia_,
      [](std::string_view percorso) { return Piattaforma::ApriDocumento(percorso); },
      [this](int32_t voce) { return Voce(voce); });
  // An empty result means that there is nothing to tell the user, so no box appears.
  if (!messaggio.empty()) Messaggi::Mostra(messaggio, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna);
}

// ---- The grid and the keys -----------------------------------------------------------------

void FrmTester::GrdPid_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
  // Space switches the PID of the current row, and only in the selection view. The record is found
  // through the index in column 3, not by row number, because rows and table entries need not line
  // up.
  if (tasto == Qt::Key_Space && VistaTester == LogicaTester::VISTA_SELEZIONE) {
    const int32_t riga = griglia_->RigaCorrente();
    bool ok = false;
    const int i = QString::fromStdString(griglia_->TestoCella(riga, 3)).trimmed().toInt(&ok);
    RecBloccoEcu& b19 = Blocco(BLOCCO_OBD_DAT3);
    // Without block 19 from the ECU there is no monitored list to change.
    if (ok && i >= 0 && static_cast<size_t>(i) < TabellaPid.size() && riga >= 1 &&
        b19.NumeroVariabili() >= ModTester::SLOT_MONITORATI) {
      griglia_->Ridisegno(false);
      ModTester::RecPid& rec = TabellaPid[static_cast<size_t>(i)];
      // The order of the tests decides the outcome. A fixed PID is refused first; a monitored one
      // is switched off without asking for a slot, since that frees one; only switching on needs a
      // free slot and then a supported PID.
      if (ModTester::VerificaPidFisso(rec)) {
        Mostra(Voce(LogicaTester::VOCE_PID_FISSO));
      } else if (rec.Monitorato == -1) {
        rec.Monitorato = 0;
        griglia_->Immagine(riga, 2, ModTester::ImmagineCella::Spento, ModTester::AllineamentoCella::Centro);
      } else if (!ModTester::VerificaSlotDisponibile(b19, rec)) {
        Mostra(Voce(LogicaTester::VOCE_NESSUNO_SLOT));
      } else if (rec.Supportato == -1) {
        rec.Monitorato = -1;
        griglia_->Immagine(riga, 2, ModTester::ImmagineCella::Acceso, ModTester::AllineamentoCella::Centro);
      }
      // The write list is rebuilt from the whole table, not patched for one PID, and the file is
      // saved from the same table. The mark in Tag comes after both, so the request finds the list
      // complete.
      ModTester::CostruisciListaPidMonitorati(b19, TabellaPid, amb_.Comandi.ListaScritturaBlocco19);
      ModTester::ScriviSelezionePid(FileSelezionePid, TabellaPid);
      griglia_->Seleziona(riga, 0, riga, griglia_->NumeroColonne() - 1);
      Tag.GrdPid = "1";
      griglia_->Ridisegno(true);
    }
  }
  // The event filter consumes the grid's key releases, so the window's own keys, Esc and Shift+P,
  // have to be passed on from here.
  Form_KeyUp(tasto, modificatori);
}

// A double click acts as the space bar, so outside the selection view it changes nothing.
void FrmTester::GrdPid_DblClick() { GrdPid_KeyUp(Qt::Key_Space, Qt::NoModifier); }

void FrmTester::GrdPid_MouseDown(int x) {
  try {
    griglia_->Ridisegno(false);
    const int32_t riga = griglia_->RigaCorrente();
    bool ok = false;
    const int i = QString::fromStdString(griglia_->TestoCella(riga, 3)).trimmed().toInt(&ok);
    // Only the left half of column 0 opens or closes a group: with a column 400 twips wide, x must
    // be below 200. x is in twips and the column width in pixels, hence the conversion.
    if (x < Twips::DaPixel(GrdPid->columnWidth(0)) / 2 && ok && i >= 0 && static_cast<size_t>(i) < TabellaPid.size()) {
      ModTester::RecPid& testa = TabellaPid[static_cast<size_t>(i)];
      if (testa.Doppione == 1 || testa.Doppione == 2) {
        // The head toggles between 1 and 2, and the other records of the same PID follow: a head
        // going to 2 turns their 3 into 4, and a head going to 1 turns 4 back into 3. The head
        // itself matches neither test in the loop, so it is not changed twice.
        testa.Doppione = testa.Doppione == 1 ? 2 : 1;
        for (ModTester::RecPid& r : TabellaPid) {
          if (r.Pid != testa.Pid) continue;
          if (testa.Doppione == 1 && r.Doppione == 4) r.Doppione = 3;
          else if (testa.Doppione == 2 && r.Doppione == 3) r.Doppione = 4;
        }
        RicaricaLaGrigllia();
      }
    }
    // The row is read again because a refill of the grid may have moved the current cell.
    const int32_t corrente = griglia_->RigaCorrente();
    griglia_->Seleziona(corrente, 0, corrente, griglia_->NumeroColonne() - 1);
  } catch (...) {
  }
  // Stands outside the guard so that drawing is switched on again even after an exception;
  // otherwise the grid would stay frozen.
  griglia_->Ridisegno(true);
}

void FrmTester::Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
  // Esc closes the window, also where no window manager gives it a close box.
  if (tasto == Qt::Key_Escape) {
    close();
    return;
  }
  // Shift must be the only one of the three modifiers held, so Ctrl+Shift+P does nothing. Other
  // modifiers, such as the keypad flag, are masked out and do not matter.
  if (tasto != Qt::Key_P || (modificatori & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) !=
                                Qt::ShiftModifier)
    return;
  TxtTarget->setVisible(!TxtTarget->isVisible());
  TxtPrio->setVisible(!TxtPrio->isVisible());
  RicaricaLaGrigllia();
}

void FrmTester::TxtTarget_KeyUp(int tasto) {
  // Qt reports the main Enter key and the keypad one as different keys, and both submit. Either
  // field sends the two values together.
  if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter) return;
  const auto errore = LogicaTester::LeggiCampiNascosti(TxtTarget->text().toStdString(), TxtPrio->text().toStdString(),
                                                       Blocco(BLOCCO_OBD_DAT3), amb_.Comandi.ListaScritturaBlocco19);
  if (errore) {
    // A negative entry number means that the error carries its whole text; otherwise the
    // dictionary entry comes first and the text is added to it.
    Mostra(errore->Voce < 0 ? errore->Testo : Voce(errore->Voce) + errore->Testo);
    return;
  }
  // Reached only when both fields were accepted, so a rejected value never leads to a request.
  Tag.TxtTarget = "1";
}

bool FrmTester::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(evento);
    // A held key produces repeated releases; skipping them makes one press switch a PID once.
    if (k->isAutoRepeat()) return false;
    if (oggetto == GrdPid) {
      GrdPid_KeyUp(k->key(), k->modifiers());
      // The release stops here, because Form_KeyUp has already handled it; passed on, it could
      // reach the window and toggle the hidden fields a second time.
      return true;
    }
    if (oggetto == TxtTarget || oggetto == TxtPrio) TxtTarget_KeyUp(k->key());
  } else if (evento->type() == QEvent::MouseButtonPress && oggetto == GrdPid->viewport()) {
    auto* m = static_cast<QMouseEvent*>(evento);
    // The current cell moves with the press first, as the grid's own handler does.
    const QModelIndex i = GrdPid->indexAt(m->position().toPoint());
    // A press below the last row has no valid index and leaves the current cell where it was.
    if (i.isValid()) GrdPid->setCurrentCell(i.row(), i.column());
    GrdPid_MouseDown(Twips::DaPixel(static_cast<int>(m->position().x())));
    // A press in column 0 is swallowed, so the table cannot replace the whole-row selection just
    // made with its own. Presses in other columns go on to the table as usual.
    return i.isValid() && i.column() == 0;
  }
  return QWidget::eventFilter(oggetto, evento);
}

void FrmTester::keyReleaseEvent(QKeyEvent* evento) {
  if (!evento->isAutoRepeat()) Form_KeyUp(evento->key(), evento->modifiers());
  QWidget::keyReleaseEvent(evento);
}

void FrmTester::closeEvent(QCloseEvent* evento) {
  amb_.Dati.TesterAperto = 0;
  evento->accept();
}

void FrmTester::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Form_Resize();
}

void FrmTester::Form_Resize() {
  try {
    // The cell texts survive the resize.
    std::vector<std::vector<std::string>> copia(static_cast<size_t>(griglia_->NumeroRighe()));
    // Row 0, the header, is copied too, since a refill rewrites the titles as well.
    for (int32_t r = 0; r < griglia_->NumeroRighe(); ++r)
      for (int32_t c = 0; c < griglia_->NumeroColonne(); ++c) copia[static_cast<size_t>(r)].push_back(griglia_->TestoCella(r, c));
    // All the layout is reckoned in twips. An inner area of 9600 by 7000 leaves the grid 9600 -
    // 240 = 9360 wide and 7000 - 660 - 90 = 6250 high; a very small window stops at 0.
    const int larghezza = Twips::DaPixel(width()), altezza = Twips::DaPixel(height());
    const int sinistra = 60, alto = 660;
    // The designed 570 counts the window's caption and border (about 480 twips) besides
    // the margin below the grid; here the height is the inner one.
    GrdPid->setGeometry(Twips::Rettangolo(sinistra, alto, std::max(0, larghezza - 4 * sinistra),
                                          std::max(0, altezza - alto - 90)));
    RicaricaLaGrigllia();
    griglia_->Ridisegno(false);
    // The refilled grid may have fewer or more rows and columns than before, so both sizes bound
    // the loops. Cells whose text is unchanged are not rewritten and keep the alignment that the
    // refill gave them.
    for (int32_t r = 0; r < griglia_->NumeroRighe() && static_cast<size_t>(r) < copia.size(); ++r) {
      const auto& riga = copia[static_cast<size_t>(r)];
      for (int32_t c = 0; c < griglia_->NumeroColonne() && static_cast<size_t>(c) < riga.size(); ++c)
        if (griglia_->TestoCella(r, c) != riga[static_cast<size_t>(c)])
          griglia_->Testo(r, c, riga[static_cast<size_t>(c)], ModTester::AllineamentoCella::Sinistra);
    }
    griglia_->Ridisegno(true);
    const QRect g = Twips::GeometriaTwips(*GrdPid);
    // The message takes half the grid's width and is centred on it: a grid at 60 with width 9360
    // gives w 4680 and x 60 + 2340 = 2400.
    const int w = g.width() / 2, h = 795;
    const int x = g.left() + (g.width() - w) / 2, y = g.top() + (g.height() - h) / 2;
    TxtMsg[0]->setGeometry(Twips::Rettangolo(x, y, w, h));
    // The backing box extends 15 twips beyond the message on every side, and that edge is what
    // shows as its frame.
    TxtMsg[1]->setGeometry(Twips::Rettangolo(x - 15, y - 15, w + 30, h + 30));
  } catch (...) {
  }
}
