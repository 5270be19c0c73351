#pragma once
// FrmInit, the second-line tool's wait window: a small borderless window over the main
// window while a port search runs or the first reading after a (re)connection is
// pending, with its message and a block that bounces along a track every 100 ms. It
// takes no input and has no place in the task bar; the main window owns it, creates
// it hidden at its load and asks it on every tick of its 14 ms timer whether to show
// (ElaboraMsgCom).

#include <QWidget>
#include <string>

class QLabel;
class QTimer;
struct ContestoSecondaLinea;
struct StatoFrmZU315;

class FrmInit : public QWidget {
  Q_OBJECT

 public:
  static constexpr int TIPO_LETTURA = 0;  // the first reading
  static constexpr int TIPO_RICERCA = 3;  // a port search

  FrmInit(ContestoSecondaLinea& c, StatoFrmZU315& stato, QWidget* proprietario);

  // The load: the icon "\LNG\ico.img" when present, the texts, the font, the
  // background and the block's size, centred on the screen.
  void Form_Load();
  // The message of both kinds: the dictionary entry after "[FrmInit]" (unchanged
  // without the marker).
  void CaricaLingua();
  // Shown during a search (its text) or the first reading, hidden offline and
  // otherwise.
  void ElaboraMsgCom();
  // Hidden, and ElaboraMsgCom would leave it so.
  bool NascostaFerma() const;

  int TipoMessaggio() const { return tipoMessaggio_; }
  // 0 and 3 are taken; any other value is ignored.
  void ImpostaTipoMessaggio(int tipo);

  // One step of the block (the timer's event).
  void Timer1_Timer();

  QLabel* LblBackGrd = nullptr;
  QLabel* LblMsg = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Shape1 = nullptr;
  QTimer* Timer1 = nullptr;

  std::string TestoAttesa;
  std::string TestoRicerca;
  bool VersoSinistra = false;

 private:
  // A search runs or the first reading does, online.
  bool DaMostrare() const;
  ContestoSecondaLinea& c_;
  StatoFrmZU315& s_;
  int tipoMessaggio_ = TIPO_LETTURA;
};

namespace LogicaFrmInit {

// The block's next left edge and direction: a third of its width further (halves to
// even), put back 30 twips inside the end of the track it would pass.
struct PassoBlocco {
  int Left;
  bool VersoSinistra;
};
PassoBlocco MuoviBlocco(int left, int larghezza, int tracciaLeft, int tracciaLarghezza, bool versoSinistra);

}  // namespace LogicaFrmInit
