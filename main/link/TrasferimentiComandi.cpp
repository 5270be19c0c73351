// The command transfers of the main tool (see TrasferimentiEcu.h).

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/link/TrasferimentoEcu.h"

using namespace ElementiBlocchi;

namespace ModBlck {

namespace {

constexpr double ATTESA_COMMUTAZIONE_US = 500000;
constexpr double ATTESA_VERIFICA_COMMUTAZIONE_US = 250000;
constexpr int LETTURE_VERIFICA_COMMUTAZIONE = 8;
constexpr double ATTESA_INIETTORE_US = 150000;
constexpr int LETTURE_VERIFICA_INIETTORE = 22;
constexpr int PASSI_CILINDRI = 21;
constexpr double ATTESA_FINE_CILINDRI_US = 250000;
constexpr double ATTESA_CANCELLA_ERRORI_US = 250000;
constexpr int DATI_CAMPIONI = 121;  // the unused first byte, then 120 cells

// A working copy of a block of the table, with its variables.
RecBloccoEcu Copia(ContestoTrasferimenti& c, int32_t blocco) {
  // A number outside the table gives a block without variables, which LeggiBlocco refuses before
  // sending anything. Edits to the copy stay out of the shared table until a caller stores them.
  if (blocco < 0 || static_cast<size_t>(blocco) >= c.Modello.TabellaBlocchi.size()) return {};
  return c.Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
}

// Gives the table's own entry, so a read into it changes the shared model at once. The number is
// not checked here: callers must pass a block that exists once CompletaTabella has run.
RecBloccoEcu& Tabella(ContestoTrasferimenti& c, int32_t blocco) {
  c.Modello.CompletaTabella();
  return c.Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
}

// Element 16 - k: the enable state of injector k.
int32_t StatoIniettore(const RecBloccoEcu& b, int k) { return b.Valore(Configurazione::STATO_INIETTORE - k); }
void ImpostaIniettore(RecBloccoEcu& b, int k, int32_t stato) {
  b.ImpostaValore(Configurazione::STATO_INIETTORE - k, stato);
}

// Sends a prepared write frame, then reads its block into the table.
bool ScriviTramaERileggi(ContestoTrasferimenti& c, const std::string& trama, int32_t blocco) {
  const std::string passo = std::string(NomeBlocco(blocco)) + " write";
  std::string risposta;
  // A frame nobody has prepared is empty, and Scambia refuses anything under 5 bytes, so the table
  // is then left alone. The re-read uses the block's own request, and its values replace the
  // table's only if the reply reaches every variable.
  if (!c.Scambia(trama, risposta, -1, passo)) return false;
  return c.LeggiBlocco(blocco, Tabella(c, blocco));
}

// One command without a reply of interest; the pipe result.
int32_t ComandoSemplice(ContestoTrasferimenti& c, uint8_t comando, std::string_view dati, std::string_view passo) {
  std::string risposta;
  return c.Scambia(TramaEcu::Richiesta(comando, dati), risposta, -1, passo) ? 0 : c.UltimoCodice;
}

}  // namespace

// ---- fuel switch -----------------------------------------------------------------

namespace {

// obiettivoFisso < 0: the switch's own choice of the target fuel state.
bool Commuta(ContestoTrasferimenti& c, int32_t obiettivoFisso) {
  // Whatever return is taken below, this object gives the bridge its previous mode back, so the
  // early exits need no clean-up of their own.
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("fuel switch: direct mode refused", modo.CodiceAttivazione());
    return false;
  }
  RecBloccoEcu b2 = Copia(c, BLOCCO_STATO);
  RecBloccoEcu b3 = Copia(c, BLOCCO_CONFIGURAZIONE);
  if (!c.LeggiBlocco(BLOCCO_STATO, b2, CMD_READ_MEM2) || !c.LeggiBlocco(BLOCCO_CONFIGURAZIONE, b3, CMD_READ_MEM3))
    return false;

