/*
 * Writes the pending lambda list into block 11 of the ECU as one read, change, write and
 * read-back, with the bridge in direct mode. ScriviBloccoEmulazione copies the list, runs
 * Scrittore on it and empties the pending list only on success. Every failed step leaves a text
 * that names it, which the caller can receive through errore.
 */
#include "main/pages/compensation/ModEmula.h"

#include <exception>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"

namespace ModEmula {

namespace {

using ModTrasferimento::EsitoScambio;

class Scrittore {
 public:
  Scrittore(CollegamentoPonte& ponte, ModelloEcu& modello) : ponte_(ponte), modello_(modello) {}

  bool Esegui(const ListaScrittura& voci) {
    // The size test must come first, because Blocco() indexes the table without a check.
    if (static_cast<size_t>(BLOCCO_EMULA_LAMBDA) >= modello_.TabellaBlocchi.size() ||
        Blocco().NumeroVariabili() == 0 || Blocco().Richiesta.empty())
      return Fallito("not defined in the settings file");

    ModTrasferimento::ModoDiretto modo(ponte_);
    if (!modo.Attivo()) return Fallito("direct mode refused");

    std::string fresca;
    if (!Leggi(fresca)) return Fallito("read failed");
    // The table mirrors the ECU now; its last reply stays until the write is verified.
    ModBlck::DecodificaBlocco(fresca, Blocco(), modello_);

    // The entries go into a copy, so a refused element or a failed encoding leaves the model's
    // table with what was just read from the ECU.
    RecBloccoEcu lavoro = Blocco();
    lavoro.UltimaRisposta = fresca;  // values the encoder cannot convert keep the ECU's bytes
    if (!ApplicaVoci(lavoro, voci, RegolaMaschera::ImpostaAzzera)) return Fallito("element past the block's values");

    EsitoCodifica codifica;
    const std::string dati = ModBlck::CodificaBlocco(lavoro, &codifica);
    if (!codifica.Codificabile) return Fallito("the block cannot be encoded");
    const std::string trama =
        ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_WRIT_EMUS, dati);
    if (trama.empty()) return Fallito("the block is too long for one frame");

    std::string risposta;
    const EsitoScambio scritto = ModTrasferimento::ScambiaEcu(ponte_, trama, risposta);
    if (scritto != EsitoScambio::Ok) {
      RileggiDopoErrore();
      return Fallito(std::string("write: ") + ModTrasferimento::TestoEsito(scritto));
    }
    if (!LeggiEConserva()) {
      RileggiDopoErrore();
      return Fallito("read-back failed");
    }
    // A failure here is reported although the block is already written and read back, so the
    // pending list stays and a later call writes it again.
    if (!modo.Ripristina()) return Fallito("bridge mode not restored");
    return true;
  }

  const std::string& Errore() const { return errore_; }
  // Returns false so that a step can store its text and leave in one statement.
  bool Fallito(const std::string& passo) {
    errore_ = "block 11: " + passo;
    return false;
  }

 private:
  RecBloccoEcu& Blocco() { return modello_.TabellaBlocchi[static_cast<size_t>(BLOCCO_EMULA_LAMBDA)]; }

  // The block keeps its request as hexadecimal text, which is converted to bytes before it is
  // sent.
  bool Leggi(std::string& risposta) {
    const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(Blocco().Richiesta);
    return ModTrasferimento::ScambiaEcu(ponte_, richiesta, risposta) == EsitoScambio::Ok;
  }
  // On a failed read the table and its last reply stay as they were.
  bool LeggiEConserva() {
    std::string risposta;
    if (!Leggi(risposta)) return false;
    Blocco().UltimaRisposta = risposta;
    ModBlck::DecodificaBlocco(risposta, Blocco(), modello_);
    return true;
  }
  // The write may have reached the ECU although its reply was lost: show what the ECU
  // holds now, not what the page asked for.
  void RileggiDopoErrore() { LeggiEConserva(); }

  CollegamentoPonte& ponte_;
  ModelloEcu& modello_;
  std::string errore_;
};

}  // namespace

bool ScriviBloccoEmulazione(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                            std::string* errore) {
  // The transfer works on its own copy: the pages keep running while it waits.
  const ListaScrittura voci = comandi.ListaScritturaLambda;
  Scrittore s(ponte, modello);
  bool ok = false;
  // Exceptions end here and become an ordinary failure, so the caller only has to look at the
  // result.
  try {
    ok = s.Esegui(voci);
  } catch (const std::exception& e) {
    ok = s.Fallito(std::string("fault: ") + e.what());
  } catch (...) {
    ok = s.Fallito("fault");
  }
  if (ok) comandi.ListaScritturaLambda = ListaVuota();
  // Success stores an empty text, since errore_ is set only by Fallito.
  if (errore) *errore = s.Errore();
  return ok;
}

}  // namespace ModEmula
