#pragma once
// The COM port listing classes shared by the main tool and the launcher: a class
// identifier (GUID_Storage), one listed device with the registry properties it was
// read with (DevInfo_Storage), and the collection that asks the system for the
// present devices of a class (DevLister). Texts are bytes in Windows-1252, as the
// system's ANSI calls give them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/ElencoDispositivi.h"

class GUID_Storage {
 public:
  GUID_Storage() = default;  // cleared
  explicit GUID_Storage(const Piattaforma::GuidClasse& g);

  // The 16 bytes in the system's GUID layout (Data1, Data2, Data3 least significant
  // byte first, then Data4). A null address changes nothing and gives false.
  bool CopyFromThisPTR(const void* indirizzo);
  bool CopyToThisPTR(void* indirizzo) const;
  void Clear();

  uint32_t Data1() const { return guid_.Data1; }
  void Data1(uint32_t v) { guid_.Data1 = v; }
  uint16_t Data2() const { return guid_.Data2; }
  void Data2(uint16_t v) { guid_.Data2 = v; }
  uint16_t Data3() const { return guid_.Data3; }
  void Data3(uint16_t v) { guid_.Data3 = v; }
  // Byte 0..7 of Data4; another index reads 0 and writes nothing.
  uint8_t Data4(int indice) const;
  void Data4(int indice, uint8_t v);

  const Piattaforma::GuidClasse& Guid() const { return guid_; }
  friend bool operator==(const GUID_Storage&, const GUID_Storage&) = default;

 private:
  Piattaforma::GuidClasse guid_;
};

class DevInfo_Storage {
 public:
  uint32_t Info_DevInst = 0;
  GUID_Storage Info_ClassGUID;
  // One field per device registry property; the listing fills SPDRP_CLASS,
  // SPDRP_DEVICEDESC and SPDRP_FRIENDLYNAME, the others stay empty.
  std::string SPDRP_ADDRESS;
  std::string SPDRP_BUSNUMBER;
  GUID_Storage SPDRP_BUSTYPEGUID;
  std::string SPDRP_CAPABILITIES;
  std::string SPDRP_CHARACTERISTICS;
  std::string SPDRP_CLASS;
  std::string SPDRP_CLASSGUID;
  std::string SPDRP_COMPATIBLEIDS;
  std::string SPDRP_CONFIGFLAGS;
  std::string SPDRP_DEVICEDESC;
  std::string SPDRP_DEVTYPE;
  std::string SPDRP_DRIVER;
  std::string SPDRP_ENUMERATOR_NAME;
  std::string SPDRP_EXCLUSIVE;
  std::string SPDRP_FRIENDLYNAME;
  std::string SPDRP_HARDWAREID;
  std::string SPDRP_INSTALL_STATE;
  std::string SPDRP_LOCATION_INFORMATION;
  std::string SPDRP_LOWERFILTERS;
  std::string SPDRP_MFG;
  std::string SPDRP_PHYSICAL_DEVICE_OBJECT_NAME;
  std::string SPDRP_REMOVAL_POLICY;
  std::string SPDRP_REMOVAL_POLICY_HW_DEFAULT;
  std::string SPDRP_REMOVAL_POLICY_OVERRIDE;
  std::string SPDRP_SECURITY_SDS;
  std::string SPDRP_SERVICE;
  std::string SPDRP_UI_NUMBER;
  std::string SPDRP_UI_NUMBER_DESC_FORMAT;
  std::string SPDRP_UPPERFILTERS;

  // The friendly name, or the description when the device has none.
  std::string GetName() const;
  // The number right after the first "(COM" of the name, digits up to the first
  // other character; -1 when there is no "(COM", no digit after it, or a number
  // too large for 32 bits.
  int32_t GetIDCOM() const;
  // True when the name holds "bluetooth" in any letter case.
  bool isBluetoothCOM() const;
};

class DevLister {
 public:
  int32_t ListCount() const { return static_cast<int32_t>(dispositivi_.size()); }
  // The device at a position counted from 1; null outside 1..ListCount.
  const DevInfo_Storage* Item(int32_t posizione) const;

  // Every identifier the system knows for the class name, indexed from 0. "OK", or
  // "Incorrect class name", or the system's text for the failure (guid then empty).
  std::string GetGUIDByName(std::string_view nomeClasse, std::vector<GUID_Storage>& guid) const;

  // Appends one device per present device of the class (of every class when guid is
  // null). "OK"; "(BAD HANDLE) " and the system's text when the devices could not be
  // asked for; or the report of the first property that did not fit its buffer
  // (the device is listed all the same, that text empty).
  std::string AddToList(const GUID_Storage* guid = nullptr);

  // Appends a device read elsewhere (a listing of another source).
  void Aggiungi(DevInfo_Storage dispositivo) { dispositivi_.push_back(std::move(dispositivo)); }

  // The text up to its first NUL; the whole text when it holds none.
  static std::string StrTrimToNull(std::string_view testo);

 private:
  static std::string LeggiProprietaTesto(const Piattaforma::InsiemeDispositivi& insieme, size_t indice,
                                         Piattaforma::ProprietaDispositivo proprieta, std::string& testo);
  static void PulisciGuid(GUID_Storage& guid) { guid.Clear(); }
  static std::string TestoErrore(int codice);

  std::vector<DevInfo_Storage> dispositivi_;
};