  // Petrol, or gas requested while the ECU still runs on petrol with injector 0
  // switching over: go to gas; otherwise to petrol.
  const bool versoGas = (b2.Valore(Stato::RICHIESTA_CARBURANTE) == 0 && b2.Valore(Stato::CARBURANTE) == 0) ||
                        (b2.Valore(Stato::RICHIESTA_CARBURANTE) == 3 && b2.Valore(Stato::CARBURANTE) == 0 &&
                         b3.Valore(Configurazione::STATO_INIETTORE) == 1);
  // 3 stands for gas and 0 for petrol. With request 0 and fuel 0 the switch picks 3; with request
  // 3 and fuel 3 it picks 0; with request 3 and fuel 0 the state of injector 0 decides, 1 giving 3
  // and the rest 0.
  const int32_t obiettivo = obiettivoFisso >= 0 ? obiettivoFisso : (versoGas ? 3 : 0);

  const int32_t premuto = b2.Valore(Stato::FLAG) & Stato::BIT_PULSANTE;
  if (premuto == 0) {
    b2.ImpostaValore(Stato::FLAG, b2.Valore(Stato::FLAG) ^ Stato::BIT_PULSANTE);
    if (!c.ScriviBlocco(b2, CMD_WRT_MEM2, "fuel switch press")) return false;
  }
  c.Attendi(ATTESA_COMMUTAZIONE_US);

  // ScriviBlocco sends the whole block, so the target is put into values read after the wait; the
  // older copy would send back what the ECU has changed meanwhile.
  if (!c.LeggiBlocco(BLOCCO_STATO, b2, CMD_READ_MEM2) || !c.LeggiBlocco(BLOCCO_CONFIGURAZIONE, b3, CMD_READ_MEM3))
    return false;
  // Example: the bit was 0, the press set it, and it still reads as set: the two differ and a
  // release follows. If the ECU has cleared it by now, both are 0 and no release is written.
  const int32_t premutoLetto = b2.Valore(Stato::FLAG) & Stato::BIT_PULSANTE;
  b2.ImpostaValore(Stato::RICHIESTA_CARBURANTE, obiettivo);
  if (!c.ScriviBlocco(b2, CMD_WRT_MEM2, "fuel switch target")) return false;
  c.Attendi(ATTESA_COMMUTAZIONE_US);

  if (premutoLetto != premuto) {
    // The ECU still holds the press: wait for the fuel state, then release.
    for (int i = 0; i < LETTURE_VERIFICA_COMMUTAZIONE; ++i) {
      c.Attendi(ATTESA_VERIFICA_COMMUTAZIONE_US);
      if (!c.LeggiBlocco(BLOCCO_STATO, b2, CMD_READ_MEM2)) return false;
      // Running out of reads (8 x 250 ms, about 2 s) is not a failure: the release is written even
      // if the fuel state never reached the target, since otherwise the press might stay set in
      // the ECU.
      if (b2.Valore(Stato::CARBURANTE) == obiettivo) break;
    }
    c.Attendi(ATTESA_COMMUTAZIONE_US);
    b2.ImpostaValore(Stato::FLAG, b2.Valore(Stato::FLAG) ^ Stato::BIT_PULSANTE);
    if (!c.ScriviBlocco(b2, CMD_WRT_MEM2, "fuel switch release")) return false;
  }
  modo.Ripristina();
  return true;
}

}  // namespace

bool CommutaCarburante(ContestoTrasferimenti& c) { return Commuta(c, -1); }

bool CommutaABenzina(ContestoTrasferimenti& c) { return Commuta(c, 0); }

// ---- cylinders and injectors -------------------------------------------------------

