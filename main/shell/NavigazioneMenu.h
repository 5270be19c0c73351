#pragma once
// What the home menu, the top bars and the language bar ask of the main window. The
// menus hold no page state: every button ends in one SelezioneScheda; the language
// switch reaches the pages through the page registry and the few windows that are
// not pages through the calls below. The main window implements this; each call has
// a do-nothing default except the page change.

#include <cstdint>

class NavigazioneMenu {
 public:
  virtual ~NavigazioneMenu() = default;

  // MDIFrm.SelezioneScheda: open the page with this id (IdScheda).
  virtual void SelezioneScheda(int32_t scheda) = 0;

  // The home menu's Exit: a user's close (MDIForm_QueryUnload with cancel 0, mode 0).
  virtual void ChiusuraUtente() {}

  // MDIFrm.AbilitaTastiNautici: the button visibility rule for the connected ECU,
  // applied once the home menu has loaded.
  virtual void AbilitaTastiNautici() {}

  // The windows of the language switch that are not pages: the compact live strip,
  // the floating OBD window (loaded, not shown, when not loaded yet) and the misc
  // page's list of manuals for the new language.
  virtual void FRM_GSKDashBoard_CaricaLingua() {}
  virtual void Frm_OBD_Mobile_CaricaLingua() {}
  virtual void FrmMisc_OtpSelLng_Click() {}
};
