#pragma once
// ProgressBar: the launcher's progress bar control. It keeps its own copy of every
// property and a bar window as its only child; a property write that changes
// nothing does nothing at all, otherwise the value is stored, passed on to the bar
// window (as one message, counted in MessaggiInviati) and the change is reported
// (ProprietaCambiata with the property's stored name). Orientation and Smooth are
// fixed when the bar window is made, so changing them makes a new one, with the same
// range, position, border and colours.
//
// Colours are &HBBGGRR values or system colours (high bit set). BorderStyle: 0 none,
// 1 a thin edge on the bar window, 2 a sunken edge on the control itself; other
// values as 0.

#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <optional>

class QProgressBar;

class ProgressBar : public QFrame {
  Q_OBJECT

 public:
  static constexpr uint32_t CLR_DEFAULT = 0xFFFFFFFFu;
  static constexpr uint32_t COLORE_EVIDENZIATO = 0x8000000Du;  // system highlight
  static constexpr uint32_t COLORE_PULSANTE = 0x8000000Fu;     // system button face

  // The property set stored with a window design; a missing value reads as the
  // default of the stored form (BorderStyle 1, Min 0, Max 100, Step 1, ...).
  struct ProprietaSalvate {
    std::optional<int32_t> BorderStyle, Orientation, Min, Max, Step;
    std::optional<bool> Smooth;
    std::optional<uint32_t> ForeColor, BackColor;
  };
  // The design the launcher's window stores for its bar.
  static ProprietaSalvate DisegnoLauncher();

  // A new control: Min 1, Max 100, Step 1, highlight bar colour, no bar window yet.
  explicit ProgressBar(QWidget* parent = nullptr);
  ~ProgressBar() override;

  // Loads a stored design: Smooth and Orientation first, then the bar window, the
  // border (always applied), ForeColor, BackColor, Min, Max and Step.
  void ReadProperties(const ProprietaSalvate& p);

  int32_t Orientation() const { return orientation_; }
  void Orientation(int32_t v);
  int32_t Min() const { return min_; }
  void Min(int32_t v);
  int32_t Max() const { return max_; }
  void Max(int32_t v);
  bool Smooth() const { return smooth_; }
  void Smooth(bool v);
  // The bar window; null when there is none.
  QProgressBar* hwnd() const { return barra_; }
  int32_t BorderStyle() const { return borderStyle_; }
  void BorderStyle(int32_t v);
  uint32_t BackColor() const { return backColor_; }
  void BackColor(uint32_t v);
  uint32_t ForeColor() const { return foreColor_; }
  void ForeColor(uint32_t v);
  int32_t Position() const { return position_; }
  void Position(int32_t v);
  int32_t Step() const { return step_; }
  void Step(int32_t v);
  void StepIt();

  // The edges as they stand: the control's sunken edge, the bar window's thin edge.
  bool BordoIncassato() const { return incassato_; }
  bool BordoSottile() const { return sottile_; }
  // The colour the platform gives for a colour value; CLR_DEFAULT when it has none.
  static uint32_t TranslateColour(uint32_t colore);

  // Messages sent to the bar window so far.
  int MessaggiInviati() const { return messaggi_; }
  // For a test: the next bar window cannot be made.
  void SimulaErroreCreazione(bool errore) { erroreCreazione_ = errore; }

 signals:
  void ProprietaCambiata(const char* nome);

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CreateBar();
  void DestroyBar();
  void RecreateBar();
  void SetBarRange();
  void ApplicaBordo();
  void ApplicaColori();
  void Invia() { ++messaggi_; }

  QProgressBar* barra_ = nullptr;
  uint32_t backColor_ = 0;
  uint32_t foreColor_ = COLORE_EVIDENZIATO;
  bool smooth_ = false;
  int32_t orientation_ = 0;
  int32_t borderStyle_ = 0;
  int32_t position_ = 0;
  int32_t min_ = 1;
  int32_t max_ = 100;
  int32_t step_ = 1;
  bool incassato_ = false;
  bool sottile_ = false;
  int messaggi_ = 0;
  bool erroreCreazione_ = false;
};
