#include "main/FabbricaPagine.h"

FormPagina* FabbricaPagine::CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) {
  (void)finestra;
  (void)genitore;
  switch (id) {
    default: return nullptr;
  }
}
