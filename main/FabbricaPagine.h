#pragma once
// The program's page forms: the factory the main window asks for each page form at
// its load, and the page services through which the main loop, the executor and the
// other pages reach those forms. A page not built into this program stays the main
// window's placeholder, and its services do nothing.

#include "main/shell/FabbricaForm.h"
#include "main/shell/MDIFrm.h"

class FabbricaPagine final : public FabbricaForm {
 public:
  FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) override;
};

// The main window's own services plus those of the program's pages.
class ServiziPagineProgramma final : public ServiziFinestraPrincipale {
 public:
  explicit ServiziPagineProgramma(MDIFrm& finestra) : ServiziFinestraPrincipale(finestra), finestra_(finestra) {}

 private:
  template <typename F>
  F* Form(IdForm id) const {
    return dynamic_cast<F*>(finestra_.Form(id));
  }
  MDIFrm& finestra_;
};
