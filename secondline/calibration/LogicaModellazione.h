#pragma once
// The Modeling page's handlers without their widgets (LogicaModellazione): the
// selection clicks, the eight arrow buttons with their auto-repeat, the guard while
// the ECU's adaptivity runs with the dynamic map, the two resets with their questions
// and the "Modl" button. The page forwards its events here and paints what the plot
// model and the boxes then hold.
//
// A held arrow button: Premi takes the first step at the press and gives the pause
// until the next one; the page runs Ripeti after each pause it is given, until
// Ripeti gives none or the button is released (Rilascia). The pauses are those of
// RipetizioneMod: 0.2 s, then each 1.2 times shorter until about 10.8 ms.
//
// Each step is followed by the normalisation, the plot without its reveal, the boxes
// and the reference line. The release starts the correction table's write countdown
// (2); the 14 ms timer builds the table from the model and writes it when it runs out.
// While adaptivity and the dynamic map are both on, the arrows change nothing and
// their release, like a reset click or a click on the red notices over them, asks
// through the prompt whether to suspend adaptivity instead.
//
// Online the model is the ECU's: the page asks for a fresh read of the ECU's
// correction table when it opens and after every (re)connection, and the model is
// filled from the read (the table normalised into points) once it has come in whole.
// Until then the arrows, the resets, "Modl" and the release change nothing and post
// no write, and say that the ECU's table is still being read: a table built from any
// other model would overwrite the ECU's calibration. Offline the model is edited as
// it stands (a loaded file's, or the default line).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "secondline/calibration/ModModellazione.h"
#include "secondline/calibration/ModelloGraficoMod.h"
#include "secondline/calibration/PannelloModellazione.h"
#include "secondline/calibration/RipetizioneMod.h"
#include "secondline/calibration/SospensioneAdattivita.h"
#include "secondline/link/ContestoSecondaLinea.h"

class LogicaModellazione {
 public:
  // What the page's handlers need of the window around them.
  struct Servizi {
    // The Yes/No box with the main window's caption as title; true on Yes. None: No.
    std::function<bool(const std::string& domanda)> Chiedi;
    // Shows the adaptivity prompt (or brings it to the front); false when it could not.
    std::function<bool()> ApriPromptAdattivita;
    // The correction table's dots, the calibration points and the live trail are the
    // main window's; the page tells it when the line changed under them (may be empty).
    std::function<void()> ModelloCambiato;
    // Tells the installer something (an OK box). None: nothing is shown.
    std::function<void(const std::string& testo)> Avvisa;
  };

  // The questions of the two reset buttons (dictionary texts).
  struct Domande {
    std::string Reset;       // DomandaCmdReset
    std::string ResetLinea;  // DomandaCmdResetLine
  };

  LogicaModellazione(ContestoSecondaLinea& c, GraficoMod::ModelloGraficoMod& grafico, PannelloMod::Caselle& caselle,
                     RecSospensioneAdattivita& sospensione, Servizi servizi);

  RecMatricePuntiMod& Modello() { return c_.TabelleEcu.MatricePuntiMod; }

  // ---- selection
  // A point label on the plot (0..7).
  void ClickEtichetta(int n);
  // A row of the Place or Enrich. boxes (0..6): its point, i + 1.
  void ClickRiga(int i);
  // The Alfa or Offset box: the whole line.
  void ClickLinea(PannelloMod::ValoreLinea valore);
  int16_t GetSelPunto() const { return PannelloMod::GetSelPunto(grafico_); }

  // ---- arrow buttons
  // The press: the first step (none while the guard holds, or for a point button
  // without a point in its range). The pause (s) before the next step; none when the
  // repeat ended at once. RipetizioneAttiva is set either way, until the release.
  std::optional<double> Premi(ModModellazione::PulsanteMod p);
  // A step of the held button after its pause; the next pause, none when the repeat
  // ended (released, or the step's condition failed).
  std::optional<double> Ripeti();
  // The release: the repeat ends; the correction table's write countdown at 2, or,
  // while the guard holds, the adaptivity prompt.
  void Rilascia();
  bool RipetizioneAttiva() const { return ripetizione_.RipetizioneAttiva(); }
  const RipetizioneMod& Ripetizione() const { return ripetizione_; }

  // ---- resets
  enum class Reset : uint8_t { Completo, Linea };
  // CmdReset (the default model) or CmdResetLine (the points back onto the line),
  // after their question; while the guard holds only the adaptivity prompt. True when
  // the model was reset. The reply watchdog is re-armed after the question.
  bool ClickReset(Reset r, const Domande& domande);

  // "Modl": percentages (when one is set) and the calibration profile at the guided
  // calibration's minimum petrol time, then the redraw and the table's countdown.
  // False with the reason when the profile could not be applied (nothing changed).
  bool ClickModl(double tempoBenzinaMinimo, std::string* perche);

  // The guard: adaptivity and the dynamic map both on in block 2 as last read.
  bool Bloccata() const { return ModSospensioneAdattivita::ModificheBloccate(c_); }
  // A click on a red notice over the buttons: while the guard holds the adaptivity
  // prompt, nothing else. True when the prompt was shown.
  bool ClickAvviso();

  // ---- the ECU's table
  // A fresh read of the ECU's table is asked for; until it comes in whole, the model
  // is not the ECU's (online, edits are refused). Not while the model is the ECU's
  // and an edit of it waits for its write or runs under a held arrow: the read would
  // take the edit back.
  void AttendiTabellaEcu();
  // The first reading after a (re)connection or a configuration sent has ended. When it
  // made the model from the ECU's table (`modelloDaTabella`), read whole and with no
  // write of it pending, the model is the ECU's and nothing more is read; otherwise a
  // fresh read is asked for, as AttendiTabellaEcu does.
  void PrimaLetturaCompletata(bool modelloDaTabella);
  // When the asked-for read has come in: the model filled from it (the working table
  // becomes the table read, normalised into the points) and redrawn. True when it
  // filled the model now.
  bool PrendiTabellaEcu();
  // Online, with the model not (yet) filled from the ECU's table: an edit must not be
  // made. Takes a read that came in first, and asks for one when none is pending.
  bool TabellaEcuMancante();
  bool ModelloDallaEcu() const { return dallaEcu_; }
  // A long run owns the ECU (the guided calibration moves this model itself): every
  // edit, reset and "Modl" is refused, and nothing is written.
  bool InEsclusiva() const;

  // The redraw after an edit: plot (with its reveal when asked), boxes, reference line.
  void Ridisegna(bool cinema);

 private:
  bool Passo();
  // TabellaEcuMancante, said to the installer when it holds.
  bool RifiutaSenzaTabella();
  // What an edit online says while the ECU's table has not come in.
  std::string TestoTabellaInLettura() const;

  ContestoSecondaLinea& c_;
  GraficoMod::ModelloGraficoMod& grafico_;
  PannelloMod::Caselle& caselle_;
  RecSospensioneAdattivita& sospensione_;
  Servizi servizi_;
  RipetizioneMod ripetizione_;
  std::optional<ModModellazione::PulsanteMod> pulsante_;
  int punto_ = -1;
  // The count of whole reads when the page asked for its read; none when not waiting.
  std::optional<uint32_t> letturaAttesa_;
  bool dallaEcu_ = false;
  // The press was refused for the missing table: its release says so and writes nothing.
  bool premutoSenzaTabella_ = false;
  // The press was refused while a long run owned the ECU: its release writes nothing.
  bool premutoInEsclusiva_ = false;
};
