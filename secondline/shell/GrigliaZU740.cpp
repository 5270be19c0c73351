/*
 * Keeps all that a cell shows beyond its text in the cell's own item, under private data roles,
 * and paints from there. The setters write those roles and the delegate reads them when the cell
 * is drawn, so no second copy has to be kept in step. One test on the fixed row and column counts
 * decides what is a heading; its answer is also stored in the items, which must be prepared again
 * when the counts change. Sizes are taken and given in twips but held by Qt in whole pixels, a
 * size of no pixels being a hidden row or column. Selection and cursor moves go through the same
 * heading test.
 */
#include "secondline/shell/GrigliaZU740.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace {

// What a cell keeps beside its text: the colours as set, bold, the picture.
constexpr int RUOLO_SFONDO = Qt::UserRole + 1;
constexpr int RUOLO_TESTO = Qt::UserRole + 2;
constexpr int RUOLO_GRASSETTO = Qt::UserRole + 3;
constexpr int RUOLO_IMMAGINE = Qt::UserRole + 4;
// Copy of the heading test's answer, for the delegate, which cannot call the private CellaDati.
constexpr int RUOLO_FISSA = Qt::UserRole + 5;

// Paints a cell from what it keeps, in the grid's own font (bold on top of it), and
// its picture centred over the background.
class DelegatoGriglia final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base class paints background and text first, calling initStyleOption below for the
  // colours; the picture goes on top of both.
  void paint(QPainter* pittore, const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override {
    QStyledItemDelegate::paint(pittore, opzioni, indice);
    const QVariant v = indice.data(RUOLO_IMMAGINE);
    if (!v.isValid()) return;
    const QPixmap p = v.value<QPixmap>();
    if (p.isNull()) return;
    // The logical size, not the pixel size, is what drawPixmap covers. A 32 pixel picture of ratio
    // 2 counts as 16, so in a cell 40 wide it starts 12 from the left edge.
    const QSize s = p.deviceIndependentSize().toSize();
    const QRect r = opzioni.rect;
    pittore->drawPixmap(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, p);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* opzioni, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opzioni, indice);
    // The parent is the grid given at construction. Dropping the selected state changes the
    // drawing alone; the selection itself stays in the model.
    if (const auto* g = qobject_cast<const GrigliaZU740*>(parent()); g && !g->SelezioneDipinta())
      opzioni->state &= ~QStyle::State_Selected;
    const bool fissa = indice.data(RUOLO_FISSA).toBool();
    const QVariant sfondo = indice.data(RUOLO_SFONDO);
    const QVariant testo = indice.data(RUOLO_TESTO);
    // What is tested is whether a colour was stored, not its value, so black (0) set on purpose is
    // not taken for "no colour".
    opzioni->backgroundBrush = Colori::ColoreQt(
        sfondo.isValid() ? sfondo.toUInt() : (fissa ? Colori::FACCIA_PULSANTE : Colori::FINESTRA));
    const QColor t = Colori::ColoreQt(testo.isValid() ? testo.toUInt()
                                                      : (fissa ? Colori::TESTO_PULSANTE : Colori::TESTO_FINESTRA));
    // A heading is not enabled (never current), but reads as plain text.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      opzioni->palette.setColor(g, QPalette::Text, t);
    if (indice.data(RUOLO_GRASSETTO).toBool()) opzioni->font.setBold(true);
  }
};

}  // namespace