bool ScriviCilindri(ContestoTrasferimenti& c) {
  ComandiPendenti& k = c.Comandi;
  // The request is copied before it is cleared. Mode 1 acts on one injector, with parametro as its
  // index 0..7; mode 2 acts on injectors 0 to parametro - 1, with parametro as the cylinder count
  // 1..8. The action is 0 for off and 3 for on; -1 means none.
  const uint8_t modoScrittura = k.ModoScritturaCilindri;
  const int parametro = k.ParametroCilindri;
  const int16_t azione = k.AzioneIniettori;
  const RecBloccoEcu modificato = k.BloccoConfigurazioneModificato;
  // The request is consumed whatever happens, so a second run without a new request
  // does nothing.
  k.ModoScritturaCilindri = 0;
  k.AzioneIniettori = -1;

  if (modoScrittura == 0) {
    c.Fallimento("cylinder write: no request", ESITO_PIPE_DATI);
    return false;
  }
  // An injector outside 0..7 or a count outside 1..8 would name other elements of
  // block 3 than the injector states; an edited copy without its elements would
  // write zeros as the cylinder count.
  if ((modoScrittura == 1 && parametro > 7) || (modoScrittura == 2 && (parametro < 1 || parametro > 8)) ||
      modoScrittura > 2 || (modoScrittura == 2 && modificato.NumeroVariabili() < 25)) {
    c.Fallimento("cylinder write: request out of range", ESITO_PIPE_DATI);
    return false;
  }

  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("cylinder write: direct mode refused", modo.CodiceAttivazione());
    return false;
  }
  RecBloccoEcu b2 = Copia(c, BLOCCO_STATO);
  RecBloccoEcu b3 = Copia(c, BLOCCO_CONFIGURAZIONE);
  if (!c.LeggiBlocco(BLOCCO_STATO, b2, CMD_READ_MEM2) || !c.LeggiBlocco(BLOCCO_CONFIGURAZIONE, b3, CMD_READ_MEM3))
    return false;
  RecBloccoEcu w = b3;
  if (modoScrittura == 2) {
    for (int e : {Configurazione::NUMERO_BOBINE, Configurazione::NUMERO_CILINDRI, Configurazione::SOGLIA_GIRI_FILO})
      w.ImpostaValore(e, modificato.Valore(e));
    // The injector states lie in reverse order, injector 7 at element 9 and injector 0 at element
    // 16; the range starts at the lowest and runs on to CORREZIONE_INIETTORE.
    for (int e = Configurazione::STATO_INIETTORE - 7; e <= Configurazione::CORREZIONE_INIETTORE; ++e)
      w.ImpostaValore(e, modificato.Valore(e));
  }
  auto scrivi = [&](const char* passo) { return c.ScriviBlocco(w, CMD_WRT_MEM3, passo); };

  if (b2.Valore(Stato::CARBURANTE) == 3) {
    // On gas: the ECU takes an injector over through the states 1 and 2.
    if (azione == 0 && modoScrittura == 1) {
      const int32_t e = StatoIniettore(b3, parametro);
      // On gas, an injector is switched off only from state 3 or 4; in other states nothing is
      // written, and the final read still runs.
      if (e == 3 || e == 4) {
        ImpostaIniettore(w, parametro, 0);
        if (!scrivi("injector off")) return false;
      }
    } else if (azione == 3 && modoScrittura == 1) {
      const int32_t e = StatoIniettore(b3, parametro);
      if (e == 0) {
        ImpostaIniettore(w, parametro, 1);
        if (!scrivi("injector on, step 1")) return false;
        c.Attendi(ATTESA_INIETTORE_US);
        ImpostaIniettore(w, parametro, 2);
        if (!scrivi("injector on, step 2")) return false;
        for (int i = 0; i < LETTURE_VERIFICA_INIETTORE; ++i) {
          c.Attendi(ATTESA_INIETTORE_US);
          // Each read overwrites w with the ECU's own states. If 3 does not appear within the 22
          // reads, about 3.3 s, the code goes on to the final read without an error.
          if (!c.LeggiBlocco(BLOCCO_CONFIGURAZIONE, w, CMD_READ_MEM3)) return false;
          if (StatoIniettore(w, parametro) == 3) break;
        }
      } else if (e == 4) {
        ImpostaIniettore(w, parametro, 3);
        if (!scrivi("injector on")) return false;
      }
    } else if (azione == 3 && modoScrittura == 2) {
      // w is not read again between rounds, so each step starts from the states last written. With
      // parametro 2 and states 0 and 4, round one sends 1 and 3, round two 2 and 3, and round
      // three finds nothing to change and ends the loop, well before the limit of 21.
      for (int passo = 0; passo < PASSI_CILINDRI; ++passo) {
        bool cambiato = false;
        for (int i = 0; i < parametro; ++i) {
          const int32_t e = StatoIniettore(w, i);
          const int32_t nuovo = e == 0 ? 1 : e == 1 ? 2 : e == 4 ? 3 : e;
          if (nuovo != e) {
            ImpostaIniettore(w, i, nuovo);
            cambiato = true;
          }
        }
        c.Attendi(ATTESA_INIETTORE_US);
        // Written even when no state changed, so that the cylinder, coil and threshold values
        // copied from the edited block reach the ECU in every case.
        if (!scrivi("cylinder count")) return false;
        if (!cambiato) break;
      }
    }
  } else {
    const RecBloccoEcu& b1 = Tabella(c, BLOCCO_TEMPO_REALE);
    const bool scriviNiente = b2.Valore(Stato::CARBURANTE) != 0 &&
                              (b1.Valore(TempoReale::FLAG01_0) & TempoReale::BIT_CHIAVE) != 0;
    // When writing is held back, the function still does the final read and returns true: success
    // then means block 3 was refreshed, not that the request was applied.
    if (!scriviNiente) {
      if (azione == 0 && modoScrittura == 1) {
        if (StatoIniettore(w, parametro) == 1) ImpostaIniettore(w, parametro, 0);
      } else if (azione == 3 && modoScrittura == 1) {
        if (StatoIniettore(w, parametro) == 0) ImpostaIniettore(w, parametro, 1);
      } else if (azione == 3 && modoScrittura == 2) {
        for (int i = 0; i < parametro; ++i)
          if (StatoIniettore(w, i) == 0) ImpostaIniettore(w, i, 1);
      }
      if (!scrivi("cylinder write")) return false;
    }
  }

  c.Attendi(ATTESA_FINE_CILINDRI_US);
  RecBloccoEcu finale = Copia(c, BLOCCO_CONFIGURAZIONE);
  if (!c.LeggiBlocco(BLOCCO_CONFIGURAZIONE, finale, CMD_READ_MEM3)) return false;
  Tabella(c, BLOCCO_CONFIGURAZIONE) = finale;
  // Derived from the cylinder and coil counts just read; left at its old value it would no longer
  // match the block now in the table.
  c.Modello.CostanteGiri = CalcolaCostanteGiri(finale.Valore(Configurazione::NUMERO_CILINDRI),
                                               finale.Valore(Configurazione::NUMERO_BOBINE));
  modo.Ripristina();
  return true;
}

