#pragma once
// The second-line tool's traffic trace "\BIN\RxTx.TXT" under the tool's root: every
// event of the link, one quoted line each (a double quote, the text, a double quote,
// CR LF), read back by the recorded-data viewer, so the layout is fixed:
//   "<ms> <tag><text>"   an event: the microsecond clock / 1000 rounded (halves to
//                         even), a blank, the tag (with its own trailing blank where
//                         it has one), the text
//   "<name>"             before an event whose text is a request frame in hex (it
//                         starts "41"): the command's name from this tool's own table,
//                         or " XXXXXXXXXX " for a code without one
//   "<ms> O Release  ver 02.02.00 - 14/12/2010  <title> <date time>"   the opening line
// The file is opened, appended to and closed for every event, so nothing is lost
// when the program ends; a line that cannot be written is lost without a message.
// (The bridge's trace, common/TracciaRxTx.h, has another line form and name table.)
//
// Bounded as the bridge's trace is: once the file has grown past the bound it is
// copied over "RxTx_Last.TXT" and begun anew with its opening line. A failure told by
// a group of lines (a failed port call with its details) that is the same as the
// group just before it, with nothing else between, is not written again: it is
// counted, and the count goes into one line, stamped with the last repeat's time,
// before the next line of another kind:
//   "<ms> Repeated <n> times: <the group's first tag>"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/TracciaRxTx.h"

class OrologioSecondaLinea;

class TracciaRxTxSecondaLinea {
 public:
  TracciaRxTxSecondaLinea(std::string cartellaRadice, OrologioSecondaLinea& orologio);
  // The count of a repeated failure not yet written is written.
  ~TracciaRxTxSecondaLinea();
  TracciaRxTxSecondaLinea(const TracciaRxTxSecondaLinea&) = delete;
  TracciaRxTxSecondaLinea& operator=(const TracciaRxTxSecondaLinea&) = delete;

  // CartellaRadice + "\BIN\RxTx.TXT" and its copy "\BIN\RxTx_Last.TXT".
  std::string Percorso() const;
  std::string PercorsoUltima() const;

  // A new trace: an existing "RxTx.TXT" is copied over "RxTx_Last.TXT" (a failed copy
  // is ignored), then "RxTx.TXT" is emptied and gets its opening line with the tool's
  // title and the date and time "dd/mm/yyyy hh:mm:ss".
  void Ricrea(std::string_view titolo);
  // The trace started again without keeping a copy (a recording of the viewer): the
  // opening line, then `righeSeguenti` as they stand (whole lines, CR LF included).
  void Riparti(std::string_view titolo, std::string_view righeSeguenti = {});

  // One event: the name line first when the text is a request frame, then the event
  // line; whatever the text holds (empty, a number, a frame).
  void ScriviLogRxTx(std::string_view etichetta, std::string_view testo);

  // The events traced from now until FineGruppo tell one failure (a second call while
  // a group is open changes nothing); they are held until then.
  void InizioGruppo();
  // The group written, or only counted when it repeats the group before it.
  void FineGruppo();

  // The size past which the file is set aside and begun anew (bytes; 0: no bound).
  void ImpostaLimite(uint64_t byte) { limite_ = byte; }
  uint64_t Limite() const { return limite_; }

  // The lines ScriviLogRxTx writes for an event at `microsecondi`, each quoted and
  // ended by CR LF.
  static std::string Righe(double microsecondi, std::string_view etichetta, std::string_view testo);

  // This tool's name of a command code; " XXXXXXXXXX " for a code without one.
  static std::string NomeComando(uint8_t codice);

  inline static const char* const SENZA_NOME = " XXXXXXXXXX ";
  inline static const char* const RILASCIO = "Release  ver 02.02.00 - 14/12/2010 ";
  inline static const char* const RIPETUTO = "Repeated ";

 private:
  void Aggiungi(const std::string& righe);
  // The count of a repeated group, when there is one, and the group forgotten.
  void ChiudiRipetizioni();
  std::string cartellaRadice_;
  OrologioSecondaLinea& orologio_;
  std::string titolo_;  // of the opening line, for a trace begun anew
  // The file, kept open between events (a line is written several times a second):
  // closed before it is copied or begun anew, opened again by the next event.
  void Chiudi();
  std::FILE* file_ = nullptr;
  uint64_t dimensione_ = 0;  // its size, counted as it is written
  uint64_t limite_ = TracciaRxTx::LIMITE_PREDEFINITO_KB * 1024;
  bool inGruppo_ = false;
  // The open group's events (tag and text, no time) and their lines as written.
  std::string gruppo_, righeGruppo_, etichettaGruppo_;
  std::string ultimoGruppo_;      // the last group written, while nothing came after it
  std::string primaEtichetta_;    // its first tag
  uint64_t ripetizioni_ = 0;      // times it came again since
  double ultimaRipetizione_ = 0;  // when it came last (µs), the count line's time
};
