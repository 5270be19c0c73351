#include "main/pages/service/LogicaArchivio.h"

#include "main/startup/ModLingue.h"

using namespace ModArchivioDatiInstallatore;

namespace LogicaArchivio {

std::string LeadingChar(std::string_view testo, int32_t lunghezza, std::string_view riempi) {
  std::string t(testo);
  if (riempi.empty() || static_cast<int32_t>(t.size()) >= lunghezza) return t;
  return std::string(static_cast<size_t>(lunghezza) - t.size(), riempi.front()) + t;
}

OrdineRighe Ordina(const ArchivioInstallatore& a) {
  std::array<int32_t, NUMERO_RECORD> chiave{};
  for (size_t i = 0; i < a.size(); ++i) chiave[i] = a[i].Tipo == ARCHIVIO_VUOTO ? 0 : MinutiRecord(a[i]);
  std::array<bool, NUMERO_RECORD> preso{};
  OrdineRighe ordine{};
  for (size_t riga = 0; riga < ordine.size(); ++riga) {
    int32_t scelto = -1;
    for (int32_t i = 0; i < NUMERO_RECORD; ++i)
      if (!preso[static_cast<size_t>(i)] && (scelto < 0 || chiave[static_cast<size_t>(i)] > chiave[static_cast<size_t>(scelto)]))
        scelto = i;
    preso[static_cast<size_t>(scelto)] = true;
    ordine[riga] = scelto;
  }
  return ordine;
}

TestiFinestra CaricaTesti(const ClsLingue& d) {
  const int16_t m = ModLingue::TrovaMarcatore(d, MARCATORE);
  auto v = [&](int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  return {v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10)};
}

TestiRiga Riga(int32_t riga, const RecArchivioInstallatore& r, const TestiFinestra& t) {
  TestiRiga testi;
  testi.Id = std::to_string(riga);
  if (r.Tipo == ARCHIVIO_VUOTO || !r.Valido) {
    testi.CodicePc = testi.Data = testi.Ora = std::string(TESTO_RIGA_VUOTA);
    testi.Tipo = t.TipoVuoto;
    return testi;
  }
  // A label shows its text up to the first NUL (a code read from an all-zero block).
  testi.CodicePc = r.CodicePc.substr(0, r.CodicePc.find('\0'));
  testi.Data = std::to_string(r.Anno + 2000) + "/" + LeadingChar(std::to_string(r.Mese), 2, "0") + "/" +
               LeadingChar(std::to_string(r.Giorno), 2, "0");
  testi.Ora = LeadingChar(std::to_string(r.Ora), 2, "0") + ":" + LeadingChar(std::to_string(r.Minuto), 2, "0");
  testi.Tipo = r.Tipo == ARCHIVIO_AUTOTARATURA ? t.TipoTaratura
               : r.Tipo == ARCHIVIO_PARAMETRI  ? t.TipoParametri
                                               : t.TipoAltro;
  return testi;
}

}  // namespace LogicaArchivio
