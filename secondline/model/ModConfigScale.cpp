// The table file "\LNG\ConfigScale.ini": its constants and its three type tables.

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

// Reads the file again on every call. nullopt means the file does not exist; the loaders below
// then return without a message, leaving what they had set up to that point.
std::optional<std::vector<std::string>> Righe(const ContestoSecondaLinea& c) {
  const std::string p = PercorsoConfigScale(c);
  if (!ModGlobFunct::EsisteFile(p)) return std::nullopt;
  return ModCript::LeggiFileImpostazioni(p);
}

// A number as the user's locale writes it.
std::optional<double> NumeroLocale(std::string_view t) {
  return Numeri::LeggiNumero(ModGlobFunct::Rifila(t, " \t"), ModGlobFunct::SeparatoreDecimale());
}

// A whole number of the type's range (a fraction rounded, halves to even).
template <typename T>
std::optional<T> Intero(std::string_view t) {
  // The range is tested on the rounded double, before the cast, because converting a double that
  // the integer type cannot hold is undefined. For uint8_t, "254.5" gives 254, while "255.5"
  // rounds to 256 and is refused.
  const auto v = NumeroLocale(t);
  if (!v) return std::nullopt;
  const double r = Numeri::ArrotondaPari(*v);
  if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(r);
}

// Splits at each '|' and keeps empty pieces, so positions in the list stay those of the file:
// "A||B" gives "A", "", "B", and an empty text gives one empty entry. The pieces are not trimmed.
std::vector<std::string> Elenco(std::string_view v) {
  std::vector<std::string> out;
  size_t inizio = 0;
  for (;;) {
    const size_t p = v.find('|', inizio);
    out.emplace_back(v.substr(inizio, p == std::string_view::npos ? std::string_view::npos : p - inizio));
    if (p == std::string_view::npos) return out;
    inizio = p + 1;
  }
}

// A decimal value: accepted when the user's locale reads it as a number, then read
// with "," as the separator.
std::optional<double> Decimale(std::string_view v) {
  if (!NumeroLocale(v)) return std::nullopt;
  return ModGlobFunct::ConvertiTestoInNumero(v);
}

// A scale step: a value of 0 would make every field of that unit 0 and could not be
// encoded back, so it keeps the default.
void Passo(double& passo, std::string_view v, double divisore) {
  // A refused value leaves passo as it was, which is the default because CaricaCostantiConfigScale
  // resets the constants first. The divisor scales the file's number: "4" with 1000 gives 0.004.
  const auto d = Decimale(v);
  if (d && *d != 0) passo = *d / divisore;
}

using MessaggiFileZU740::IdMessaggioFile;

// A fault of the table file, said in one sentence that names the file, the section
// and the table it belongs to.
void MostraErroreTabella(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, Messaggi::TitoloProgramma() + ": Error");
}

// Reads the value lines of a type section one after the other; a field that cannot be
// converted is reported and left as it was, and so are the fields of a section that
// ends with the file (reported once). The parts of a report (the file's path, the
// section, the table's name) are built only for a report.
class LettoreSezione {
 public:
  // `prima`: the line after the section's own; `tabella` names what its sections hold.
  LettoreSezione(const std::vector<std::string>& righe, size_t prima, const ContestoSecondaLinea& c,
                 IdMessaggioFile tabella)
      : righe_(righe), prima_(prima), i_(prima), c_(c), tabella_(tabella) {}
  // Index of the line after the last one asked for. It goes beyond the end of righe_ when the file
  // ended early, which stops the loop of PerOgniSezione.
  size_t Prossima() const { return i_; }

  // An empty line is a valid text and empties the field; only the end of the file leaves the field
  // unchanged.
  void Testo(std::string& campo) {
    if (auto r = Riga()) campo = ModGlobFunct::Rifila(*r, " \t");
  }
  // T is deduced from both arguments, and deduction does not look through a lambda or a plain
  // function. Callers therefore pass a ready std::function of the field's type, or name T
  // themselves as in Conv<int16_t>.
  template <typename T>
  void Conv(T& campo, const std::function<std::optional<T>(std::string_view)>& conv) {
    // The line is consumed before the conversion is tried, so a bad value costs only its own field
    // and the following fields still read their own lines.
    const auto r = Riga();
    if (!r) return;
    if (auto v = conv(*r)) {
      campo = *v;
    } else {
      const std::string valore{ModGlobFunct::Rifila(*r, " \t")};
      // The position of the value within its section, with text lines counted too: a bad TempoPwm2
      // in an injector section is reported as value 3.
      const std::string numero = std::to_string(letti_);
      const std::string file = File(), sezione = Sezione(), tabella = Tabella();
      MostraErroreTabella(
          valore.empty()
              ? MessaggiFileZU740::Testo(c_, IdMessaggioFile::TabellaValoreVuoto, {file, numero, sezione, tabella})
              : MessaggiFileZU740::Testo(c_, IdMessaggioFile::TabellaValoreIllegibile,
                                         {file, numero, sezione, tabella, MessaggiFileZU740::Stampabile(valore)}));
    }
  }

