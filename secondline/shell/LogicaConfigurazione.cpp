/*
 * Translates between the ECU's configuration values and the lists of the configuration page, both
 * ways. The lists are filled from the table file, with built-in items for sections it lacks, and
 * the page update picks in each list the item that matches the value read. An edit runs the other
 * way: the item is parsed, checked against the range of the field that will hold it, put in a
 * pending copy and announced by a counter in Richieste, which the link side has to act on. Checks
 * come before the first change, so a refused edit leaves the pending data as it was and gives its
 * reason in the Esito.
 */
#include "secondline/shell/LogicaConfigurazione.h"

#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace LogicaConfigurazione {
namespace {

namespace B3 = CampiSecondaLinea::Blocco3;
namespace B7 = CampiSecondaLinea::Blocco7;
namespace N = NessunaModifica;
using Id = MessaggiFileZU740::IdMessaggioFile;
using MessaggiFileZU740::Testo;

// The question of the capacity edit, before what it changes.
constexpr const char* DOMANDA_CAPACITA = "Change data?";

// Limits are doubles because they are compared with a quotient before it is turned into an
// integer.
constexpr double PAROLA_MASSIMA = 65535;
constexpr double BYTE_MASSIMO = 255;
constexpr uint8_t BIT_TURBO = 0x08;
// Byte 15 of the commissioning reply frame: the ECU's cylinder capacity.
constexpr size_t BYTE_CAPACITA = 15;

const char* const RPM_INTERNI[] = {"0",    "400",  "600",  "800",  "1000", "1200", "1400", "1600",
                                   "1800", "2000", "2200", "2400", "2600", "2800", "3000"};
const char* const TEMP_INTERNE[] = {"20", "25", "30", "35", "40", "45", "50", "55", "60", "65", "70"};
// Already in bar, while the file's items are in mbar: a file item of 100 and the first one here
// both show as 0.1.
const double BAR_INTERNI[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.1, 1.2};
const double RITARDI_PRESSIONE_INTERNI[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9,
                                            1,   1.5, 2,   2.5, 3,   3.5, 4,   4.5, 5};
const char* const FORZA_INTERNA[] = {"0", "30", "60", "90", "120", "240", "300", "420", "600"};
const char* const CONTEGGI[] = {"1", "2", "3", "4", "5", "6", "8"};
// The "disabled" item goes before these, so they take positions 1 to 4, and Modifica looks the
// lambda table up by position.
const char* const LAMBDA_INTERNE[] = {"0..0,8", "0..5 Direct", "0..5 Inverted", "0,8..1,6"};
constexpr const char* SOGLIA_INTERNA = "40";
// Written as a line of the file would be, since both are split by Voci.
constexpr const char* RITARDI_INTERNI = "60|65|70|75|80|85|90|95|100|105|110|115|120";
constexpr const char* RITARDI_INTERNI_2 = "5|6|7|8|9|10|12|14|16|18|20";

// What the lists could not take from the table file, one sentence each naming it.
struct Avvisi {
  // Members are references, so this must not outlive the RiempiCmbSwtch call; Elenco is the notice
  // list of the result being built there.
  const DizionarioSecondaLinea& Dizionario;
  std::string File;  // the table file as a message names it
  std::vector<std::string>& Elenco;

