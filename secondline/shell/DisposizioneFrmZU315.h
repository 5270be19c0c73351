#pragma once
// The main window's layout by window size, without a window: the Resize event's
// placement of the tab control, the live-values strip and the calibration step bar,
// the one-time placement of the load, and the layouts of the General, Calibration and
// Configuration pages. Every function works in twips on the sizes it is given and on
// the current places of the controls it reads (a lookup by name), and returns the
// places it sets in order; the window applies them to the controls it has.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "secondline/shell/LogicaFrmZU315.h"

namespace DisposizioneFrmZU315 {

using LogicaFrmZU315::Rettangolo;
inline constexpr int NESSUN_INDICE = -1;

// The minimum outer size of the window.
inline constexpr int LARGHEZZA_MINIMA = 10920;
inline constexpr int ALTEZZA_MINIMA = 8580;
// Above this outer height the General page takes its large value fonts.
inline constexpr int ALTEZZA_CARATTERI_GRANDI = 11520;
// From this outer height the Configuration page keeps the live-values strip.
inline constexpr int ALTEZZA_STRISCIA_CONFIGURAZIONE = 9800;

// What a layout sets on one control: the fields it gives, the others kept.
struct Posto {
  std::string Nome;
  int Indice = NESSUN_INDICE;
  std::optional<int> Left, Top, Width, Height;
  std::optional<double> PuntiCarattere;
};

// The current places of the controls, by name and index; nullopt for a control the
// window does not have.
using Geometria = std::function<std::optional<Rettangolo>(std::string_view nome, int indice)>;

// The places set so far over the current ones: a later step reads what an earlier one
// set.
class Piano {
 public:
  explicit Piano(Geometria g) : g_(std::move(g)) {}
  // The control's place now (zero for one the window does not have).
  Rettangolo Di(std::string_view nome, int indice = NESSUN_INDICE) const;
  void Metti(std::string_view nome, int indice, std::optional<int> left, std::optional<int> top,
             std::optional<int> width, std::optional<int> height);
  void Metti(std::string_view nome, std::optional<int> left, std::optional<int> top, std::optional<int> width,
             std::optional<int> height) {
    Metti(nome, NESSUN_INDICE, left, top, width, height);
  }
  void Carattere(std::string_view nome, int indice, double punti);
  const std::vector<Posto>& Posti() const { return posti_; }
  // The last place set on a control (for the tests); nullopt when none was set.
  std::optional<Posto> Posto_(std::string_view nome, int indice = NESSUN_INDICE) const;

 private:
  Geometria g_;
  std::map<std::pair<std::string, int>, Rettangolo> attuali_;
  std::vector<Posto> posti_;
};

// The sizes of the window the Resize event works with (twips).
struct Finestra {
  int W = 0, H = 0;    // outer width and height
  int SW = 0, SH = 0;  // client width and height
  int Pagina = 3;      // the selected page of SstMain (0..4)
};

// Step 2 of the Resize event: the outer size the window must at least have.
std::pair<int, int> DimensioneMinima(int w, int h);

// The Resize event's own placements (tab control, strip, step bar) for a window in the
// normal or maximised state; the status bar is laid out first, so CmdBarBack's top
// is read from the plan. AltezzaSstMain is returned through `altezzaSstMain` and
// LarghezzaBarraPasso through `larghezzaBarraPasso` (both 32-bit).
void DisponiForm(Piano& p, const Finestra& f, int32_t& altezzaSstMain, int32_t& larghezzaBarraPasso);

// The load's one-time placement: the strip above the tab control's bottom.
void DisponiFrmMain(Piano& p);

// The Calibration page inside the tab control (TW x TH).
void DisponiPaginaTaratura(Piano& p, int tw, int th, int32_t& larghezzaBarraPasso);

// The General page for the client size and the outer height.
void DisponiPaginaGenerale(Piano& p, const Finestra& f);

// The Configuration page: the strip kept or hidden (`striscia`), the tab control's
// height, every group's controls by the column width.
void DisponiPaginaConfigurazione(Piano& p, const Finestra& f, int32_t altezzaSstMain, bool& striscia);

}  // namespace DisposizioneFrmZU315
