#pragma once
// What the installer sees of a ZU740 window's texts and buttons, in each of the two
// languages and at the two main-window sizes (its minimum and 1280 x 1000): no text
// cut by its control, no button covered by another control. A window that can be
// resized is checked at its own minimum size and at 1280 x 1000 (held to its maximum).

#include <gtest/gtest.h>

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "secondline/files/ModDiz.h"
#include "secondline/shell/FrmZU315.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/ControlloTesti.h"

namespace TestiFinestreZU740 {

// The installed dictionaries; a bench that checks both languages installs the Italian
// one too (BancoZU740::Opzioni::FileLng).
inline const std::vector<std::string> LINGUE = {"English.diz", "Italiano.diz"};

// The language the start-up finds chosen, loaded into the context; before the main
// window is made (its load puts the captions on).
inline void ScegliLingua(BancoZU740::Banco& b, const std::string& diz) {
  b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + diz + "\r\n");
  EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c)) << diz;
}

// The cut texts and covered buttons of w, each line prefixed with where it was seen.
inline std::vector<std::string> Difetti(const QWidget& w) {
  std::vector<std::string> d = ControlloTesti::TestiTagliati(w);
  const std::vector<std::string> coperti = ControlloTesti::PulsantiCoperti(w);
  d.insert(d.end(), coperti.begin(), coperti.end());
  return d;
}

// finestra (shown) checked with the main window at its minimum size and at 1280 x
// 1000; a resizable finestra at its own minimum size and at 1280 x 1000 as well.
inline void ControllaAlleDueMisure(FrmZU315& principale, QWidget& finestra, const std::string& dove) {
  // A window without a minimum size of its own keeps the size it was designed with.
  const bool ridimensionabile = !finestra.minimumSize().isEmpty() && finestra.minimumSize() != finestra.maximumSize();
  const QSize prima = finestra.size();
  for (const QSize misura : {principale.minimumSize(), QSize(1280, 1000)}) {
    principale.resize(misura);
    if (ridimensionabile && &finestra != &principale)
      finestra.resize(misura == principale.minimumSize() ? finestra.minimumSize()
                                                         : misura.boundedTo(finestra.maximumSize()));
    QApplication::processEvents();
    const std::vector<std::string> d = Difetti(finestra);
    EXPECT_TRUE(d.empty()) << dove << ", main window " << principale.width() << "x" << principale.height()
                           << ", window " << finestra.width() << "x" << finestra.height() << ":"
                           << ControlloTesti::Elenco(d);
  }
  if (ridimensionabile) finestra.resize(prima);
}

}  // namespace TestiFinestreZU740