// ---- faults, delays, compensations -------------------------------------------------

bool CancellaErroriEcu(ContestoTrasferimenti& c) {
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("fault erase: direct mode refused", modo.CodiceAttivazione());
    return false;
  }
  if (ComandoSemplice(c, CMD_CANC_ERR, "", "fault erase") != 0) return false;
  c.Attendi(ATTESA_CANCELLA_ERRORI_US);
  if (!c.LeggiBlocco(BLOCCO_ERRORI, Tabella(c, BLOCCO_ERRORI))) return false;
  modo.Ripristina();
  return true;
}

bool ScriviRitardiCommutazione(ContestoTrasferimenti& c) {
  return ScriviTramaERileggi(c, c.Comandi.TramaScritturaBlocco6, BLOCCO_RITARDO_COMMUTAZIONE);
}

// 0 selects all tables, 1 to 5 a single one, and 5 counts only with fwNuovoHw3. So (0, false)
// gives four blocks, while (5, false) or an unknown number gives an empty list, for which
// ScriviCompensazioni sends nothing and returns true.
std::vector<int32_t> CompensazioniScelte(int32_t scelta, bool fwNuovoHw3) {
  constexpr std::pair<int32_t, int32_t> TABELLE[] = {{1, BLOCCO_COMP_GAS},
                                                     {2, BLOCCO_COMP_RIDUTTORE},
                                                     {3, BLOCCO_COMP_PRESSIONE},
                                                     {4, BLOCCO_COMP_SMAGRIMENTO},
                                                     {5, BLOCCO_COMP_MULTIAIR}};
  std::vector<int32_t> blocchi;
  for (const auto& [numero, blocco] : TABELLE)
    if ((scelta == 0 || scelta == numero) && (numero != 5 || fwNuovoHw3)) blocchi.push_back(blocco);
  return blocchi;
}

