/*
 * Turns a QTableWidget into a grid that reports key, focus, mouse and cell changes as its own
 * signals. A key event is translated to the page's code and emitted first; it is then consumed
 * here, left to the parent or given to the base class, whose arrow handling moves the current cell
 * and so raises LeaveCell and EnterCell. Text and colour access goes through one bounds check, so
 * a position outside the grid reads as empty or 0 and ignores writes.
 */
#include "main/pages/compensation/GrigliaFlex.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"

namespace {

// Red goes in the low byte, the reverse of Qt's QRgb: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t Bgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// The keys the grid keeps for the page: stepping, Enter.
bool TastoDellaPagina(int codice) {
  return codice == 187 || codice == 189 || codice == 107 || codice == 109 || codice == 13;
}

}  // namespace

GrigliaFlex::GrigliaFlex(int righe, int colonne, QWidget* genitore, const char* nome)
    : QTableWidget(righe, colonne, genitore) {
  setObjectName(nome);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The style's default minimum would otherwise keep columns and rows from being made very small.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The current cell is the selection; the page paints it itself.
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  for (int r = 0; r < righe; ++r)
    for (int c = 0; c < colonne; ++c) {
      // A new QTableWidget has no items, and the accessors skip a missing one: without this, text
      // and colours would be dropped silently.
      auto* cella = new QTableWidgetItem;
      // Column 0 holds the row headers: never the current cell.
      cella->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      setItem(r, c, cella);
    }
  // A missing cell arrives as -1, so the first cell to become current raises EnterCell alone and
  // clearing the current cell raises LeaveCell alone. The old position travels as arguments
  // because currentRow() and currentColumn() already give the new cell. LeaveCell comes first, so
  // colours its handler restores cannot cover what EnterCell's handler paints.
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int riga, int colonna, int rigaPrima, int colonnaPrima) {
            if (rigaPrima >= 0 && colonnaPrima >= 0) emit LeaveCell(rigaPrima, colonnaPrima);
            if (riga >= 0 && colonna >= 0) emit EnterCell();
          });
}

void GrigliaFlex::OgniCellaSelezionabile() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* cella = item(r, c)) cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

// Replaces the constructor's NoSelection mode. The inactive palette group is set too, so the
// rectangle keeps its colours when the window is not the active one.
void GrigliaFlex::SelezioneRettangolo(uint32_t bgr) {
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  QPalette p = palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Highlight, Colori::ColoreQt(bgr));
    p.setColor(g, QPalette::HighlightedText, Qt::black);
  }
  setPalette(p);
}

// Starts from the current cell alone and widens to the selected range that contains it: with cell
// (1,3) current and rows 0-1, columns 2-5 selected, the result is 0, 1, 2, 5. On false the four
// outputs are left untouched.
bool GrigliaFlex::Rettangolo(int& rigaDa, int& rigaA, int& colonnaDa, int& colonnaA) const {
  const int r = currentRow();
  const int c = currentColumn();
  if (r < 0 || c < 0) return false;
  rigaDa = rigaA = r;
  colonnaDa = colonnaA = c;
  for (const QTableWidgetSelectionRange& z : selectedRanges()) {
    if (r < z.topRow() || r > z.bottomRow() || c < z.leftColumn() || c > z.rightColumn()) continue;
    rigaDa = z.topRow();
    rigaA = z.bottomRow();
    colonnaDa = z.leftColumn();
    colonnaA = z.rightColumn();
    break;
  }
  return true;
}

QTableWidgetItem* GrigliaFlex::Cella(int riga, int colonna) const {
  if (riga < 0 || colonna < 0 || riga >= rowCount() || colonna >= columnCount()) return nullptr;
  return item(riga, colonna);
}

std::string GrigliaFlex::Testo(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c ? TestoQt::AByte(c->text()) : std::string();
}