  void FileMancante() {
    Elenco.push_back(MessaggiFileZU740::Testo(Dizionario, MessaggiFileZU740::IdMessaggioFile::TabellaMancante, {File}));
  }
  void NonNumero(const char* sezione, const std::string& voce) {
    Elenco.push_back(MessaggiFileZU740::Testo(Dizionario, MessaggiFileZU740::IdMessaggioFile::TabellaVoceNonNumero,
                                              {File, sezione, MessaggiFileZU740::Stampabile(voce)}));
  }
};

// Items that read as numbers, as written; the others left out and named.
std::vector<std::string> Numeriche(const std::vector<std::string>& voci, const char* sezione, Avvisi& avvisi) {
  std::vector<std::string> fuori;
  for (const std::string& v : voci) {
    if (Valore(v)) {
      fuori.push_back(v);
    } else {
      avvisi.NonNumero(sezione, v);
    }
  }
  return fuori;
}

// The whole count a value takes in a field of that step, when it fits 0..massimo.
std::optional<int32_t> Conteggio(double valore, double passo, double massimo) {
  // The negated test also turns away a step that is not a number, and a step of 0 never reaches
  // the division. With a step of 32, 500 gives 15.625 and so count 16.
  if (!(passo > 0) || !std::isfinite(valore)) return std::nullopt;
  const double n = Numeri::ArrotondaPari(valore / passo);
  if (n < 0 || n > massimo) return std::nullopt;
  return static_cast<int32_t>(n);
}

Esito Rifiuto(std::string motivo) { return Esito{false, std::move(motivo)}; }

// The counter is set, not added to, so several edits in a row leave a single request.
Esito Accoda3(ContestoSecondaLinea& c) {
  c.Richieste.RitardoScritturaBlocco3 = 1;
  return Esito{true, {}};
}

// The flags byte as it will be written: the pending edit when there is one.
uint8_t Opzioni(const DatiZU315& d) {
  // Starting from the pending byte lets two flag edits in a row add up; starting from the byte
  // read, the second would undo the first.
  return d.ModificheBlocco3.OpzioniBlocco3 != N::BYTE ? d.ModificheBlocco3.OpzioniBlocco3 : d.Blocco3.OpzioniBlocco3;
}
int16_t Byte61(const DatiZU315& d) {
  // Here a negative number, not N::BYTE, means that no edit is pending.
  return d.ModificheBlocco3.TipoSondaLambda >= 0 ? d.ModificheBlocco3.TipoSondaLambda : d.Blocco3.TipoSondaLambda;
}
// Block 7 as it will be written: the pending copy while its write waits.
std::string Blocco7(const ContestoSecondaLinea& c) {
  const DatiZU315& d = c.Dati;
  // The copy counts only while its counter runs and its length is right; otherwise the block last
  // read is the truth.
  if (c.Richieste.RitardoScritturaBlocco7 > 0 && d.Blocco7DaScrivere.size() == B7::LUNGHEZZA)
    return d.Blocco7DaScrivere;
  return d.Blocco7;
}

Esito Opzione(ContestoSecondaLinea& c, uint8_t bit, bool acceso) {
  DatiZU315& d = c.Dati;
  uint8_t o = Opzioni(d);
  o = static_cast<uint8_t>(acceso ? (o | bit) : (o & ~bit));
  d.ModificheBlocco3.OpzioniBlocco3 = o;
  return Accoda3(c);
}

// One byte changes but the whole block is written, so a block must have been read first. The
// length test also keeps the index inside the string.
Esito ModificaBlocco7(ContestoSecondaLinea& c, size_t posizione, uint8_t valore, uint8_t maschera) {
  std::string b7 = Blocco7(c);
  if (b7.size() != B7::LUNGHEZZA || !Blocco7Letto(c)) return Rifiuto(Testo(c, Id::Blocco7NonLetto));
  const auto attuale = static_cast<uint8_t>(b7[posizione]);
  // Bits outside the mask are kept: 0xA5 with mask 0x0F and value 0x03 becomes 0xA3.
  b7[posizione] = static_cast<char>((attuale & ~maschera) | (valore & maschera));
  c.Dati.Blocco7DaScrivere = b7;
  // The running counter also makes Blocco7 return this copy, so the next edit builds on it.
  c.Richieste.RitardoScritturaBlocco7 = 2;
  return Esito{true, {}};
}

std::optional<double> Numero(const ContestoSecondaLinea& c, std::string_view voce, std::string* motivo) {
  auto v = Valore(voce);
  if (!v && motivo) *motivo = Testo(c, Id::ValoreNonNumero, {voce});
  return v;
}

std::string FuoriCampo(const ContestoSecondaLinea& c, std::string_view voce) {
  return Testo(c, Id::ValoreFuoriCampo, {voce});
}

}  // namespace

// A section is its key line, matched exactly, and the one line after it. A key on the last line
// counts as absent. An empty line is a section with no items, which is not the same as absent: the
// built-in list is not used for it.
std::optional<std::string> Sezione(const std::vector<std::string>& righe, std::string_view chiave) {
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != chiave) continue;
    if (i + 1 < righe.size()) return righe[i + 1];
    return std::nullopt;
  }
  return std::nullopt;
}

// Empty items between bars are kept: "a||b" gives three and "a|" gives two, while an empty line
// gives none.
std::vector<std::string> Voci(std::string_view riga) {
  std::vector<std::string> voci;
  if (riga.empty()) return voci;
  size_t inizio = 0;
  for (;;) {
    const size_t p = riga.find('|', inizio);
    if (p == std::string_view::npos) {
      voci.emplace_back(riga.substr(inizio));
      return voci;
    }
    voci.emplace_back(riga.substr(inizio, p - inizio));
    inizio = p + 1;
  }
}

// Blank text is no number rather than 0, which is what lets callers leave out or refuse an empty
// item.
std::optional<double> Valore(std::string_view voce) {
  const std::string t{ModGlobFunct::Rifila(voce, " \t")};
  if (t.empty()) return std::nullopt;
  return Numeri::LeggiNumero(t, ",");
}

