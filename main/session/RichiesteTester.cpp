#include "main/session/RichiesteTester.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/Numeri.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/CodiciDtc.h"
#include "main/link/TrasferimentiEcu.h"

namespace ModTester {

namespace {

// Reply frame: start, address, length, command echo, status, data ..., XOR.
constexpr size_t INIZIO_DATI = 5;
constexpr size_t LUNGHEZZA_FREEZE = 12;
constexpr size_t LUNGHEZZA_MINIMA = 8;
constexpr int32_t PAUSA_FREEZE_US = 25000;
constexpr int32_t PAUSA_INIZIALE_US = 100000;
constexpr int32_t LAMPEGGI = 10;
constexpr int32_t MEZZO_LAMPEGGIO_US = 250000;
constexpr uint32_t SENZA_VERDE = 0xFF00FF;
constexpr size_t MASSIMO_VIN = 17;

// A run-time fault of a request's steps (a value that is no byte, a cell that is no
// number, a missing name): it ends the steps, never the epilogue.
struct Guasto : std::runtime_error {
  using std::runtime_error::runtime_error;
};

uint8_t Dato(std::string_view r, size_t k) {
  return INIZIO_DATI + k < r.size() ? static_cast<uint8_t>(r[INIZIO_DATI + k]) : 0;
}

std::string Estesa(std::string_view r, size_t minimo) {
  std::string s(r);
  if (s.size() < minimo) s.resize(minimo, '\0');
  return s;
}

uint8_t ByteBlocco(const ModelloEcu& m, int32_t blocco, int32_t elemento) {
  const RecBloccoEcu& b = m.TabellaBlocchi.at(static_cast<size_t>(blocco));
  if (elemento >= b.NumeroVariabili())
    throw Guasto("block " + std::to_string(blocco) + " has no element " + std::to_string(elemento));
  const int32_t v = b.Valore(elemento);
  if (v < 0 || v > 255)
    throw Guasto("block " + std::to_string(blocco) + " element " + std::to_string(elemento) + " is no byte");
  return static_cast<uint8_t>(v);
}

// The car ECU's address: block 12 elements 14..17.
std::string Indirizzo(const ModelloEcu& m) {
  std::string a;
  for (int32_t e = 14; e <= 17; ++e) a += static_cast<char>(ByteBlocco(m, BLOCCO_OBD_DATA, e));
  return a;
}

// A grid cell's whole number (blanks around it allowed: the PID column is written "12 ").
int32_t Numero(std::string testo) {
  while (!testo.empty() && testo.back() == ' ') testo.pop_back();
  while (!testo.empty() && testo.front() == ' ') testo.erase(0, 1);
  size_t fine = 0;
  int32_t n = 0;
  try {
    n = std::stoi(testo, &fine);
  } catch (...) {
    throw Guasto("cell \"" + testo + "\" is no number");
  }
  if (fine != testo.size() || testo.empty()) throw Guasto("cell \"" + testo + "\" is no number");
  return n;
}

// The common frame: direct mode and the long reply window at the start, the normal
// window and the previous mode at the end. The previous mode goes back on every path
// once direct mode was taken, also after a failed wait request, so the bridge never
// stays in direct mode with its polling stopped.
class Cornice {
 public:
  Cornice(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo)
      : c_(c), messaggio_(messaggio), sfondo_(sfondo), salvato_(static_cast<uint8_t>(c.Ponte.StatoPonte().Modo)) {
    std::string r;
    if (c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), r) != 0) {
      Traccia("direct mode refused");
      return;
    }
    diretto_ = true;
    const double normale = c_.Impostazioni.AttesaGlobale_usec / 1000.0;
    if (!Attesa(normale * c_.Impostazioni.MolAttesaGlobale)) {
      Traccia("long reply window refused");
      RipristinaModo();
      return;
    }
    pronta_ = true;
    c_.Orologio.AttendiUs(PAUSA_INIZIALE_US);
  }
  ~Cornice() {
    if (!diretto_) return;
    if (pronta_) {
      messaggio_.Visibile(false);
      sfondo_.Visibile(false);
      if (!Attesa(c_.Impostazioni.AttesaGlobale_usec / 1000.0)) Traccia("normal reply window refused");
    }
    RipristinaModo();
  }
  Cornice(const Cornice&) = delete;
  Cornice& operator=(const Cornice&) = delete;

  bool Pronta() const { return pronta_; }

