#pragma once
// What the installer sees of a ZU740 window's texts and buttons, in each of the two
// languages and at the two main-window sizes (its minimum and 1280 x 1000): no text
// cut by its control, no button covered by another control, and on the Modeling
// page's plot no painted text cut by the plot's frame lines or its edge. A window that
// can be resized is checked at its own minimum size and at 1280 x 1000 (held to its
// maximum). A window whose every caption comes from the dictionary shows none that
// the chosen dictionary does not hold (a design text left in another language).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/ui/DisegnoQt.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/calibration/FrmModellazione.h"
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

// The texts the plot paints on its canvas without a background of their own (axis
// numbers, the lean/rich legend) that one of its solid frame lines (the axes, the
// 20 ms and 31 ms lines) runs through or touches, or that reach out of the canvas:
// "<text>: ...". Each is measured in the font the canvas paints it with, centred in
// its place as the canvas draws it.
inline std::vector<std::string> TestiGraficoTagliati(const FrmModellazione& pagina) {
  std::vector<std::string> d;
  const FrmMod* canvas = pagina.Canvas();
  if (!canvas || !canvas->isVisible()) return d;
  const GraficoMod::ModelloGraficoMod& g = pagina.Grafico();
  std::vector<const GraficoMod::EtichettaGrafico*> testi = {&g.LblLean(), &g.LblRich()};
  for (const auto& e : g.LblXMod()) testi.push_back(&e);
  for (const auto& e : g.LblYMod()) testi.push_back(&e);
  std::vector<const GraficoMod::LineaGrafico*> linee;
  for (const auto& l : g.LneXMod()) linee.push_back(&l);
  for (const auto& l : g.LneYMod()) linee.push_back(&l);
  const double px = Twips::TWIPS_PER_PIXEL;
  for (const GraficoMod::EtichettaGrafico* e : testi) {
    if (!e->visibile || e->sfondo || e->testo.empty()) continue;
    const QString t = TestoQt::DaByte(e->testo);
    const QFontMetricsF fm(DisegnoQt::Carattere(e->carattere));
    const QRectF posto = DisegnoQt::InPixel(e->posto);
    const QPointF base(posto.center().x() - fm.horizontalAdvance(t) / 2,
                       posto.center().y() - fm.height() / 2 + fm.ascent());
    const QRectF inchiostro = fm.tightBoundingRect(t).translated(base);
    const std::string nome = "'" + e->testo + "'";
    if (!QRectF(canvas->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(inchiostro))
      d.push_back(nome + " reaches out of the plot");
    // A line within a pixel of the letters runs into them.
    const QRectF vicino = inchiostro.adjusted(-1, -1, 1, 1);
    for (const GraficoMod::LineaGrafico* l : linee) {
      if (!l->visibile || l->punteggiata) continue;
      const QRectF linea = QRectF(QPointF(l->x1 / px, l->y1 / px), QPointF(l->x2 / px, l->y2 / px)).normalized();
      const double s = l->spessore / 2.0;
      if (linea.adjusted(-s, -s, s, s).intersects(vicino)) {
        auto n = [](double v) { return QString::number(v, 'f', 1).toStdString(); };
        d.push_back(nome + " is crossed by the solid line (" + n(l->x1 / px) + ", " + n(l->y1 / px) + ") - (" +
                    n(l->x2 / px) + ", " + n(l->y2 / px) + ")");
        break;
      }
    }
  }
  return d;
}

// The cut texts and covered buttons of w, and the cut texts of the Modeling page's
// plot when w holds the page, each line prefixed with where it was seen.
inline std::vector<std::string> Difetti(const QWidget& w) {
  std::vector<std::string> d = ControlloTesti::TestiTagliati(w);
  const std::vector<std::string> coperti = ControlloTesti::PulsantiCoperti(w);
  d.insert(d.end(), coperti.begin(), coperti.end());
  QList<const FrmModellazione*> pagine = w.findChildren<const FrmModellazione*>();
  if (const auto* p = qobject_cast<const FrmModellazione*>(&w)) pagine.push_back(p);
  for (const FrmModellazione* p : pagine) {
    if (!p->isVisible()) continue;
    for (const std::string& t : TestiGraficoTagliati(*p)) d.push_back("plot: " + t);
  }
  return d;
}

// The captions on screen in w (labels, frames' titles, buttons, each line of a text on
// its own) that are not entries of the dictionary loaded in c: "<control>: '<line>'".
// A line without letters (a number, a sign) is no caption.
inline std::vector<std::string> TestiFuoriDizionario(const QWidget& w, const ContestoSecondaLinea& c) {
  std::set<QString> voci;
  for (const std::string& v : c.Dizionario.TestiDizionario) voci.insert(TestoQt::DaByte(v).trimmed());
  std::vector<std::string> d;
  auto controlla = [&](const QWidget& k, QString testo) {
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& riga : testo.split('\n')) {
      const QString r = riga.trimmed();
      if (!std::any_of(r.begin(), r.end(), [](QChar ch) { return ch.isLetter(); }) || voci.count(r)) continue;
      d.push_back(k.objectName().toStdString() + ": '" + r.toStdString() + "'");
    }
  };
  for (const QWidget* k : w.findChildren<const QWidget*>()) {
    if (!k->isVisible()) continue;
    if (const auto* l = qobject_cast<const QLabel*>(k); l && l->pixmap().isNull()) controlla(*k, l->text());
    if (const auto* b = qobject_cast<const QAbstractButton*>(k)) controlla(*k, b->text().remove('&'));
    if (const auto* g = qobject_cast<const QGroupBox*>(k)) controlla(*k, g->title().remove('&'));
  }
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
