#pragma once
// The one registry through which the link, the session and the executor reach the
// pages: the open page id, each page's role by id (a page not built yet is a null
// page that does nothing), the floating windows on screen in front of a page, and the
// page-specific services the lower layers call. A block change reaches the open page
// and those windows through BloccoAggiornato; each of them decides what it redraws.
//
// ServiziPagine lists those services, each with a body that does nothing; the
// program's services override them. A change of something that is not a block is
// named for what changed (`MappaGasCambiata`); a request to open, close, show or ask
// a window is named for what it asks (`MostraReplay`, `ChiudiDatiLive`); never for
// the form that answers. Add a service here when a lower layer needs it, with a
// do-nothing default.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ElencaPorte.h"
#include "main/link/PaginaCalibrazione.h"

class ServiziPagine {
 public:
  virtual ~ServiziPagine() = default;

  // ---- What changed that is not a block ------------------------------------------
  // Told by the executor, the offline branch, the connect and the configuration load,
  // whatever the outcome where the memory holds what the ECU last gave; the program's
  // services pass each to the pages and windows that show it (open or not where
  // their entry would not show it afresh).
  // The gas map memory (MappaGas) holds what the ECU took or gave: both map editors'
  // grids (and the small map editor's easy value) show it again, open or not.
  virtual void MappaGasCambiata() {}
  // The axes (AsseRpm, AsseTempoInj) changed: both map editors' grid headings follow.
  virtual void AssiMappaCambiati() {}
  // The gas map's load regions (configuration bytes 2 and 3) may have moved: the
  // small-map window, while it is open, lays out its region strips again.
  virtual void RegioniCaricoCambiate() {}
  // The correction line's table (TabellaRetta) was rebuilt: the line packed into the
  // gas map and the table taken back from it, or a configuration loaded. The line
  // editor takes its points from the table and block 15's offset and redraws its
  // plot, open or not: its entry does not read the table again.
  virtual void TabellaRettaCambiata() {}
  // The 16 configuration bytes hold what the ECU holds after a write (or, offline,
  // the pages' edited bytes were taken into them).
  virtual void ByteConfigurazioneCambiati() {}
  // The adaptive map's cell-lock bits were written (or, offline, taken as edited).
  virtual void BitBloccaMappaCambiati() {}
  // The injector bank links (configuration byte 14) were written, or their write
  // failed and the bytes hold what the ECU holds: what shows them is drawn again.
  virtual void BanchiIniettoriCambiati() {}
  // The installer archive list was decoded again after an erase was written: the
  // window that shows it draws its rows again.
  virtual void ArchivioInstallatoreCambiato() {}

  // ---- Session loop, offline commands and block transfers --------------------------
  // The ECU data text made again from this identity reply and the identity the
  // firmware file expects: the production-data boxes of the settings page and the
  // ECU data box of the ECU page (asked at the ECU page's entry).
  virtual void PreparaDatiCentralina(const std::string& identita, const std::string& atteso) {}
  // The ECU page's ECU data box shows this title and text.
  virtual void MostraDatiCentralina(const std::string& titolo, const std::string& testo) {}
  // The log replay window shown over the main window; false when it is not available.
  virtual bool MostraReplay() { return false; }
  // The line editor's points and read-outs shown with no point selected.
  virtual void DeselezionaPuntiRetta() {}
  // The map editors' step, undo and grid keys given back (a map edit disables them
  // until the write it posted is over).
  virtual void RiabilitaTastiMappa() {}
  // The log the installer chose on the logger page, opened there once the offline
  // branch has applied the configuration load posted with it.
  virtual void ApriLogScelto() {}
  // The firmware update: whether it may start (the ECU is asked for its conditions; a
  // missing one or a link error is told; false: not allowed), the update shown as
  // armed with this message (only cancel and confirm offered), and shown as ended or
  // cancelled (the update offered again).
  virtual bool AggiornamentoFirmwareConsentito() { return false; }
  virtual void MostraAggiornamentoFirmwarePronto(const std::string& messaggio) {}
  virtual void MostraAggiornamentoFirmwareConcluso() {}