  // One OBD request: 0 with the ECU's reply frame (possibly empty), or the pipe's
  // failure code.
  int32_t Scambia(const std::string& dati, std::string& risposta) {
    risposta.clear();
    const std::string trama = TramaEcu::Richiesta(CMD_EOBD, dati);
    std::string intera;
    const int32_t e = c_.Ponte.InviaRiceviPipe(PIPE_LEGGI_MESSAGGIO, trama, c_.Impostazioni.AttesaPipe_usec, intera);
    if (e == 0)
      risposta = c_.Ponte.StatoPonte().Dati;
    else
      Traccia("OBD request failed (" + std::to_string(e) + ")");
    return e;
  }

  void Traccia(const std::string& t) const {
    if (c_.Traccia) c_.Traccia(t);
  }

 private:
  bool Attesa(double millisecondi) {
    std::string r;
    return c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, ModBlck::CodificaAttesaGlobale(millisecondi).Dati,
                                    r) == 0;
  }
  void RipristinaModo() {
    std::string r;
    if (c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(salvato_)), r) != 0)
      Traccia("bridge mode not restored");
    diretto_ = false;
  }

  ContestoRichiesteTester& c_;
  CasellaTester& messaggio_;
  CasellaTester& sfondo_;
  uint8_t salvato_;
  bool diretto_ = false;
  bool pronta_ = false;
};

std::string VoceRifiuto(ContestoRichiesteTester& c, ClasseRisposta classe) {
  switch (classe) {
    case RISPOSTA_ASSENTE: return c.Voce(VOCE_NESSUNA_RISPOSTA);
    case RISPOSTA_NEGATIVA: return c.Voce(VOCE_RISPOSTA_NEGATIVA);
    case RISPOSTA_ERRATA: return c.Voce(VOCE_RISPOSTA_ERRATA);
    default: return {};
  }
}

struct RecPidFreezeFrame {
  uint8_t DatoA = 0, DatoB = 0, DatoC = 0, DatoD = 0;
  bool Supportato = false;
  bool Risposto = false;  // an accepted answer filled the bytes
  std::string Testo;      // the refusal entry
};

bool SupportatoFreeze(const RecBloccoEcu& b19, int32_t p) {
  if (p <= 0 || p > 255 || p % 32 == 0) return false;
  const int32_t e = PRIMO_ELEMENTO_SUPPORTATI + (p - 1) / 8;
  return (b19.Valore(e) & (0x80 >> ((p - 1) % 8))) != 0;
}

void ChiediPid(ContestoRichiesteTester& c, Cornice& cornice, CasellaTester& messaggio, const std::string& indirizzo,
               int32_t p, RecPidFreezeFrame& rec, int32_t& esito) {
  rec.DatoA = rec.DatoB = rec.DatoC = rec.DatoD = 0;
  rec.Testo.clear();
  rec.Risposto = false;
  messaggio.Testo(c.Voce(VOCE_LETTURA_FREEZE) + std::to_string(p));
  std::string r;
  esito = cornice.Scambia(std::string{0x02, static_cast<char>(p), 0x00} + indirizzo, r);
  if (esito != 0) return;
  r = Estesa(r, LUNGHEZZA_FREEZE).substr(0, LUNGHEZZA_FREEZE);
  const ClasseRisposta classe = ClassificaRisposta(r, 0x02, p);
  if (classe != RISPOSTA_ACCETTATA) {
    rec.Testo = VoceRifiuto(c, classe);
    return;
  }
  rec.DatoA = Dato(r, 3);
  rec.DatoB = Dato(r, 4);
  rec.DatoC = Dato(r, 5);
  rec.DatoD = Dato(r, 6);
  rec.Risposto = true;
}

// The value text of an answered PID; none for a PID that was not answered.
std::string ValoreFreeze(ContestoRichiesteTester& c, const RecPidFreezeFrame& rec, int32_t indice) {
  if (!rec.Risposto) return {};
  const std::string valore{static_cast<char>(rec.DatoC), static_cast<char>(rec.DatoD), static_cast<char>(rec.DatoA),
                           static_cast<char>(rec.DatoB)};
  return FormattaValorePid(valore, indice, c.Pid, c.ColonnaLingua) + " " + LeggiUnitaPid(indice, c.Pid);
}