ListeOpzioni RiempiCmbSwtch(const std::optional<std::vector<std::string>>& righe, const TabelleConfigScale& t,
                            const TestiOpzioni& testi, std::string_view separatore, std::string_view percorso,
                            const DizionarioSecondaLinea& dizionario) {
  ListeOpzioni l;
  Avvisi avvisi{dizionario, MessaggiFileZU740::Percorso(percorso), l.Avvisi};
  if (!righe) avvisi.FileMancante();
  static const std::vector<std::string> nessuna;
  // A file that could not be had is treated as one without sections, so after the single notice
  // each section falls back to its built-in items.
  const std::vector<std::string>& r = righe ? *righe : nessuna;
  auto sezione = [&](const char* chiave) { return Sezione(r, chiave); };
  auto numero = [&](double v) { return Numeri::TestoBreve(v, separatore); };

  // File items as written (numbers only), else the built-in list.
  auto elenco = [&](std::vector<std::string>& lista, const char* chiave, auto& interne) {
    // The built-in items replace a missing section, not a bad one: a section with no readable
    // number leaves the list empty.
    if (auto v = sezione(chiave)) {
      lista = Numeriche(Voci(*v), chiave, avvisi);
    } else {
      for (const char* i : interne) lista.emplace_back(i);
    }
  };
  // File items in thousandths (mbar, ms), shown in whole units (bar, s). Every item,
  // an empty one too, gives an item; what is no decimal with a comma reads as 0.
  auto millesimi = [&](std::vector<std::string>& lista, const char* chiave, auto& interni) {
    // With a comma as separator, an item of 1500 becomes "1,5".
    if (auto v = sezione(chiave)) {
      for (const std::string& voce : Voci(*v))
        lista.push_back(numero(ModGlobFunct::ConvertiTestoInNumero(voce) / 1000));
    } else {
      for (double i : interni) lista.push_back(numero(i));
    }
  };
  // A delay table's text, its items checked once here (the delay list leaves out
  // what is no number).
  auto testo = [&](std::string& dove, const char* chiave, const char* interno) {
    auto v = sezione(chiave);
    dove = v ? *v : std::string(interno);
    // Called for its notices alone; the text stays whole, and RiempiCmbSwtchDelay filters it
    // again.
    if (v) Numeriche(Voci(dove), chiave, avvisi);
  };

  elenco(l.CmbSwtchRpm, "[RPM DI COMM.]", RPM_INTERNI);
  elenco(l.CmbSwtchTemp, "[TEMP. DI COMM.]", TEMP_INTERNE);
  testo(l.SogliaRitardoTempComm, "[SOGLIA RITARDO TEMP. DI COMM.]", SOGLIA_INTERNA);
  testo(l.RitardoTempComm, "[RITARDO TEMP. DI COMM.]", RITARDI_INTERNI);
  testo(l.RitardoTempCommTab2, "[RITARDO TEMP. DI COMM. TAB.2]", RITARDI_INTERNI_2);
  millesimi(l.CmbSwtchBar, "[PRESSIONI DI FINE GAS]", BAR_INTERNI);
  millesimi(l.CmbSwtchDelayPress, "[RITARDO DI FINE GAS]", RITARDI_PRESSIONE_INTERNI);
  l.CmbEmptyGas = {testi.Disabilitato, testi.GasVuotoAttivo};
  for (const char* n : CONTEGGI) {
    l.CmbSwtchCilindri.emplace_back(n);
    l.CmbSwtchBobine.emplace_back(n);
  }
  // Position 0 is the "disabled" item whatever the file holds; Modifica and the page update both
  // count on it.
  l.CmbSwtchForce.push_back(testi.Disabilitato);
  if (auto v = sezione("[FORZA COMM.]")) {
    for (std::string& voce : Numeriche(Voci(*v), "[FORZA COMM.]", avvisi)) l.CmbSwtchForce.push_back(voce);
  } else {
    for (const char* i : FORZA_INTERNA) l.CmbSwtchForce.emplace_back(i);
  }
  // A table that starts with "NULL" gets the built-in names. Otherwise the list follows the table
  // entry by entry, so that a position in one is a position in the other.
  if (!t.TabellaSondeLambda.empty() && t.TabellaSondeLambda[0].Nome == "NULL") {
    l.CmbSwtchLambda.push_back(testi.Disabilitato);
    for (const char* i : LAMBDA_INTERNE) l.CmbSwtchLambda.emplace_back(i);
  } else {
    for (const RecSondaLambda& s : t.TabellaSondeLambda) l.CmbSwtchLambda.push_back(s.Nome);
  }
  // An entry without a name still gets an item; leaving it out would shift the positions that
  // CmbTpyInj uses as table indexes.
  for (const RecTipoIniettore& i : t.TabellaTipiIniettore)
    l.CmbTpyInj.push_back(ModGlobFunct::Rifila(i.Nome, " \t").empty() ? std::string(SENZA_NOME) : i.Nome);
  for (const RecSensoreLivello& s : t.TabellaSensoriLivello) l.CmbTpyGLS.push_back(s.Nome);
  l.CmbSwtchDrect = {testi.Direzione0, testi.Direzione1};
  // The start-up lists hold one empty item when their key is absent: no item then.
  auto avvio = [&](std::vector<std::string>& lista, const std::vector<std::string>& da, const char* chiave) {
    for (const std::string& v : da) {
      if (ModGlobFunct::Rifila(v, " \t").empty()) continue;
      if (Valore(v)) {
        lista.push_back(v);
      } else {
        avvisi.NonNumero(chiave, v);
      }
    }
  };
  avvio(l.CmbSwtchSeq, t.ListaSequenzaCommutazione, "[sequenza commutazione s]");
  avvio(l.CmbSwtchSovra, t.ListaSwtchSovra, "[CmbSwtchSovra]");
  std::vector<std::string> us;
  avvio(us, t.ListaMinOn, "[CmbMinOn]");
  // The dereference holds because avvio let through nothing that Valore cannot read. An item of
  // 3000 shows as 3.
  for (const std::string& v : us) l.CmbMinOn.push_back(numero(*Valore(v) / 1000));
  l.CmbService = {testi.Disabilitato, testi.Abilitato};
  l.CmbAbilTemp = {testi.Disabilitato, testi.Abilitato};
  // The buffer is shared with the list before and must be emptied, or its items would show up here
  // too.
  us.clear();
  avvio(us, t.ListaBadBit, "[CmbBadBit]");
  for (const std::string& v : us) l.CmbBadBit.push_back(numero(Numeri::ArrotondaDecimali(*Valore(v) / 1000, 2)));
  return l;
}

