// The second-line tool's communication settings file, CartellaRadice + "\BIN\SetCom.ini":
// twelve keys, each a line in brackets followed by its value line, read as plain
// text (CR LF or LF). Keys are recognised in any letter case with blanks around
// them; a key's value line is always consumed; every other line is passed over by
// the reader and kept as it was by the writer, so the launcher's own entries
// ("[CRIPT PROTO]", "[FIRMWARE]", "[VersioneEcuFault]") and comments survive every
// rewrite.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "secondline/link/ClsComm.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"

namespace {

// The run-time errors a value line can give, by their classic numbers.
constexpr int ERRORE_OVERFLOW = 6;
constexpr int ERRORE_TIPO = 13;

using MessaggiFileZU740::IdMessaggioFile;

// A fault of the file, said in one sentence that names the file and the key.
void MostraErroreLettura(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, Messaggi::TitoloProgramma() + ": Error");
}

std::string TestoErroreValore(const DizionarioSecondaLinea& d, const std::string& file, int numero,
                              std::string_view chiave, std::string_view valore) {
  if (valore.empty()) return MessaggiFileZU740::Testo(d, IdMessaggioFile::SetComValoreVuoto, {file, chiave});
  return MessaggiFileZU740::Testo(
      d, numero == ERRORE_OVERFLOW ? IdMessaggioFile::SetComFuoriCampo : IdMessaggioFile::SetComNonNumero,
      {file, chiave, MessaggiFileZU740::Stampabile(valore)});
}

std::string Maiuscolo(std::string_view s) {
  std::string u(s);
  for (char& ch : u) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return u;
}

// The file's lines, split at LF with a CR before it taken off; no empty last line
// after a final line end.
std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> righe;
  size_t inizio = 0;
  while (inizio < testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string riga = testo.substr(inizio, fine - inizio);
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(std::move(riga));
    inizio = fine + 1;
  }
  return righe;
}

// A whole number as a value line gives it: an optional sign, digits and an optional
// fraction after "." (rounded, halves to even). 0 with the value, else the error:
// ERRORE_TIPO when the text is no number, ERRORE_OVERFLOW outside [minimo, massimo].
int LeggiIntero(std::string_view testo, int64_t minimo, int64_t massimo, int64_t& valore) {
  const auto v = Numeri::LeggiNumero(testo, ".");
  if (!v) return ERRORE_TIPO;
  const double r = Numeri::ArrotondaPari(*v);
  if (!(r >= static_cast<double>(minimo) && r <= static_cast<double>(massimo))) return ERRORE_OVERFLOW;
  valore = static_cast<int64_t>(r);
  return 0;
}

std::string Intero(double v) { return std::to_string(std::llround(v)); }

// One key of the file: its line, how a value line is stored, how the member is written.
struct Chiave {
  const char* Riga;
  std::function<int(ClsComm&, std::string_view)> Leggi;
  std::function<std::string(const ClsComm&)> Scrivi;
};

template <typename T>
int LeggiIn(std::string_view valore, int64_t minimo, int64_t massimo, T& campo) {
  int64_t v = 0;
  if (int e = LeggiIntero(valore, minimo, massimo, v)) return e;
  campo = static_cast<T>(v);
  return 0;
}