void PassiFreeze(ContestoRichiesteTester& c, Cornice& cornice, CasellaTester& messaggio, CasellaTester& sfondo,
                 GrigliaRisultati& griglia) {
  std::array<RecPidFreezeFrame, 256> tabella{};
  const RecBloccoEcu& b19 = c.Modello.TabellaBlocchi.at(BLOCCO_OBD_DAT3);
  for (int32_t p = 0; p < 256; ++p) tabella[static_cast<size_t>(p)].Supportato = SupportatoFreeze(b19, p);
  const std::string indirizzo = Indirizzo(c.Modello);
  messaggio.Visibile(true);
  sfondo.Visibile(true);

  int32_t esito = 0;
  ChiediPid(c, cornice, messaggio, indirizzo, 2, tabella[2], esito);
  const RecPidFreezeFrame& codice = tabella[2];
  if (codice.DatoA + codice.DatoB == 0) {
    // No freeze frame stored: only the row of the code that would have stored it.
    for (int32_t r = 1; r < griglia.NumeroRighe(); ++r) {
      if (Numero(griglia.TestoCella(r, 0)) != 2) {
        griglia.NascondiRiga(r);
        continue;
      }
      const int32_t indice = Numero(griglia.TestoCella(r, 3));
      griglia.Testo(r, 2, codice.Testo.empty() ? ValoreFreeze(c, codice, indice) : codice.Testo,
                    AllineamentoCella::Sinistra);
    }
    return;
  }
  for (int32_t p = 0; p < 256; ++p) {
    RecPidFreezeFrame& rec = tabella[static_cast<size_t>(p)];
    rec.DatoA = rec.DatoB = rec.DatoC = rec.DatoD = 0;
    rec.Testo.clear();
    rec.Risposto = false;
    if (!rec.Supportato) continue;
    ChiediPid(c, cornice, messaggio, indirizzo, p, rec, esito);
    if (esito != 0) break;
    c.Orologio.AttendiUs(PAUSA_FREEZE_US);
  }
  for (int32_t r = 1; r < griglia.NumeroRighe(); ++r) {
    const int32_t p = Numero(griglia.TestoCella(r, 0));
    if (p < 0 || p > 255) throw Guasto("PID " + std::to_string(p) + " out of range");
    const RecPidFreezeFrame& rec = tabella[static_cast<size_t>(p)];
    if (!rec.Testo.empty()) {
      griglia.Testo(r, 2, rec.Testo, AllineamentoCella::Sinistra);
      griglia.NascondiRiga(r);
    } else {
      griglia.Testo(r, 2, ValoreFreeze(c, rec, Numero(griglia.TestoCella(r, 3))), AllineamentoCella::Sinistra);
    }
  }
}

template <typename Passi>
void Esegui(ContestoRichiesteTester& c, Cornice& cornice, Passi&& passi) {
  if (!cornice.Pronta()) return;
  try {
    passi();
  } catch (const std::exception& e) {
    cornice.Traccia(std::string("request ended: ") + e.what());
  } catch (...) {
    cornice.Traccia("request ended by a fault");
  }
}

// A step of the trouble-code read: a fault skips it only.
template <typename F>
void Passo(Cornice& cornice, F&& passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    cornice.Traccia(std::string("step skipped: ") + e.what());
  } catch (...) {
    cornice.Traccia("step skipped by a fault");
  }
}

std::string Imbottita(std::string_view testo, size_t lunghezza) {
  std::string s(testo.substr(0, std::min(testo.size(), lunghezza)));
  s.resize(lunghezza, '\0');
  return s;
}

std::string Messaggi(std::string_view testo, size_t lunghezza, size_t passo, int32_t messaggi) {
  const std::string s = Imbottita(testo, lunghezza);
  std::string out;
  for (int32_t k = 0; k < messaggi; ++k)
    for (size_t j = 0; j < 4; ++j) {
      const char ch = s[3 + passo * static_cast<size_t>(k) + j];
      if (ch != '\0') out += ch;
    }
  return out;
}

}  // namespace

ClasseRisposta ClassificaRisposta(std::string_view risposta, uint8_t servizio, int32_t eco) {
  if (Dato(risposta, 1) == 0xFF && Dato(risposta, 2) == 0xFF) return RISPOSTA_ASSENTE;
  if (Dato(risposta, 0) == 0x7F) return RISPOSTA_NEGATIVA;
  // The answer must be to this service and, where the request names a PID or an
  // info type, to that one.
  if (Dato(risposta, 0) != static_cast<uint8_t>(servizio + 0x40)) return RISPOSTA_ERRATA;
  if (eco >= 0 && Dato(risposta, 1) != static_cast<uint8_t>(eco)) return RISPOSTA_ERRATA;
  return RISPOSTA_ACCETTATA;
}

std::vector<int32_t> CodiciDaRisposta(std::string_view risposta) {
  std::vector<int32_t> codici;
  if (risposta.size() < INIZIO_DATI + 2) return codici;
  const size_t fine = risposta.size() - 1;  // the XOR byte
  for (size_t p = INIZIO_DATI + 1; p + 1 < fine; p += 2)
    codici.push_back(static_cast<uint8_t>(risposta[p]) * 256 + static_cast<uint8_t>(risposta[p + 1]));
  return codici;
}