ListeOpzioni RiempiCmbSwtch(const ContestoSecondaLinea& c, const TestiOpzioni& testi) {
  const std::string percorso = ModZU315::PercorsoConfigScale(c);
  std::optional<std::vector<std::string>> righe;
  // When the file does not exist the lines stay unset, which the other overload reports as a
  // missing table.
  if (ModGlobFunct::EsisteFile(percorso)) righe = ModCript::LeggiFileImpostazioni(percorso);
  return RiempiCmbSwtch(righe, c.Tabelle, testi, c.SeparatoreDecimale, percorso, c.Dizionario);
}

ListaRitardi RiempiCmbSwtchDelay(const ListeOpzioni& l, const std::optional<std::string>& temperatura,
                                 double ritardoSecondi) {
  const std::string* tabella = &l.RitardoTempComm;
  const auto t = temperatura ? Valore(*temperatura) : std::nullopt;
  const auto s = Valore(l.SogliaRitardoTempComm);
  // The threshold itself belongs to the first table: with the built-in 40, a temperature of 40
  // uses the first and 45 the second. A missing or unreadable temperature also uses the first.
  if (t && s && *t > *s) tabella = &l.RitardoTempCommTab2;
  ListaRitardi r;
  for (const std::string& v : Voci(*tabella))
    if (Valore(v)) r.Voci.push_back(v);
  // Returning here keeps the fallback below from computing a position in an empty list.
  if (r.Voci.empty()) return r;
  r.Selezione = PrimaNonInferiore(r.Voci, ritardoSecondi);
  // A delay above the whole table takes its last item. In the built-in second table, 11 s selects
  // "12" (position 6) and 30 s selects "20" (position 10).
  if (r.Selezione < 0) r.Selezione = static_cast<int>(r.Voci.size()) - 1;
  return r;
}

std::vector<std::string> RiempiCmbSwtchCilindri(const std::string& memoDataCollaudo) {
  // Read as unsigned; -1 stands for a frame too short to hold the byte and leads to the full list.
  // A capacity of 4 offers 1 to 4, one of 6 offers 1 to 6, any other value 1 to 8.
  const int capacita = memoDataCollaudo.size() > BYTE_CAPACITA ? static_cast<uint8_t>(memoDataCollaudo[BYTE_CAPACITA])
                                                               : -1;
  std::vector<std::string> voci = {"1", "2", "3", "4"};
  if (capacita != 4) voci.insert(voci.end(), {"5", "6"});
  if (capacita != 4 && capacita != 6) voci.insert(voci.end(), {"7", "8"});
  return voci;
}

// Picks the first item not below v, so it gives the nearest one above only in a rising list: 950
// in the built-in speeds gives "1000", position 4. Items that are no numbers are passed over, and
// -1 means none was high enough.
int PrimaNonInferiore(const std::vector<std::string>& voci, double v, int da) {
  for (size_t i = static_cast<size_t>(std::max(da, 0)); i < voci.size(); ++i) {
    const auto n = Valore(voci[i]);
    if (n && *n >= v) return static_cast<int>(i);
  }
  return -1;
}

