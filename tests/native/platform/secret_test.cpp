// Stored secrets: never in the clear, old plain values still read.
#include "platform/secret.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

// Reversible stand-in for the user's protector; refuses blobs it did not make.
class FakeProtector final : public SecretProtector {
 public:
  // Protect puts "blob:" before the XORed text; Unprotect refuses anything without that prefix,
  // which lets the tests see a foreign blob turned away.
  std::optional<std::string> Protect(std::string_view plain) override { return "blob:" + Flip(plain); }
  std::optional<std::string> Unprotect(std::string_view blob) override {
    if (!blob.starts_with("blob:")) return std::nullopt;
    return Flip(blob.substr(5));
  }

 private:
  // XOR with the same byte undoes itself, so one function serves both directions.
  static std::string Flip(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c ^ 0x5A);
    return out;
  }
};

TEST(Base64, RoundTripsAllLengthsAndRejectsBrokenText) {
  // Lengths 0 to 6 go through every padding case, and the three-byte string checks a NUL and bytes
  // above 0x7F.
  for (const std::string& s :
       std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar", {"\0\xFF\x10", 3}})
    EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
  EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  // Refused: a length that is no multiple of four, a character outside the alphabet, too much
  // padding, and '=' anywhere but the end.
  for (const char* bad : {"Zm9", "Zm9v!mFy", "Z===", "=m9v", "Zm=v"}) EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

TEST(StoredSecret, IsProtectedAndReadsBack) {
  FakeProtector protector;
  const std::string stored = EncodeStoredSecret(protector, "s3cret パス");
  // The stored form is "DPAPI:" followed by the protected blob, so none of the plain text may
  // show.
  EXPECT_TRUE(stored.starts_with("DPAPI:"));
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  EXPECT_EQ(DecodeStoredSecret(protector, stored), "s3cret パス");
}

TEST(StoredSecret, OldPlainValuesEmptyAndForeignBlobs) {
  FakeProtector protector;
  // A value without the prefix is taken as an older plain value; empty stays empty both ways;
  // broken Base64 after the prefix or a blob the protector refuses decodes to empty.
  EXPECT_EQ(DecodeStoredSecret(protector, "plainpass"), "plainpass");
  EXPECT_EQ(EncodeStoredSecret(protector, ""), "");
  EXPECT_EQ(DecodeStoredSecret(protector, ""), "");
  EXPECT_EQ(DecodeStoredSecret(protector, "DPAPI:not base64!"), "");
  EXPECT_EQ(DecodeStoredSecret(protector, "DPAPI:" + Base64Encode("other user's blob")), "");
}

}  // namespace
}  // namespace karvo