void LeggiFreezeFrame(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo,
                      GrigliaRisultati& griglia) {
  Cornice cornice(c, messaggio, sfondo);
  Esegui(c, cornice, [&] { PassiFreeze(c, cornice, messaggio, sfondo, griglia); });
}

void LeggiCodiciDtc(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo,
                    GrigliaRisultati& griglia, int32_t codice) {
  Cornice cornice(c, messaggio, sfondo);
  if (!cornice.Pronta()) return;
  std::string indirizzo;
  bool conIndirizzo = false;
  Passo(cornice, [&] {
    indirizzo = Indirizzo(c.Modello);
    conIndirizzo = true;
  });
  Passo(cornice, [&] {
    messaggio.Testo("");
    sfondo.Testo("");
    messaggio.Visibile(true);
    sfondo.Visibile(true);
  });
  Passo(cornice, [&] {
    griglia.Svuota();
    griglia.ImpostaColonne(1);
    griglia.ImpostaRighe(2);
    griglia.Testo(0, 0, c.Voce(VOCE_TITOLO_ERRORI), AllineamentoCella::Sinistra);
    griglia.LarghezzaColonna(0, griglia.Larghezza());
    griglia.Testo(1, 0, " ", AllineamentoCella::Sinistra);
  });
  Passo(cornice, [&] { messaggio.Testo(c.Voce(VOCE_LETTURA_ERRORI)); });
  std::vector<int32_t> codici;
  Passo(cornice, [&] {
    if (!conIndirizzo) return;
    std::string r;
    const char servizio = codice == 91 ? 0x03 : 0x07;
    if (cornice.Scambia(std::string(1, servizio) + indirizzo, r) != 0) return;
    const ClasseRisposta classe = ClassificaRisposta(Estesa(r, LUNGHEZZA_MINIMA), static_cast<uint8_t>(servizio), -1);
    if (classe != RISPOSTA_ACCETTATA) {
      griglia.Testo(griglia.NumeroRighe() - 1, 0, VoceRifiuto(c, classe), AllineamentoCella::Sinistra);
      return;
    }
    codici = CodiciDaRisposta(r);
  });
  Passo(cornice, [&] {
    int32_t n = 1;
    for (const int32_t k : codici) {
      if (k <= 0) continue;
      ++n;
      griglia.ImpostaRighe(n);
      const std::string testo = DecodificaCodiceDtc(static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k & 0xFF));
      // A code the description file does not know still shows, as its text.
      const std::string descrizione = CercaDescrizioneDtc(testo, c.DescrizioniDtc);
      griglia.Testo(n - 1, 0, descrizione.empty() ? testo : descrizione, AllineamentoCella::Sinistra);
    }
  });
}

void CancellaCodiciDtc(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo) {
  Cornice cornice(c, messaggio, sfondo);
  Esegui(c, cornice, [&] {
    const std::string indirizzo = Indirizzo(c.Modello);
    messaggio.Testo(c.Voce(VOCE_CANCELLAZIONE));
    sfondo.Testo("");
    messaggio.Visibile(true);
    sfondo.Visibile(true);
    std::string r;
    if (cornice.Scambia(std::string(1, 0x04) + indirizzo, r) == 0) {
      r = Estesa(r, LUNGHEZZA_MINIMA);
      int32_t voce = VOCE_CANCELLA_ERRATA;
      if (Dato(r, 1) == 0xFF && Dato(r, 2) == 0xFF)
        voce = VOCE_CANCELLA_NESSUNA_RISPOSTA;
      else if (Dato(r, 0) == 0x7F)
        voce = VOCE_CANCELLA_NEGATIVA;
      else if (Dato(r, 0) == 0x44)
        voce = VOCE_CANCELLATI;
      messaggio.Testo(c.Voce(voce));
    }
    const uint32_t colore = messaggio.Sfondo();
    for (int32_t k = 0; k < LAMPEGGI; ++k) {
      messaggio.Sfondo(colore & SENZA_VERDE);
      c.Orologio.AttendiUs(MEZZO_LAMPEGGIO_US);
      messaggio.Sfondo(colore);
      c.Orologio.AttendiUs(MEZZO_LAMPEGGIO_US);
    }
  });
}

