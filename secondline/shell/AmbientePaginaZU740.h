#pragma once
// AmbientePaginaZU740: the one handle a page or window of the second-line tool gets on
// the program, from the program's factory; never the main window itself. Through it:
// - the layer (ContestoSecondaLinea: the link, the data model with its edit records,
//   countdowns and request flags, the table file's tables, the dictionary, the files),
//   and the layer's view of the main window with its parameter-set transfers;
// - the main window's shared values (StatoFrmZU315);
// - the windows of the tool, the page selection, the live-values strip under the tab
//   control, the calibration's Yes and Esc and the map markers dropped on the tab
//   control;
// - the guard a page holds while it talks to the ECU at once, so that the window does
//   not unload under it.
// Message boxes and file dialogs go through the program's services (common/
// ServizioMessaggi.h, common/DialoghiFile.h), so that tests answer them.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "secondline/model/VistaFrmZU315.h"
#include "secondline/shell/PaginaZU740.h"
#include "secondline/shell/StatoFrmZU315.h"

class AmbientePaginaZU740 {
 public:
  virtual ~AmbientePaginaZU740() = default;

  virtual ContestoSecondaLinea& Contesto() = 0;
  virtual StatoFrmZU315& Stato() = 0;
  virtual VistaFrmZU315& Vista() = 0;
  virtual TrasferimentiParametri& Trasferimenti() = 0;

  // Shows the window (made at its first showing, owned by the main window). False,
  // after a box saying the function is not available, when this program has none.
  virtual bool ApriFinestra(IdFinestra id) = 0;
  // Carries out a menu function as its menu item does (a box says when this program
  // has none).
  virtual void EseguiFunzione(IdFunzione id) = 0;
  // The owner of the windows and boxes a page shows.
  virtual QWidget* Proprietario() = 0;

  virtual IdPagina PaginaCorrente() const = 0;
  // As the View menu does: the page is chosen and prepared.
  virtual void SelezionaPagina(IdPagina pagina) = 0;
  // The "PARAMETRI" strip of live values shown under the tab control on the
  // Calibration, Modeling and Map pages.
  virtual QWidget* FrmParametri() = 0;

  // The calibration page's buttons. Yes: true when the button is to be enabled again
  // (not after an apply that failed: the calibration's next step enables it).
  virtual bool CmdCalStart_Click() = 0;
  virtual void CmdCalCancel_Click() = 0;
  // A Map page marker dropped anywhere on the tab control, at x, y (twips of the tab
  // control): 1 the low threshold, 2 the target, 3 the high threshold; 0 none.
  virtual void SstMain_DragDrop(uint8_t tipo, double x, double y) = 0;

  // Held while a page or window exchanges frames at once (or waits between them).
  virtual std::shared_ptr<void> Occupato() = 0;
};
