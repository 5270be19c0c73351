#include "main/startup/ModArchivioDatiInstallatore.h"

#include <cstdint>
#include <string_view>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"

namespace ModArchivioDatiInstallatore {

std::string GeneraTestoCodice() {
  std::string t;
  t.reserve(201);
  for (int i = 0; i <= 200; ++i) {
    ModLingue::AttendiMicrosecondi(17);
    std::string cifre = std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari(::ModGlobFunct::LeggiTempoMicrosecondi())));
    int v = std::stoi(cifre.size() > 2 ? cifre.substr(cifre.size() - 2) : cifre);
    if (i == 20 || i == 25 || i == 30) v %= 16;
    if (i == 35 || i == 40 || i == 45 || i == 50 || i == 55) v %= 10;
    t.push_back(static_cast<char>(v));
  }
  return t;
}

std::string CodiceDaTesto(const std::string& testo) {
  const std::string t = testo + std::string(100, ' ');
  auto c = [&](size_t p) { return static_cast<uint8_t>(t[p - 1]); };
  std::string codice;
  for (size_t p : {21, 26, 31}) codice.push_back(static_cast<char>((c(p) + 64) & 0xFF));
  for (size_t p : {36, 41, 46, 51, 56}) codice.push_back(static_cast<char>((c(p) + 48) & 0xFF));
  return codice;
}

std::string CalcolaCodicePc(const std::optional<std::string>& documenti) {
  if (!documenti) return CodiceDaTesto(GeneraTestoCodice());
  const std::string percorso = *documenti + "\\sdk_id.ini";
  std::string testo;
  if (!::ModGlobFunct::EsisteFile(percorso)) {
    testo = GeneraTestoCodice();
    Piattaforma::ScriviFileAtomico(percorso, testo);
    return CodiceDaTesto(testo);
  }
  if (!Piattaforma::LeggiFile(percorso, testo)) testo.clear();
  return CodiceDaTesto(testo);
}

// ---- Record rules ------------------------------------------------------------------

int32_t LimitaValore(int32_t valore, int32_t minimo, int32_t massimo) {
  if (valore < minimo) return minimo;
  if (valore > massimo) return massimo;
  return valore;
}

int32_t MinutiRecord(const RecArchivioInstallatore& r) {
  const int64_t m = ((int64_t{r.Anno} * 13 + r.Mese) * 32 + r.Giorno) * 1440 + int64_t{r.Ora} * 60 + r.Minuto;
  return static_cast<int32_t>(m);
}

std::optional<int32_t> IndiceRecordPiuRecente(const ArchivioInstallatore& a, int32_t tipo) {
  std::optional<int32_t> indice;
  for (int32_t i = 0; i < NUMERO_RECORD; ++i) {
    if (a[i].Tipo != tipo) continue;
    if (!indice || MinutiRecord(a[i]) > MinutiRecord(a[*indice])) indice = i;
  }
  return indice;
}

bool StessaSessione(const ArchivioInstallatore& a, const RecArchivioInstallatore& nuovo) {
  if (nuovo.Tipo == ARCHIVIO_AUTOTARATURA) return false;
  const std::optional<int32_t> i = IndiceRecordPiuRecente(a, nuovo.Tipo);
  if (!i) return false;
  const RecArchivioInstallatore& r = a[*i];
  return r.CodicePc == nuovo.CodicePc && r.Valido && r.Tipo != ARCHIVIO_VUOTO &&
         int64_t{MinutiRecord(r)} + 60 >= MinutiRecord(nuovo);
}

int32_t IndiceNuovoRecord(const ArchivioInstallatore& a, int32_t tipo) {
  auto primo = [&](int32_t t) -> std::optional<int32_t> {
    for (int32_t i = 0; i < NUMERO_RECORD; ++i)
      if (a[i].Tipo == t) return i;
    return std::nullopt;
  };
  if (tipo == ARCHIVIO_AUTOTARATURA)
    if (auto i = primo(ARCHIVIO_AUTOTARATURA)) return *i;
  if (auto i = primo(ARCHIVIO_VUOTO)) return *i;
  int32_t piuVecchio = 0;
  for (int32_t i = 1; i < NUMERO_RECORD; ++i)
    if (MinutiRecord(a[i]) < MinutiRecord(a[piuVecchio])) piuVecchio = i;
  return piuVecchio;
}

RecArchivioInstallatore NuovoRecord(const std::string& codicePc, const Piattaforma::DataOra& quando, int32_t tipo,
                                    bool valido) {
  RecArchivioInstallatore r;
  r.CodicePc = codicePc.substr(0, LUNGHEZZA_CODICE_PC);
  r.CodicePc.resize(LUNGHEZZA_CODICE_PC, ' ');
  r.Anno = quando.Anno < 2000 ? 0 : quando.Anno - 2000;
  r.Mese = quando.Mese;
  r.Giorno = quando.Giorno;
  r.Ora = quando.Ora;
  r.Minuto = quando.Minuto;
  r.Tipo = tipo;
  r.Valido = valido;
  return r;
}

// ---- Block 17 ------------------------------------------------------------------------