void LeggiInfoVeicolo(ContestoRichiesteTester& c, GrigliaRisultati& griglia, CasellaTester& messaggio,
                      CasellaTester& sfondo) {
  Cornice cornice(c, messaggio, sfondo);
  Esegui(c, cornice, [&] {
    const std::string indirizzo = Indirizzo(c.Modello);
    const bool can = SuCan(c.Modello);
    messaggio.Testo(c.Voce(VOCE_INFO_VEICOLO));
    messaggio.Visibile(true);
    sfondo.Visibile(true);
    griglia.Svuota();
    griglia.ImpostaColonne(2);
    griglia.ImpostaRighe(1);
    const double l = griglia.Larghezza();
    griglia.LarghezzaColonna(0, static_cast<int32_t>(Numeri::ArrotondaPari(l / 1000 * 600)));
    griglia.LarghezzaColonna(1, static_cast<int32_t>(Numeri::ArrotondaPari(l / 1000 * 400)));
    griglia.Testo(0, 0, c.Voce(VOCE_INFO_VEICOLO), AllineamentoCella::Sinistra);
    std::string info0;
    for (int32_t i = 0; i <= 6; ++i) {
      if (i != 0 && !InfoVeicoloSupportata(info0, i, can)) continue;
      std::string r;
      if (cornice.Scambia(std::string{0x09, static_cast<char>(i)} + indirizzo, r) != 0) continue;
      const ClasseRisposta classe = ClassificaRisposta(Estesa(r, LUNGHEZZA_MINIMA), 0x09, i);
      if (classe != RISPOSTA_ACCETTATA) {
        griglia.Testo(griglia.NumeroRighe() - 1, 0, VoceRifiuto(c, classe), AllineamentoCella::Sinistra);
        break;
      }
      // The information: the data bytes, without the frame's XOR byte.
      const std::string testo = r.size() > INIZIO_DATI + 1 ? r.substr(INIZIO_DATI, r.size() - INIZIO_DATI - 1) : "";
      if (i == 0) {
        info0 = testo;
        continue;
      }
      const size_t k = static_cast<size_t>(i - 1);
      if (k >= c.TipiInfo.size() || c.ColonnaLingua < 0 ||
          static_cast<size_t>(c.ColonnaLingua) >= c.TipiInfo[k].Nomi.size())
        throw Guasto("no name for info type " + std::to_string(i));
      const int32_t riga = griglia.NumeroRighe();
      griglia.ImpostaRighe(riga + 1);
      griglia.Testo(riga, 0, c.TipiInfo[k].Nomi[static_cast<size_t>(c.ColonnaLingua)], AllineamentoCella::Sinistra);
      griglia.Testo(riga, 1, FormattaInfoVeicolo(testo, can), AllineamentoCella::Sinistra);
    }
  });
}

bool SuCan(const ModelloEcu& modello) {
  const int32_t p = modello.TabellaBlocchi.at(BLOCCO_OBD_TEMPI).Valore(ElementiBlocchi::ObdTempi::PROTOCOLLO);
  return p >= 4 && p <= 8;
}

bool InfoVeicoloSupportata(std::string_view testo, int32_t tipo, bool suCan) {
  if (testo.empty() || tipo < 1 || tipo > 6) return false;
  const size_t posto = suCan ? 2 : 3;
  if (posto >= testo.size()) return false;
  return (static_cast<uint8_t>(testo[posto]) & (1 << (8 - tipo))) != 0;
}

std::string FormattaInfoVeicolo(std::string_view testo, bool suCan) {
  if (testo.size() < 2) return {};
  switch (static_cast<uint8_t>(testo[1])) {
    case 2: return EstraiVin(testo, suCan);
    case 4: return EstraiIdCalibrazione(testo, suCan);
    case 6: return EstraiCvn(testo);
    case 1:
    case 3:
    case 5: return testo.size() > 2 ? std::to_string(static_cast<uint8_t>(testo[2])) : std::string();
    default: return {};
  }
}

std::string EstraiVin(std::string_view testo, bool suCan) {
  std::string vin = Messaggi(testo, suCan ? 23 : 35, suCan ? 4 : 7, 5);
  if (vin.size() > MASSIMO_VIN) vin.resize(MASSIMO_VIN);
  return vin;
}

std::string EstraiIdCalibrazione(std::string_view testo, bool suCan) {
  return Messaggi(testo, suCan ? 19 : 28, suCan ? 4 : 7, 4);
}

std::string EstraiCvn(std::string_view testo) {
  static constexpr char CIFRE[] = "0123456789ABCDEF";
  const std::string s = Imbottita(testo, 7);
  std::string out;
  for (size_t p = 3; p <= 6; ++p) {
    const auto b = static_cast<uint8_t>(s[p]);
    out += CIFRE[b >> 4];
    out += CIFRE[b & 0xF];
  }
  return out;
}

}  // namespace ModTester
