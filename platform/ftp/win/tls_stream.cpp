// TLS through SChannel for explicit FTPS (see tls_stream.h).
#include "platform/ftp/win/tls_stream.h"

#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win/wide.h"

namespace karvo::win {
namespace {

std::string StatusText(SECURITY_STATUS status) {
  char text[16];
  // The status is shown as eight hexadecimal digits after "0x", which fits in the 16-byte buffer
  // together with the terminating NUL.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
  return std::string("SChannel ") + text;
}

// Colons and spaces are dropped and a to f are upper-cased, so "ab:cd ef" and "ABCDEF" compare
// equal.
std::string Normalised(std::string_view fingerprint) {
  std::string out;
  for (char c : fingerprint) {
    if (c == ':' || c == ' ') continue;
    out += c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c;
  }
  return out;
}

WaitResult SendToken(SOCKET s, SecBuffer& token, int timeout_ms, const std::atomic<bool>& cancel) {
  WaitResult result = WaitResult::Ready;
  if (token.pvBuffer && token.cbBuffer > 0)
    result = SendAll(s, static_cast<const char*>(token.pvBuffer), token.cbBuffer, timeout_ms, cancel);
  // The token was allocated by SChannel (ISC_REQ_ALLOCATE_MEMORY), so it is freed whether or not
  // the send worked, and the pointer is cleared.
  if (token.pvBuffer) FreeContextBuffer(token.pvBuffer);
  token.pvBuffer = nullptr;
  return result;
}

// This is called only for a result other than Ready. Failed, and anything not listed, becomes a
// network failure.
TlsStream::Result FromWait(WaitResult wait) {
  switch (wait) {
    case WaitResult::Timeout: return TlsStream::Result::Timeout;
    case WaitResult::Cancelled: return TlsStream::Result::Cancelled;
    default: return TlsStream::Result::Network;
  }
}

}  // namespace

TlsStream::~TlsStream() {
  // Only what Handshake actually acquired is released.
  if (have_context_) DeleteSecurityContext(&context_);
  if (have_credentials_) FreeCredentialsHandle(&credentials_);
}

WaitResult TlsStream::ReadMore(int timeout_ms, const std::atomic<bool>& cancel, bool& closed) {
  // Each read uses a 64 KiB stack chunk. Whatever arrives is appended to incoming_, behind any
  // bytes still waiting to be decrypted.
  char chunk[64 * 1024];
  size_t received = 0;
  const WaitResult got = ReceiveSome(socket_, chunk, sizeof chunk, timeout_ms, cancel, received);
  // The end of the stream is a Ready read of zero bytes.
  closed = got == WaitResult::Ready && received == 0;
  if (got == WaitResult::Ready) incoming_.insert(incoming_.end(), chunk, chunk + received);
  return got;
}

TlsStream::Result TlsStream::Handshake(SOCKET socket, const std::string& host, const std::string& pinned_sha256,
                                       int timeout_ms, const std::atomic<bool>& cancel, std::string& detail) {
  socket_ = socket;
  SCHANNEL_CRED settings{};
  settings.dwVersion = SCHANNEL_CRED_VERSION;
  // The certificate is checked here, after the handshake, so that a pinned one can be accepted.
  settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  SECURITY_STATUS status = AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND,
                                                     nullptr, &settings, nullptr, nullptr, &credentials_, nullptr);
  if (status != SEC_E_OK) {
    detail = StatusText(status);
    return Result::Tls;
  }
  have_credentials_ = true;

