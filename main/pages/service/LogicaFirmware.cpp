#include "main/pages/service/LogicaFirmware.h"

#include "common/ElementiBlocchi/TempoReale.h"
#include "main/link/IdentitaEcu.h"
#include "main/link/ProgrammazioneEcu.h"
#include "main/startup/IdentitaFirmware.h"

namespace LogicaFirmware {

namespace {

struct Campi {
  int v1, v2, g, m, a;
};

Campi Leggi(const std::string& id) {
  return {ModMain::LeggiByteIdentita1(id), ModMain::LeggiByteIdentita2(id), ModMain::LeggiByteIdentita3(id),
          ModMain::LeggiByteIdentita4(id), ModMain::LeggiCodiceIdentita(id).value_or(0)};
}

// a released before b, by day, month and year.
bool Prima(const Campi& a, const Campi& b) {
  return (a.m == b.m && a.a == b.a && a.g < b.g) || (a.m < b.m && a.a == b.a) || a.a < b.a;
}

}  // namespace

Confronto ConfrontaFirmware(const std::string& ecu, const std::string& file, const std::string& boot) {
  if (file == ModMain::IdentitaFirmwareAssente() || ecu.empty()) return Confronto::Assente;
  const Campi e = Leggi(ecu);
  const Campi f = Leggi(file);
  if ((e.v2 < f.v2 && e.v1 == f.v1) || e.v1 < f.v1 || ecu == boot) return Confronto::EcuVecchia;
  if (e.v1 != f.v1 || e.v2 != f.v2) return Confronto::EcuRecente;
  if (Prima(e, f)) return Confronto::DataVecchia;
  if (Prima(f, e)) return Confronto::DataRecente;
  return Confronto::Uguale;
}

Vista VistaConfronto(Confronto c, bool secondaGenerazione, bool offline, const std::function<std::string(int)>& voce) {
  Vista v;
  switch (c) {
    case Confronto::Assente:
      v.CambiaMessaggio = true;
      v.Messaggio = "---";
      v.CmdUpdate = false;
      return v;
    case Confronto::EcuVecchia:
      v.CambiaMessaggio = true;
      if (secondaGenerazione) {
        v.Messaggio = "\r\n" + voce(26);
      } else {
        v.Messaggio = "\r\n" + voce(29) + "\r\n<< " + voce(30) + " >>\r\n" + voce(31);
        v.AccendiOldSW = true;
      }
      v.CmdUpdate = true;
      v.SpegniOkCancel = true;
      v.AbilitaNavigazione = !offline;
      return v;
    case Confronto::EcuRecente: return v;
    case Confronto::DataVecchia: v.Messaggio = voce(22) + "\r\n\r\n" + voce(14) + " " + voce(1); break;
    case Confronto::DataRecente: v.Messaggio = voce(33); break;
    case Confronto::Uguale: v.Messaggio = "\r\n" + voce(23); break;
  }
  v.CambiaMessaggio = true;
  v.CmdUpdate = true;
  v.SpegniOkCancel = true;
  return v;
}

std::optional<bool> VerificaCondizioniAggiornamento(const ModelloEcu& modello, CollegamentoPonte& ponte, int32_t attesaUs,
                                                    bool& condizioniMancanti) {
  namespace T = ElementiBlocchi::TempoReale;
  condizioniMancanti = false;
  const RecBloccoEcu& b1 = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  if (b1.NumeroVariabili() <= T::FLAG01_0) return std::nullopt;
  if (b1.Valore(T::PERIOD_GM) <= 0 && (b1.Valore(T::FLAG01_0) & 1) == 0)
    return ProgrammazioneEcu::ImpostaModoDiretto(ponte, attesaUs);
  condizioniMancanti = true;
  return false;
}

}  // namespace LogicaFirmware
