#pragma once
// The frame of the floating windows that stand in front of a main page (the
// injection-sequence page, the per-injector offsets popup): a child window of the
// main window's client area with a caption strip and a close box over a client
// area laid out in twips. The close box asks the form's Form_QueryUnload as a
// user's close; the main window's unload asks it as the program's. Shown, it runs
// the form's Form_Activate; Esc enables the pages behind it and goes to the home
// menu (an Esc that closes an open list of the window closes the list only, as on
// the pages); however it is left (a page change asked by the session as well as the close
// box or Esc), the pages behind it never stay disabled. While shown it is registered
// with the page registry, so that it hears BloccoAggiornato as the open page does.

#include <QWidget>
#include <cstdint>

#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"

class QLabel;
class QToolButton;

class FinestraFlottante : public FormPagina {
  Q_OBJECT

 public:
  // UnloadMode of Form_QueryUnload.
  static constexpr int16_t UNLOAD_UTENTE = 0;
  static constexpr int16_t UNLOAD_CODICE = 1;
  static constexpr int ALTEZZA_TITOLO = 330;  // twips

  ~FinestraFlottante() override;
  // Shown or hidden by the program: registered with the page registry while shown
  // (also while the main window itself is not on screen yet).
  void setVisible(bool visibile) override;

  // The close asked of the window. Cancel := 1 keeps the window loaded.
  virtual void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) = 0;
  // The window has come to the front.
  virtual void Form_Activate() {}
  // The program's unload: the query as the program's close.
  void Form_Unload() override;

  // The caption (bytes already decoded for the screen).
  void Caption(const QString& testo);
  QString Caption() const;

  // The client area, where the controls stand (twips from its top left).
  QWidget& Area() { return *area_; }
  // Sizes the window for a client area of that many twips.
  void DimensioniArea(int larghezza, int altezza);
  int LarghezzaArea() const;
  int AltezzaArea() const;

  QToolButton* PulsanteChiudi = nullptr;

 public slots:
  // The close box.
  void Chiudi();

 protected:
  FinestraFlottante(const AmbientePagina& ambiente, QWidget* parent, const char* nome, uint32_t coloreSfondo);
  void resizeEvent(QResizeEvent* evento) override;
  void TastoEsc() override;
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  AmbientePagina principale_;
  QLabel* titolo_ = nullptr;
  QWidget* area_ = nullptr;
};
