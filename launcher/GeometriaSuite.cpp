#include "launcher/GeometriaSuite.h"

#include <cmath>
#include <limits>

#include "common/Numeri.h"

namespace Corvane {
namespace {

bool In32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// v = value, unless the value left 32 bits: then v keeps what it had.
void Assegna(int64_t& v, int64_t valore) {
  if (In32(valore)) v = valore;
}

int64_t Div(int64_t a, int64_t b) { return Numeri::DivisioneIntera(a, b); }

RettangoloTwips R(int64_t l, int64_t t, int64_t w, int64_t h) {
  return {static_cast<double>(l), static_cast<double>(t), static_cast<double>(w), static_cast<double>(h)};
}

}  // namespace

GeometriaSuite CalcolaGeometria(const RecImpostazioniSuite& s, const std::vector<RecStrumentoSuite>& strumenti,
                                const IngressoGeometria& in) {
  GeometriaSuite g;
  const int64_t CAP = in.AltezzaTitolo;
  const int64_t B = s.Bordo;
  const int64_t M = s.MoltiplicatoreBordo;
  const int64_t PB = s.AltezzaBarra;
  const int64_t KW = s.DimensioneChiave;

  // Step 2: the window.
  int64_t FW = 0, FH = 0;
  if (s.SchermoIntero) {
    g.Massimizzata = true;
    FW = in.LarghezzaMassima;
    FH = in.AltezzaMassima;
  } else {
    g.Finestra = R(Div(in.LarghezzaSchermo, 2) - Div(s.Larghezza, 2), Div(in.AltezzaSchermo, 2) - Div(s.Altezza, 2),
                   s.Larghezza, s.Altezza);
    FW = s.Larghezza;
    FH = s.Altezza;
  }

  // Step 4: the background picture in its corner.
  if (s.FileSfondo != NESSUN_FILE && in.MisuraSfondo) {
    const auto [IW, IH] = *in.MisuraSfondo;
    const int p = s.PosizioneSfondo;
    const int64_t l = (p == 1 || p >= 3) ? FW - IW : 0;
    const int64_t t = p >= 2 ? FH - CAP - IH : 0;
    g.Sfondo = R(l, t, IW, IH);
  }

  // Steps 5 to 7: the logo, its contour and the first free area.
  int64_t X = 0, Y = 0, W = 0, H = 0;
  const bool logo = s.FileLogo != NESSUN_FILE && in.MisuraLogo;
  if (logo) {
    const auto [IW, IH] = *in.MisuraLogo;
    const int64_t LW = IW, LH = IH;
    int64_t l = 0, t = 0;
    switch (std::min<int>(s.PosizioneLogo, 3)) {
      case 0:  // bottom centre
        l = Div(FW, 2) - Div(IW, 2);
        t = FH - CAP - B - IH;
        Assegna(X, B);
        Assegna(Y, B);
        Assegna(H, FH - CAP - 3 * B - LH);
        Assegna(W, FW - 2 * B);
        break;
      case 1:  // top centre
        l = Div(FW, 2) - Div(IW, 2);
        t = B;
        Assegna(X, B);
        Assegna(Y, LH + 2 * B);
        Assegna(H, FH - CAP - 3 * B - LH);
        Assegna(W, FW - 2 * B);
        break;
      case 2:  // right, middle
        l = FW - B - IW;
        t = Div(FH, 2) - Div(IH, 2);
        Assegna(X, B);
        Assegna(Y, B);
        Assegna(H, FH - CAP - 2 * B);
        Assegna(W, FW - 3 * B - LW);
        break;
      default:  // left, middle
        l = B;
        t = Div(FH, 2) - Div(IH, 2);
        Assegna(X, LW + 2 * B);
        Assegna(Y, B);
        Assegna(H, FH - CAP - 2 * B);
        Assegna(W, FW - 3 * B - LW);
        break;
    }
    g.Logo = R(l, t, IW, IH);
    if (s.ContornoLogo) g.Contorno = g.Logo;
  } else {
    Assegna(X, B);
    Assegna(Y, B);
    Assegna(H, FH - CAP - 2 * B);
    Assegna(W, FW - 2 * B);
  }

  // Step 8: the logger strip at the foot of the free area.
  if (s.LoggerVisibile) {
    g.Logger = RettangoloTwips{static_cast<double>(X), static_cast<double>(Y + H) - 0.75 * static_cast<double>(B),
                               static_cast<double>(W), static_cast<double>(B)};
    Assegna(H, H - B);
    g.LoggerFont = std::max<int>(6, static_cast<int>(Div(static_cast<int64_t>(Numeri::ArrotondaPari(g.Logger->Height)), 15) - 5));
  }

  // Step 9: the progress bar and its stop box. Codes above 8 have no place: no bar.
  const int barra = s.PosizioneBarra;
  if (barra >= 1 && barra <= 8) {
    g.BarraVisibile = true;
    g.BarraLiscia = barra <= 4;
    switch ((barra - 1) % 4) {
      case 0:  // bottom
        g.Barra = R(X, Y + H - PB, W - PB - B, PB);
        g.Stop = R(X + W - PB, Y + H - PB, PB, PB);
        Assegna(H, H - (PB + B));
        break;
      case 1:  // top
        g.Barra = R(X, Y, W - PB - B, PB);
        g.Stop = R(X + W - PB, Y, PB, PB);
        Assegna(Y, Y + PB + B);
        Assegna(H, H - (PB + B));
        break;
      case 2:  // left
        g.BarraVerticale = true;
        g.Barra = R(X, Y, PB, H - PB - B);
        g.Stop = R(X, Y + H - PB, PB, PB);
        Assegna(X, X + PB + B);
        Assegna(W, W - (PB + B));
        break;
      default:  // right
        g.BarraVerticale = true;
        g.Barra = R(X + W - PB, Y, PB, H - PB - B);
        g.Stop = R(X + W - PB, Y + H - PB, PB, PB);
        Assegna(W, W - (PB + B));
        break;
    }
  }

  // Step 10: the inner margin.
  Assegna(X, X + M * B);
  Assegna(Y, Y + M * B);
  Assegna(W, W - 2 * M * B);
  Assegna(H, H - 2 * M * B);
  g.X = X;
  g.Y = Y;
  g.W = W;
  g.H = H;

  // Step 11: the tool grid.
  const int64_t N = static_cast<int64_t>(strumenti.size());
  if (N == 0) return g;
  for (int64_t i = 0; i < N; ++i) {
    const RecStrumentoSuite& t = strumenti[static_cast<size_t>(i)];
    const bool icona = t.FileIcona != NESSUN_FILE;
    GeometriaStrumento c;
    if (s.PosizioneComandi == 0) {
      const int64_t CellH = Div(H - (N - 1) * B, N), CellW = W;
      const int64_t Ti = Y + i * (B + CellH);
      if (!icona) {
        c.Comando = R(X, Ti, CellW, CellH);
        // No place of its own in the row: the key box stands at the row's right end.
        if (t.ChiaveAnimata) c.Chiave = R(X + CellW - KW - B, Ti, KW, CellH);
      } else if (!t.ChiaveAnimata) {
        c.Comando = R(X + CellH + B, Ti, CellW - CellH - B, CellH);
      } else {
        c.Comando = R(X + CellH + B, Ti, CellW - CellH - 3 * B - KW, CellH);
        c.Chiave = R(X + CellW - KW - B, Ti, KW, CellH);
      }
      if (icona) c.Icona = R(X, Ti, CellH, CellH);
    } else {
      const int64_t CellW = Div(W - (N - 1) * B, N), CellH = H;
      const int64_t Li = X + i * (B + CellW);
      if (!icona) {
        c.Comando = R(Li, Y, CellW, CellH);
      } else {
        c.Comando = R(Li, Y, CellW, CellH - B - CellW);
        c.Icona = R(Li, Y + CellH - CellW, CellW, CellW);
      }
      // Side by side the key box takes the top right corner of its column.
      if (t.ChiaveAnimata) c.Chiave = R(Li + CellW - std::min(KW, CellW), Y, std::min(KW, CellW), std::min(KW, CellH));
    }
    g.Strumenti.push_back(c);
  }
  return g;
}

}  // namespace Corvane