SelezioniPagina AggiornaPaginaConfigurazione(const ContestoSecondaLinea& c, const ListeOpzioni& l, int minimoSld,
                                             int massimoSld) {
  const DatiZU315& d = c.Dati;
  const RecBlocco3& b = d.Blocco3;
  const TabelleConfigScale& t = c.Tabelle;
  SelezioniPagina s;
  // Some selections are left unset when nothing matches and others become -1, so the caller can
  // tell the two apart.
  auto seTrovata = [](int i) { return i >= 0 ? std::optional<int>(i) : std::nullopt; };

  s.CmbSwtchTemp = seTrovata(PrimaNonInferiore(l.CmbSwtchTemp, b.TempCommutazione));
  // The value 65535 is taken as "no speed" and picks the first item instead of being searched for.
  s.CmbSwtchRpm = b.RpmCommutazione == PAROLA_MASSIMA ? std::optional<int>(0)
                                                      : seTrovata(PrimaNonInferiore(l.CmbSwtchRpm, b.RpmCommutazione));
  s.CmbSwtchDrect = (b.OpzioniBlocco3 & B3::BIT_DIREZIONE_COMMUTAZIONE) ? 1 : 0;
  s.CmbSwtchCilindri = seTrovata(PrimaNonInferiore(l.CmbSwtchCilindri, b.Cilindri));
  s.CmbSwtchBobine = seTrovata(PrimaNonInferiore(l.CmbSwtchBobine, b.Bobine));
  // Several entries may share an id; the last of them is shown.
  s.CmbTpyInj = IndiceTipoIniettore(c, true);
  s.CmbBadBit = -1;
  // A value outside the slider's range leaves the slider unset and the list at -1. Inside it the
  // list counts from 0, so a value of 3 is position 2.
  if (b.BadBit >= minimoSld && b.BadBit <= massimoSld) {
    s.SldBadBit = b.BadBit;
    s.CmbBadBit = b.BadBit - 1;
  }
  s.CmbTpyGLS = seTrovata(ModZU315::TrovaIndiceSensoreLivello(c, b.TipoSensoreLivello));
  if (static_cast<size_t>(s.CmbTpyGLS.value_or(0)) >= l.CmbTpyGLS.size()) s.CmbTpyGLS.reset();
  // The low four bits alone hold the sensor type; Modifica keeps the high ones apart in the same
  // way.
  s.CmbSwtchLambda = seTrovata(ModZU315::TrovaIndiceSondaLambda(c, static_cast<int16_t>(b.TipoSondaLambda & 0x0F)));
  if (static_cast<size_t>(s.CmbSwtchLambda.value_or(0)) >= l.CmbSwtchLambda.size()) s.CmbSwtchLambda.reset();
  s.CmbSwtchBar = seTrovata(PrimaNonInferiore(l.CmbSwtchBar, b.PressioneFineGas / 1000));
  s.CmbSwtchDelayPress = seTrovata(PrimaNonInferiore(l.CmbSwtchDelayPress, b.RitardoFineGas / 1000));
  // The forced switch: none is the raw word 65535.
  const auto forza = Conteggio(b.ForzaCommutazione, t.PassoTimer, 1e12);
  if (forza && *forza == 65535) {
    s.CmbSwtchForce = 0;
  } else {
    // The search starts at 1 to skip the "disabled" item. In the built-in list 90000 ms is 90 s,
    // position 4.
    s.CmbSwtchForce = PrimaNonInferiore(l.CmbSwtchForce, b.ForzaCommutazione / 1000, 1);
  }
  s.CmbEmptyGas = b.GasVuoto != 0 ? 1 : 0;
  s.PressioneFineGas = b.GasVuoto != 0;
  s.Metano = (b.OpzioniBlocco3 & B3::BIT_METANO) != 0;
  s.Turbo = (d.Blocco2.OpzioniBlocco2 & BIT_TURBO) != 0;
  // Used where a neighbouring item would mislead: without an exact match nothing is selected.
  auto uguale = [](const std::vector<std::string>& voci, double v) {
    for (size_t i = 0; i < voci.size(); ++i) {
      const auto n = Valore(voci[i]);
      if (n && *n == v) return static_cast<int>(i);
    }
    return -1;
  };
  s.CmbSwtchSeq = uguale(l.CmbSwtchSeq, b.SequenzaCommutazione);
  // The high four bits of the flags byte hold the value: 0x35 gives 3.
  s.CmbSwtchSovra = uguale(l.CmbSwtchSovra, b.OpzioniBlocco3 / 16);
  s.CmbMinOn = -1;
  for (size_t i = 0; i < l.CmbMinOn.size(); ++i) {
    const auto n = Valore(l.CmbMinOn[i]);
    // Both sides are brought to the same unit: a count of 93 is 2976, so an item of "3" (3000) is
    // the first that can match it if no smaller one reaches 2976.
    if (n && Numeri::ArrotondaPari(*n * 1000) >= b.MinimoApertura * 32) {
      s.CmbMinOn = static_cast<int>(i);
      break;
    }
  }
  s.CmbService = (b.OpzioniBlocco3 & B3::BIT_SERVICE) ? 1 : 0;
  // Without this length test a block not yet read would be indexed past its end.
  if (d.Blocco7.size() > B7::OPZIONI) {
    const bool acceso = d.Blocco7[B7::OPZIONI] != 0;
    s.CmbAbilTemp = acceso ? 1 : 0;
    s.TagTmpGas = acceso ? std::string() : std::string(SENZA_NOME);
  } else {
    s.CmbAbilTemp = -1;
  }
  s.CmbTipoSequenza = ModZU315::IndiceComboTipoSequenza(c);
  return s;
}

