/*
 * Converts raw map bytes and block elements into the texts, strip positions and font size a window
 * displays, and turns its buttons into ECU commands. The display functions keep no state: results
 * depend on the arguments alone. ServerRichieste does keep state: Richiedi raises a flag, Tick
 * lets Servi run the dialogs and pick a command, and Posta hands it over once the command slot is
 * free. Until then the code and file name stay in codice_ and file_, with code 0 meaning nothing
 * is held.
 */
#include "main/pages/adaptive/LogicaMappetta.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "common/ElementiBlocchi/Stato.h"
#include "common/Numeri.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"

namespace LogicaMappetta {

int32_t ValoreCella(std::string_view mappa, int riga, int fascia) {
  // A negative sum turns into a huge size_t here, so the single upper check below also rejects it
  // and the cell reads 0. A byte of 254 comes back as -2.
  const size_t i = static_cast<size_t>(PRIMO_BYTE + FASCE * riga + fascia);
  if (i >= mappa.size() || i >= static_cast<size_t>(BYTE_MAPPA)) return 0;
  const int32_t v = static_cast<uint8_t>(mappa[i]);
  return v < 128 ? v : v - 256;
}

std::string IntestazioneColonna(int colonna) { return std::to_string(colonna * 512); }

std::string IntestazioneRiga(int riga, int32_t passoRigaMap, const RecBloccoEcu& blocco14) {
  std::string t = std::to_string(riga * passoRigaMap);
  if (B14_SALTI_BASE + riga < blocco14.NumeroVariabili()) t += " " + std::to_string(blocco14.Valore(B14_SALTI_BASE + riga));
  return t;
}

int32_t CodiceStato(int32_t byteStato) {
  // Byte 0x0C has its third and fourth bits set and gives 3; 0x20 has none of the first five and
  // gives 6.
  for (int32_t s = 1; s <= 5; ++s)
    if (byteStato & (1 << (s - 1))) return s;
  return 6;
}

std::string TestoCorrezione(int32_t a, const std::string& separatore) {
  const float v = static_cast<float>(a) / 128.0F * 100.0F - 100.0F;
  // Working in whole tenths lets the sign be written apart, so it survives a zero integer part:
  // 127 gives -0.78, then -8 tenths, then "-0,8". 144 gives 125 tenths and "12,5".
  const int64_t decimi = Numeri::ScalaArrotondaPari(v, 1);
  const int64_t assoluto = decimi < 0 ? -decimi : decimi;
  std::string t = decimi < 0 ? "-" : "";
  t += std::to_string(assoluto / 10);
  if (assoluto % 10 != 0) t += separatore + std::to_string(assoluto % 10);
  return t;
}

ValoriObd CalcolaValoriObd(const RecBloccoEcu& blocco12, const RecBloccoEcu& blocco2, const ClsLingue& dizionario,
                           int32_t offsetDizionario, const std::string& separatore) {
  ValoriObd v;
  v.StatoBanco1 = v.StatoBanco2 = NON_DISPONIBILE;
  v.Correzioni.fill(NON_DISPONIBILE);
  // ULTIMO is also the highest element read below (30 + 4 * 3 = 42), so this one test covers every
  // later access to block 12.
  const bool completi = blocco12.NumeroVariabili() > Obd::ULTIMO &&
                        blocco2.NumeroVariabili() > ElementiBlocchi::Stato::FLAG;
  if (!completi || blocco12.Valore(Obd::CENTRALINE) < 1) {
    v.SoloTesti = true;
    return v;
  }
  const bool attivo = (blocco2.Valore(ElementiBlocchi::Stato::FLAG) & ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD) != 0;
  // Units answer but the adaptivity bit is off: the placeholders stay, and SoloTesti stays false,
  // unlike the case above.
  if (!attivo) return v;
  auto stato = [&](int32_t elemento) {
    if (blocco12.Valore(Obd::LETTO_PID03) <= 0) return std::string(NON_DISPONIBILE);
    const int32_t s = CodiceStato(blocco12.Valore(elemento));
    return dizionario.VoceDizionario(dizionario.IdLingua(), static_cast<int16_t>(offsetDizionario + s));
  };
  v.StatoBanco1 = stato(Obd::STATO_BANCO1);
  v.StatoBanco2 = stato(Obd::STATO_BANCO2);
  for (int k = 0; k < 4; ++k)
    if (blocco12.Valore(Obd::LETTO_PID06 + k) > 0)
      v.Correzioni[k] = TestoCorrezione(blocco12.Valore(Obd::DATO_PID06 + 4 * k), separatore);
  return v;
}

Testi LeggiTesti(const ClsLingue& dizionario) {
  Testi t;
  const int16_t m = ModLingue::TrovaMarcatore(dizionario, MARCATORE);
  if (m < 0) return t;
  t.Offset = m + 1;
  auto voce = [&](int k) { return ModLingue::VoceDopoMarcatore(dizionario, m, k); };
  t.BreveTermine = voce(17);
  t.LungoTermine = voce(18);
  t.Banco1 = voce(30);
  t.Banco2 = voce(31);
  return t;
}

std::array<Striscia, 3> CalcolaStrisce(uint8_t confine1, uint8_t confine2, int32_t topGriglia, int32_t altezzaGriglia,
                                       int32_t altezzaIntestazione, int32_t altezzaRiga) {
  // Boundaries on a 0..23 scale become whole grid rows out of 16. With 10 and 20, c is trunc(6.96)
  // = 6 and d is 13 - 6 = 7. The 30 taken from each height is added back in the next Top, so
  // strips still start on row edges, even after a hidden one.
  const int32_t c = static_cast<int32_t>(std::trunc(confine1 / 23.0 * 16.0));
  const int32_t d = static_cast<int32_t>(std::trunc(confine2 / 23.0 * 16.0)) - c;
  std::array<Striscia, 3> s;
  s[0].Top = topGriglia + altezzaIntestazione;
  s[0].Altezza = c * altezzaRiga - 30;
  s[1].Top = s[0].Top + s[0].Altezza + 30;
  s[1].Altezza = d * altezzaRiga - 30;
  s[2].Top = s[1].Top + s[1].Altezza + 30;
  s[2].Altezza = topGriglia + altezzaGriglia - s[2].Top;
  for (Striscia& x : s) x.Visibile = x.Altezza > 0;
  return s;
}

int32_t DimensioneFont(int32_t larghezza) {
  if (larghezza >= 19001) return 12;
  if (larghezza >= 17626) return 11;
  if (larghezza >= 15766) return 10;
  return 9;
}

// ---- The request server ------------------------------------------------------------

bool ServerRichieste::Posta() {
  if (codice_ == 0 || !comandi_.Libero()) return false;
  // The file name must be in place before the command is requested.
  if (codice_ == CP_CARICA_MAPPE_VCM) comandi_.FileDaCaricare = file_;
  if (codice_ == CP_SALVA_CONFIGURAZIONE) comandi_.FileDaSalvare = file_;
  comandi_.RichiediComando(codice_, true);
  codice_ = 0;
  file_.clear();
  return true;
}

void ServerRichieste::Tick() {
  if (!comandi_.Libero()) {
    // While a long run owns the ECU the window neither posts nor asks: what it held is
    // refused, so nothing goes out over the run's result afterwards.
    if (comandi_.SlotChiuso) {
      flag_ = {};
      codice_ = 0;
      file_.clear();
    }
    return;
  }
  // A command chosen earlier goes first, as soon as the slot is free.
  if (codice_ != 0) {
    Posta();
    return;
  }
  comandi_.SlotComandoPendente = CP_RISERVATO_MAPPETTA;
  // A throwing dialog drops the chosen command, but execution continues so the reservation below
  // is still released.
  try {
    Servi();
  } catch (const std::exception&) {
    codice_ = 0;
    file_.clear();
  }
  // Cleared only if it still holds our own value: a command placed by others during a dialog must
  // not be wiped. Posta then tests the slot again and keeps the command if it is taken.
  if (comandi_.SlotComandoPendente == CP_RISERVATO_MAPPETTA) comandi_.SlotComandoPendente = 0;
  Posta();
}

bool ServerRichieste::Servi() {
  if (flag_[static_cast<int>(Richiesta::Apri)]) {
    // Each flag is lowered before its dialog opens, so a cancel or an exception does not bring the
    // same question back at the next tick.
    flag_[static_cast<int>(Richiesta::Apri)] = false;
    const std::string nome = azioni_.ChiediFileApri();
    if (!nome.empty() && azioni_.EsisteFile(nome)) {
      codice_ = CP_CARICA_MAPPE_VCM;
      file_ = nome;
    }
    return true;
  }
  if (flag_[static_cast<int>(Richiesta::Reset)]) {
    flag_[static_cast<int>(Richiesta::Reset)] = false;
    // The gas samples, the adaptivity table and the history are lost: ask first.
    if (azioni_.ConfermaReset()) codice_ = CP_CANCELLA_STORICO;
    return true;
  }
  if (flag_[static_cast<int>(Richiesta::Salva)]) {
    flag_[static_cast<int>(Richiesta::Salva)] = false;
    const std::string nome = azioni_.ChiediFileSalva();
    if (nome.empty()) return true;
    if (azioni_.EsisteFile(nome) && !azioni_.ConfermaSostituzione(nome)) return true;
    const bool offline = azioni_.Offline();
    azioni_.AggiornaTitolo(offline);
    // Offline, the memory save must succeed before the command is queued; a failure ends the
    // request with nothing held.
    if (offline && !azioni_.SalvaDaMemoria(nome)) {
      if (azioni_.ErroreSalvataggio) azioni_.ErroreSalvataggio();
      return true;
    }
    codice_ = CP_SALVA_CONFIGURAZIONE;
    file_ = nome;
    return true;
  }
  return false;
}

}  // namespace LogicaMappetta
