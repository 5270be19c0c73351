#include "secondline/files/TestiFrmZU315.h"

#include <algorithm>
#include <set>

#include "secondline/link/MessaggiFileZU740.h"

namespace TestiFrmZU315 {
namespace {

constexpr int N = NESSUN_INDICE;
constexpr IdTesto X = IdTesto::Numero;  // a row that keeps no text

Riga C(int p, const char* nome, int indice = N, const char* aggiunta = "") {
  return {Zona::Fissa, p, Bersaglio::Caption, nome, indice, aggiunta, X};
}
Riga T(int p, IdTesto id) { return {Zona::Fissa, p, Bersaglio::Testo, "", N, "", id}; }
Riga A(int p, IdTesto id, const char* separatore) { return {Zona::Fissa, p, Bersaglio::Accoda, "", N, separatore, id}; }
Riga S(int p, int scheda, const char* tasto) { return {Zona::Fissa, p, Bersaglio::Scheda, "", scheda, tasto, X}; }
Riga In(Zona z, Riga r) {
  r.Zona = z;
  return r;
}
Riga E(Riga r) { return In(Zona::DopoErrori, r); }
Riga Tip(int p, const char* nome) { return {Zona::DopoErrori, p, Bersaglio::ToolTip, nome, N, "", X}; }
Riga Vuota(Zona z, int p, const char* nome) { return {z, p, Bersaglio::Vuota, nome, N, "", X}; }

std::vector<Riga> CreaRighe() {
  std::vector<Riga> r = {
      T(0, IdTesto::TitoloProgramma),
      {Zona::Fissa, 0, Bersaglio::Titolo, "FrmZU315", N, "", IdTesto::TitoloProgramma},
      C(1, "MnuFileLoadConf"),
      C(2, "MnuFileSaveConf"),
      C(3, "MnuFileEsc"),
      C(4, "MnuView"),
      C(5, "MnuViewTab", 2),
      S(5, 0, " - F5"),
      C(6, "MnuViewTab", 3),
      S(6, 1, " - F6"),
      C(7, "MnuViewTab", 4),
      S(7, 2, " - F7"),
      C(8, "MnuViewTab", 0),
      S(8, 3, " - F2"),
      C(9, "MnuViewTab", 1),
      S(9, 4, " - F3"),
      C(10, "MnuPjct"),
      C(11, "MnuDevice"),
      C(12, "MnuLng"),
      C(13, "LblInjTPetrol"),
      C(14, "LblInjTGas"),
      C(15, "LblInjCmb"),
      C(16, "LblParRpm"),
      C(17, "FrmParametri"),
      C(18, "LblParTmpVap"),
      C(19, "LblParTmpGas"),
      C(19, "LblAbilTemp"),
      C(20, "LblParGradi", 0),
      C(20, "LblParGradi", 1),
      C(21, "LblParPressure"),
      C(22, "LblParBar"),
      C(23, "LblParLambda"),
      C(24, "LblParLambdaMv"),
      C(25, "LblSupVoltage"),
      T(26, IdTesto::TestoAbilitato),
      T(27, IdTesto::TestoDisabilitato),
      T(28, IdTesto::MsgFileFirmwareMancante),
      T(29, IdTesto::MsgFirmwareEcuPiuRecente),
      T(30, IdTesto::MsgFirmwareNotaFinale),
      T(31, IdTesto::MsgAggiornamentoEsc),
      T(32, IdTesto::TestoReleaseEcu),
      T(33, IdTesto::TestoReleaseFile),
      T(34, IdTesto::MsgAggiornamento1),
      A(35, IdTesto::MsgAggiornamento1, "\r\n"),
      A(36, IdTesto::MsgAggiornamento1, "\r\n\r\n"),
      T(37, IdTesto::MsgAggiornamento2),
      A(38, IdTesto::MsgAggiornamento2, "\r\n"),
      A(39, IdTesto::MsgAggiornamento2, "\r\n\r\n"),
      T(40, IdTesto::MsgAggiornamento3),
      A(41, IdTesto::MsgAggiornamento3, "\r\n\r\n"),
      T(42, IdTesto::DomandaCmdReset),
      T(43, IdTesto::MsgAggiornamento4),
      T(45, IdTesto::MsgFrmInjSet),
      T(46, IdTesto::DomandaCmbTpyInj),
      T(47, IdTesto::DomandaCmdResetLine),
      C(48, "CmdCalStart"),
      T(49, IdTesto::MsgTaraturaAttesa),
  };
  for (int p = 50; p <= 68; ++p) r.push_back(T(p, MsgTaratura(p - 49)));
  r.push_back(T(70, MsgTaratura(21)));
  r.push_back(T(73, MsgTaratura(24)));
  r.push_back(T(74, MsgTaratura(25)));

  const std::vector<Riga> dopo = {
      E(C(1, "CmdErrInj")),
      Tip(2, "CkbeV_01"),
      Tip(4, "CkbKey"),
      Tip(5, "CmdTabNoz"),
      E(C(6, "CmdMaxPower")),
      E(C(7, "LblFrmSwitch")),
      E(C(8, "LblSwtchRpm")),
      E(C(9, "ChkTurbo")),
      E(C(10, "LblSwtchTemp")),
      E(C(11, "LblSwtchDelay")),
      E(C(12, "LblSwtchForce")),
      E(C(13, "LblSwtchSeq")),
      E(C(14, "LblFrmTyp")),
      E(C(15, "LblTypFuel")),
      E(C(16, "OptTypFuel", 0)),
      E(C(17, "OptTypFuel", 1)),
      E(C(18, "LblSwtchCilindri")),
      E(C(19, "LblSwtchBobine")),
      E(C(20, "LblFrmSensor")),
      E(C(21, "LblTypGLS")),
      E(C(21, "LblTypInj")),
      E(C(22, "LblEmptyGas")),
      E(C(23, "LblSwtchPres")),
      E(C(24, "LblSwtchPressDelay")),
      E(T(25, IdTesto::MsgAvvioVersione118)),
      Vuota(Zona::DopoErrori, 25, "CmdTpyGLS"),
      E(C(27, "LblFrmOption")),
      E(C(28, "LblSwtchLambda")),
      E(C(29, "CmdReserVar")),
      E(C(30, "TxtGasMod")),
      E(C(31, "TxtPetrolMod")),
      Vuota(Zona::DopoErrori, 31, "FrmModPnt"),
      E(C(32, "LblPlace")),
      E(C(33, "LblMinOn")),
      E(C(33, "LblMinOn_2")),
      E(C(34, "LblMul")),
      E(C(35, "FrmModLine")),
      E(C(36, "LblAlfa")),
      E(C(37, "LblOffset")),
      E(C(38, "OptAdattaDina")),
      E(C(40, "CmdCancella")),
      E(C(41, "CmdCancellaMappa")),
      E(C(42, "OptMapGas")),
      E(C(45, "LblRich")),
      E(C(46, "LblLean")),
      E(C(47, "LblService")),
      E(C(48, "LblCalVacuum")),
      E(C(49, "LblCalInjTp")),
      E(C(50, "LblCalInjTg")),
      E(C(51, "LblCalTempVap")),
      E(C(52, "LblCalTempGas")),
      E(T(53, IdTesto::DomandaResetParametri)),
      E(C(54, "LblCalLambda")),
  };
  r.insert(r.end(), dopo.begin(), dopo.end());
  for (int n = 26; n <= 30; ++n) r.push_back(E(T(29 + n, MsgTaratura(n))));
  const std::vector<Riga> fine = {
      E(T(60, IdTesto::TestoGasVuotoAttivo)),
      E(C(61, "LblCompAttiva")),
      E(C(65, "LblFrmRPM")),
      // The Modeling page's point frame (its design caption emptied above) and the
      // heading of its shift column.
      E(C(69, "FrmModPnt")),
      E(C(70, "LblEnrich")),
      Tip(66, "CmdService"),
      E(T(67, IdTesto::TestoCmbSwtchDrect1)),
      E(T(68, IdTesto::TestoCmbSwtchDrect0)),
      E(T(85, IdTesto::MsgValoreNonValido)),
      E(T(93, IdTesto::DomandaCmdPlay)),
      E(C(94, "TxtWarnigMap", 0)),
      E(C(94, "TxtWarnigMap", 1)),
      E(C(95, "LblSwtchSovra")),

      In(Zona::SezioneInj, C(9, "LblBadBit_2", N, " (ms)")),
      In(Zona::SezioneInj, C(10, "LblTipoSequenza")),
      {Zona::SezioneInj, 11, Bersaglio::Svuota, "CmbTipoSequenza", N, "", X},
      {Zona::SezioneInj, 11, Bersaglio::Elemento, "CmbTipoSequenza", N, "", X},
      {Zona::SezioneInj, 12, Bersaglio::Elemento, "CmbTipoSequenza", N, "", X},
      {Zona::SezioneInj, 13, Bersaglio::Elemento, "CmbTipoSequenza", N, "", X},
      In(Zona::SezioneAdat, C(6, "ChkBLoccaBenz")),
      In(Zona::SezioneAdat, C(7, "LblStatoCampioniBenzina")),
      In(Zona::SezioneUpDate, T(1, IdTesto::DomandaAvvioVersione121)),
      In(Zona::SezioneUpDate, A(2, IdTesto::DomandaAvvioVersione121, "\r\n\r\n")),
      In(Zona::SezioneUpDate, A(3, IdTesto::DomandaAvvioVersione121, "\r\n")),
      In(Zona::SezioneUpDate, A(4, IdTesto::DomandaAvvioVersione121, "\r\n")),
  };
  r.insert(r.end(), fine.begin(), fine.end());
  return r;
}

constexpr size_t PRIMA_VOCE_ERRORI = 77;
constexpr size_t VOCI_ESAMINATE = 256;

}  // namespace

const std::vector<Riga>& Righe() {
  static const std::vector<Riga> righe = CreaRighe();
  return righe;
}

EsitoTesti CaricaTestiDizionario(DizionarioSecondaLinea& d, const std::string& rilascio) {
  const std::vector<std::string>& testi = d.TestiDizionario;
  EsitoTesti esito;
  std::set<IdTesto> raggiunti;
  auto interrompi = [&](size_t posizione) {
    esito.Interrotto = true;
    esito.PosizioneMancante = posizione;
  };

  // The ECU error table first: the block after it is addressed from its end. The
  // captions and texts of the fixed block go to the window before it all the same.
  std::vector<std::string> errori;
  size_t fine = std::string::npos;
  bool erroriCompleti = true;
  for (size_t l = 1; l <= VOCI_ESAMINATE; ++l) {
    const size_t p = PRIMA_VOCE_ERRORI - 1 + l;
    if (p >= testi.size()) {
      erroriCompleti = false;
      break;
    }
    if (testi[p] == FINE_ERRORI) {
      fine = p;
      break;
    }
    errori.push_back(testi[p]);
  }

  auto sezione = [&](const char* marcatore) {
    return MarcatoreDizionario(testi, marcatore).value_or(std::string::npos);
  };
  const size_t sezioni[] = {sezione(SEZIONE_INJ), sezione(SEZIONE_ADAT), sezione(SEZIONE_UPDATE)};
  bool erroriFatti = false;
  auto faiErrori = [&] {
    if (erroriFatti) return true;
    erroriFatti = true;
    if (!erroriCompleti) {
      // The dictionary ends among its error entries.
      d.ElencoErroriEcu = errori;
      d.ElencoErroriEcu.emplace_back();
      interrompi(PRIMA_VOCE_ERRORI + errori.size());
      return false;
    }
    d.ElencoErroriEcu = errori;
    if (fine == std::string::npos) {
      // No end marker where it must be: the entries read stand (and one empty after
      // them), the block that follows it is not guessed at.
      d.ElencoErroriEcu.emplace_back();
      esito.FineErroriMancante = true;
    }
    return true;
  };

  auto passa = [&] {
    for (const Riga& r : Righe()) {
      size_t base = 0;
      switch (r.Zona) {
        case Zona::Fissa: break;
        case Zona::DopoErrori:
          if (!faiErrori()) return;
          if (fine == std::string::npos) continue;
          base = fine;
          break;
        case Zona::SezioneInj:
        case Zona::SezioneAdat:
        case Zona::SezioneUpDate:
          if (!faiErrori()) return;
          base = sezioni[static_cast<int>(r.Zona) - static_cast<int>(Zona::SezioneInj)];
          if (base == std::string::npos) {
            interrompi(testi.size());
            return;
          }
          break;
      }
      {
        const size_t p = base + static_cast<size_t>(r.Scarto);
        if (r.Tipo == Bersaglio::Svuota || r.Tipo == Bersaglio::Vuota) {
          esito.Assegnazioni.push_back({r.Tipo, r.Nome, r.Indice, ""});
          continue;
        }
        if (p >= testi.size()) {
          interrompi(p);
          return;
        }
        const std::string& t = testi[p];
        switch (r.Tipo) {
          case Bersaglio::Testo:
            d.Testi[r.Testo] = t;
            raggiunti.insert(r.Testo);
            break;
          case Bersaglio::Accoda: d.Testi[r.Testo] += r.Aggiunta + t; break;
          case Bersaglio::Titolo: esito.Assegnazioni.push_back({r.Tipo, r.Nome, r.Indice, t + " - " + rilascio}); break;
          default: esito.Assegnazioni.push_back({r.Tipo, r.Nome, r.Indice, t + r.Aggiunta}); break;
        }
      }
    }
    faiErrori();
  };
  passa();
  // A kept text the pass did not reach and that holds nothing yet takes its built-in
  // text, so that no box shows an empty part.
  for (const Riga& r : Righe()) {
    if (r.Tipo != Bersaglio::Testo || raggiunti.count(r.Testo) || !d.Testi[r.Testo].empty()) continue;
    d.Testi[r.Testo] = TestiConservatiZU740::TestoPredefinito(r.Testo);
    esito.Predefiniti.push_back(r.Testo);
  }
  return esito;
}

std::string TestoAvviso(const DizionarioSecondaLinea& d, const EsitoTesti& e) {
  using MessaggiFileZU740::IdMessaggioFile;
  const std::string file = MessaggiFileZU740::Percorso(d.PercorsoDizionario);
  std::string t;
  if (e.FineErroriMancante) t += MessaggiFileZU740::Testo(d, IdMessaggioFile::DizionarioSenzaFineErrori, {file});
  if (e.Interrotto) {
    if (!t.empty()) t += "\r\n";
    t += MessaggiFileZU740::Testo(d, IdMessaggioFile::DizionarioFinisce, {file, std::to_string(e.PosizioneMancante)});
  }
  return t;
}

}  // namespace TestiFrmZU315
