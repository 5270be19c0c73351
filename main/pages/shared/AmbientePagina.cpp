/*
 * Gathers references to the state held by the main window's context and session, so that a page
 * reaches them through one object. The constructor binds them all at once; afterwards reads and
 * writes go straight to the shared objects, and every copy sees the same state. The remaining
 * methods forward to the main window through the stored pointer.
 */
#include "main/pages/shared/AmbientePagina.h"

#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/ContestoPrincipale.h"

// Both Contesto() and Sessione() are read here, so the session must exist before an AmbientePagina
// is built. References cannot be bound again: the object can be copied but not assigned, and it
// would not follow a session replaced by another object.
AmbientePagina::AmbientePagina(MDIFrm& finestra)
    : Modello(finestra.Contesto().Modello),
      Memorie(finestra.Contesto().Memorie),
      Estese(finestra.Contesto().Estese),
      Lingue(finestra.Contesto().Lingue),
      Tabelle(finestra.Contesto().Tabelle),
      Pagine(finestra.Contesto().Pagine),
      ServiziModulo(finestra.Contesto().ServiziModulo),
      Globali(finestra.Contesto().Globali),
      Preset(finestra.Contesto().Preset),
      Impostazioni(finestra.Contesto().Impostazioni),
      Marchio(finestra.Contesto().Marchio),
      CartellaProgramma(finestra.Contesto().CartellaProgramma),
      CartellaRadice(finestra.Contesto().CartellaRadice),
      ArchivioInstallatore(finestra.Contesto().ArchivioInstallatore),
      CartellaDati(finestra.Contesto().CartellaDati),
      Sessione(finestra.Contesto().Sessione),
      Logger(finestra.Contesto().Logger),
      TempoRealeFiltrato(finestra.Contesto().TempoRealeFiltrato),
      Decodifica(finestra.Contesto().Decodifica),
      Replay(finestra.Contesto().Replay),
      Comandi(finestra.Sessione().Comandi),
      Dati(finestra.Sessione().Dati),
      Connessione(finestra.Sessione().Connessione),
      Configurazione(finestra.Sessione().Configurazione),
      ServiziConfigurazione(finestra.Sessione().ServiziConfigurazione),
      Esecuzione(finestra.Sessione().Esecuzione),
      Percorsi(finestra.Contesto().Percorsi),
      StatoPonte(finestra.Contesto().Pipe.StatoPonte),
      Ponte(finestra.Contesto().Collegamento),
      Firmware(finestra.Contesto().Firmware),
      finestra_(&finestra) {}

std::string AmbientePagina::Titolo() const { return finestra_->Titolo(); }

void AmbientePagina::ImpostaTitolo(const std::string& titolo) const { finestra_->ImpostaTitolo(titolo); }

void AmbientePagina::SelezioneScheda(int32_t id) const { finestra_->SelezioneScheda(id); }

void AmbientePagina::CambiaLingua(int16_t lingua) const {
  // Goes through the language bar's own click handler, so a request from a page takes the same
  // path as a click there. Without a bar the request is dropped silently.
  if (FRM_GSKLanguage* barra = finestra_->BarraLingue()) barra->BUT_Lang_Click(lingua);
}

void AmbientePagina::AbilitaDisabilitaForm(bool stato) const { finestra_->AbilitaDisabilitaForm(stato); }

// Read from the window at each call, so a later change of the font size is seen.
int32_t AmbientePagina::DimensioneFont() const { return finestra_->DimensioneFont; }

QWidget* AmbientePagina::Principale() const { return finestra_; }

QWidget* AmbientePagina::Finestra(IdForm id) const { return finestra_->Finestra(id); }

FormPagina* AmbientePagina::Form(IdForm id) const { return finestra_->Form(id); }
