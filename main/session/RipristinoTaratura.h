#pragma once
// The restore of what an auto-calibration saved before it changed the ECU: shared by
// the calibration's own end (after a failure or a cancel) and the executor's restore
// after a reconnection that a lost link made necessary.
//
// The ECU is first put on petrol (block 2 element 0 := 0 while it runs on gas); then
// every saved memory is written back: blocks 3, 2, 9, 15, then block 5 and block 16
// when saved, then the gas map together with its 16 configuration bytes (so the ECU
// never reads one map kind as the other) or the configuration bytes alone when no
// map was saved, then the axis vectors when saved. Every write is checked; a failed
// one does not stop the others, but a lost link (a reply not connected, or a pipe
// that gave up) ends the restore there, since nothing more can reach the ECU. Then
// blocks 2, 3, 15, zone 5 and block 9 are read back into the block table and the rpm
// constant recomputed from block 3.

#include <functional>
#include <string>
#include <vector>

#include "main/link/TrasferimentiEcu.h"
#include "main/session/EsecutoreComandiEcu.h"

namespace RipristinoTaratura {

// The five copies a restore needs (blocks 2, 3, 9, 15 and zone 5): without all of
// them nothing is written.
bool CopieComplete(const CopieTaratura& copie);

// The restore's steps on the bridge as it is (the caller sets the mode). The names of
// what could not be written back or read again; empty when everything went through.
std::vector<std::string> Ripristina(ContestoTrasferimenti& c, CopieTaratura& copie,
                                    const std::function<void(double)>& attendi);

}  // namespace RipristinoTaratura
