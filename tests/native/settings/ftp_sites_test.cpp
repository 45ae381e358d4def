// The FTP sites: passwords never stored in the clear, old plain ones still read.
#include <gtest/gtest.h>

#include "tests/native/settings/settings_fixture.h"

namespace karvo::testing {
namespace {

// The first site leaves the trailing FtpSite members at their defaults, which the round trip
// expects to write no TLS keys; the second sets the TLS flag and a certificate string and carries
// non-ASCII user and password text.
FtpSettings TwoSites() {
  FtpSettings ftp;
  ftp.sites = {{"ftp.example.jp", "anonymous", "p@ss word", 21},
               {"127.0.0.1", "ユーザー", "パス", 2121, true, "ab12cd34"}};
  return ftp;
}

TEST_F(SettingsTest, FtpSitesRoundTripWithProtectedPasswords) {
  // Save never writes the Ascii list (see the next test), so the file must already hold the same
  // value for the loaded settings to equal the saved ones.
  files.Put(kIniPath, "[FTP]\r\nAscii=txt;md\r\n");
  FtpSettings saved = TwoSites();
  saved.ascii_extensions = "txt;md";
  ASSERT_TRUE(SaveSettings(services, saved));
  const std::string ini = IniText();
  EXPECT_EQ(ini.find("p@ss word"), std::string::npos);
  EXPECT_EQ(ini.find("\x83\x70\x83\x58"), std::string::npos);  // "パス" in Shift-JIS
  // The first site's password key must carry the DPAPI: prefix that marks a protected value.
  EXPECT_NE(ini.find("PAS0=DPAPI:"), std::string::npos);
  EXPECT_NE(ini.find("HOST1=127.0.0.1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("PORT1=2121\r\n"), std::string::npos);
  EXPECT_NE(ini.find("COUNT=2\r\n"), std::string::npos);
  EXPECT_NE(ini.find("TLS1=1\r\nCERT1=ab12cd34\r\n"), std::string::npos);
  EXPECT_EQ(ini.find("TLS0"), std::string::npos) << "a plain site writes only the old keys";

  FtpSettings loaded;
  LoadSettings(services, loaded);
  EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsTest, FtpReadsOldPlainPasswordsAndRewritesThemProtected) {
  // PORT0=x is not a number, so the port falls back to 21, and PAS0 has no protection prefix, so
  // it is read as the plain password.
  files.Put(kIniPath, "[FTP]\r\nCOUNT=1\r\nHOST0=h\r\nUSER0=u\r\nPAS0=plain\r\nPORT0=x\r\n");
  FtpSettings ftp;
  LoadSettings(services, ftp);
  ASSERT_EQ(ftp.sites.size(), 1u);
  EXPECT_EQ(ftp.sites[0], (FtpSite{"h", "u", "plain", 21}));
  // With no Ascii key, the default extension list is used.
  EXPECT_EQ(ftp.ascii_extensions, "txt;html;htm;cgi;pl");

  ASSERT_TRUE(SaveSettings(services, ftp));
  // After the save, the plain password is stored protected, so its text no longer appears in the
  // file.
  EXPECT_EQ(IniText().find("plain"), std::string::npos);
  EXPECT_EQ(IniText().find("Ascii"), std::string::npos) << "the Ascii list is never written";
}

TEST_F(SettingsTest, FtpDropsTheKeysOfDeletedSitesAndCapsTheTable) {
  ASSERT_TRUE(SaveSettings(services, TwoSites()));
  FtpSettings one = TwoSites();
  // Dropping the second site must remove every key with index 1, not only lower COUNT.
  one.sites.pop_back();
  ASSERT_TRUE(SaveSettings(services, one));
  EXPECT_EQ(IniText().find("PAS1"), std::string::npos);
  EXPECT_EQ(IniText().find("HOST1"), std::string::npos);
  EXPECT_EQ(IniText().find("CERT1"), std::string::npos);

  // COUNT far above kMaxSites is clamped, so the table holds kMaxSites entries although only site
  // 0 has keys; the DPAPI: value here cannot be opened.
  files.Put(kIniPath, "[FTP]\r\nCOUNT=5000\r\nHOST0=a\r\nPAS0=DPAPI:!!broken\r\n");
  FtpSettings capped;
  LoadSettings(services, capped);
  EXPECT_EQ(capped.sites.size(), FtpSettings::kMaxSites);
  EXPECT_EQ(capped.sites[0].host, "a");
  EXPECT_EQ(capped.sites[0].password, "") << "a protected value that cannot be opened reads as empty";
}

}  // namespace
}  // namespace karvo::testing