 private:
  // Gives the next value line and steps past it. It goes by count alone and does not look for the
  // next section header, so the calls made for a section must match its number of lines.
  std::optional<std::string> Riga() {
    // Counted before the end is tested, so the report of a short section names the first value
    // that is absent: with four lines left in the file it says 5.
    ++letti_;
    if (i_ >= righe_.size()) {
      ++i_;
      if (!finito_)
        MostraErroreTabella(MessaggiFileZU740::Testo(c_, IdMessaggioFile::TabellaSezioneCorta,
                                                     {File(), Sezione(), Tabella(), std::to_string(letti_)}));
      // Later fields of the same section also find no line; this flag keeps them from showing the
      // same box again.
      finito_ = true;
      return std::nullopt;
    }
    return righe_[i_++];
  }

  std::string File() const { return MessaggiFileZU740::Percorso(PercorsoConfigScale(c_)); }
  std::string Sezione() const {
    // The section's own line is the one just before prima_. prima_ may equal the size when that
    // header is the last line of the file, hence <= and not <.
    return prima_ > 0 && prima_ <= righe_.size() ? std::string(ModGlobFunct::Rifila(righe_[prima_ - 1], " \t"))
                                                 : std::string();
  }
  std::string Tabella() const { return MessaggiFileZU740::Testo(c_, tabella_); }

  const std::vector<std::string>& righe_;
  size_t prima_;
  size_t i_;
  const ContestoSecondaLinea& c_;
  IdMessaggioFile tabella_;
  int letti_ = 0;  // value lines asked for so far, counted from 1
  bool finito_ = false;
};

// The number of a section line: the two characters before its last one.
std::optional<int32_t> NumeroSezione(const std::string& riga) {
  // "[InjType_07]" gives 7. "[InjType_7]" gives nothing because '_' is not a digit, and neither
  // does a header with a blank after the bracket. The result is within 0..99, which also bounds
  // the tables that are indexed by it.
  if (riga.size() < 3) return std::nullopt;
  const std::string nn = riga.substr(riga.size() - 3, 2);
  if (nn.empty() || !std::isdigit(static_cast<unsigned char>(nn[0])) ||
      !std::isdigit(static_cast<unsigned char>(nn[1])))
    return std::nullopt;
  return std::stoi(nn);
}

// Walks the file's sections of that prefix; leggi reads one and gives the line after it.
void PerOgniSezione(const std::vector<std::string>& righe, std::string_view prefisso, const ContestoSecondaLinea& c,
                    IdMessaggioFile tabella, const std::function<size_t(int32_t nn, size_t prima)>& leggi) {
  for (size_t i = 0; i < righe.size();) {
    const std::string& r = righe[i];
    // The prefix must stand at the very start of the line; a line shorter than the prefix compares
    // as different.
    if (r.compare(0, prefisso.size(), prefisso) != 0) {
      ++i;
      continue;
    }
    const auto nn = NumeroSezione(r);
    if (!nn) {
      MostraErroreTabella(MessaggiFileZU740::Testo(
          c, IdMessaggioFile::TabellaSezioneSenzaNumero,
          {MessaggiFileZU740::Percorso(PercorsoConfigScale(c)),
           MessaggiFileZU740::Stampabile(ModGlobFunct::Rifila(r, " \t")), MessaggiFileZU740::Testo(c, tabella)}));
      // Only the header is skipped. The values under it are then walked as ordinary lines and
      // passed over unless one starts with the prefix.
      ++i;
      continue;
    }
    // leggi must return an index beyond i, or this loop would not end. Continuing after the values
    // it read keeps a value that looks like a header from opening a section.
    i = leggi(*nn, i + 1);
  }
}

std::optional<double> NumeroLocaleConv(std::string_view t) { return NumeroLocale(t); }

}  // namespace