void GrigliaFlex::ImpostaTesto(int riga, int colonna, const std::string& testo) {
  QTableWidgetItem* c = Cella(riga, colonna);
  if (!c) return;
  const QString t = TestoQt::DaByte(testo);
  if (c->text() != t) c->setText(t);
}

void GrigliaFlex::ColoreSfondo(int riga, int colonna, uint32_t bgr) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setBackground(Colori::ColoreQt(bgr));
}

void GrigliaFlex::ColoreTesto(int riga, int colonna, uint32_t bgr) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setForeground(Colori::ColoreQt(bgr));
}

// A cell never given a background has a default brush, whose colour is black: it reads as 0, the
// same as a black cell or a position outside the grid.
uint32_t GrigliaFlex::ColoreSfondo(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c ? Bgr(c->background().color()) : 0;
}

uint32_t GrigliaFlex::ColoreTesto(int riga, int colonna) const {
  const QTableWidgetItem* c = Cella(riga, colonna);
  return c ? Bgr(c->foreground().color()) : 0;
}

void GrigliaFlex::Allineamento(int riga, int colonna, Qt::Alignment allineamento) {
  if (QTableWidgetItem* c = Cella(riga, colonna)) c->setTextAlignment(allineamento);
}

// Plus and equals share a code, as do minus and underscore, so a step key works with or without
// Shift; the Shift state travels separately in the mask. The keypad modifier alone tells 107 from
// 187 and 109 from 189.
int GrigliaFlex::CodiceTasto(const QKeyEvent& evento) {
  const int k = evento.key();
  const bool tastierino = (evento.modifiers() & Qt::KeypadModifier) != 0;
  switch (k) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return tastierino ? 107 : 187;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return tastierino ? 109 : 189;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
  }
  // Qt's values for these keys are the character codes themselves, for example 65 for A.
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
  return 0;
}

int GrigliaFlex::MascheraShift(Qt::KeyboardModifiers modificatori) {
  return ((modificatori & Qt::ShiftModifier) ? 1 : 0) | ((modificatori & Qt::ControlModifier) ? 2 : 0) |
         ((modificatori & Qt::AltModifier) ? 4 : 0);
}

void GrigliaFlex::keyPressEvent(QKeyEvent* evento) {
  const int codice = CodiceTasto(*evento);
  // Stored before KeyDown is emitted, so a handler already reads the time of this press; repeats
  // keep the time of the first one.
  if (!evento->isAutoRepeat()) tempoPressione_ = evento->timestamp();
  emit KeyDown(codice, MascheraShift(evento->modifiers()));
  if (TastoDellaPagina(codice)) {
    evento->accept();
    return;
  }
  // Esc and the keys without a use here go on to the page.
  if (codice == 27) {
    evento->ignore();
    return;
  }
  // Arrow keys move the current cell here, after KeyDown, so its handler still sees the old cell.
  QTableWidget::keyPressEvent(evento);
}

void GrigliaFlex::keyReleaseEvent(QKeyEvent* evento) {
  // Qt pairs every repeated press with a release: only the real release is a key-up.
  if (evento->isAutoRepeat()) {
    evento->accept();
    return;
  }
  const int codice = CodiceTasto(*evento);
  tempoRilascio_ = evento->timestamp();
  emit KeyUp(codice, MascheraShift(evento->modifiers()));
  if (TastoDellaPagina(codice)) {
    evento->accept();
    return;
  }
  QTableWidget::keyReleaseEvent(evento);
}

void GrigliaFlex::focusInEvent(QFocusEvent* evento) {
  QTableWidget::focusInEvent(evento);
  emit GotFocus();
}

void GrigliaFlex::focusOutEvent(QFocusEvent* evento) {
  QTableWidget::focusOutEvent(evento);
  emit LostFocus();
}

// The base class runs first: by the time MouseDown is emitted the clicked cell has become current
// and its EnterCell has been raised.
void GrigliaFlex::mousePressEvent(QMouseEvent* evento) {
  QTableWidget::mousePressEvent(evento);
  emit MouseDown();
}
