#include "common/platform/Tono.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <thread>
#include <type_traits>

namespace Piattaforma {

namespace {

// The few calls of the ALSA library the tone needs, reached at run time: the
// programs need no sound library to start, and a machine without one stays silent.
struct Alsa {
  using Apri = int (*)(void**, const char*, int, int);
  using Blocco = int (*)(void*, int);
  using Parametri = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
  using Scrivi = long (*)(void*, const void*, unsigned long);
  using Fine = int (*)(void*);
  Apri snd_pcm_open = nullptr;
  Blocco snd_pcm_nonblock = nullptr;
  Parametri snd_pcm_set_params = nullptr;
  Scrivi snd_pcm_writei = nullptr;
  Fine snd_pcm_drain = nullptr;
  Fine snd_pcm_close = nullptr;
  bool Presente = false;
};

constexpr int SND_PCM_STREAM_PLAYBACK = 0;
constexpr int SND_PCM_NONBLOCK = 1;
constexpr int SND_PCM_FORMAT_S16_LE = 2;
constexpr int SND_PCM_ACCESS_RW_INTERLEAVED = 3;

const Alsa& CaricaAlsa() {
  static Alsa a;
  static std::once_flag fatto;
  std::call_once(fatto, [] {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    auto simbolo = [lib](auto& f, const char* nome) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, nome));
      return f != nullptr;
    };
    a.Presente = simbolo(a.snd_pcm_open, "snd_pcm_open") && simbolo(a.snd_pcm_nonblock, "snd_pcm_nonblock") &&
                 simbolo(a.snd_pcm_set_params, "snd_pcm_set_params") &&
                 simbolo(a.snd_pcm_writei, "snd_pcm_writei") && simbolo(a.snd_pcm_drain, "snd_pcm_drain") &&
                 simbolo(a.snd_pcm_close, "snd_pcm_close");
  });
  return a;
}

}  // namespace

std::vector<int16_t> CampioniTono(int frequenza, int durataMs, int campionamento) {
  std::vector<int16_t> c;
  if (frequenza <= 0 || durataMs <= 0 || campionamento <= 0) return c;
  const size_t n = static_cast<size_t>(int64_t{campionamento} * durataMs / 1000);
  const size_t rampa = std::min<size_t>(n / 2, static_cast<size_t>(campionamento / 500));  // 2 ms
  c.resize(n);
  const double passo = 2.0 * std::numbers::pi * frequenza / campionamento;
  for (size_t i = 0; i < n; ++i) {
    double inviluppo = 1.0;
    if (rampa > 0 && i < rampa) inviluppo = static_cast<double>(i) / rampa;
    if (rampa > 0 && n - 1 - i < rampa) inviluppo = static_cast<double>(n - 1 - i) / rampa;
    c[i] = static_cast<int16_t>(std::lround(12000.0 * inviluppo * std::sin(passo * static_cast<double>(i))));
  }
  return c;
}

bool SuonaTono(int frequenza, int durataMs) {
  const char* silenzio = std::getenv("GSK_SILENZIO");
  if (silenzio && *silenzio) return false;
  std::vector<int16_t> campioni = CampioniTono(frequenza, durataMs);
  if (campioni.empty()) return false;
  const Alsa& a = CaricaAlsa();
  if (!a.Presente) return false;
  // Opened here, without waiting for a busy device, so that the caller knows at once
  // whether the tone sounds; written on a thread of its own.
  void* pcm = nullptr;
  if (a.snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0 || !pcm) return false;
  if (a.snd_pcm_nonblock(pcm, 0) < 0 ||
      a.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, CAMPIONAMENTO_TONO, 1,
                           50000) < 0) {
    a.snd_pcm_close(pcm);
    return false;
  }
  std::thread([pcm, campioni = std::move(campioni), &a] {
    a.snd_pcm_writei(pcm, campioni.data(), campioni.size());
    a.snd_pcm_drain(pcm);
    a.snd_pcm_close(pcm);
  }).detach();
  return true;
}

}  // namespace Piattaforma