std::string PercorsoConfigScale(const ContestoSecondaLinea& c) { return c.CartellaRadice + "\\LNG\\ConfigScale.ini"; }

void CaricaCostantiConfigScale(ContestoSecondaLinea& c) {
  // The type tables live in the same structure as the constants, so they are set aside while the
  // assignment below resets everything, then put back. A new table added to TabelleConfigScale
  // that must survive a reload needs the same treatment.
  const std::vector<RecSensoreLivello> livelli = std::move(c.Tabelle.TabellaSensoriLivello);
  const std::vector<RecTipoIniettore> iniettori = std::move(c.Tabelle.TabellaTipiIniettore);
  const std::vector<RecSondaLambda> lambda = std::move(c.Tabelle.TabellaSondeLambda);
  c.Tabelle = TabelleConfigScale{};
  c.Tabelle.TabellaSensoriLivello = livelli;
  c.Tabelle.TabellaTipiIniettore = iniettori;
  c.Tabelle.TabellaSondeLambda = lambda;
  // This constant lives in c.Dati, so the reset of c.Tabelle does not reach it.
  c.Dati.CostanteGiri = 1.0;
  const auto righe = Righe(c);
  if (!righe) return;

  TabelleConfigScale& t = c.Tabelle;
  using Lettore = std::function<void(std::string_view)>;
  // Builds a reader that holds a reference to the field, not a copy; the readers are used only
  // within this call, while c.Tabelle stays in place. A number that cannot be read leaves the
  // default.
  auto intero = [](int32_t& campo) {
    return Lettore([&campo](std::string_view v) {
      if (auto n = Intero<int32_t>(v)) campo = *n;
    });
  };
  auto elenco = [](std::vector<std::string>& campo) {
    return Lettore([&campo](std::string_view v) { campo = Elenco(v); });
  };
  // Each key with what to do with the line after it. The value arrives untrimmed, so blanks around
  // a code or a list piece are kept, while the numeric readers trim for themselves.
  const std::pair<const char*, Lettore> chiavi[] = {
      {"[K_Time_Inj_us]", [&](std::string_view v) { Passo(t.PassoIniezione, v, 1000); }},
      {"[K_Time_Pwm_us]", [&](std::string_view v) { Passo(t.PassoPwm, v, 1000); }},
      {"[K_Temp_c]", [&](std::string_view v) { Passo(t.PassoTemperatura, v, 1); }},
      {"[K_Temp_1_c]", [&](std::string_view v) { Passo(t.PassoTemperatura2, v, 1); }},
      {"[K_Map_In_mBar]", [&](std::string_view v) { Passo(t.PassoPressione, v, 1); }},
      {"[K_Map_In_1_mBar]", [&](std::string_view v) { Passo(t.PassoPressione2, v, 1); }},
      {"[K_Timer_Gen_us]", [&](std::string_view v) { Passo(t.PassoTimer, v, 1000); }},
      {"[PassWord00]", [&](std::string_view v) { t.CodiceEsperto0 = std::string(v); }},
      {"[PassWord01]", [&](std::string_view v) { t.CodiceEsperto1 = std::string(v); }},
      {"[Versione_Blocco_7_Vers_Anno_Mese]",
       [&](std::string_view v) {
         const auto parti = Elenco(v);
         if (parti.size() < 3) return;
         // The three numbers are gathered here first so that the field changes as a whole or not
         // at all: "1|20|x" leaves the default. Pieces after the third are ignored.
         std::array<int32_t, 3> n{};
         for (size_t k = 0; k < 3; ++k) {
           const auto x = Intero<int32_t>(parti[k]);
           if (!x) return;
           n[k] = *x;
         }
         t.VersioneBlocco7 = n;
       }},
      {"[Versione_smagrimento_accelerazione]", intero(t.VersioneSmagrimento)},
      {"[Versione_Vecchio_1_18]", intero(t.VersioneVecchio118)},
      {"[Versione_Vecchio_1_21]", intero(t.VersioneVecchio121)},
      {"[Sens Temp]", elenco(t.ListaSensTemp)},
      {"[Sens Press]", elenco(t.ListaSensPress)},
      {"[Min power L]", elenco(t.ListaMinPotenzaL)},
      {"[Max power]", elenco(t.ListaMaxPotenza)},
      {"[isteresi decelerazione]", elenco(t.ListaIsteresiDecelerazione)},
      {"[sequenza commutazione s]", elenco(t.ListaSequenzaCommutazione)},
      {"[CmbMinOn]", elenco(t.ListaMinOn)},
      {"[CmbBadBit]", elenco(t.ListaBadBit)},
      {"[CmbSwtchSovra]", elenco(t.ListaSwtchSovra)},
      {"[KmOra]", intero(t.KmOra)},
      {"[TickOra]", intero(t.TickOra)},
  };
  // A key on the last line has no value and is not looked at. Writing i + 1 < size() instead of i
  // < size() - 1 also keeps an empty file from wrapping the unsigned size. When a key is repeated,
  // its last readable value wins.
  for (size_t i = 0; i + 1 < righe->size(); ++i) {
    for (const auto& [chiave, leggi] : chiavi) {
      if ((*righe)[i] == chiave) {
        leggi((*righe)[i + 1]);
        break;
      }
    }
  }
}

