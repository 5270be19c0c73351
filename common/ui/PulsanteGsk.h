#pragma once
// PulsanteGsk: the owner-drawn button of every page of the main tool. A caption
// and/or a picture on a coloured face of one of six shapes, with its own look for
// the pointer on it and for a press; in check mode it keeps a pressed state that
// each click flips, in option mode it is one of a group of which one is down.
//
// Properties carry the names the pages use for them (Caption, Value, Tag, BackColor,
// ForeColor, Picture, ...). Colours are &HBBGGRR values; &H8000000F and the other
// system colours follow the palette (Colori.h). Texts are Windows-1252 bytes.
//
// Events:
//  - Click(): the user clicked (mouse released on the button, or the space bar).
//    A check-mode button has already flipped its Value, an option-mode button is
//    already down (a click on the one already down keeps it down and still raises
//    Click). Setting Value from code never raises Click.
//  - MouseOnButton(bool): true when the pointer comes onto the button's shape,
//    false when it leaves (or the button is disabled or hidden under it).
// A disabled button takes no clicks and raises no events; it keeps its colours, so
// a disabled button can serve as a coloured read-out or marker, with its caption
// dimmed.
//
// Pages create it in code and place it in twips: PulsanteGsk(parent, left, top,
// width, height) or Twips::Posiziona.

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

class PulsanteGsk : public QWidget {
  Q_OBJECT

 public:
  enum class ModoPulsante {
    Normale,  // a push button
    Check,    // a toggle: each click flips Value
    Opzione,  // one of a group: a click puts it down and the others up
  };

  // Shapes (ButtonShape). The numbers are the ones the pages use: 4 for the menu
  // bars' rounded toggles, 5 for the round markers and the circular menu buttons.
  static constexpr int FORMA_RETTANGOLO = 0;   // raised rectangle with a bevelled edge
  static constexpr int FORMA_PIATTA = 1;       // flat rectangle with a thin border
  static constexpr int FORMA_SMUSSATA = 2;     // rectangle with slightly rounded corners
  static constexpr int FORMA_CAPSULA = 3;      // rectangle with fully rounded ends
  static constexpr int FORMA_ARROTONDATA = 4;  // rounded rectangle
  static constexpr int FORMA_ELLISSE = 5;      // the ellipse filling the button (a circle when square)

  enum class PosizioneImmagine { Sinistra, Sopra, Destra, Sotto };  // picture against the caption

  explicit PulsanteGsk(QWidget* parent = nullptr);
  // Created and placed at once; the place is in twips.
  PulsanteGsk(QWidget* parent, int left, int top, int width, int height);

  void Caption(std::string_view testo);
  const std::string& Caption() const { return caption_; }
  // Pressed state of a check- or option-mode button. Setting it true on an option
  // button puts the others of its group up. Never raises Click.
  void Value(bool premuto);
  bool Value() const { return value_; }
  void Tag(std::string_view testo) { tag_ = testo; }
  const std::string& Tag() const { return tag_; }
  void ToolTipText(std::string_view testo);
  const std::string& ToolTipText() const { return toolTip_; }
  void Enabled(bool abilitato) { setEnabled(abilitato); }
  bool Enabled() const { return isEnabled(); }
  // The button's own visibility flag (true even while its page is hidden).
  void Visible(bool visibile) { setVisible(visibile); }
  bool Visible() const { return !isHidden(); }
  void BackColor(uint32_t colore);
  uint32_t BackColor() const { return backColor_; }
  void ForeColor(uint32_t colore);
  uint32_t ForeColor() const { return foreColor_; }
  void Picture(const QPixmap& immagine);
  const QPixmap& Picture() const { return picture_; }
  // Side of the square the picture is fitted into (pixels, aspect kept); 0 draws it
  // at its own size. A picture never spills out of the button.
  void PictureSize(int pixel);
  int PictureSize() const { return pictureSize_; }
  void PicturePosition(PosizioneImmagine posizione);
  PosizioneImmagine PicturePosition() const { return picturePosition_; }
  // One of the FORMA_ values; anything else is taken as FORMA_RETTANGOLO.
  void ButtonShape(int forma);
  int ButtonShape() const { return buttonShape_; }
  void Modo(ModoPulsante modo);
  ModoPulsante Modo() const { return modo_; }
  // Option-mode buttons with the same parent and the same group number form a group.
  void GruppoOpzione(int gruppo) { gruppo_ = gruppo; }
  int GruppoOpzione() const { return gruppo_; }
  // While true the button is not repainted; back to false, it repaints once with
  // everything set meanwhile (a picture swap shows in one go).
  void DelayDrawing(bool ritarda);
  bool DelayDrawing() const { return delayDrawing_; }

  // What the look shows now: the pointer is on the shape / the mouse button is held
  // down on it.
  bool MouseSopra() const { return sopra_; }
  bool Premuto() const { return premuto_; }

  // A click as the user makes it: the mode's change of Value, then Click. Does
  // nothing on a disabled button.
  void Clicca();

  QSize sizeHint() const override;

  // True when the caption is drawn whole on the face (wrapped at blanks, and a word too
  // wide drawn smaller as far as the button allows), false when part of it is cut.
  // True for a button without caption.
  bool CaptionIntera() const;

 signals:
  void Click();
  void MouseOnButton(bool sopra);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  // Where the content goes: the content area, the picture's place, the caption's
  // place and font, and whether the caption fits there.
  struct Contenuto {
    QRectF area;
    QRectF areaImmagine;
    QRectF areaTesto;
    QString testo;
    QFont carattere;
    bool intera = true;
  };
  Contenuto Disponi(bool giu) const;
  QPainterPath Sagoma(const QRectF& r) const;
  bool Dentro(const QPointF& punto) const;
  void ImpostaSopra(bool sopra);
  void Rilascia();
  void Esegui();
  bool Abbassato() const;

  std::string caption_;
  bool value_ = false;
  std::string tag_;
  std::string toolTip_;
  uint32_t backColor_;
  uint32_t foreColor_;
  QPixmap picture_;
  int pictureSize_ = 0;
  PosizioneImmagine picturePosition_ = PosizioneImmagine::Sinistra;
  int buttonShape_ = FORMA_RETTANGOLO;
  ModoPulsante modo_ = ModoPulsante::Normale;
  int gruppo_ = 0;
  bool delayDrawing_ = false;

  bool sopra_ = false;     // pointer on the shape
  bool premuto_ = false;   // held down and still on the shape
  bool tenuto_ = false;    // mouse button went down on the button and is not released
  bool tastiera_ = false;  // space bar held
};