bool StrutturaValida(const RecBloccoEcu& b) {
  if (b.NumeroVariabili() < ELEMENTI_ARCHIVIO || static_cast<int32_t>(b.Tipi.size()) < ELEMENTI_ARCHIVIO ||
      static_cast<int32_t>(b.Offset.size()) < ELEMENTI_ARCHIVIO ||
      static_cast<int32_t>(b.Moltiplicatori.size()) < ELEMENTI_ARCHIVIO)
    return false;
  for (size_t k = 0; k < static_cast<size_t>(ELEMENTI_ARCHIVIO); ++k) {
    if (b.Tipi[k] != TipoVariabile::UB || b.Moltiplicatori[k] != 1) return false;
    if (b.Offset[k] < 1 || b.Offset[k] != b.Offset[0] + static_cast<int32_t>(k)) return false;
  }
  return true;
}

void Decodifica(const RecBloccoEcu& b, ArchivioInstallatore& a) {
  if (!StrutturaValida(b)) {
    for (RecArchivioInstallatore& r : a) {
      r = RecArchivioInstallatore{};
      r.Tipo = ARCHIVIO_VUOTO;
    }
    return;
  }
  for (int32_t n = 0; n < NUMERO_RECORD; ++n) {
    const int32_t base = BYTE_RECORD * n;
    auto byte = [&](int32_t k) { return static_cast<uint8_t>(b.Valore(base + k) & 0xFF); };
    RecArchivioInstallatore& r = a[static_cast<size_t>(n)];
    r.CodicePc.assign(static_cast<size_t>(LUNGHEZZA_CODICE_PC), '\0');
    uint8_t x = 0;
    for (int32_t k = 0; k < 14; ++k) x ^= byte(k);
    for (int32_t k = 0; k < LUNGHEZZA_CODICE_PC; ++k) r.CodicePc[static_cast<size_t>(k)] = static_cast<char>(byte(k));
    r.Anno = LimitaValore(byte(8), 0, 255);
    r.Mese = LimitaValore(byte(9), 1, 12);
    r.Giorno = LimitaValore(byte(10), 1, 31);
    r.Ora = LimitaValore(byte(11), 0, 23);
    r.Minuto = LimitaValore(byte(12), 0, 59);
    r.Tipo = byte(13);
    r.Valido = x == byte(14);
    if (!r.Valido) r.Tipo = ARCHIVIO_VUOTO;
  }
}

bool Codifica(const ArchivioInstallatore& a, const RecBloccoEcu& b, ListaScrittura& lista) {
  if (!StrutturaValida(b)) return false;
  ListaScrittura nuova;
  nuova.reserve(static_cast<size_t>(ELEMENTI_ARCHIVIO));
  for (const RecArchivioInstallatore& r : a) {
    std::string codice = r.CodicePc.substr(0, LUNGHEZZA_CODICE_PC);
    codice.resize(LUNGHEZZA_CODICE_PC, ' ');
    std::array<int32_t, 14> byte{};
    for (size_t k = 0; k < 8; ++k) byte[k] = static_cast<uint8_t>(codice[k]);
    const std::array<int32_t, 6> campi{r.Anno, r.Mese, r.Giorno, r.Ora, r.Minuto, r.Tipo};
    for (size_t k = 0; k < campi.size(); ++k) {
      if (campi[k] < 0 || campi[k] > 255) return false;
      byte[8 + k] = campi[k];
    }
    int32_t x = 0;
    for (int32_t v : byte) x ^= v;
    for (int32_t v : byte) nuova.push_back(RecScrittura{v, static_cast<int32_t>(nuova.size()), 0});
    nuova.push_back(RecScrittura{x & 0xFF, static_cast<int32_t>(nuova.size()), 0});
  }
  lista = std::move(nuova);
  return true;
}

bool AggiungiRecordArchivio(const ContestoArchivio& c, int32_t tipo, const Piattaforma::DataOra& adesso) {
  ArchivioInstallatore a = c.Archivio;
  const RecArchivioInstallatore nuovo = NuovoRecord(c.CodicePcLocale, adesso, tipo, true);
  const std::optional<int32_t> stesso = StessaSessione(a, nuovo) ? IndiceRecordPiuRecente(a, tipo) : std::nullopt;
  a[static_cast<size_t>(stesso ? *stesso : IndiceNuovoRecord(a, tipo))] = nuovo;
  if (!Codifica(a, c.Blocco17, c.Lista)) return false;
  c.Archivio = a;
  return true;
}

bool CancellaRecordArchivio(const ContestoArchivio& c, int32_t indice, const Piattaforma::DataOra& adesso) {
  ArchivioInstallatore a = c.Archivio;
  const RecArchivioInstallatore vuoto = NuovoRecord(c.CodicePcLocale, adesso, ARCHIVIO_VUOTO, false);
  if (indice >= 0 && indice < NUMERO_RECORD)
    a[static_cast<size_t>(indice)] = vuoto;
  else
    a.fill(vuoto);
  if (!Codifica(a, c.Blocco17, c.Lista)) return false;
  c.Archivio = a;
  return true;
}

bool ConvertiArchivio(const ContestoArchivio& c, bool decodifica) {
  if (!decodifica) return Codifica(c.Archivio, c.Blocco17, c.Lista);
  Decodifica(c.Blocco17, c.Archivio);
  return true;
}

}  // namespace ModArchivioDatiInstallatore
