#pragma once
// TabellaRitardi: the switching delay-by-temperature grid GrdTemp of the switching
// page's delay frame, with its hidden zero-point list CmbTempZero. Row 0 shows the
// eight temperatures, row 1 the eight delays in whole seconds; the +/- keys step the
// current cell (Shift: by 10, repeating every 150 ms while held), Enter opens the
// value dialog, and every edit rebuilds block 6 from the grid into the prepared
// block-6 write frame and posts CP_SCRIVI_RITARDI_COMMUTAZIONE. The block table itself
// is never changed here, except by TraslaTabellaTemperature.
//
// The switching page embeds it and calls, from its own routines:
//   CaricaLingua                  from its CaricaLingua (row titles, program font)
//   RiempiCmbTempZero             from its RiempiCmbSwtch
//   AggiornaDaBlocco(list)        early in AggiornaSelezioni (with CmbSwtchRitardo)
//   AggiornaCelle                 later in AggiornaSelezioni
//   CmbSwtchRitardo_Click(text)   from its CmbSwtchRitardo click, after its own
//                                 InAggiornamento check (the list ignores the slot)
//   TraslaTabellaTemperature      from the switching-temperature edit
//   ResizaGriglia                 from its resize while the delay frame is visible
// and gives it its InAggiornamento flag, which the grid keys respect.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/switching/LogicaRitardi.h"

class QComboBox;
class QTableWidget;
struct RecBloccoEcu;

// The limits the value dialog checks before it accepts a number.
struct SoglieDialogoRitardi {
  float MaxAdd = 0, MinAdd = 0, MaxPerc = 0, MinPerc = 0, MaxAbs = 0, MinAbs = 0;
};

// What the value dialog answered: LogicaRitardi::Operazione and the number typed.
struct RispostaDialogoRitardi {
  int Operazione = LogicaRitardi::ANNULLA;
  float Valore = 0;
};

class TabellaRitardi final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int VOCE_TITOLO_TEMPERATURA = 23;  // absolute dictionary entries
  static constexpr int VOCE_TITOLO_RITARDO = 24;
  static constexpr double ATTESA_PASSO_US = 150000;
  static constexpr int FONT_MIN = 6;
  static constexpr int FONT_MAX = 20;

  TabellaRitardi(const AmbientePagina& ambiente, QWidget* genitore);

  void CaricaLingua();
  // CmbTempZero: "0" to "7", item 2 selected.
  void RiempiCmbTempZero();
  // The grid from block 6 and, when all eight delays are equal, the entry of the
  // delay list (CmbSwtchRitardo; may be null) for them; no selection when they differ.
  void AggiornaDaBlocco(QComboBox* cmbSwtchRitardo);
  // The grid's cells again from block 6 (the second fill of the refresh).
  void AggiornaCelle();
  // Every delay cell takes the chosen entry's text; then the block-6 write is posted.
  void CmbSwtchRitardo_Click(const std::string& voce);
  // Block record's temperatures shifted so the zero-point pair (CmbTempZero) takes t.
  void TraslaTabellaTemperature(int32_t t, RecBloccoEcu& blocco);
  // Fits the grid's font to its size (6 to 20 points).
  void ResizaGriglia();
  void EvidenziaCellaGriglia();
  void RipristinaCellaGriglia();

  // The block-6 write from the grid's cells: the prepared frame, then the post. False
  // when nothing could be prepared (then nothing is posted) or the slot was busy.
  bool ScriviRitardi();

  // The switching page's filling flag; the grid keys do nothing while it is set.
  std::function<bool()> InAggiornamento;
  // The value dialog: shows it (the main window disabled meanwhile) with the limits
  // and returns the answer. Not set: Enter does nothing.
  std::function<RispostaDialogoRitardi(const SoglieDialogoRitardi&)> ChiediValore;
  // The wait between two steps of a held key, with window messages flowing (tests
  // replace it); µs.
  std::function<void(double)> Attendi;

  bool RegolazioneInCorso = false;

  QTableWidget* GrdTemp = nullptr;
  QComboBox* CmbTempZero = nullptr;

  // The cells of columns 1..8 as shown.
  LogicaRitardi::Celle CelleMostrate() const;

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void MostraCelle(const LogicaRitardi::Celle& celle);
  void TastoGiu(int tasto, Qt::KeyboardModifiers modificatori, bool ripetuto);
  void TastoSu(int tasto, bool ripetuto);
  void RegolaCella(bool piu, bool soloShift);
  void ValoreDaDialogo();
  const RecBloccoEcu* Blocco6() const;

  AmbientePagina amb_;
};
