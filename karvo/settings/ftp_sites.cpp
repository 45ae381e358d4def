// Loading and saving of the FTP sites, group 5 (see settings_service.h).
#include <algorithm>

#include "karvo/settings/settings_service.h"

namespace karvo {
namespace {

using F = FtpSettings;

size_t StoredSiteCount(ValueStore& ini, size_t max_count) {
  // A missing key reads as 0, and a negative count is treated as 0.
  const int32_t count = ini.ReadInt(F::kSection, F::kCountKey, 0);
  // Capped at max_count: a stored count of 50 with a cap of 20 gives 20 sites.
  return count <= 0 ? 0 : std::min(static_cast<size_t>(count), max_count);
}

// Sites beyond the new count are removed, so that no password of a deleted site stays behind.
void RemoveSitesFrom(ValueStore& ini, size_t first, size_t end) {
  // Clears six keys for each index from first to end - 1, and nothing when first is not below end.
  for (size_t i = first; i < end; ++i)
    for (std::string_view key :
         {F::kHostKey, F::kUserKey, F::kPasswordKey, F::kPortKey, F::kTlsKey, F::kCertificateKey})
      ini.Remove(F::kSection, IndexedKey(key, i));
}

}  // namespace

void LoadSettings(const SettingsServices& services, FtpSettings& ftp) {
  IniFileStore ini(services.files, services.settings_path);
  // Reset first, so that fields that are not read keep the FtpSettings defaults.
  ftp = FtpSettings{};
  ftp.sites.resize(StoredSiteCount(ini, F::kMaxSites));
  for (size_t i = 0; i < ftp.sites.size(); ++i) {
    FtpSite& site = ftp.sites[i];
    site.host = ini.ReadString(F::kSection, IndexedKey(F::kHostKey, i), "");
    site.user = ini.ReadString(F::kSection, IndexedKey(F::kUserKey, i), "");
    // Stored passwords are encoded; DecodeStoredSecret turns them back with the services' secrets.
    site.password =
        DecodeStoredSecret(services.secrets, ini.ReadString(F::kSection, IndexedKey(F::kPasswordKey, i), ""));
    // A site without a stored port gets FtpSite's default port.
    site.port = ini.ReadInt(F::kSection, IndexedKey(F::kPortKey, i), FtpSite{}.port);
    // Any nonzero stored value means TLS.
    site.tls = ini.ReadInt(F::kSection, IndexedKey(F::kTlsKey, i), 0) != 0;
    site.trusted_certificate = ini.ReadString(F::kSection, IndexedKey(F::kCertificateKey, i), "");
  }
  ftp.ascii_extensions = ini.ReadString(F::kSection, F::kAsciiKey, F::kDefaultAscii);
}

bool SaveSettings(const SettingsServices& services, const FtpSettings& ftp) {
  IniFileStore ini(services.files, services.settings_path);
  // A broken count far beyond the table is not walked key by key.
  const size_t stored = StoredSiteCount(ini, 1000);
  // The old count was read at 929 before this write replaces it; in the other order the stale
  // sites could not be found.
  ini.WriteInt(F::kSection, F::kCountKey, static_cast<int64_t>(ftp.sites.size()));
  for (size_t i = 0; i < ftp.sites.size(); ++i) {
    const FtpSite& site = ftp.sites[i];
    ini.Write(F::kSection, IndexedKey(F::kHostKey, i), site.host);
    ini.Write(F::kSection, IndexedKey(F::kUserKey, i), site.user);
    ini.Write(F::kSection, IndexedKey(F::kPasswordKey, i), EncodeStoredSecret(services.secrets, site.password));
    ini.WriteInt(F::kSection, IndexedKey(F::kPortKey, i), site.port);
    // Plain sites keep the keys of old settings files only.
    if (site.tls) {
      ini.WriteInt(F::kSection, IndexedKey(F::kTlsKey, i), 1);
    } else {
      ini.Remove(F::kSection, IndexedKey(F::kTlsKey, i));
    }
    if (!site.trusted_certificate.empty()) {
      ini.Write(F::kSection, IndexedKey(F::kCertificateKey, i), site.trusted_certificate);
    } else {
      ini.Remove(F::kSection, IndexedKey(F::kCertificateKey, i));
    }
  }
  // Removes from the new count up to the larger of the old count and the table size: with 5 sites
  // stored and 3 saved, indices 3 and 4 lose their keys, passwords included.
  RemoveSitesFrom(ini, ftp.sites.size(), std::max(stored, F::kMaxSites));
  // Answers whether the store could be written.
  return ini.Commit();
}

}  // namespace karvo
