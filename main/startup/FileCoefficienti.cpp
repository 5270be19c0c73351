/*
 * Reads coefficient files into records and applies one of them to a gas map. CercaFileCoefficienti
 * walks a folder and hands each matching name to LeggiFileCoefficienti, which parses into a local
 * record and copies it out on full success alone. TrovaCoefficienti then picks a record by id from
 * that table, and ApplicaCoefficientiMappa rewrites the map cells in place. The search leaves at
 * least one record in the table: a default one stands for no file, and the lookup recognises it.
 */
#include "main/startup/FileCoefficienti.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "common/ModCript.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace {

std::string_view SenzaSpazi(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::optional<int32_t> Intero(std::string_view testo) {
  std::optional<double> v = Numeri::LeggiNumero(SenzaSpazi(testo), ".");
  if (!v) return std::nullopt;
  return Numeri::InteroNelCampo(*v, Numeri::Regola::Pari);
}

// The first n items of a "," list as whole numbers; nothing when there are fewer
// or one is not a number. Items after the n-th are ignored.
std::optional<std::vector<int32_t>> Elementi(std::string_view riga, size_t n) {
  std::vector<int32_t> v;
  size_t inizio = 0;
  for (size_t k = 0; k < n; ++k) {
    if (inizio == std::string_view::npos) return std::nullopt;  // fewer items than needed
    size_t fine = riga.find(',', inizio);
    std::optional<int32_t> x =
        Intero(riga.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio));
    if (!x) return std::nullopt;
    v.push_back(*x);
    // With no further comma the start becomes npos, so asking for one more item fails at the check
    // above: "5,7" with n = 3 reads 5 and 7, then gives nothing.
    inizio = fine == std::string_view::npos ? std::string_view::npos : fine + 1;
  }
  return v;
}

bool FinisceConCoe(std::string_view nome) {
  // On a shorter name the unsigned subtraction below would wrap around.
  if (nome.size() < 4) return false;
  std::string coda(nome.substr(nome.size() - 4));
  std::transform(coda.begin(), coda.end(), coda.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return coda == ".coe";
}

}  // namespace

namespace ModMain {

bool LeggiFileCoefficienti(std::string_view percorso, RecCoefficienti& record) {
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return false;
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  RecCoefficienti r;
  int chiavi = 0;
  size_t i = 0;
  // The line k places after the current key, or null past the end, so that a file cut short fails
  // instead of being read out of range.
  auto valore = [&](size_t k) -> const std::string* { return i + k < righe.size() ? &righe[i + k] : nullptr; };
  while (i < righe.size()) {
    const std::string& riga = righe[i];
    const bool matrice = riga == "[m_mappa]" || riga == "[q_mappa]";
    const bool retta = riga == "[m_retta]" || riga == "[q_retta]";
    int32_t* singolo = riga == "[div_fact]"      ? &r.div_fact
                       : riga == "[x_max_retta]" ? &r.x_max_retta
                       : riga == "[x_min_retta]" ? &r.x_min_retta
                       : riga == "[id]"          ? &r.id
                                                 : nullptr;
    // Lines that are no key are stepped over one at a time, which is also how the remaining value
    // lines of a map are passed.
    if (!matrice && !retta && !singolo && riga != "[note]") {
      ++i;
      continue;
    }
    ++chiavi;
    if (matrice) {
      // Line c of the file is column c of the map, its item r the cell of row r.
      auto& celle = riga == "[m_mappa]" ? r.m_mappa : r.q_mappa;
      for (size_t c = 0; c < COLONNE_MAPPA; ++c) {
        const std::string* linea = valore(1 + c);
        if (!linea) return false;
        std::optional<std::vector<int32_t>> items = Elementi(*linea, RIGHE_MAPPA);
        if (!items) return false;
        for (size_t rr = 0; rr < RIGHE_MAPPA; ++rr) celle[rr * COLONNE_MAPPA + c] = (*items)[rr];
      }
    } else if (retta) {
      const std::string* linea = valore(1);
      if (!linea) return false;
      std::optional<std::vector<int32_t>> items = Elementi(*linea, 9);
      if (!items) return false;
      std::copy(items->begin(), items->end(), (riga == "[m_retta]" ? r.m_retta : r.q_retta).begin());
    } else {
      const std::string* linea = valore(1);
      if (!linea) return false;
      if (singolo) {
        std::optional<int32_t> x = Intero(*linea);
        if (!x) return false;
        *singolo = *x;
      } else {
        r.note = *linea;
      }
    }
    // After a map key this lands on its second value line; such lines hold numbers, match no key
    // and are skipped at the top of the loop.
    i += 2;  // the walk goes on at the second line after the key
  }
  // Four arrays, four single numbers and the note make nine. Key lines are counted as they occur,
  // so a repeated key counts again.
  if (chiavi != 9) return false;
  record = r;
  return true;
}

bool CercaFileCoefficienti(std::string_view cartella, std::vector<RecCoefficienti>& tabella) {
  tabella.assign(1, RecCoefficienti{});
  // Starting at -1 makes the first accepted file take index 0, over the empty record; the table
  // grows from the second file on.
  int conteggio = -1;
  std::string scartati;
  for (const std::string& nome : Piattaforma::FileInCartella(cartella)) {
    if (nome.empty() || nome[0] == '.' || !FinisceConCoe(nome)) continue;
    RecCoefficienti r;
    if (!LeggiFileCoefficienti(std::string(cartella) + nome, r)) {
      scartati += "\r\n" + Piattaforma::PercorsoNativo(std::string(cartella) + nome);
      continue;
    }
    ++conteggio;
    if (static_cast<size_t>(conteggio) >= tabella.size()) tabella.resize(static_cast<size_t>(conteggio) + 1);
    tabella[static_cast<size_t>(conteggio)] = std::move(r);
  }
  // A file left out is said once, so its configuration's missing coefficients do not
  // go unnoticed.
  if (!scartati.empty())
    Messaggi::Mostra("These coefficient files are not complete coefficient files and are not used:" + scartati,
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  return conteggio >= 0;
}

const RecCoefficienti* TrovaCoefficienti(const std::vector<RecCoefficienti>& tabella, int32_t id) {
  // The empty record has id 0, so without this test a search for id 0 would return it as if it
  // came from a file.
  if (tabella.size() == 1 && tabella[0] == RecCoefficienti{}) return nullptr;
  for (const RecCoefficienti& r : tabella)
    if (r.id == id) return &r;
  return nullptr;
}

bool ApplicaCoefficientiMappa(std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record) {
  if (record.div_fact == 0) return false;
  const double divisore = record.div_fact;
  for (size_t k = 0; k < CELLE_MAPPA; ++k) {
    // Widened to 64 bits before multiplying, as a slope may be any 32-bit value: 255 x 10,000,000
    // already exceeds the 32-bit range.
    const int64_t prodotto = static_cast<int64_t>(mappa[k]) * record.m_mappa[k];
    const double v = Numeri::ArrotondaPari(static_cast<double>(prodotto) / divisore + record.q_mappa[k] / divisore);
    // Held to the range while still a double, because converting an out-of-range double to an
    // integer is undefined. With cell 100, slope 1100, offset 500 and divisor 1000 the sum is 110
    // + 0.5, and the half rounds to the even 110.
    mappa[k] = static_cast<int32_t>(std::clamp(v, 0.0, 255.0));
  }
  return true;
}

}  // namespace ModMain