  const ULONG wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                       ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                       ISC_REQ_MANUAL_CRED_VALIDATION;
  std::wstring target = Wide(host);
  // The first pass reads nothing and sends the client's opening token, since the server speaks
  // only after it.
  bool need_input = false;
  for (;;) {
    if (need_input) {
      bool closed = false;
      const WaitResult got = ReadMore(timeout_ms, cancel, closed);
      if (got != WaitResult::Ready) return FromWait(got);
      if (closed) {
        detail = "connection closed during the handshake";
        return Result::Network;
      }
    }
    // The second input buffer is where SChannel reports, as SECBUFFER_EXTRA, the bytes it did not
    // consume.
    SecBuffer in[2] = {{static_cast<ULONG>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
                       {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc in_desc{SECBUFFER_VERSION, 2, in};
    SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
    SecBufferDesc out_desc{SECBUFFER_VERSION, 1, out};
    ULONG granted = 0;
    // The first call creates the context and takes no input. Later calls continue it with the
    // bytes received so far.
    status = InitializeSecurityContextW(&credentials_, have_context_ ? &context_ : nullptr, target.data(), wanted, 0, 0,
                                        have_context_ ? &in_desc : nullptr, 0, have_context_ ? nullptr : &context_,
                                        &out_desc, &granted, nullptr);
    // The context is marked as existing as soon as it is created, so the destructor deletes it
    // even if a later step fails.
    if (!have_context_ && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) have_context_ = true;
    // Any token is sent before the status is judged, because SChannel can produce output along
    // with a failure. An empty token sends nothing.
    const WaitResult sent = SendToken(socket_, out[0], timeout_ms, cancel);
    if (sent != WaitResult::Ready) return FromWait(sent);
    // An incomplete message keeps incoming_ whole, and the next pass appends more bytes to it.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      need_input = true;
      continue;
    }
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
      detail = StatusText(status);
      return Result::Tls;
    }
    // What the handshake did not use belongs to what comes next.
    if (in[1].BufferType == SECBUFFER_EXTRA && in[1].cbBuffer > 0 && in[1].cbBuffer <= incoming_.size())
      incoming_.erase(incoming_.begin(), incoming_.end() - in[1].cbBuffer);
    else
      incoming_.clear();
    // Bytes left over after the final step stay in incoming_ and are decrypted later by Receive.
    if (status == SEC_E_OK) break;
    // Leftover bytes are fed to the next step before anything more is read from the socket.
    need_input = incoming_.empty();
  }
  // Send needs the header, trailer and maximum message sizes to lay out each record.
  status = QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
  if (status != SEC_E_OK) {
    detail = StatusText(status);
    return Result::Tls;
  }
  return CheckCertificate(host, pinned_sha256, detail);
}

TlsStream::Result TlsStream::CheckCertificate(const std::string& host, const std::string& pinned_sha256,
                                              std::string& detail) {
  PCCERT_CONTEXT certificate = nullptr;
  if (QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK || !certificate) {
    detail = "no certificate";
    return Result::Certificate;
  }
  BYTE hash[32];
  DWORD hash_size = sizeof hash;
  std::string fingerprint;
  // If hashing fails, the fingerprint stays empty and then can match no pin.
  if (CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, certificate->pbCertEncoded, certificate->cbCertEncoded,
                            hash, &hash_size)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (DWORD i = 0; i < hash_size; ++i) {
      // The result is 32 bytes as colon-separated pairs of hex digits, 95 characters in all.
      if (i) fingerprint += ':';
      fingerprint += kHex[hash[i] >> 4];
      fingerprint += kHex[hash[i] & 15];
    }
  }

  // Trusted by the system for this host name...
  bool trusted = false;
  CERT_CHAIN_PARA chain_settings{};
  chain_settings.cbSize = sizeof chain_settings;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // The certificate's own store is passed so that intermediate certificates sent by the server can
  // complete the chain.
  if (CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chain_settings, 0, nullptr,
                              &chain)) {
    std::wstring server = Wide(host);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = server.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS verdict{};
    verdict.cbSize = sizeof verdict;
    // Both the policy call and its verdict must pass. The SSL policy also checks the certificate
    // against the host name.
    trusted = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &verdict) && verdict.dwError == 0;
    if (!trusted)
      detail = "certificate not trusted (" + StatusText(static_cast<SECURITY_STATUS>(verdict.dwError)) + ")";
    CertFreeCertificateChain(chain);
  }
  CertFreeCertificateContext(certificate);
  // ...or the very certificate the user chose to trust.
  if (!trusted && !fingerprint.empty() && !pinned_sha256.empty() &&
      Normalised(pinned_sha256) == Normalised(fingerprint))
    trusted = true;
  // The pin is tried only after the system check failed and only when both strings are non-empty.
  // It is compared after normalising both sides.
  if (trusted) return Result::Ok;
  // On refusal the detail ends with the fingerprint, so it can be shown to the user and chosen for
  // pinning.
  detail += (detail.empty() ? "" : "; ") + std::string(kSha256Label) + fingerprint;
  return Result::Certificate;
}