  // ---- Block decode steps, logger feed and module services ----
  // Draws the newest sample of the logger rings on the logger page.
  virtual void DisegnaUltimoCampioneLogger() {}
  // Repaints the full map editor's grid as empty (black text on white), before the
  // adaptivity question.
  virtual void SbiancaGrigliaMappa() {}
  // Shows the adaptivity suspension window modeless over the main window; it sets
  // StatoSospensioneAdattivita when answered or closed. False when it cannot be shown.
  virtual bool MostraSospensioneAdattivita() { return false; }
  // Closes the suspension window without writing a restore (its state becomes
  // closed): the suspension was not posted, or the exit wrote the restore itself.
  virtual void ChiudiSospensioneAdattivita() {}
  // The exit: the bits of block 2 element 2 the restore window would set again while
  // the adaptivity is suspended (StatoSospensioneAdattivita SOSPENSIONE_ATTIVA); 0
  // when nothing waits to be restored.
  virtual int32_t BitAdattivitaDaRipristinare() { return 0; }
  // The injector-type choices filled again from the table file's types; the session
  // asks for it after a connect.
  virtual void RiempiTipiIniettore() {}

  // ---- ECU command transfers and the injection sequence ----
  // Blanks the 45 bar cells of the floating OBD correction window (the petrol samples
  // it was drawing from were cleared).
  virtual void SbiancaCorrezioneObd() {}
  // The sequence page's message for an acquisition the ECU reports as impossible
  // (its dictionary text, current language).
  virtual std::string TestoSequenzaImpossibile() { return {}; }

  // ---- Live monitor page and compact live strip (main/shell) ----
  // The compact live strip is hidden while a connection is sought and shown again
  // when the search ends (its refresh and captions are the main window's own calls).
  virtual void MostraStrisciaLive() {}
  virtual void NascondiStrisciaLive() {}

  // ---- Configuration files -----------------------------------------------------------
  // The map editor's edits not yet written, taken into MappaGas (factor 1), so that a
  // save from memory includes them.
  virtual void AcquisisciModificheMappa() {}

  // ---- Connect and offline configuration load ------------------------------------
  // The settings page's port buttons from the sorted port list; it may show its port
  // warning once per search (avvisoMostrato).
  virtual void MostraPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato) {}
  // The installer archive list decoded from block 17 (decodifica), or encoded into
  // block 17's write list.
  virtual void ConvertiArchivioInstallatore(bool decodifica) {}
  // The system-configuration choices filled again from the preset list.
  virtual void RiempiConfigurazioniSistema() {}

  // ---- Main window: load, page change, page refresh tick and close ----
  // The load: the language list of the settings page (and RiempiConfigurazioniSistema
  // of the block above).
  virtual void MostraLingueDisponibili() {}
  // The page refresh tick. The floating OBD correction window: whether it is on
  // screen, its refresh, its close; then the OBD page's proposal that waited for its
  // samples (minimum difference or target) runs again. The live variables window's
  // refresh.
  virtual bool CorrezioneObdVisibile() { return false; }
  virtual void AggiornaCorrezioneObd() {}
  virtual void ChiudiCorrezioneObd() {}
  virtual void RipetiPropostaDifferenzaMinima() {}
  virtual void RipetiPropostaObiettivo() {}
  virtual void AggiornaDatiLive() {}
  // The live variables window shown modeless over the main window (the live
  // monitor's Ctrl+Shift+Alt+X).
  virtual void MostraDatiLive() {}
  // The small map editor notes the farthest live cell reached (block 1's rpm and
  // load indexes), beyond which it colours the cells apart; on every tick, open or not.
  virtual void SegnaPuntoLavoroRaggiunto() {}
  // The small-map window's live cell and samples, while it is open.
  virtual void AggiornaMappettaLive() {}
  // The small-map window: its OBD values (the log replay, after a block-12 frame), and
  // its showing from the OBD page (loaded first when closed).
  virtual void AggiornaObdMappetta() {}
  virtual void MostraMappetta() {}
  // The OBD page's live read-outs of block 12 alone (the log replay, after a block-12
  // frame: the settings controls keep what the ECU's blocks gave).
  virtual void AggiornaLettureObd() {}
  // One step of the open installation wizard; one blink of the adaptivity restore
  // window while the adaptivity is suspended.
  virtual void PassoWizard() {}
  virtual void LampeggiaSospensioneAdattivita() {}
  // The scan tool's 100 ms step while it is open: its live values and buttons, then
  // the post of its next request as a pending code.
  virtual void AggiornaScanTool() {}
  virtual void PostaRichiestaScanTool() {}
  // The scan tool window: its showing from the OBD page (loaded first when closed),
  // and, after the executor ran one of its codes 90..95, its taking input again.
  virtual void MostraScanTool() {}
  virtual void ScanToolRisultatiPronti() {}
  // The map editor the compensation page was opened from (2, 12 or 19; 0 none).
  virtual int32_t SchedaOrigineCompensazioni() { return 0; }
  // The language switch: the floating OBD window's texts (loaded, not shown, when it
  // is not loaded yet) and the settings page's list of manuals.
  virtual void CaricaLinguaCorrezioneObd() {}
  virtual void ElencaManualiLingua() {}
  // The close: the windows the pages create when needed, closed in the main window's
  // order. The wizard goes first, while the bridge still answers: a test it ran puts
  // back what it changed in the ECU before the wizard lets itself be closed.
  virtual void ChiudiReplay() {}
  virtual void ChiudiDatiLive() {}
  virtual void ChiudiImmissioneValore() {}
  virtual void ChiudiArchivioInstallatore() {}
  virtual void ChiudiWizard() {}
};

