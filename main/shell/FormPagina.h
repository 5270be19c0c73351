#pragma once
// The forms that live inside the main window: every page, floating window, bar and
// strip is a FormPagina, a borderless child widget that plays the page role for the
// main window, its two timers and the language bar.
//
// What each role member means for a form that is not a page:
//  - the strips (compact live strip, fuel switch): AggiornaRealTime is their refresh
//    of every page tick (VisulizzaBarraVariabili, VisualizzaStatoCommutatore);
//  - the home menu: AggiornaRealTime is AggiornaIcone (its two alert pictures);
//  - the floating windows: PreparaPagina is what the page change asks of them
//    (FrmInjSetPopUp and FrmSeqInj: AggiornaSelezioni(True); FrmCompensa: CaricaLingua,
//    AggiornaTabelledaVettori, RidisegnaCompensazioni).
// Showing, hiding, placing and centring a form, and the commands the page change
// posts, are the main window's; PreparaPagina does the rest of a page's entry: its
// control states and the members the page change calls on it.
//
// Esc released anywhere on a form (a key the focused control does not use reaches
// its form) runs the form's Esc (the home menu), unless its press closed an open list
// or menu, or a dialog or box over the form: then only that closes. The menus and
// bars have their own key preview.
// Forms not built yet are placeholders: they show nothing and do nothing.

#include <QWidget>
#include <cstdint>
#include <string>

#include "main/link/PaginaCalibrazione.h"

class FormPagina : public QWidget, public PaginaCalibrazione {
  Q_OBJECT

 public:
  ~FormPagina() override;

  // The form's unload (the main window's close unloads every form in a fixed
  // order); the form then is hidden and deleted.
  virtual void Form_Unload() {}

 signals:
  // The form asks for a page change (Esc: the home menu).
  void SelezioneSchedaRichiesta(int32_t id);

 protected:
  // nome: the form's name (its object name, "FRM_GSKMain", ...).
  FormPagina(QWidget* parent, const char* nome);

  // Lays the form out for its current size. Run after every resize and whenever the
  // form is shown (a hidden form gets its resize event late); a form that scales its
  // controls does it here, and returns at once when its size has not changed.
  virtual void Sincronizza() {}

  // Key preview: from now on the form's keyPressEvent sees first every key pressed with
  // Ctrl, Shift and Alt held in any of its controls (those it has now), and the
  // control gets the key only when the form leaves it.
  void AnteprimaTasti();

  // Esc released on the form, its press having closed no list or menu: the form asks
  // for the home menu. A form that leaves otherwise (a floating window) says so here.
  virtual void TastoEsc() { emit SelezioneSchedaRichiesta(SCHEDA_MENU); }
  // For the release of Esc on the form: true when its press closed an open list or
  // menu, or went to another window (a dialog or box it closed); asked once a release.
  bool EscChiusoAltro() const;

  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  bool anteprima_ = false;
};

// The placeholder of a form not built yet.
class FormSegnaposto final : public FormPagina {
  Q_OBJECT

 public:
  FormSegnaposto(QWidget* parent, const char* nome) : FormPagina(parent, nome) {}
};