WaitResult TlsStream::Send(const char* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel) {
  // Before the stream sizes are known, cbMaximumMessage is 0, so 16384 is used instead.
  const size_t most = sizes_.cbMaximumMessage ? sizes_.cbMaximumMessage : 16384;
  while (size > 0) {
    // Data is split into records of at most `most` bytes. For example, 40000 bytes with a 16384
    // limit go out as 16384, 16384 and 7232.
    const size_t piece = size < most ? size : most;
    // record_ holds header, plaintext and trailer back to back, and EncryptMessage works on it in
    // place.
    record_.resize(sizes_.cbHeader + piece + sizes_.cbTrailer);
    std::memcpy(record_.data() + sizes_.cbHeader, data, piece);
    SecBuffer buffers[4] = {{sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record_.data()},
                            {static_cast<ULONG>(piece), SECBUFFER_DATA, record_.data() + sizes_.cbHeader},
                            {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record_.data() + sizes_.cbHeader + piece},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    if (EncryptMessage(&context_, 0, &desc, 0) != SEC_E_OK) return WaitResult::Failed;
    // The sizes are summed after encryption because EncryptMessage may shorten the trailer.
    const size_t total = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
    const WaitResult sent = SendAll(socket_, record_.data(), total, timeout_ms, cancel);
    if (sent != WaitResult::Ready) return sent;
    data += piece;
    size -= piece;
  }
  return WaitResult::Ready;
}

WaitResult TlsStream::Receive(char* buffer, size_t size, int timeout_ms, const std::atomic<bool>& cancel,
                              size_t& received) {
  received = 0;
  for (;;) {
    // Plaintext left from an earlier record is served first, possibly over several calls when the
    // caller's buffer is small.
    if (plain_pos_ < plain_.size()) {
      received = std::min(size, plain_.size() - plain_pos_);
      std::memcpy(buffer, plain_.data() + plain_pos_, received);
      plain_pos_ += received;
      return WaitResult::Ready;
    }
    // After the end of the stream, with nothing buffered, every call returns Ready with 0.
    if (ended_) return WaitResult::Ready;
    if (!incoming_.empty()) {
      SecBuffer buffers[4] = {{static_cast<ULONG>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
      // Decryption works in place, so the plaintext points into incoming_ and must be copied out
      // before incoming_ is trimmed.
      const SECURITY_STATUS status = DecryptMessage(&context_, &desc, 0, nullptr);
      if (status == SEC_E_OK || status == SEC_I_RENEGOTIATE || status == SEC_I_CONTEXT_EXPIRED) {
        plain_.clear();
        plain_pos_ = 0;
        size_t extra = 0;
        for (const SecBuffer& b : buffers) {
          if (b.BufferType == SECBUFFER_DATA && b.pvBuffer)
            plain_.assign(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
          if (b.BufferType == SECBUFFER_EXTRA) extra = b.cbBuffer;
        }
        // Extra bytes are the start of the next record. They are kept, and everything before them
        // is erased.
        if (extra > incoming_.size()) extra = 0;
        incoming_.erase(incoming_.begin(), incoming_.end() - extra);
        // The peer's close_notify ends the stream; a renegotiation is not supported.
        if (status == SEC_I_CONTEXT_EXPIRED) ended_ = true;
        if (status == SEC_I_RENEGOTIATE) return WaitResult::Failed;
        continue;
      }
      // Incomplete data falls through to read more from the socket. Any other status fails.
      if (status != SEC_E_INCOMPLETE_MESSAGE) return WaitResult::Failed;
    }
    bool closed = false;
    const WaitResult got = ReadMore(timeout_ms, cancel, closed);
    if (got != WaitResult::Ready) return got;
    // A closed socket ends the stream, and the next pass returns whatever plaintext remains or
    // Ready with 0.
    if (closed) ended_ = true;
  }
}

void TlsStream::Shutdown(int timeout_ms, const std::atomic<bool>& cancel) {
  // Applying SCHANNEL_SHUTDOWN makes the next InitializeSecurityContextW call produce the
  // close_notify alert.
  DWORD type = SCHANNEL_SHUTDOWN;
  SecBuffer token{sizeof type, SECBUFFER_TOKEN, &type};
  SecBufferDesc token_desc{SECBUFFER_VERSION, 1, &token};
  if (ApplyControlToken(&context_, &token_desc) != SEC_E_OK) return;
  SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
  SecBufferDesc out_desc{SECBUFFER_VERSION, 1, out};
  ULONG granted = 0;
  const ULONG wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                       ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
  InitializeSecurityContextW(&credentials_, &context_, nullptr, wanted, 0, 0, nullptr, 0, nullptr, &out_desc, &granted,
                             nullptr);
  // The alert is sent once and any failure is ignored. No reply from the peer is awaited.
  SendToken(socket_, out[0], timeout_ms, cancel);
}

}  // namespace karvo::win