// Handles one edit of the page. Lists of numbers are read from voce, choices by place from indice;
// every value goes into the pending copy and not into the block read, which stays what the ECU
// last gave.
Esito Modifica(ContestoSecondaLinea& c, Comando comando, int indice, std::string_view voce) {
  DatiZU315& d = c.Dati;
  RecBlocco3& m = d.ModificheBlocco3;
  const TabelleConfigScale& t = c.Tabelle;
  std::string motivo;
  switch (comando) {
    case Comando::CmbSwtchRpm: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      // The ECU holds the period of one turn: 0 rpm, or a speed whose period does
      // not fit the word, cannot be written.
      const double periodo = *v > 0 ? Numeri::ArrotondaPari(ModZU315::CalcolaCostanteGiri(c) / *v) : 0;
      // The upper limit is left out, so a period of 65535 is refused as well; 0 rpm arrives here
      // as a period of 0 and fails the lower one.
      if (!(periodo >= 1 && periodo < PAROLA_MASSIMA)) return Rifiuto(FuoriCampo(c, voce));
      // Kept as a speed; the period was worked out just to test that it fits.
      m.RpmCommutazione = *v;
      return Accoda3(c);
    }
    case Comando::CmbSwtchDelay:
    case Comando::CmbSwtchDelayPress: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const double ms = *v * 1000;
      // The count is computed to check the range and then dropped: the pending field holds
      // milliseconds.
      if (!Conteggio(ms, t.PassoTimer, PAROLA_MASSIMA)) return Rifiuto(FuoriCampo(c, voce));
      (comando == Comando::CmbSwtchDelay ? m.RitardoCommutazione : m.RitardoFineGas) = ms;
      return Accoda3(c);
    }
    case Comando::CmbSwtchForce: {
      if (indice <= 0) {
        // "Disabled" is stored as the time whose raw count is 65535, the count by which the page
        // update recognises it.
        m.ForzaCommutazione = t.PassoTimer * PAROLA_MASSIMA;
        return Accoda3(c);
      }
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const double ms = *v * 1000;
      if (!Conteggio(ms, t.PassoTimer, PAROLA_MASSIMA)) return Rifiuto(FuoriCampo(c, voce));
      m.ForzaCommutazione = ms;
      return Accoda3(c);
    }
    case Comando::CmbSwtchSeq: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const auto n = Conteggio(*v, 1, BYTE_MASSIMO);
      if (!n) return Rifiuto(FuoriCampo(c, voce));
      m.SequenzaCommutazione = *n;
      return Accoda3(c);
    }
    case Comando::CmbSwtchSovra: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const auto n = Conteggio(*v, 1, 15);
      // Four bits are available for this value, hence 15.
      if (!n) return Rifiuto(FuoriCampo(c, voce));
      // A value of 3 becomes 0x30. The low four bits come from Opzioni, so flags edited but not
      // yet written are kept.
      m.OpzioniBlocco3 = static_cast<uint8_t>(((*n * 16) & B3::MASCHERA_SOVRAPPOSIZIONE) | (Opzioni(d) & 0x0F));
      return Accoda3(c);
    }
    case Comando::CmbSwtchDrect: return Opzione(c, B3::BIT_DIREZIONE_COMMUTAZIONE, indice > 0);
    case Comando::CmbService: return Opzione(c, B3::BIT_SERVICE, indice > 0);
    case Comando::OptTypFuel: return Opzione(c, B3::BIT_METANO, indice == 1);
    case Comando::CmbSwtchLambda: {
      const auto& tab = t.TabellaSondeLambda;
      // With the built-in names the list can be longer than the table; a name without an entry has
      // no id to write and is refused, naming the table file.
      if (indice < 0 || static_cast<size_t>(indice) >= tab.size())
        return Rifiuto(
            Testo(c, Id::SondaLambdaSenzaVoce, {voce, MessaggiFileZU740::Percorso(ModZU315::PercorsoConfigScale(c))}));
      // The high four bits are carried over: 0x52 with an id of 3 gives 0x53.
      m.TipoSondaLambda = static_cast<int16_t>((Byte61(d) & 0xF0) | (tab[static_cast<size_t>(indice)].Id & 0x0F));
      return Accoda3(c);
    }
    case Comando::CmbMinOn: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const auto n = Conteggio(Numeri::ArrotondaPari(*v * 1000), 32, BYTE_MASSIMO);
      if (!n) return Rifiuto(FuoriCampo(c, voce));
      m.MinimoApertura = static_cast<int16_t>(*n);
      return Accoda3(c);
    }
    case Comando::CmbSwtchBar: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const double mbar = *v * 1000;
      if (!Conteggio(mbar, t.PassoPressione, PAROLA_MASSIMA)) return Rifiuto(FuoriCampo(c, voce));
      m.PressioneFineGas = mbar;
      return Accoda3(c);
    }
    case Comando::CmbEmptyGas: m.GasVuoto = static_cast<int16_t>(indice > 0 ? 1 : 0); return Accoda3(c);
    case Comando::SldBadBit: {
      if (indice < 0 || indice > BYTE_MASSIMO) return Rifiuto(FuoriCampo(c, voce));
      // Compared with the pending value first, so moving the slider back to the value read still
      // counts as a change while another edit waits.
      const uint8_t attuale = m.BadBit != N::BYTE ? m.BadBit : d.Blocco3.BadBit;
      // An unchanged value asks for no write.
      if (indice == attuale) return Esito{};
      m.BadBit = static_cast<uint8_t>(indice);
      return Accoda3(c);
    }
    case Comando::ChkTurbo: {
      // In block 2 the pending byte holds the bits to flip, not their new values. With the bit
      // read as 1 and none pending, asking for off sets the flip bit; asking for on again clears
      // it.
      const bool scritto = ((d.Blocco2.OpzioniBlocco2 ^ d.ModificheBlocco2.OpzioniBlocco2) & BIT_TURBO) != 0;
      if ((indice != 0) != scritto) d.ModificheBlocco2.OpzioniBlocco2 ^= BIT_TURBO;
      c.Richieste.RitardoScritturaBlocco2 = 1;
      return Esito{true, {}};
    }
    case Comando::CmbSwtchBobine: {
      const auto v = Numero(c, voce, &motivo);
      if (!v) return Rifiuto(motivo);
      const auto n = Conteggio(*v, 1, CampiSecondaLinea::CILINDRI_MAX);
      if (!n || *n < 1) return Rifiuto(FuoriCampo(c, voce));
      m.Bobine = static_cast<int16_t>(*n);
      return Accoda3(c);
    }
    case Comando::CmbTpyGLS: {
      const auto& tab = t.TabellaSensoriLivello;
      // Refused with an empty reason, so the caller has no text to show.
      if (indice < 0 || static_cast<size_t>(indice) >= tab.size()) return Rifiuto({});
      const int16_t id = tab[static_cast<size_t>(indice)].Id;
      if (id < 0 || id > 254) return Rifiuto(FuoriCampo(c, voce));
      const int16_t k = ModZU315::TrovaIndiceSensoreLivello(c, id);
      m.TipoSensoreLivello = static_cast<uint8_t>(id);
      // Entries may share an id. The thresholds come from the entry that a search by id finds, the
      // same one the page update will select, and not necessarily from the one clicked.
      const RecSensoreLivello& s = tab[static_cast<size_t>(k >= 0 ? k : indice)];
      for (size_t i = 0; i < B3::NUMERO_SOGLIE; ++i) m.SoglieLivello[i] = s.Soglie[i];
      return Accoda3(c);
    }
    case Comando::CmbAbilTemp:
      return ModificaBlocco7(c, B7::OPZIONI, indice > 0 ? B7::BIT_ABILITA_TEMPERATURA : 0, B7::BIT_ABILITA_TEMPERATURA);
    case Comando::CmbTipoSequenza:
      // The mask 0xFF replaces the whole byte; a position other than 1 or 2 is stored as 0.
      return ModificaBlocco7(c, B7::TIPO_SEQUENZA, static_cast<uint8_t>(indice == 1 || indice == 2 ? indice : 0), 0xFF);
  }
  return Esito{};
}