void CreaTabellaSensoriLivello(ContestoSecondaLinea& c) {
  RecSensoreLivello zero;
  zero.Soglie = {0, 204, 409, 618, 823, 1023};
  // Drops all earlier entries, so this belongs before IniziaLevelGasType, which only adds or
  // overwrites entries.
  c.Tabelle.TabellaSensoriLivello.assign(1, zero);
}

// Needs the constants loaded first, since the times are multiplied by PassoPwm while they are
// read; a step changed later does not alter the stored times. Without the file the previous table
// stays.
void IniziaTipoInj(ContestoSecondaLinea& c) {
  std::vector<RecTipoIniettore>& tab = c.Tabelle.TabellaTipiIniettore;
  const auto righe = Righe(c);
  if (!righe) return;
  // A new reading replaces the table: appending to what an earlier one read would
  // list every type twice and move the indices the configuration page looks up.
  tab.clear();
  const double passoPwm = c.Tabelle.PassoPwm;
  PerOgniSezione(*righe, "[InjType_", c, IdMessaggioFile::TipiIniettore,
                 [&](int32_t nn, size_t prima) {
                   RecTipoIniettore& t = tab.emplace_back();
                   // Entries are appended in file order, so gaps or another order in the numbers
                   // make index and Id differ. Lookups go through TrovaIndiceTipoIniettore for
                   // that reason.
                   t.Id = nn;
                   LettoreSezione l(*righe, prima, c, IdMessaggioFile::TipiIniettore);
                   // A value too large to hold is a value that does not convert.
                   const auto finito = [](double x) {
                     return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
                   };
                   // The file holds a count of steps: 100 with a step of 0.004 is stored as 0.4.
                   std::function<std::optional<double>(std::string_view)> tempo = [&](std::string_view v) {
                     const auto n = NumeroLocale(v);
                     return n ? finito(*n * passoPwm) : std::nullopt;
                   };
                   std::function<std::optional<double>(std::string_view)> limite = [&](std::string_view v) {
                     return finito(ModGlobFunct::ConvertiTestoInNumero(v));
                   };
                   // Divides by 1000 and keeps three decimals: 2345.6 becomes 2.346. The test is
                   // written as a negated <= so that a NaN is refused as well as a value beyond
                   // float's range.
                   std::function<std::optional<float>(std::string_view)> apertura = [](std::string_view v) {
                     const auto n = NumeroLocale(v);
                     if (!n) return std::optional<float>();
                     const double ms = Numeri::ArrotondaDecimali(*n / 1000, 3);
                     if (!(std::fabs(ms) <= std::numeric_limits<float>::max())) return std::optional<float>();
                     return std::optional<float>(static_cast<float>(ms));
                   };
                   // The order of these nine calls is the order of the lines in the section, with
                   // TempoPwm2 ahead of TempoPwm1. Moving a call assigns values to the wrong
                   // fields without any error.
                   l.Testo(t.Nome);
                   l.Conv(t.TempoIniettore, tempo);
                   l.Conv(t.TempoPwm2, tempo);
                   l.Conv(t.TempoPwm1, tempo);
                   l.Conv(t.LimiteCurvaSuperiore, limite);
                   l.Conv(t.LimiteCurvaInferiore, limite);
                   l.Conv(t.MinimoApertura, apertura);
                   l.Testo(t.Testo1);
                   l.Testo(t.Testo2);
                   return l.Prossima();
                 });
}

