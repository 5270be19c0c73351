#pragma once
// The forms the main window creates at its load, in the order of their list, and the
// factory through which the program gives the page forms. Those live in libraries
// above the main window's, so the window cannot name their classes: the program's
// factory creates them, and for every one it does not give the window makes a
// placeholder. The forms of the window's own library (the home menu, the two bars,
// the language bar, the live monitor, the compact live strip, the connection icon
// and the UPDATE notice) are always the window's.

#include <array>
#include <cstddef>

class FormPagina;
class MDIFrm;
class QWidget;

enum class IdForm : int {
  FRM_GSKMain,
  FRM_GSKMap,
  FRM_GSKMenu,
  MenuParametri,
  FRM_GSKMenuTop2,
  FRM_GSKDashBoard,
  FRM_GSKPortSearch,
  FRM_GSKLanguage,
  FRM_GSKConnected,
  FRM_GSKCommutazione,
  FRM_GSKCarburazione,
  FRM_GSKDiagnosi,
  FRM_GSKSensori,
  FRM_GSKGestione,
  FRM_GSKLoadSave,
  FrmCommutatore,
  FrmMisc,
  FrmLogger,
  FrmInjSetPopUp,
  FrmSeqInj,
  FrmUpdate,
  FrmRetta,
  FrmError,
  FrmFirmware,
  FrmCompensa,
  FrmAutoTuning,
  FRM_GSKLambda,
  FrmObd,
  FrmMatrix,
};

inline constexpr size_t NUMERO_FORM = static_cast<size_t>(IdForm::FrmMatrix) + 1;

// The form's name, as its object name.
const char* NomeForm(IdForm id);

class FabbricaForm {
 public:
  virtual ~FabbricaForm() = default;
  // The page form with that id, a child of genitore (the main window's client area),
  // or nullptr for a placeholder. Asked once per page form, in list order; never for
  // the window's own forms.
  virtual FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) = 0;
};
