#pragma once
// The communication settings the bridge (and the launcher's probes) work with, as
// read from "SetCom.ini". Defaults are the values in force when the file lacks a key.

#include <cstdint>

struct ImpostazioniCom {
  // "[Setport,BaudRate,Bit,StopBit,Parity]"
  int32_t Baud = 38400;
  uint8_t BitDati = 8;
  uint8_t BitStop = 0;  // 0 one, 1 one and a half, 2 two
  uint8_t Parita = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
  double AttesaByteTx_usec = 500;       // wait after every transmitted byte
  double AttesaGlobale_usec = 250000;   // ECU reply window
  double MolAttesaGlobale = 20;         // stored only
  double Idle_usec = 30000;             // added to every reply deadline; pause after a non-poll frame
  int16_t NumResend = 9;                // resends after a failed try
  int32_t DCB_fBitFields = 0;           // when not 0, the flag word of the COM settings
  int16_t LogAttivo = 0;                // -1 trace on
  int32_t AttesaPipe_usec = 15000000;   // limit of one ECU exchange with all its resends
  int16_t AppendLog = 0;                // -1 keep one dated copy of the trace per start
  int32_t ModoProtocollo = 0;           // 0 plain, 1 substituted bytes, 2 plain then substituted
  double AutoSpegnimento_usec = 25000000;  // period of the parent watchdog
};