// Unlike the injector table, this one is not cleared: entry 0 is set afresh, and other entries
// stay until a section with their number overwrites them.
void IniziaTipoLambda(ContestoSecondaLinea& c, std::string_view nomeVoce0) {
  std::vector<RecSondaLambda>& tab = c.Tabelle.TabellaSondeLambda;
  if (tab.empty()) tab.resize(1);
  tab[0] = RecSondaLambda{"NULL", 0, 0, 5000};
  const auto righe = Righe(c);
  if (!righe) return;
  PerOgniSezione(*righe, "[Lambda_", c, IdMessaggioFile::TipiSondaLambda, [&](int32_t nn, size_t prima) {
    // Grows the table only when needed, so a lower number after a higher one drops nothing:
    // "[Lambda_05]" on a table of one entry makes six. It must come before the reference below is
    // taken, since resizing can move the entries.
    if (tab.size() < static_cast<size_t>(nn) + 1) tab.resize(static_cast<size_t>(nn) + 1);
    RecSondaLambda& t = tab[static_cast<size_t>(nn)];
    LettoreSezione l(*righe, prima, c, IdMessaggioFile::TipiSondaLambda);
    l.Testo(t.Nome);
    l.Conv<int16_t>(t.Id, Intero<int16_t>);
    l.Conv<int32_t>(t.TensioneMin, Intero<int32_t>);
    l.Conv<int32_t>(t.TensioneMax, Intero<int32_t>);
    // Done after the reading, because the name line must still be consumed for the later values to
    // fall on their own lines.
    if (nn == 0) t.Nome = std::string(nomeVoce0);
    return l.Prossima();
  });
}

int16_t TrovaIndiceSensoreLivello(const ContestoSecondaLinea& c, int16_t id) {
  const auto& tab = c.Tabelle.TabellaSensoriLivello;
  for (size_t i = 0; i < tab.size(); ++i)
    if (tab[i].Id == id) return static_cast<int16_t>(i);
  return -1;
}

int16_t TrovaIndiceSondaLambda(const ContestoSecondaLinea& c, int16_t id) {
  const auto& tab = c.Tabelle.TabellaSondeLambda;
  for (size_t i = 0; i < tab.size(); ++i)
    if (tab[i].Id == id) return static_cast<int16_t>(i);
  return -1;
}

// 0 stands both for a match at the first entry and for no match, and it is returned for an empty
// table too, so a caller must check that the table has entries before using it as an index.
int32_t TrovaIndiceTipoIniettore(const ContestoSecondaLinea& c, uint8_t id) {
  const auto& tab = c.Tabelle.TabellaTipiIniettore;
  for (size_t i = 0; i < tab.size(); ++i)
    if (tab[i].Id == id) return static_cast<int32_t>(i);
  return 0;
}

std::string NomeTipoIniettore(const RecTipoIniettore& tipo) { return tipo.Nome.empty() ? "- - -" : tipo.Nome; }

}  // namespace ModZU315

namespace ModGlobFunct {

void IniziaLevelGasType(ContestoSecondaLinea& c) {
  std::vector<RecSensoreLivello>& tab = c.Tabelle.TabellaSensoriLivello;
  const auto righe = ModZU315::Righe(c);
  if (!righe) return;
  ModZU315::PerOgniSezione(
      *righe, "[GasLevel_", c, MessaggiFileZU740::IdMessaggioFile::TipiSensoreLivello, [&](int32_t nn, size_t prima) {
        // Same growth rule as for the lambda table: resize first, take the reference afterwards.
        if (tab.size() < static_cast<size_t>(nn) + 1) tab.resize(static_cast<size_t>(nn) + 1);
        RecSensoreLivello& t = tab[static_cast<size_t>(nn)];
        ModZU315::LettoreSezione l(*righe, prima, c, MessaggiFileZU740::IdMessaggioFile::TipiSensoreLivello);
        l.Testo(t.Nome);
        l.Conv<int16_t>(t.Id, ModZU315::Intero<int16_t>);
        l.Testo(t.Descrizione);
        // One line for each element of Soglie, so changing the size of that array changes the
        // layout the file must have.
        for (int16_t& s : t.Soglie) l.Conv<int16_t>(s, ModZU315::Intero<int16_t>);
        l.Conv<double>(t.Scala, ModZU315::NumeroLocaleConv);
        l.Conv<uint8_t>(t.Inverso, ModZU315::Intero<uint8_t>);
        return l.Prossima();
      });
}

}  // namespace ModGlobFunct
