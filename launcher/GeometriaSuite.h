#pragma once
// Where the launcher window's settings put each of its parts, in twips: a pure
// function of the settings, the tool list, the window's outer size, the caption bar
// height and the measured picture sizes, so that every place can be checked without
// a window. Arithmetic that leaves 32 bits keeps the value it had (0 if never set),
// as does a rectangle with a negative width or height when a control is placed.

#include <cstdint>
#include <optional>
#include <vector>

#include "launcher/ModSuite.h"

namespace Corvane {

struct RettangoloTwips {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const RettangoloTwips&, const RettangoloTwips&) = default;
};

struct IngressoGeometria {
  int64_t LarghezzaSchermo = 0, AltezzaSchermo = 0;  // twips
  int64_t AltezzaTitolo = 0;                         // CAP: the caption bar, twips
  // The window's outer size when it is maximized ("[WIN_FULL]").
  int64_t LarghezzaMassima = 0, AltezzaMassima = 0;
  // Measured sizes (natural size plus the measuring box's border), when the picture loaded.
  std::optional<std::pair<int64_t, int64_t>> MisuraSfondo, MisuraLogo;
};

struct GeometriaStrumento {
  RettangoloTwips Comando;
  std::optional<RettangoloTwips> Icona;
  std::optional<RettangoloTwips> Chiave;  // the key box, when the tool shows one
};

struct GeometriaSuite {
  bool Massimizzata = false;
  RettangoloTwips Finestra;  // outer place and size (unused when maximized)
  std::optional<RettangoloTwips> Sfondo, Logo, Contorno, Logger;
  int LoggerFont = 0;
  bool BarraVisibile = false;
  RettangoloTwips Barra, Stop;
  bool BarraVerticale = false;
  bool BarraLiscia = false;
  // The free area after each step: the one after the margin is the tool grid's.
  int64_t X = 0, Y = 0, W = 0, H = 0;
  std::vector<GeometriaStrumento> Strumenti;
};

// The designed place of the first key box, for a key box the grid gives no place.
inline constexpr RettangoloTwips CHIAVE_DISEGNO{4920, 120, 915, 855};

GeometriaSuite CalcolaGeometria(const RecImpostazioniSuite& s, const std::vector<RecStrumentoSuite>& strumenti,
                                const IngressoGeometria& in);

}  // namespace Corvane