const std::vector<Chiave>& Chiavi() {
  static const std::vector<Chiave> chiavi = {
      {"[Setport]", [](ClsComm& m, std::string_view v) { m.ParametriPorta = std::string(v); return 0; },
       [](const ClsComm& m) { return m.ParametriPorta; }},
      {"[Comport]",
       [](ClsComm& m, std::string_view v) {
         int16_t n = 0;
         int e = LeggiIn(v, INT16_MIN, INT16_MAX, n);
         if (e == 0) m.ImpostaComPort(n);
         return e;
       },
       // The number stored, also while the FTDI device is in use.
       [](const ClsComm& m) { return std::to_string(m.ComPortMemorizzato()); }},
      {"[MemoPath]", [](ClsComm& m, std::string_view v) { m.MemoPath = std::string(v); return 0; },
       [](const ClsComm& m) { return m.MemoPath; }},
      {"[Titolo]", [](ClsComm& m, std::string_view v) { m.Titolo = std::string(v); return 0; },
       [](const ClsComm& m) { return m.Titolo; }},
      {"[AttesaByteTx_usec]",
       [](ClsComm& m, std::string_view v) { return LeggiIn(v, INT32_MIN, INT32_MAX, m.AttesaByteTx_usec); },
       [](const ClsComm& m) { return Intero(m.AttesaByteTx_usec); }},
      {"[AttesaGlobale_usec]",
       [](ClsComm& m, std::string_view v) { return LeggiIn(v, INT32_MIN, INT32_MAX, m.AttesaGlobaleDefault_usec); },
       // The value read, never one a caller has raised meanwhile.
       [](const ClsComm& m) { return Intero(m.AttesaGlobaleDefault_usec); }},
      {"[MolAttesaGlobale]",
       [](ClsComm& m, std::string_view v) { return LeggiIn(v, INT32_MIN, INT32_MAX, m.MolAttesaGlobale); },
       [](const ClsComm& m) { return Intero(m.MolAttesaGlobale); }},
      {"[Idle_usec]", [](ClsComm& m, std::string_view v) { return LeggiIn(v, INT32_MIN, INT32_MAX, m.Idle_usec); },
       [](const ClsComm& m) { return Intero(m.Idle_usec); }},
      {"[NumResend]",
       [](ClsComm& m, std::string_view v) {
         // Read as a 32-bit number; one that does not fit the 16-bit member overflows.
         int64_t n = 0;
         int e = LeggiIntero(v, INT32_MIN, INT32_MAX, n);
         if (e == 0 && (n < INT16_MIN || n > INT16_MAX)) e = ERRORE_OVERFLOW;
         if (e == 0) m.NumReSend = static_cast<int16_t>(n);
         return e;
       },
       [](const ClsComm& m) { return std::to_string(m.NumReSend); }},
      {"[UsbCom]", [](ClsComm& m, std::string_view v) { m.UsbCom = v == "1"; return 0; },
       [](const ClsComm& m) { return std::string(m.UsbCom ? " 1 " : " 0 "); }},
      {"[SearchCom]", [](ClsComm& m, std::string_view v) { return LeggiIn(v, 0, 255, m.FlagRicercaCom); },
       [](const ClsComm& m) { return " " + std::to_string(m.FlagRicercaCom) + " "; }},
      {"[DCB_fBitFields]",
       [](ClsComm& m, std::string_view v) { return LeggiIn(v, INT32_MIN, INT32_MAX, m.DCB_fBitFields); },
       [](const ClsComm& m) { return std::to_string(m.DCB_fBitFields); }},
  };
  return chiavi;
}

// The key a line is, by the order of the table; nullptr for none.
const Chiave* ChiaveDi(std::string_view riga) {
  const std::string u = Maiuscolo(ModGlobFunct::Rifila(riga, " \t"));
  for (const Chiave& k : Chiavi()) {
    if (u == Maiuscolo(k.Riga)) return &k;
  }
  return nullptr;
}

}  // namespace

