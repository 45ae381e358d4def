// The FTP protocol over Winsock, run on a worker thread: one control connection, data connections
// passive first (EPSV, PASV) with active ones (EPRT, PORT) as the fall-back, time-outs on every
// wait, cancel through a flag. Events go to a sink that the window's thread drains.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ftp/ftp_client.h"
#include "platform/ftp/ftp_reply.h"
#include "platform/ftp/win/ftp_socket.h"
#include "platform/ftp/win/tls_stream.h"

namespace karvo::win {

struct FtpEventRecord {
  enum class Kind { Status, Trace, Progress } kind = Kind::Trace;
  FtpStatus status = FtpStatus::Done;
  std::string text;
  uint64_t done = 0;
  uint64_t total = 0;
};
using FtpEventSink = std::function<void(FtpEventRecord)>;

class FtpSession {
 public:
  FtpSession(FtpEventSink sink, const std::atomic<bool>& cancel);
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  FtpResult Connect(const FtpServer& site);
  bool connected() const { return connected_.load(); }
  FtpResult ChangeFolder(const std::string& path);
  FtpResult CurrentFolder(std::string& path);
  FtpResult SetTransferType(FtpTransferType type);
  FtpResult List(FtpListing& listing);
  FtpResult Download(const std::string& remote_name, const std::string& local_path);
  FtpResult Upload(const std::string& local_path, const std::string& remote_name);
  FtpResult Simple(const char* verb, const std::string& name, int expected_code);
  void Quit();
  // Closes the connection at once, without a word to the server.
  void Close();

 private:
  struct DataChannel {
    Socket socket;
    Socket listener;
    std::unique_ptr<TlsStream> tls;  // with PROT P
    bool active = false;
    bool no_data = false;  // the server finished the command without opening a data connection
  };
  enum class Failure { None, Timeout, Lost, Cancelled, Protocol };

  // Control connection.
  FtpResult Broken(Failure failure);
  FtpResult Send(const std::string& line, const std::string& trace);
  FtpResult ReadReply(FtpReply& reply, int timeout_ms);
  FtpResult Command(const std::string& verb, const std::string& argument, FtpReply& reply);
  Failure ReadLine(std::string& line, uint64_t deadline);
  FtpResult RefusedBy(const FtpReply& reply, std::string_view text) const;

  // Data connections.
  FtpResult OpenData(DataChannel& channel);
  FtpResult OpenPassive(DataChannel& channel, bool& refused);
  FtpResult ConnectPassive(DataChannel& channel, uint16_t port, std::string_view how);
  FtpResult OpenActive(DataChannel& channel);
  FtpResult BeginTransfer(DataChannel& channel, const std::string& verb, const std::string& argument);
  FtpResult EndTransfer(DataChannel& channel);
  FtpResult StopTransfer(DataChannel& channel, WaitResult why);
  void Abort(DataChannel& channel);
  void CloseData(DataChannel& channel);
  WaitResult DataReceive(DataChannel& channel, char* buffer, size_t size, size_t& received);
  FtpResult Secure(SOCKET socket, std::unique_ptr<TlsStream>& tls);

  FtpResult ReceiveToFile(const std::string& remote_name, HANDLE file);
  FtpResult ReceiveListing(const char* verb, std::string& data);

  void Status(FtpStatus status, std::string text);
  void Trace(std::string line);
  void Progress(uint64_t done, uint64_t total, bool force);
  std::string ForDisplay(std::string_view server_bytes) const;

  FtpEventSink sink_;
  const std::atomic<bool>& user_cancel_;
  const std::atomic<bool>* cancel_;  // the user's flag, or never_ while aborting
  const std::atomic<bool> never_{false};

  FtpServer site_;
  Socket control_;
  std::unique_ptr<TlsStream> control_tls_;  // after AUTH TLS
  bool data_tls_ = false;                   // after PROT P
  NetAddress peer_;
  NetAddress local_;
  std::string input_;  // control bytes received but not yet read as lines
  std::atomic<bool> connected_{false};
  std::vector<std::string> features_;
  FtpNameEncoding encoding_ = FtpNameEncoding::Auto;
  bool type_known_ = false;
  FtpTransferType type_ = FtpTransferType::Binary;
  bool epsv_ok_ = true;
  bool pasv_ok_ = true;
  bool eprt_ok_ = true;
  bool passive_failed_ = false;
  bool mlsd_ok_ = true;
  std::vector<char> buffer_;
  uint64_t last_progress_ = 0;
};

}  // namespace karvo::win