// Changes the temperature and, when given, the delay that goes with it, in one request.
Esito CmbSwtchTemp(ContestoSecondaLinea& c, std::string_view temperatura, const std::optional<std::string>& ritardo) {
  std::string motivo;
  const auto v = Numero(c, temperatura, &motivo);
  if (!v) return Rifiuto(motivo);
  if (!Conteggio(*v, c.Tabelle.PassoTemperatura, PAROLA_MASSIMA)) return Rifiuto(FuoriCampo(c, temperatura));
  std::optional<double> ms;
  if (ritardo) {
    const auto r = Valore(*ritardo);
    // A delay that is unreadable or out of range is left out without refusing the temperature.
    if (r && Conteggio(*r * 1000, c.Tabelle.PassoTimer, PAROLA_MASSIMA)) ms = *r * 1000;
  }
  c.Dati.ModificheBlocco3.TempCommutazione = *v;
  if (ms) c.Dati.ModificheBlocco3.RitardoCommutazione = *ms;
  return Accoda3(c);
}

// One entry of the table sets five fields that belong together, so all of them are checked before
// the first is stored; a bad one refuses the whole type.
Esito CmbTpyInj(ContestoSecondaLinea& c, int indice, const std::vector<std::string>& vociMinOn, int* selezioneMinOn) {
  const auto& tab = c.Tabelle.TabellaTipiIniettore;
  if (indice < 0 || static_cast<size_t>(indice) >= tab.size()) return Rifiuto({});
  const RecTipoIniettore& e = tab[static_cast<size_t>(indice)];
  if (ModGlobFunct::Rifila(e.Nome, " \t").empty()) return Rifiuto({});
  const TabelleConfigScale& t = c.Tabelle;
  // Cut down, not rounded: 3 gives 93.75 and so 93, which is 2976 when multiplied back, and the
  // search below then still accepts an item of "3".
  const double minimo = Numeri::Tronca(static_cast<double>(e.MinimoApertura) * 1000 / 32);
  if (e.Id < 0 || e.Id > 254 || !(minimo >= 0 && minimo <= BYTE_MASSIMO) ||
      !Conteggio(e.TempoIniettore, t.PassoIniezione, PAROLA_MASSIMA) ||
      !Conteggio(e.TempoPwm1, t.PassoPwm, BYTE_MASSIMO) || !Conteggio(e.TempoPwm2, t.PassoPwm, BYTE_MASSIMO))
    return Rifiuto(Testo(c, Id::TipoIniettoreFuoriCampo, {e.Nome}));
  RecBlocco3& m = c.Dati.ModificheBlocco3;
  m.TipoIniettore = static_cast<uint8_t>(e.Id);
  m.TempoIniettore = e.TempoIniettore;
  m.TempoPwm2 = e.TempoPwm2;
  m.TempoPwm1 = e.TempoPwm1;
  m.MinimoApertura = static_cast<int16_t>(minimo);
  // The caller may pass no pointer when it has no list to update. Otherwise the list follows the
  // new minimum at once, -1 when no item is high enough.
  if (selezioneMinOn) {
    *selezioneMinOn = -1;
    for (size_t i = 0; i < vociMinOn.size(); ++i) {
      const auto n = Valore(vociMinOn[i]);
      if (n && Numeri::ArrotondaPari(*n * 1000) >= minimo * 32) {
        *selezioneMinOn = static_cast<int>(i);
        break;
      }
    }
  }
  return Accoda3(c);
}