int16_t ClsComm::ReadSetCom(std::string_view percorsoIni) {
  ParametriPorta = "38400,N,8,1";
  comPort_ = 1;
  MemoPath = c_.CartellaRadice;
  Titolo = "Default Setting";
  AttesaByteTx_usec = 500;
  AttesaGlobaleDefault_usec = 4000000;
  MolAttesaGlobale = 500;
  Idle_usec = 100000;
  NumReSend = 10;
  UsbCom = false;
  FlagRicercaCom = 0;
  DCB_fBitFields = 0;

  const std::string percorso = c_.CartellaRadice + std::string(percorsoIni);
  if (!ModGlobFunct::EsisteFile(percorso)) {
    // The port is searched for (FTDI devices first) and the file written after the
    // first good keep-alive reply.
    MemoDatiCom = true;
    AttesaGlobale_usec = AttesaGlobaleDefault_usec;
    return 0;
  }
  FlagRicercaCom = 255;
  const DizionarioSecondaLinea& d = c_.Dizionario;
  const std::string file = MessaggiFileZU740::Percorso(percorso);
  std::string testo, motivo;
  if (Piattaforma::LeggiFile(percorso, testo, &motivo)) {
    const std::vector<std::string> righe = Righe(testo);
    for (size_t k = 0; k < righe.size(); ++k) {
      const Chiave* chiave = ChiaveDi(righe[k]);
      if (!chiave) continue;
      if (k + 1 >= righe.size()) {
        MostraErroreLettura(MessaggiFileZU740::Testo(d, IdMessaggioFile::SetComSenzaValore, {file, chiave->Riga}));
        break;
      }
      ++k;
      const std::string_view valore = ModGlobFunct::Rifila(righe[k], " \t");
      if (int e = chiave->Leggi(*this, valore))
        MostraErroreLettura(TestoErroreValore(d, file, e, chiave->Riga, valore));
    }
    SegnalaValoriSenzaCollegamento(percorso);
  } else {
    // The file is there but cannot be read (locked, no permission): one box, and the
    // link starts with the defaults.
    MostraErroreLettura(MessaggiFileZU740::Testo(d, IdMessaggioFile::SetComIllegibile,
                                                 {file, MessaggiFileZU740::MotivoLettura(percorso, motivo)}));
  }
  MemoDatiCom = false;
  AttesaGlobale_usec = AttesaGlobaleDefault_usec;
  return 0;
}

void ClsComm::SegnalaValoriSenzaCollegamento(const std::string& percorso) {
  // A search tries every port and device whatever the file names.
  if (FlagRicercaCom != 255) return;
  const DizionarioSecondaLinea& d = c_.Dizionario;
  const std::string file = MessaggiFileZU740::Percorso(percorso);
  if (!UsbCom && (comPort_ < 1 || comPort_ > 9))
    MostraErroreLettura(
        MessaggiFileZU740::Testo(d, IdMessaggioFile::PortaFuoriElenco, {file, std::to_string(comPort_)}));
  if (!(AttesaGlobaleDefault_usec > 0)) {
    MostraErroreLettura(
        MessaggiFileZU740::Testo(d, IdMessaggioFile::AttesaRispostaNulla, {file, Intero(AttesaGlobaleDefault_usec)}));
  }
  uint32_t dispositivi = 0;
  if (UsbCom && (c_.Porte.ContaFtdi(dispositivi) != Piattaforma::FT_OK || dispositivi == 0))
    MostraErroreLettura(MessaggiFileZU740::Testo(d, IdMessaggioFile::CavoUsbAssente, {file}));
}

int16_t ClsComm::WriteSetCom(std::string_view percorsoIni) {
  if (ParametriPorta.empty()) ParametriPorta = "38400,N,8,1";
  if (comPort_ < 1) comPort_ = 1;
  if (MemoPath.empty()) MemoPath = c_.CartellaRadice;
  if (Titolo.empty()) Titolo = "Default Setting";
  if (!(AttesaByteTx_usec > 0)) AttesaByteTx_usec = 500;
  if (!(AttesaGlobaleDefault_usec > 0)) AttesaGlobaleDefault_usec = 4000000;
  if (!(MolAttesaGlobale > 0)) MolAttesaGlobale = 500;

  const std::string percorso = c_.CartellaRadice + std::string(percorsoIni);
  std::string testo;
  for (const Chiave& k : Chiavi()) testo += std::string(k.Riga) + "\r\n" + k.Scrivi(*this) + "\r\n";
  // Then every line of the file that is not one of the twelve keys or its value.
  std::string vecchio;
  if (Piattaforma::LeggiFile(percorso, vecchio)) {
    const std::vector<std::string> righe = Righe(vecchio);
    for (size_t k = 0; k < righe.size(); ++k) {
      if (ChiaveDi(righe[k])) {
        ++k;
        continue;
      }
      testo += righe[k] + "\r\n";
    }
  }
  // A file that cannot be written stays as it was.
  Piattaforma::ScriviFileAtomico(percorso, testo);
  return 0;
}