bool ScriviCompensazioni(ContestoTrasferimenti& c, bool fwNuovoHw3) {
  const ComandiPendenti& k = c.Comandi;
  // Choice numbers and block numbers do not run in step: BLOCCO_COMP_GAS is choice 1 but uses the
  // frame of block 8, BLOCCO_COMP_RIDUTTORE is choice 2 with the frame of block 7. The default
  // covers the last block CompensazioniScelte can return, BLOCCO_COMP_MULTIAIR.
  const auto trama = [&k](int32_t blocco) -> const std::string& {
    switch (blocco) {
      case BLOCCO_COMP_GAS: return k.TramaScritturaBlocco8;
      case BLOCCO_COMP_RIDUTTORE: return k.TramaScritturaBlocco7;
      case BLOCCO_COMP_PRESSIONE: return k.TramaScritturaBlocco9;
      case BLOCCO_COMP_SMAGRIMENTO: return k.TramaScritturaBlocco13;
      default: return k.TramaScritturaBlocco16;
    }
  };
  for (int32_t blocco : CompensazioniScelte(k.CompensazioneDaScrivere, fwNuovoHw3))
    if (!ScriviTramaERileggi(c, trama(blocco), blocco)) return false;
  return true;
}

// ---- clears and samples -------------------------------------------------------------

int32_t CancellaIstogramma(ContestoTrasferimenti& c) {
  // The stored samples are dropped only once the ECU has confirmed, so a failed clear leaves the
  // local copy in place.
  int32_t r = ComandoSemplice(c, CMD_CANC_ISTO, "", "history clear");
  if (r == 0) c.Memorie.CampioniIstogramma.clear();
  return r;
}

int32_t CancellaCampioniBenzina(ContestoTrasferimenti& c) {
  int32_t r = ComandoSemplice(c, CMD_CANC_SMPL_BNZ, "", "petrol samples clear");
  if (r == 0) {
    c.Memorie.CampioniBenzina.clear();
    c.Registro.Servizi().SbiancaCorrezioneObd();
  }
  return r;
}

int32_t CancellaCampioniGas(ContestoTrasferimenti& c) {
  int32_t r = ComandoSemplice(c, CMD_CANC_SMPL_GAS, "", "gas samples clear");
  if (r == 0) c.Memorie.CampioniGas.clear();
  return r;
}

int32_t AzzeraTabellaAdattiva(ContestoTrasferimenti& c) {
  int32_t r = ComandoSemplice(c, CMD_WRIT_ADAT, std::string(120, '\0'), "adaptive table reset");
  if (r == 0) c.Memorie.CampioniRisultato.clear();
  return r;
}

int32_t LeggiCampioni(ContestoTrasferimenti& c, std::string& benzina, std::string& gas, std::string& risultato,
                      std::string& istogramma) {
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("sample read: direct mode refused", modo.CodiceAttivazione());
    return c.UltimoCodice;
  }
  const struct {
    uint8_t Comando;
    const char* Nome;
  } letture[] = {{CMD_READ_SMPL_BNZ, "petrol samples read"},
                 {CMD_READ_SMPL_GAS, "gas samples read"},
                 {CMD_READ_SMPL_GAS1, "result samples read"},
                 {CMD_READ_SMPL_BNZ1, "history samples read"}};
  // Replies are gathered here and handed over together, so after any failure the four output
  // strings keep their old content and never mix old and new samples.
  std::string risposte[4];
  for (size_t i = 0; i < 4; ++i)
    if (!c.Scambia(TramaEcu::Richiesta(letture[i].Comando), risposte[i], DATI_CAMPIONI, letture[i].Nome))
      return c.UltimoCodice;
  if (!modo.Ripristina()) {
    c.Fallimento("sample read: mode restore refused", modo.CodiceRipristino());
    return c.UltimoCodice;
  }
  // The whole reply frame is handed over, header included: data starts at index 5, and because its
  // first byte is unused the first cell is at index 6.
  benzina = risposte[0];
  gas = risposte[1];
  risultato = risposte[2];
  istogramma = risposte[3];
  return 0;
}