class RegistroPagine {
 public:
  RegistroPagine() { pagine_.fill(nullptr); }

  // The open page (SCHEDA_MENU at start).
  int32_t SchedaCorrente = SCHEDA_MENU;

  // The page with this id; the null page for an id without a registered page.
  PaginaCalibrazione& Pagina(int32_t id) {
    if (id < 0 || id >= NUMERO_SCHEDE || !pagine_[static_cast<size_t>(id)]) return nulla_;
    return *pagine_[static_cast<size_t>(id)];
  }
  PaginaCalibrazione& PaginaCorrente() { return Pagina(SchedaCorrente); }
  bool Registrata(int32_t id) const {
    return id >= 0 && id < NUMERO_SCHEDE && pagine_[static_cast<size_t>(id)] != nullptr;
  }

  // The page keeps ownership elsewhere; nullptr removes it.
  void Registra(int32_t id, PaginaCalibrazione* pagina) {
    if (id >= 0 && id < NUMERO_SCHEDE) pagine_[static_cast<size_t>(id)] = pagina;
  }

  // A floating window in front of a page, registered while it is on screen (twice
  // counts once); the window keeps ownership and removes itself before it goes.
  void RegistraFinestra(PaginaCalibrazione* finestra) {
    if (finestra && std::find(finestre_.begin(), finestre_.end(), finestra) == finestre_.end())
      finestre_.push_back(finestra);
  }
  void RimuoviFinestra(PaginaCalibrazione* finestra) { std::erase(finestre_, finestra); }
  bool FinestraRegistrata(const PaginaCalibrazione* finestra) const {
    return std::find(finestre_.begin(), finestre_.end(), finestra) != finestre_.end();
  }

  // Block n holds what the ECU holds: told to the open page, then to each registered
  // window that is not that page, once each. A window a redraw closes or opens is
  // told or not as the list stands when its turn comes.
  void BloccoAggiornato(int32_t blocco) {
    PaginaCalibrazione& aperta = PaginaCorrente();
    aperta.BloccoAggiornato(blocco);
    const std::vector<PaginaCalibrazione*> finestre = finestre_;
    for (PaginaCalibrazione* f : finestre)
      if (f != &aperta && FinestraRegistrata(f)) f->BloccoAggiornato(blocco);
  }

  // The page-specific services (never null).
  ServiziPagine& Servizi() { return servizi_ ? *servizi_ : nulli_; }
  bool ServiziImpostati() const { return servizi_ != nullptr; }
  void ImpostaServizi(ServiziPagine* servizi) { servizi_ = servizi; }

 private:
  std::array<PaginaCalibrazione*, NUMERO_SCHEDE> pagine_{};
  std::vector<PaginaCalibrazione*> finestre_;
  PaginaCalibrazione nulla_;
  ServiziPagine nulli_;
  ServiziPagine* servizi_ = nullptr;
};
