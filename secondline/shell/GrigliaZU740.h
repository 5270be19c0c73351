#pragma once
// GrigliaZU740: the grid of the second-line tool's windows (error list, maps,
// compensation tables), a table of text cells addressed by row and column from 0,
// with the operations those windows use:
//
// - fixed rows and columns: the first RigheFisse() rows and ColonneFisse() columns are
//   headings on the button face; they are never the current cell nor selected (a
//   press there leaves the current cell alone);
// - the current cell (Riga, Colonna) and the selection: a rectangle of which the
//   current cell is one corner and (RigaSel, ColonnaSel) the opposite one (after a
//   drag the current cell is where it ended, the opposite corner where it began);
// - per cell: text (bytes of code page 1252), back and text colour (&HBBGGRR or a
//   system colour, read back exactly as set), bold, and a picture drawn centred in the
//   cell over its background;
// - row heights and column widths in twips; a row of height 0 or a column of width 0
//   is not shown, and reads back as 0;
// - redraw off: while it is off the grid is not painted, so a run of cell changes is
//   drawn once when it is turned on again.
//
// A press of the left button without Shift or Ctrl selects the pressed cell alone,
// also inside a block already selected (a drag from there selects a new block).
//
// The grid is not editable; cells set by the program raise no signal. The installer's
// actions come as QTableWidget's own signals (cellPressed, cellClicked,
// currentCellChanged) with the row and column of the cell.

#include <QPixmap>
#include <QTableWidget>
#include <cstdint>
#include <string>

class GrigliaZU740 final : public QTableWidget {
  Q_OBJECT

 public:
  GrigliaZU740(int righe, int colonne, int righeFisse, int colonneFisse = 0, QWidget* genitore = nullptr,
               const char* nome = "");

  // Rows added get empty cells.
  void ImpostaRighe(int righe);
  int RigheFisse() const { return righeFisse_; }
  int ColonneFisse() const { return colonneFisse_; }
  void ImpostaFisse(int righeFisse, int colonneFisse);

  // A cell out of range reads as empty, 0 or false and ignores a change.
  std::string Testo(int riga, int colonna) const;
  void ImpostaTesto(int riga, int colonna, const std::string& testo);
  uint32_t ColoreSfondo(int riga, int colonna) const;
  void ImpostaColoreSfondo(int riga, int colonna, uint32_t colore);
  uint32_t ColoreTesto(int riga, int colonna) const;
  void ImpostaColoreTesto(int riga, int colonna, uint32_t colore);
  bool Grassetto(int riga, int colonna) const;
  void ImpostaGrassetto(int riga, int colonna, bool grassetto);
  // A null picture clears the cell's picture.
  QPixmap Immagine(int riga, int colonna) const;
  void ImpostaImmagine(int riga, int colonna, const QPixmap& immagine);

  int AltezzaRiga(int riga) const;
  void ImpostaAltezzaRiga(int riga, int twips);
  // The height every row gets, now and when added.
  void ImpostaAltezzaMinimaRighe(int twips);
  int LarghezzaColonna(int colonna) const;
  void ImpostaLarghezzaColonna(int colonna, int twips);

  // The current cell; -1 when there is none. Making a cell current selects it alone;
  // a fixed row or a cell out of range is refused (false).
  int Riga() const { return currentRow(); }
  int Colonna() const { return currentColumn(); }
  bool ImpostaCellaCorrente(int riga, int colonna);
  // The current cell's opposite corner of the selection (the current cell itself when
  // nothing else is selected).
  int RigaSel() const;
  int ColonnaSel() const;
  // Selects the rectangle between the current cell (riga, colonna) and (rigaSel,
  // colonnaSel), both corners included; false when either corner is refused.
  bool Seleziona(int riga, int colonna, int rigaSel, int colonnaSel);

  // Off: a selected cell is drawn with its own colours, without the selection's.
  bool SelezioneDipinta() const { return selezioneDipinta_; }
  void ImpostaSelezioneDipinta(bool dipinta);

  bool Ridisegno() const { return ridisegno_; }
  void ImpostaRidisegno(bool attivo);

 protected:
  QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indice,
                                                       const QEvent* evento = nullptr) const override;

 private:
  QTableWidgetItem* Cella(int riga, int colonna) const;
  bool CellaDati(int riga, int colonna) const;
  void PreparaCella(int riga, int colonna);

  int righeFisse_ = 0;
  int colonneFisse_ = 0;
  int altezzaMinima_ = 0;
  bool ridisegno_ = true;
  bool selezioneDipinta_ = true;
};
