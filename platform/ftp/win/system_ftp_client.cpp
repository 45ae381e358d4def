// The Winsock FTP client of the programs: each call runs the protocol on a worker thread while the
// calling thread keeps its windows working (paint, timers, the cancel button) and hands the
// session's events to the caller as they come.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ftp/ftp_client.h"
#include "platform/ftp/ftp_texts.h"
#include "platform/ftp/win/ftp_session.h"
#include "platform/win/handles.h"

namespace karvo {
namespace {

class SystemFtpClient final : public FtpClient {
 public:
  // The session's sink runs on the worker thread and only queues the record. cancel_ is declared
  // before session_, so the flag the session refers to already exists when the session is built.
  SystemFtpClient()
      : session_([this](win::FtpEventRecord record) { Post(std::move(record)); }, cancel_),
        wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

  ~SystemFtpClient() override {
    // No waiting at the end: the server learns from the closed connection.
    session_.Close();
  }

  void SetEvents(FtpEvents* events) override { events_ = events; }
  void SetMessageFilter(MessageFilter filter) override { filter_ = std::move(filter); }

  FtpResult Connect(const FtpServer& site) override {
    return Run([&] { return session_.Connect(site); });
  }
  bool Connected() const override { return session_.connected(); }
  FtpResult ChangeFolder(const std::string& path) override {
    return Run([&] { return session_.ChangeFolder(path); });
  }
  FtpResult CurrentFolder(std::string& path) override {
    return Run([&] { return session_.CurrentFolder(path); });
  }
  FtpResult SetTransferType(FtpTransferType type) override {
    return Run([&] { return session_.SetTransferType(type); });
  }
  FtpResult List(FtpListing& listing) override {
    return Run([&] { return session_.List(listing); });
  }
  FtpResult Download(const std::string& remote_name, const std::string& local_path) override {
    return Run([&] { return session_.Download(remote_name, local_path); });
  }
  FtpResult Upload(const std::string& local_path, const std::string& remote_name) override {
    return Run([&] { return session_.Upload(local_path, remote_name); });
  }
  FtpResult MakeFolder(const std::string& name) override {
    return Run([&] { return session_.Simple("MKD", name, 257); });
  }
  FtpResult RemoveFolder(const std::string& name) override {
    return Run([&] { return session_.Simple("RMD", name, 250); });
  }
  FtpResult DeleteRemoteFile(const std::string& name) override {
    return Run([&] { return session_.Simple("DELE", name, 250); });
  }
  void Quit() override {
    // With nothing open and no call running, the connection is dropped directly, without a worker
    // thread.
    if (!session_.connected() && !busy_) {
      session_.Close();
      return;
    }
    Run([&] {
      session_.Quit();
      return FtpResult{};
    });
  }
  void Cancel() override { cancel_ = true; }
  bool Busy() const override { return busy_; }

 private:
  // From the worker thread.
  void Post(win::FtpEventRecord record) {
    {
      // The mutex guards only the queue. wake_ is an auto-reset event, so several posts made
      // before the calling thread wakes collapse into one wake-up that drains them all.
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(record));
    }
    SetEvent(wake_.get());
  }

  // On the calling thread.
  void Deliver() {
    std::deque<win::FtpEventRecord> records;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping out the queue keeps the lock short, so event handlers run without holding it.
      records.swap(queue_);
    }
    // Without a receiver the drained records are discarded.
    if (!events_) return;
    for (const win::FtpEventRecord& record : records) {
      switch (record.kind) {
        case win::FtpEventRecord::Kind::Status: events_->OnFtpStatus(record.status, record.text); break;
        case win::FtpEventRecord::Kind::Trace: events_->OnFtpTrace(record.text); break;
        case win::FtpEventRecord::Kind::Progress: events_->OnFtpProgress(record.done, record.total); break;
      }
    }
  }

  FtpResult Run(const std::function<FtpResult()>& job) {
    // Messages dispatched below can call back into this client. Such a nested call finds busy_ set
    // and gets the Busy result instead of starting a second worker.
    if (busy_) {
      FtpResult busy;
      busy.error = FtpError::Busy;
      busy.message = std::string(ftp_text::kBusy);
      return busy;
    }
    busy_ = true;
    // The flag is cleared for each call, so a cancel made during an earlier call does not stop
    // this one.
    cancel_ = false;
    FtpResult result;
    // This is a manual-reset event, so it stays signalled once the job has finished.
    win::UniqueObject done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The worker writes `result` and signals `done` by reference. Both outlive it because join
    // comes before this function returns.
    std::thread worker([&] {
      result = job();
      SetEvent(done.get());
    });
    // The window keeps working while the protocol runs: messages are dispatched here, and a WM_QUIT
    // cancels the call and is posted again once it has ended.
    bool quit = false;
    WPARAM quit_code = 0;
    const HANDLE handles[] = {done.get(), wake_.get()};
    for (;;) {
      // With two handles, WAIT_OBJECT_0 means the job finished, +1 means events are queued and +2
      // means window input. MWMO_INPUTAVAILABLE also wakes for input already in the queue but not
      // yet removed.
      const DWORD woke = MsgWaitForMultipleObjectsEx(2, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      // Events are delivered on every wake-up, so status and progress appear while the job runs.
      Deliver();
      if (woke == WAIT_OBJECT_0) break;
      if (woke == WAIT_OBJECT_0 + 2) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          if (message.message == WM_QUIT) {
            quit = true;
            quit_code = message.wParam;
            cancel_ = true;
            continue;
          }
          // A message the filter claims is dropped rather than dispatched.
          if (filter_ && filter_(message.message, static_cast<uint64_t>(message.wParam))) continue;
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      } else if (woke == WAIT_FAILED) {
        // If the wait itself fails, the loop stops pumping messages and blocks until the job ends.
        WaitForSingleObject(done.get(), INFINITE);
        break;
      }
    }
    worker.join();
    // The worker may post events after the last wake-up. This final drain hands them over before
    // the result is returned.
    Deliver();
    // A failed result is also reported as a Failed status, after all the events of the call.
    if (!result && events_) events_->OnFtpStatus(FtpStatus::Failed, result.message);
    busy_ = false;
    // The WM_QUIT taken from the queue is posted again so that the outer message loop still ends.
    if (quit) PostQuitMessage(static_cast<int>(quit_code));
    return result;
  }

  FtpEvents* events_ = nullptr;
  MessageFilter filter_;
  // This is atomic because the worker reads it while the calling thread sets it.
  std::atomic<bool> cancel_{false};
  // This is read and written only on the calling thread.
  bool busy_ = false;
  win::FtpSession session_;
  win::UniqueObject wake_;
  std::mutex mutex_;
  std::deque<win::FtpEventRecord> queue_;
};

}  // namespace

std::unique_ptr<FtpClient> CreateSystemFtpClient() { return std::make_unique<SystemFtpClient>(); }

}  // namespace karvo
