#pragma once
// The start sequence of the main tool: brand names and start values, the splash, the
// end of a bridge left behind, the paths, the table, coefficient and settings files,
// the data folder, the bridge and the first requests to it, the dictionary with the
// language choice, and last the main window, which takes over.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/link/CollegamentoPonte.h"
#include "main/startup/ContestoPrincipale.h"
#include "main/startup/PonteResiduo.h"

namespace ModMain {

enum class EsitoMain {
  Avviato,       // the main window is loaded; the program runs on its events
  RadiceVuota,   // the program folder lies directly below the file-system root
  AltraIstanza,  // this installation's main tool runs already
  Errore,        // an unexpected fault (shown)
};

// Loads the main window (the last step); the program provides it.
using CaricatoreFinestraPrincipale = std::function<void(ContestoPrincipale&)>;

// The whole start sequence. Every refusal has been shown when it returns.
EsitoMain Main(ContestoPrincipale& c, const CaricatoreFinestraPrincipale& caricaFinestraPrincipale);

// The start values of the shared state (all but the three set later).
void ImpostaValoriIniziali(ContestoPrincipale& c);

// The program folder, its name, the installation root and the bridge's path from
// the executable's path. False when the root comes out empty.
bool ImpostaCartelle(ContestoPrincipale& c);

// Every path of the path table below the root; the default configuration paths.
void ImpostaPercorsi(ContestoPrincipale& c);

// Ends the bridge a previous run of this installation left behind.
EsitoPonteResiduo ChiudiPonteResiduo(ContestoPrincipale& c);

// The dictionary read when the brand's own cannot be used: the first other "*.diz"
// file of the lng folder (by name, any case), as a path in that folder; empty when
// there is none.
std::string DizionarioDiRiserva(std::string_view cartellaLng, std::string_view dizionario);

// Starts the bridge with its pipes and records it.
void AvviaPonte(ContestoPrincipale& c);

// Tells the bridge the tool's executable name ("<name>.exe") for its watchdog when the
// name is among the running processes, else an empty name (the watchdog stays off).
void InviaNomeProcessoPadre(CollegamentoPonte& ponte, std::string_view nomeEseguibile, int32_t attesaUs);

// True while the bridge this tool started runs.
bool VerificaProcessoPonte(ContestoPrincipale& c);

// The text of the refusals.
std::string TestoRadiceVuota(const ContestoPrincipale& c);
std::string TestoAltraIstanza(const ContestoPrincipale& c);

}  // namespace ModMain