// The base starts with no rows on purpose: ImpostaRighe, called last, then sees every row as new
// and gives it its items. The fixed counts must be set before that call, since preparing a cell
// reads them.
GrigliaZU740::GrigliaZU740(int righe, int colonne, int righeFisse, int colonneFisse, QWidget* genitore,
                           const char* nome)
    : QTableWidget(0, std::max(colonne, 0), genitore) {
  setObjectName(nome);
  // setItemDelegate does not take ownership; the grid frees the delegate as its parent.
  setItemDelegate(new DelegatoGriglia(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Without this the style's own minimum would keep a narrow column or a low row larger than
  // asked.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A selection is one rectangle, which RigaSel and ColonnaSel rely on to find the opposite
  // corner.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(false);
  righeFisse_ = std::max(righeFisse, 0);
  colonneFisse_ = std::max(colonneFisse, 0);
  ImpostaRighe(righe);
}

// Going from 5 to 8 rows prepares rows 5, 6 and 7 and leaves the others as they are. With fewer
// rows the loop does not run, and Qt deletes the items of the rows removed.
void GrigliaZU740::ImpostaRighe(int righe) {
  const int prima = rowCount();
  setRowCount(std::max(righe, 0));
  for (int r = prima; r < rowCount(); ++r) {
    if (altezzaMinima_ > 0) setRowHeight(r, Twips::InPixel(altezzaMinima_));
    for (int c = 0; c < columnCount(); ++c) PreparaCella(r, c);
  }
}

void GrigliaZU740::ImpostaFisse(int righeFisse, int colonneFisse) {
  righeFisse_ = std::max(righeFisse, 0);
  colonneFisse_ = std::max(colonneFisse, 0);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) PreparaCella(r, c);
  // The current cell may have just become a heading; then there is no current cell any more.
  if (currentRow() >= 0 && !CellaDati(currentRow(), currentColumn())) setCurrentIndex(QModelIndex());
}

// The fixed counts are at least 0, so a negative row or column fails here too.
bool GrigliaZU740::CellaDati(int riga, int colonna) const {
  return riga >= righeFisse_ && colonna >= colonneFisse_ && riga < rowCount() && colonna < columnCount();
}

void GrigliaZU740::PreparaCella(int riga, int colonna) {
  QTableWidgetItem* cella = item(riga, colonna);
  if (!cella) {
    cella = new QTableWidgetItem;
    setItem(riga, colonna, cella);
  }
  const bool fissa = !CellaDati(riga, colonna);
  cella->setData(RUOLO_FISSA, fissa);
  // With no flags a heading can be neither selected nor made current by mouse or keys.
  cella->setFlags(fissa ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QTableWidgetItem* GrigliaZU740::Cella(int riga, int colonna) const {
  if (riga < 0 || colonna < 0 || riga >= rowCount() || colonna >= columnCount()) return nullptr;
  return item(riga, colonna);
}

std::string GrigliaZU740::Testo(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c ? TestoQt::AByte(c->text()) : std::string();
}

void GrigliaZU740::ImpostaTesto(int riga, int colonna, const std::string& testo) {
  QTableWidgetItem* c = Cella(riga, colonna);
  if (!c) return;
  const QString t = TestoQt::DaByte(testo);
  // Writing an equal text would still raise a change and repaint the cell, a cost when values are
  // refreshed often.
  if (c->text() != t) c->setText(t);
}

uint32_t GrigliaZU740::ColoreSfondo(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  if (!c) return 0;
  const QVariant v = c->data(RUOLO_SFONDO);
  // The same defaults as the delegate's, so an unset cell reads back the colour it is painted in.
  return v.isValid() ? v.toUInt() : (CellaDati(riga, colonna) ? Colori::FINESTRA : Colori::FACCIA_PULSANTE);
}

void GrigliaZU740::ImpostaColoreSfondo(int riga, int colonna, uint32_t colore) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setData(RUOLO_SFONDO, colore);
}

uint32_t GrigliaZU740::ColoreTesto(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  if (!c) return 0;
  const QVariant v = c->data(RUOLO_TESTO);
  return v.isValid() ? v.toUInt() : (CellaDati(riga, colonna) ? Colori::TESTO_FINESTRA : Colori::TESTO_PULSANTE);
}

void GrigliaZU740::ImpostaColoreTesto(int riga, int colonna, uint32_t colore) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setData(RUOLO_TESTO, colore);
}

bool GrigliaZU740::Grassetto(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c && c->data(RUOLO_GRASSETTO).toBool();
}

void GrigliaZU740::ImpostaGrassetto(int riga, int colonna, bool grassetto) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setData(RUOLO_GRASSETTO, grassetto);
}

QPixmap GrigliaZU740::Immagine(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c ? c->data(RUOLO_IMMAGINE).value<QPixmap>() : QPixmap();
}

void GrigliaZU740::ImpostaImmagine(int riga, int colonna, const QPixmap& immagine) {
  QTableWidgetItem* c = Cella(riga, colonna);
  if (!c) return;
  // An empty variant makes the delegate stop at its first test.
  if (immagine.isNull())
    c->setData(RUOLO_IMMAGINE, QVariant());
  else
    c->setData(RUOLO_IMMAGINE, immagine);
}

// Converted back from whole pixels, so the result can differ a little from the twips that were
// set.
int GrigliaZU740::AltezzaRiga(int riga) const {
  if (riga < 0 || riga >= rowCount() || isRowHidden(riga)) return 0;
  return Twips::DaPixel(rowHeight(riga));
}

void GrigliaZU740::ImpostaAltezzaRiga(int riga, int twips) {
  if (riga < 0 || riga >= rowCount()) return;
  const int pixel = Twips::InPixel(std::max(twips, 0));
  // A row too low for one pixel is not shown at all (nor reached by the arrows).
  setRowHidden(riga, pixel == 0);
  if (pixel > 0) setRowHeight(riga, pixel);
}

