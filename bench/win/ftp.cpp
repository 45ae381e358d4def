// Benchmark of the FTP client: a large file downloaded and uploaded through a server on 127.0.0.1.
// bench/win/ftp.sh starts the server, times curl on the same file and computes the ratios; this
// program prints its own times. Environment: KARVO_FTP_PORT (the server, user "user", holding
// big.bin) and KARVO_FTP_OUT (a Unix folder for the downloaded copy).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/ftp/ftp_client.h"
#include "platform/win/wide.h"

namespace {

std::string Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? karvo::win::Utf8(std::wstring_view(value, length)) : std::string();
}

std::string WinePath(std::string unix_path) {
  for (char& c : unix_path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + unix_path;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  using namespace karvo;
  const std::string port = Environment(L"KARVO_FTP_PORT");
  const std::string out = Environment(L"KARVO_FTP_OUT");
  if (port.empty() || out.empty()) {
    std::fprintf(stderr, "run through bench/run ftp (bench/win/ftp.sh)\n");
    return 2;
  }
  FtpServer site;
  site.host = "127.0.0.1";
  site.port = static_cast<uint16_t>(std::stoi(port));
  site.user = "user";
  site.password = "secret";
  const std::string local = WinePath(out) + "\\karvo.bin";

  // Each direction as curl does it: connect, log in, transfer.
  auto client = CreateSystemFtpClient();
  auto start = std::chrono::steady_clock::now();
  FtpResult result = client->Connect(site);
  if (result) result = client->SetTransferType(FtpTransferType::Binary);
  if (result) result = client->Download("big.bin", local);
  const double download = Seconds(start);
  client->Quit();
  if (!result) {
    std::fprintf(stderr, "download failed: %s\n", result.message.c_str());
    return 1;
  }

  start = std::chrono::steady_clock::now();
  result = client->Connect(site);
  if (result) result = client->SetTransferType(FtpTransferType::Binary);
  if (result) result = client->Upload(local, "karvo-up.bin");
  const double upload = Seconds(start);
  client->Quit();
  DeleteFileW(win::WidePath(local).c_str());
  if (!result) {
    std::fprintf(stderr, "upload failed: %s\n", result.message.c_str());
    return 1;
  }
  std::printf("ftp_download_seconds %.3f\n", download);
  std::printf("ftp_upload_seconds %.3f\n", upload);
  return 0;
}