Esito CmbSwtchCilindri(ContestoSecondaLinea& c, std::string_view voce) {
  std::string motivo;
  const auto v = Numero(c, voce, &motivo);
  if (!v) return Rifiuto(motivo);
  const auto n = Conteggio(*v, 1, CampiSecondaLinea::CILINDRI_MAX);
  if (!n || *n < 1) return Rifiuto(FuoriCampo(c, voce));
  RecBlocco3& m = c.Dati.ModificheBlocco3;
  m.Cilindri = static_cast<int16_t>(*n);
  // Injectors beyond the new count are set to 0: with 3 cylinders, those from index 3 on.
  for (size_t i = static_cast<size_t>(*n); i < CampiSecondaLinea::CILINDRI_MAX; ++i) m.StatoIniettori[i] = 0;
  RichiesteEcu& r = c.Richieste;
  // This edit does not go through Accoda3; the new count is handed over in these request fields as
  // well as in the pending copy.
  r.ModoCommutazioneCilindri = 3;
  r.CilindroCommutazione = static_cast<uint8_t>(*n);
  r.CommutazioneCilindriAttiva = 2;
  return Esito{true, {}};
}

// Both the check and the question: a text means the edit can go on, no value means it is refused,
// with the reason in motivo when the caller wants it.
std::optional<std::string> DomandaCapacita(const ContestoSecondaLinea& c, std::string_view voce, std::string* motivo) {
  const std::string& memo = c.Comm.MemoDataCollaudo;
  auto rifiuta = [&](std::string m) -> std::optional<std::string> {
    if (motivo) *motivo = std::move(m);
    return std::nullopt;
  };
  // The frame must reach the capacity byte, since that byte is read below and overwritten by
  // CambiaCapacita.
  if (memo.size() <= BYTE_CAPACITA) return rifiuta(Testo(c, Id::CollaudoNonLetto));
  const auto v = Valore(voce);
  const auto n = v ? Conteggio(*v, 1, CampiSecondaLinea::CILINDRI_MAX) : std::nullopt;
  if (!n || *n < 1) return rifiuta(FuoriCampo(c, voce));
  const int vecchia = static_cast<uint8_t>(memo[BYTE_CAPACITA]);
  return std::string(DOMANDA_CAPACITA) + " " +
         Testo(c, Id::CilindriCollaudo, {std::to_string(vecchia), std::to_string(*n)});
}

Esito CambiaCapacita(ContestoSecondaLinea& c, std::string_view voce) {
  std::string motivo;
  // Nothing is asked here; the same check is repeated so that a call without the question cannot
  // write a bad value. It also guarantees the two dereferences and the index of the next
  // statement.
  if (!DomandaCapacita(c, voce, &motivo)) return Rifiuto(motivo);
  c.Comm.MemoDataCollaudo[BYTE_CAPACITA] = static_cast<char>(static_cast<uint8_t>(*Conteggio(*Valore(voce), 1, 8)));
  c.Richieste.AttesaScritturaCollaudo = 6;
  return Esito{true, {}};
}

// Tells whether block 7 can be edited. Offline, a block of the right length is enough. Online, a
// read still requested means the copy may be out of date, unless a write is requested or waiting,
// in which case the pending edit is the newer state.
bool Blocco7Letto(const ContestoSecondaLinea& c) {
  const RichiesteEcu& r = c.Richieste;
  if (c.Dati.Blocco7.size() != B7::LUNGHEZZA) return false;
  if (c.Comm.ComState == COM_OFFLINE) return true;
  return !r.RICH_LEGGI_BLOCCO7 || r.RICH_SCRIVI_BLOCCO7 || r.RitardoScritturaBlocco7 > 0;
}

int IndiceTipoIniettore(const ContestoSecondaLinea& c, bool ultimo) {
  const auto& tab = c.Tabelle.TabellaTipiIniettore;
  int trovato = -1;
  for (size_t i = 0; i < tab.size(); ++i) {
    if (tab[i].Id != c.Dati.Blocco3.TipoIniettore) continue;
    trovato = static_cast<int>(i);
    // Without ultimo the first entry with the id is enough; with it the loop goes on and a later
    // one replaces it.
    if (!ultimo) break;
  }
  return trovato;
}

std::string FileReset(const std::string& cartellaRadice, int risposta) {
  if (risposta == 0) return cartellaRadice + "\\LNG\\Default.Xar";
  if (risposta == 1) return cartellaRadice + "\\LNG\\DefaultCng.Xar";
  // Any other answer gives an empty path, which means no file.
  return {};
}

std::string PercorsoSalvataggio(const std::string& scelto) {
  if (scelto.empty()) return scelto;
  const size_t barra = scelto.find_last_of("\\/");
  const size_t punto = scelto.rfind('.');
  // A dot counts as an extension only after the last separator: "dir.1\prova" becomes
  // "dir.1\prova.tzv", while "prova.xar" is kept. An empty choice has been returned empty above,
  // so it does not turn into a bare ".tzv".
  if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) return scelto;
  return scelto + ".tzv";
}

}  // namespace LogicaConfigurazione
