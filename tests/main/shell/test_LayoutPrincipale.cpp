// The main window's layout rule and the connection icon's picture sequence, without a
// window.
#include <gtest/gtest.h>

#include <vector>

#include "main/link/StatoSessioneCondiviso.h"
#include "main/shell/IconaConnessione.h"
#include "main/shell/LayoutPrincipale.h"

using LayoutPrincipale::Posto;

TEST(LayoutPrincipale, SoloDaUnaFinestraAbbastanzaGrande) {
  EXPECT_FALSE(LayoutPrincipale::DaDisporre(11699, 6000));
  EXPECT_FALSE(LayoutPrincipale::DaDisporre(11700, 5999));
  EXPECT_TRUE(LayoutPrincipale::DaDisporre(11700, 6000));
}

TEST(LayoutPrincipale, PassiDelCarattereStrettamenteOltreLaSoglia) {
  struct Caso {
    int32_t w, punti;
  };
  for (const Caso& k : std::vector<Caso>{{30000, 12}, {19001, 12}, {19000, 11}, {17626, 11}, {17625, 10},
                                         {15766, 10}, {15765, 9}, {11700, 9}}) {
    EXPECT_EQ(LayoutPrincipale::DimensioneFontPer(k.w), k.punti) << k.w;
    EXPECT_EQ(LayoutPrincipale::Calcola(k.w, 9000).DimensioneFont, k.punti) << k.w;
  }
}

TEST(LayoutPrincipale, PostiDelleFinestreFiglie) {
  const LayoutPrincipale::Disposizione d = LayoutPrincipale::Calcola(19200, 12000);
  EXPECT_EQ(d.Connessione, (Posto{120, 120, 1350, 750}));
  EXPECT_EQ(d.Barre, (Posto{1470, 120, 19200 - 1695, 750}));
  EXPECT_EQ(d.Pagina, (Posto{120, 990, 19200 - 345, 12000 - 3225}));
  // The strip band starts at H - 2115, below the page area and a margin.
  EXPECT_EQ(d.Commutatore, (Posto{120, 12000 - 2115, 1350, 1650}));
  EXPECT_EQ(d.Cruscotto, (Posto{1590, 12000 - 2115, 19200 - 1815, 1650}));
  // The port search covers the fuel switch and the strip together.
  EXPECT_EQ(d.RicercaPorta, (Posto{120, 12000 - 2115, 19200 - 345, 1650}));
  EXPECT_EQ(d.RicercaPorta.Left + d.RicercaPorta.Width, d.Cruscotto.Left + d.Cruscotto.Width);
  EXPECT_EQ(d.Avviso, (Posto{(19200 - 3000) / 2, (12000 - 375) / 2, 3000, 375}));
}

TEST(IconaConnessione, UnCambioOgniSeiTickSecondoLoStato) {
  IconaConnessione icona;
  // Pictures shown over the ticks: searching for 36 ticks, then offline, then connected.
  std::vector<int32_t> mostrate;
  auto tick = [&](int32_t stato, int volte) {
    for (int i = 0; i < volte; ++i) {
      const auto immagine = icona.Tick(stato);
      if (i % 6 == 5) {
        EXPECT_TRUE(immagine.has_value()) << "tick " << i;
      } else {
        EXPECT_FALSE(immagine.has_value()) << "tick " << i;
      }
      if (immagine) mostrate.push_back(*immagine);
    }
  };
  tick(SESSIONE_RICERCA, 36);
  EXPECT_EQ(mostrate, (std::vector<int32_t>{0, 1, 2, 3, 4, 0}));
  mostrate.clear();
  tick(SESSIONE_OFFLINE, 6);
  for (int32_t stato : {SESSIONE_CONNESSA, SESSIONE_OCCUPATA, SESSIONE_USCITA, SESSIONE_AGGIORNAMENTO_FW,
                        SESSIONE_AUTOTARATURA})
    tick(stato, 6);
  EXPECT_EQ(mostrate, (std::vector<int32_t>{5, 6, 6, 6, 6, 6}));
  // A new search goes on from the frame after the last one shown.
  mostrate.clear();
  tick(SESSIONE_RICERCA, 12);
  EXPECT_EQ(mostrate, (std::vector<int32_t>{1, 2}));
}
