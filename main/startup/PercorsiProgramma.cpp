#include "main/startup/PercorsiProgramma.h"

namespace ModMain {

PercorsiProgramma CostruisciPercorsi(std::string_view cartellaRadice, const NomiFileMarchio& nomi) {
  const std::string r(cartellaRadice);
  PercorsiProgramma p;
  p.EstensionePreset = "." + nomi.EstensionePreset;
  p.PercorsoSuonoCampioneOk = r + "\\snd\\" + "sample_ok.wav";
  p.PercorsoSuonoCampionamento = r + "\\snd\\" + "sampling_run.wav";
  p.PercorsoPortCom = r + "\\bin\\" + "PortCom.ini";
  p.PercorsoImpostazioni = r + "\\bin\\" + nomi.FileImpostazioni;
  p.PercorsoTabelle = r + "\\lng\\" + nomi.FileTabelle;
  p.PercorsoFlash = r + "\\bin\\" + "Flash.ini";
  p.PercorsoFlashHw5 = r + "\\bin\\" + "Flash_HW5.ini";
  p.PercorsoFirmwareHw3 = r + "\\bin\\" + nomi.FirmwareHw3;
  p.PercorsoFirmwareHw5 = r + "\\bin\\" + nomi.FirmwareHw5;
  p.PercorsoFirmware48P = r + "\\bin\\" + nomi.Firmware48P;
  p.PercorsoOsciSet = r + "\\lng\\" + nomi.FileOsciSet;
  p.PercorsoOsciList = r + "\\lng\\" + "OsciList.ini";
  p.PercorsoAbout = r + "\\lng\\" + "About.rtf";
  p.PercorsoParametriTaratura = r + "\\lng\\" + nomi.FileParametriTaratura;
  p.PercorsoStatoTaratura = r + "\\Tune\\" + "StatoTun.Txt";
  p.PercorsoStatoTaratura1 = r + "\\Tune\\" + "StatoTun1.Txt";
  p.PercorsoStatoTaratura2 = r + "\\Tune\\" + "StatoTun2.Txt";
  p.PercorsoStatoTaratura3 = r + "\\Tune\\" + "StatoTun3.Txt";
  p.PercorsoStatoTaratura4 = r + "\\Tune\\" + "StatoTun4.Txt";
  p.PercorsoDefaultLpg = r + "\\lng\\06 LPG_LVR21-MAPPA" + p.EstensionePreset;
  p.PercorsoDefaultCng = r + "\\lng\\02 CNG_NVR21" + p.EstensionePreset;
  p.PercorsoBackupConfigurazione = r + "\\bin\\" + nomi.FileBackupConfigurazione;
  p.CartellaDatiInstallazione = r + "\\Data\\";
  p.PercorsoCostruttori = r + "\\Data\\" + "Costruttori.txt";
  p.PercorsoLogger = r + "\\bin\\" + "Logger.tmp";
  p.CartellaIcone = r + "\\lng\\ico\\";
  p.CartellaManuali = r + "\\pdf\\";
  p.PercorsoFontCon = r + "\\lng\\" + "font.con";
  p.PercorsoCompPressione = r + "\\lng\\" + "DudodevuCompPressLpg.ini";

  p.CartellaLng = r + "\\lng\\";
  p.PercorsoDizionario = r + "\\lng\\" + nomi.FileDizionario;
  p.PercorsoLinguaCorrente = r + "\\lng\\" + nomi.FileLinguaCorrente;
  p.PercorsoInjTest = r + "\\lng\\" + "InjTest.txt";
  return p;
}

std::string SenzaEstensioneExe(std::string_view nome) {
  if (nome.size() >= 4) {
    std::string_view coda = nome.substr(nome.size() - 4);
    bool exe = coda[0] == '.';
    const char* e = "exe";
    for (int i = 0; i < 3 && exe; ++i) {
      char ch = coda[static_cast<size_t>(i) + 1];
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      exe = ch == e[i];
    }
    if (exe) return std::string(nome.substr(0, nome.size() - 4));
  }
  return std::string(nome);
}

}  // namespace ModMain