// Rows lower than the new minimum are raised, higher ones keep their height and hidden ones stay
// hidden. A later ImpostaAltezzaRiga can still go below it.
void GrigliaZU740::ImpostaAltezzaMinimaRighe(int twips) {
  altezzaMinima_ = std::max(twips, 0);
  const int pixel = Twips::InPixel(altezzaMinima_);
  verticalHeader()->setDefaultSectionSize(std::max(pixel, 1));
  for (int r = 0; r < rowCount(); ++r)
    if (!isRowHidden(r) && rowHeight(r) < pixel) setRowHeight(r, pixel);
}

int GrigliaZU740::LarghezzaColonna(int colonna) const {
  if (colonna < 0 || colonna >= columnCount() || isColumnHidden(colonna)) return 0;
  return Twips::DaPixel(columnWidth(colonna));
}

void GrigliaZU740::ImpostaLarghezzaColonna(int colonna, int twips) {
  if (colonna < 0 || colonna >= columnCount()) return;
  const int pixel = Twips::InPixel(std::max(twips, 0));
  setColumnHidden(colonna, pixel == 0);
  if (pixel > 0) setColumnWidth(colonna, pixel);
}

bool GrigliaZU740::ImpostaCellaCorrente(int riga, int colonna) {
  if (!CellaDati(riga, colonna)) return false;
  setCurrentCell(riga, colonna, QItemSelectionModel::ClearAndSelect);
  return true;
}

namespace {

// The selected range that holds the current cell; the cell alone when none does.
QTableWidgetSelectionRange RangeCorrente(const QTableWidget& g) {
  const int r = g.currentRow();
  const int c = g.currentColumn();
  for (const QTableWidgetSelectionRange& z : g.selectedRanges())
    if (r >= z.topRow() && r <= z.bottomRow() && c >= z.leftColumn() && c <= z.rightColumn()) return z;
  return QTableWidgetSelectionRange(r, c, r, c);
}

}  // namespace

// With rows 2 to 5 selected, a current row of 2 gives 5 and a current row of 5 gives 2; a single
// row gives itself.
int GrigliaZU740::RigaSel() const {
  const int r = currentRow();
  if (r < 0) return -1;
  const QTableWidgetSelectionRange z = RangeCorrente(*this);
  return r == z.topRow() ? z.bottomRow() : z.topRow();
}

int GrigliaZU740::ColonnaSel() const {
  const int c = currentColumn();
  if (c < 0) return -1;
  const QTableWidgetSelectionRange z = RangeCorrente(*this);
  return c == z.leftColumn() ? z.rightColumn() : z.leftColumn();
}

bool GrigliaZU740::Seleziona(int riga, int colonna, int rigaSel, int colonnaSel) {
  if (!CellaDati(riga, colonna) || !CellaDati(rigaSel, colonnaSel)) return false;
  // The current cell is moved first without touching the selection, then the old selection is
  // cleared and the rectangle set. From (5,3) to (2,1) this selects rows 2 to 5 and columns 1 to
  // 3, and RigaSel then gives 2.
  setCurrentCell(riga, colonna, QItemSelectionModel::NoUpdate);
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(std::min(riga, rigaSel), std::min(colonna, colonnaSel),
                                              std::max(riga, rigaSel), std::max(colonna, colonnaSel)),
                   true);
  return true;
}

void GrigliaZU740::ImpostaSelezioneDipinta(bool dipinta) {
  selezioneDipinta_ = dipinta;
  viewport()->update();
}

void GrigliaZU740::ImpostaRidisegno(bool attivo) {
  // This is a switch, not a counter: after two calls with false, one with true paints again.
  if (attivo == ridisegno_) return;
  ridisegno_ = attivo;
  // Turned on again, the grid is painted once with everything changed meanwhile.
  viewport()->setUpdatesEnabled(attivo);
  if (attivo) viewport()->update();
}

QItemSelectionModel::SelectionFlags GrigliaZU740::selectionCommand(const QModelIndex& indice,
                                                                   const QEvent* evento) const {
  // The view would keep a selected block on a press inside it (it might start a drag)
  // and select the cell only at the release, after the press has been handled.
  if (evento && evento->type() == QEvent::MouseButtonPress && indice.isValid()) {
    const auto* m = static_cast<const QMouseEvent*>(evento);
    if (m->button() == Qt::LeftButton && !(m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
      return QItemSelectionModel::ClearAndSelect;
  }
  return QTableWidget::selectionCommand(indice, evento);
}

QModelIndex GrigliaZU740::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) {
  const QModelIndex i = QTableWidget::moveCursor(azione, modificatori);
  // A move that would land on a heading leaves the current cell where it is.
  if (i.isValid() && !CellaDati(i.row(), i.column())) return currentIndex();
  return i;
}