// ---- configuration bytes ------------------------------------------------------------

bool ScriviConfigMappa(ContestoTrasferimenti& c, ByteConfigurazione& daScrivere, ByteConfigurazione& copia) {
  std::string risposta;
  if (!c.Scambia(TramaEcu::Richiesta(CMD_WRIT_MEM5, std::string(daScrivere.begin(), daScrivere.end())), risposta, -1,
                 "configuration bytes write"))
    return false;
  // The write is followed by a read, and both of the caller's arrays take the bytes the ECU
  // returns. If either exchange fails, neither array changes.
  if (!c.Scambia(TramaEcu::Richiesta(CMD_READ_MEM5), risposta, 16, "configuration bytes read")) return false;
  for (size_t i = 0; i < daScrivere.size(); ++i) daScrivere[i] = static_cast<uint8_t>(risposta[5 + i]);
  copia = daScrivere;
  return true;
}

// ---- long-wait command ---------------------------------------------------------------

bool InviaComandoAttesaLunga(ContestoTrasferimenti& c, uint8_t comando, uint8_t dato, std::string& risposta) {
  risposta.clear();
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("long command: direct mode refused", modo.CodiceAttivazione());
    return false;
  }
  // The setting is in microseconds, the bridge takes milliseconds. For example 50000 with a factor
  // of 20 gives a normal window of 50 ms and a long one of 1000 ms.
  const double normaleMs = c.Impostazioni.AttesaGlobale_usec / 1000.0;
  const AttesaGlobale lunga = CodificaAttesaGlobale(normaleMs * c.Impostazioni.MolAttesaGlobale);
  const AttesaGlobale normale = CodificaAttesaGlobale(normaleMs);
  auto annotaLimite = [&](const AttesaGlobale& a, double richiesti) {
    if (a.Limitata)
      c.Annota("reply window of " + std::to_string(static_cast<long long>(richiesti)) + " ms held to " +
               std::to_string(a.Millisecondi) + " ms, the most the bridge takes");
  };
  annotaLimite(lunga, normaleMs * c.Impostazioni.MolAttesaGlobale);
  annotaLimite(normale, normaleMs);

  bool riuscito = c.InviaPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, lunga.Dati, "long reply window");
  if (riuscito) {
    // The bridge may work on the command for the whole long window (and resend it):
    // the pipe must not give up on the bridge before then.
    const int64_t attesa = static_cast<int64_t>(c.Ponte.AttesaPredefinitaUs()) + int64_t{lunga.Millisecondi} * 1000;
    std::string r;
    riuscito = c.Scambia(TramaEcu::Richiesta(comando, std::string(1, static_cast<char>(dato))), r, -1,
                         std::string("long command ") + ModComandi::NomeComando(comando),
                         static_cast<int32_t>(std::min<int64_t>(attesa, INT32_MAX)));
    // Handed over as soon as the command succeeds: if restoring the window or re-reading the block
    // fails later, the caller gets false together with a filled reply.
    if (riuscito) risposta = r;
  }
  if (riuscito) riuscito = c.InviaPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, normale.Dati, "normal reply window");
  if (riuscito) {
    riuscito = c.LeggiBlocco(BLOCCO_SERVIZIO, Tabella(c, BLOCCO_SERVIZIO));
    if (riuscito) c.Comandi.ListaScritturaBlocco15 = ListaVuota();
  }
  if (!riuscito) {
    // Never leave the bridge with the long window: every later exchange would wait
    // that long for a silent ECU.
    const std::string errore = c.UltimoErrore;
    // The first failure is the one to report. The extra InviaPipe may fail too and would overwrite
    // text and code with its own, so both are saved and put back.
    const int32_t codice = c.UltimoCodice;
    c.InviaPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, normale.Dati, "normal reply window");
    c.UltimoErrore = errore;
    c.UltimoCodice = codice;
    return false;
  }
  modo.Ripristina();
  return true;
}

}  // namespace ModBlck
