// The installer archive as block 17 brings it from the ECU (any reply data, in the
// shipped settings' layout) and the workstation code file: the eight records decode
// with dates held to the calendar and a failed check byte marking the record empty;
// encoding gives block 17's 120 bytes, which decode to the same records (an empty
// mark then with a good check byte); a record added now is found whole after its
// write; any file gives an 8-character code.
#include <algorithm>

#include "common/TramaEcu.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace A = ModArchivioDatiInstallatore;

namespace {

const RecBloccoEcu& Blocco17Spedito() {
  static const RecBloccoEcu b = [] {
    ModelloEcu m;
    ImpostazioniProgramma i;
    ModBlck::LeggiFileImpostazioni(GSK_SOURCE_DIR "/data/bin/SetBrm.ini", m, i, false);
    return m.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE];
  }();
  return b;
}

void DateNelCalendario(const A::ArchivioInstallatore& a) {
  for (const A::RecArchivioInstallatore& r : a) {
    Fuzz::Verifica(r.CodicePc.size() == A::LUNGHEZZA_CODICE_PC, "an 8-byte code");
    Fuzz::Verifica(r.Mese >= 1 && r.Mese <= 12 && r.Giorno >= 1 && r.Giorno <= 31 && r.Ora >= 0 && r.Ora <= 23 &&
                       r.Minuto >= 0 && r.Minuto <= 59 && r.Anno >= 0 && r.Anno <= 255,
                   "a date within the calendar");
    Fuzz::Verifica(r.Valido || r.Tipo == A::ARCHIVIO_VUOTO, "a record whose check fails is empty");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  const std::string codice = A::CodiceDaTesto(std::string(testo));
  Fuzz::Verifica(codice.size() == A::LUNGHEZZA_CODICE_PC, "the workstation code has 8 characters");

  RecBloccoEcu b = Blocco17Spedito();
  Fuzz::Verifica(A::StrutturaValida(b), "the shipped block 17 holds the archive");
  b.UltimaRisposta = TramaEcu::CostruisciRisposta(0x51, 0x00, testo.substr(0, 240));
  ModBlck::DecodificaVariabili(b.UltimaRisposta, b);
  A::ArchivioInstallatore a;
  A::Decodifica(b, a);
  DateNelCalendario(a);

  ListaScrittura lista;
  Fuzz::Verifica(A::Codifica(a, b, lista), "a decoded archive encodes");
  Fuzz::Verifica(lista.size() == static_cast<size_t>(A::ELEMENTI_ARCHIVIO), "120 bytes");
  RecBloccoEcu scritto = b;
  Fuzz::Verifica(ApplicaVoci(scritto, lista), "the list fits block 17");
  A::ArchivioInstallatore riletto;
  A::Decodifica(scritto, riletto);
  for (size_t k = 0; k < a.size(); ++k) {
    Fuzz::Verifica(riletto[k].Valido, "an encoded record checks");
    A::RecArchivioInstallatore atteso = a[k];
    atteso.Valido = true;
    Fuzz::Verifica(riletto[k] == atteso, "a record reads back as encoded");
  }

  const Piattaforma::DataOra adesso{2000 + (n > 2 ? dati[2] % 100 : 26), 1 + (n > 3 ? dati[3] % 12 : 0),
                                    1 + (n > 4 ? dati[4] % 31 : 0), n > 5 ? dati[5] % 24 : 10, n > 6 ? dati[6] % 60 : 0};
  const int32_t tipo = n > 7 && (dati[7] & 1) ? A::ARCHIVIO_AUTOTARATURA : A::ARCHIVIO_PARAMETRI;
  const A::ContestoArchivio c{a, b, lista, codice};
  if (A::AggiungiRecordArchivio(c, tipo, adesso)) {
    RecBloccoEcu dopo = b;
    Fuzz::Verifica(ApplicaVoci(dopo, lista), "the list fits block 17");
    A::Decodifica(dopo, riletto);
    const A::RecArchivioInstallatore nuovo = A::NuovoRecord(codice, adesso, tipo, true);
    Fuzz::Verifica(std::find(riletto.begin(), riletto.end(), nuovo) != riletto.end(), "the added record is there");
  }
  return 0;
}
