#pragma once
// The two-row grid of the compensation page: a table of text cells with a current
// cell (the selection is that one cell), per-cell back and text colours, and the
// events the page handles, with the key codes and the modifier mask of the page's
// rules (1 Shift, 2 Ctrl, 4 Alt). Only the installer's actions raise the events:
// cells set by the program raise none.
//
// Key codes: 187 and 189 are the plus and minus keys of the main keyboard, 107 and 109
// those of the numeric keypad, 13 Enter, 16 Shift, 17 Ctrl, 18 Alt; letters and digits
// their character. The keyboard's own repeat of a held key raises further key-downs
// and no key-up: the one key-up comes when the key is let go.

#include <QTableWidget>
#include <cstdint>
#include <string>

class QKeyEvent;

class GrigliaFlex final : public QTableWidget {
  Q_OBJECT

 public:
  GrigliaFlex(int righe, int colonne, QWidget* genitore, const char* nome);

  // The text of a cell (bytes of the page's code page), "" for a cell out of range.
  std::string Testo(int riga, int colonna) const;
  void ImpostaTesto(int riga, int colonna, const std::string& testo);
  // Colours as 0xBBGGRR.
  void ColoreSfondo(int riga, int colonna, uint32_t bgr);
  void ColoreTesto(int riga, int colonna, uint32_t bgr);
  uint32_t ColoreSfondo(int riga, int colonna) const;
  uint32_t ColoreTesto(int riga, int colonna) const;
  void Allineamento(int riga, int colonna, Qt::Alignment allineamento);

  // The selection: the current cell (-1 when there is none).
  int RigaSelezione() const { return currentRow(); }
  int ColonnaSelezione() const { return currentColumn(); }

  // For grids without a header column (the lambda page's): every cell may be the
  // current one.
  void OgniCellaSelezionabile();
  // A range selection (drag, Shift with the arrows) in the selection colour bgr, with
  // black text; the current cell is one of its corners.
  void SelezioneRettangolo(uint32_t bgr);
  // The selection rectangle: the range that holds the current cell, or the current
  // cell alone. False when there is no current cell.
  bool Rettangolo(int& rigaDa, int& rigaA, int& colonnaDa, int& colonnaA) const;

  // The times (ms, the window system's clock) of the last key press that was not the
  // keyboard's repeat and of the last key release, as the events carry them: through
  // input held back and served later they stay the installer's own. 0 before any.
  uint64_t TempoPressione() const { return tempoPressione_; }
  uint64_t TempoRilascio() const { return tempoRilascio_; }

  // The key code of the page's rules for a key event (0 for a key without one), and
  // the modifier mask.
  static int CodiceTasto(const QKeyEvent& evento);
  static int MascheraShift(Qt::KeyboardModifiers modificatori);

 signals:
  void EnterCell();
  // The cell being left (still the current one for the handler).
  void LeaveCell(int riga, int colonna);
  void GotFocus();
  void LostFocus();
  void MouseDown();
  void KeyDown(int codice, int shift);
  void KeyUp(int codice, int shift);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;

 private:
  QTableWidgetItem* Cella(int riga, int colonna) const;
  uint64_t tempoPressione_ = 0;
  uint64_t tempoRilascio_ = 0;
};
