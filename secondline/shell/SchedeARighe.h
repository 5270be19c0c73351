#pragma once
// The main window's tab titles laid out in rows, a fixed number of tabs a row (3, or
// 2 when the layout overrides hide the Map tab): one button a visible tab, the
// selected one checked; a click selects its page. It stands over the tab control,
// whose own single-row tab bar stays hidden.

#include <QWidget>
#include <vector>

class QTabWidget;
class QToolButton;

class SchedeARighe final : public QWidget {
  Q_OBJECT

 public:
  SchedeARighe(QTabWidget& schede, QWidget* genitore);

  // The visible tabs' indices by row, `perRiga` a row, in index order.
  static std::vector<std::vector<int>> Righe(const std::vector<bool>& visibili, int perRiga);

  void ImpostaPerRiga(int perRiga);
  int PerRiga() const { return perRiga_; }
  // The buttons made anew from the tabs' titles and visibility.
  void Aggiorna();
  // The rows' height in pixels.
  int Altezza() const;
  // The button of tab `indice` (nullptr for a hidden tab).
  QToolButton* Pulsante(int indice) const;
  int NumeroRighe() const { return static_cast<int>(righe_.size()); }

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Disponi();
  void Seleziona();

  QTabWidget& schede_;
  int perRiga_ = 3;
  std::vector<std::vector<int>> righe_;
  std::vector<QToolButton*> pulsanti_;
};
