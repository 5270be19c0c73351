/*
 * Shows the visible tabs of a QTabWidget as rows of checkable buttons. The tab widget holds the
 * selection: a click sets its current index, and its currentChanged signal brings the buttons back
 * in line. Aggiorna has to be called after titles, visibility or the number of tabs change,
 * because only the selection is watched here.
 */
#include "secondline/shell/SchedeARighe.h"

#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int ALTEZZA_RIGA = 24;  // pixels
}

SchedeARighe::SchedeARighe(QTabWidget& schede, QWidget* genitore) : QWidget(genitore), schede_(schede) {
  setObjectName("SstMainSchede");
  connect(&schede_, &QTabWidget::currentChanged, this, [this] { Seleziona(); });
}

// Hidden tabs take no place in a row: with tabs 0, 1, 3 and 4 visible and three a row, the result
// is {0, 1, 3} and {4}.
std::vector<std::vector<int>> SchedeARighe::Righe(const std::vector<bool>& visibili, int perRiga) {
  perRiga = std::max(1, perRiga);
  std::vector<std::vector<int>> righe;
  for (size_t i = 0; i < visibili.size(); ++i) {
    if (!visibili[i]) continue;
    if (righe.empty() || static_cast<int>(righe.back().size()) == perRiga) righe.emplace_back();
    righe.back().push_back(static_cast<int>(i));
  }
  return righe;
}

void SchedeARighe::ImpostaPerRiga(int perRiga) {
  // Disponi divides the width by this value, so it must stay at least 1.
  perRiga_ = std::max(1, perRiga);
  Aggiorna();
}

void SchedeARighe::Aggiorna() {
  std::vector<bool> visibili;
  for (int i = 0; i < schede_.count(); ++i) visibili.push_back(schede_.isTabVisible(i));
  righe_ = Righe(visibili, perRiga_);
  pulsanti_.resize(static_cast<size_t>(schede_.count()), nullptr);
  for (int i = 0; i < schede_.count(); ++i) {
    QToolButton*& b = pulsanti_[static_cast<size_t>(i)];
    // Existing buttons are reused, so each gets its click connection once.
    if (!b) {
      b = new QToolButton(this);
      b->setObjectName(QStringLiteral("SstMainScheda(%1)").arg(i));
      b->setCheckable(true);
      b->setAutoRaise(false);
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QToolButton::clicked, this, [this, i] {
        schede_.setCurrentIndex(i);
        // Clicking the selected tab's button unchecks it while the index stays the same and no
        // currentChanged comes; this call checks it again.
        Seleziona();
      });
    }
    // Titles shown as they stand (no mnemonic taken from a '&').
    QString testo = schede_.tabText(i);
    b->setText(testo.replace('&', QStringLiteral("&&")));
    b->setVisible(visibili[static_cast<size_t>(i)]);
  }
  Disponi();
  Seleziona();
}

int SchedeARighe::Altezza() const { return static_cast<int>(righe_.size()) * ALTEZZA_RIGA; }

QToolButton* SchedeARighe::Pulsante(int indice) const {
  if (indice < 0 || indice >= static_cast<int>(pulsanti_.size())) return nullptr;
  QToolButton* b = pulsanti_[static_cast<size_t>(indice)];
  return b && schede_.isTabVisible(indice) ? b : nullptr;
}

void SchedeARighe::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Disponi();
}

void SchedeARighe::Disponi() {
  // The row of the selected tab lies next to the pages, as on a tab control.
  const int corrente = schede_.currentIndex();
  // Works on a copy, so righe_ stays in index order and rotations don't add up from one call to
  // the next.
  std::vector<std::vector<int>> righe = righe_;
  const auto riga = std::find_if(righe.begin(), righe.end(), [&](const std::vector<int>& r) {
    return std::find(r.begin(), r.end(), corrente) != r.end();
  });
  // Moves the selected row to the bottom and keeps the others in order: rows 0, 1, 2 with the
  // selection in row 0 become 1, 2, 0.
  if (riga != righe.end()) std::rotate(riga, riga + 1, righe.end());
  for (size_t r = 0; r < righe.size(); ++r) {
    // A short row keeps the full row's button width; integer division can leave a few pixels free
    // at the right, 2 for a width of 500 and three a row.
    const int larghezza = width() / perRiga_;
    for (size_t k = 0; k < righe[r].size(); ++k) {
      QToolButton* b = pulsanti_[static_cast<size_t>(righe[r][k])];
      b->setGeometry(static_cast<int>(k) * larghezza, static_cast<int>(r) * ALTEZZA_RIGA, larghezza, ALTEZZA_RIGA);
    }
  }
}

void SchedeARighe::Seleziona() {
  const int corrente = schede_.currentIndex();
  for (size_t i = 0; i < pulsanti_.size(); ++i)
    if (pulsanti_[i]) pulsanti_[i]->setChecked(static_cast<int>(i) == corrente);
  // A new selection may lie in another row, so the rows are placed again.
  Disponi();
}
