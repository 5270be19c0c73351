// Saving the shown file under a chosen name, and the cleaning of a saved trace.

#include <filesystem>
#include <system_error>

#include "common/DialoghiFile.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "secondline/dialogs/LogicaFrmView.h"
#include "secondline/dialogs/TestoFrmView.h"
#include "secondline/link/MessaggiFileZU740.h"

namespace {

using Id = MessaggiFileZU740::IdMessaggioFile;

// Both paths name one existing file (also when spelt differently or through a link).
bool StessoFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  std::error_code e;
  const bool stesso = std::filesystem::equivalent(Piattaforma::PercorsoNativo(a), Piattaforma::PercorsoNativo(b), e);
  return stesso && !e;
}

}  // namespace

bool LogicaFrmView::SalvaFileVfl() {
  RichiestaDialogoFile richiesta;
  richiesta.Salva = true;
  richiesta.Cartella = CartellaSamples();
  richiesta.Filtro = "View Files  (*.vfl)|*.vfl";
  const std::string scelto = DialoghiFile::Scegli(richiesta);
  // The dialog may have kept the window long: the ECU's reply watchdog starts afresh.
  c_.Comm.LoadWDogSend();
  if (scelto.empty()) return false;

  const std::string file = MessaggiFileZU740::Percorso(scelto);
  if (StessoFile(scelto, FileVisualizzato)) {
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::VistaFileMostrato, {file}), PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso, "View");
    return false;
  }
  if (FileExists(scelto) &&
      Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::FileEsisteSostituire, {file}), PulsantiMessaggio::SiNo,
                       IconaMessaggio::Domanda, "View") != RispostaMessaggio::Si)
    return false;

  if (MostraCaricamento) MostraCaricamento(true, "SAVING");
  std::string motivo;
  if (!Piattaforma::CopiaFile(FileVisualizzato, scelto, true, &motivo)) {
    if (MostraCaricamento) MostraCaricamento(false, "");
    // The reason names the file shown (its read) or the copy (its write): the box
    // names both already.
    motivo = MessaggiFileZU740::MotivoScrittura(scelto,
                                                MessaggiFileZU740::MotivoSenzaPercorso(FileVisualizzato, motivo));
    Messaggi::Mostra(
        "SalvaFileVfl_Err: " + MessaggiFileZU740::Testo(c_, Id::VistaCopiaNonRiuscita,
                                                        {MessaggiFileZU740::Percorso(FileVisualizzato), file, motivo}),
        PulsantiMessaggio::Ok, IconaMessaggio::Critico, "View");
    return false;
  }
  LasciaScorrereMessaggi("SAVING");
  FileVisualizzato = scelto;
  Titolo = TitoloPer(scelto);
  if (RiconosciTipoFile(scelto) == TipoFileDati::Traccia) CleanLogRxTx(scelto);
  if (MostraCaricamento) MostraCaricamento(false, "");
  return true;
}

bool LogicaFrmView::CleanLogRxTx(const std::string& percorso) {
  if (!FileExists(percorso)) return false;
  auto errore = [](const std::string& testo) {
    Messaggi::Mostra("CleanLogRxTx_Err: " + testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico, "CleanLogRxTx_Err");
    return false;
  };
  std::string testo, motivo;
  if (!Piattaforma::LeggiFile(percorso, testo, &motivo))
    return errore(MessaggiFileZU740::FileIllegibile(c_, percorso, motivo));

  const std::vector<std::string_view> righe = TestoFrmView::DividiRighe(testo);
  std::vector<bool> tolta(righe.size(), false);
  bool qualcuna = false;
  // The first line counts as one without a tag: a recording's header, followed by the
  // "[K_gm]" line that has none, is dropped.
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    LasciaScorrereMessaggi("SAVING");
    const std::string_view etichetta = i == 0 ? std::string_view() : TestoFrmView::Etichetta(righe[i]);
    if (TestoFrmView::Etichetta(righe[i + 1]) == etichetta) {
      tolta[i] = true;
      qualcuna = true;
    }
  }
  if (!qualcuna) return true;

  std::string pulito;
  pulito.reserve(testo.size());
  for (size_t i = 0; i < righe.size(); ++i) {
    if (tolta[i] || righe[i].empty()) continue;
    pulito.append(righe[i]);
    pulito.append("\r\n");
  }
  if (!Piattaforma::ScriviFileAtomico(percorso, pulito, &motivo))
    return errore(MessaggiFileZU740::Testo(
        c_, Id::FileNonScritto,
        {MessaggiFileZU740::Percorso(percorso), MessaggiFileZU740::MotivoScrittura(percorso, motivo)}));
  return true;
}
