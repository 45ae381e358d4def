// The guarded call into outside code (see guarded_call.h). A vectored exception handler, installed once,
// watches for fatal exceptions on guarded worker threads only (a TLS slot marks them) and ends that
// thread with a code of its own; every other thread's exceptions pass on untouched.
#include "karvo/imaging/win/guarded_call.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace karvo {
namespace {

constexpr DWORD kCrashedExit = 0xDEADC0DE;
constexpr SIZE_T kWorkerStack = SIZE_T{8} << 20;  // plug-ins written for the main thread expect a large stack

struct GuardedJob {
  std::function<int()> call;
  int value = 0;
  volatile LONG exception_code = 0;
};

DWORD g_tls_slot = TLS_OUT_OF_INDEXES;

bool Fatal(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_NONCONTINUABLE_EXCEPTION:
    case 0xC0000374:  // heap corruption
    case 0xC0000409:  // stack buffer overrun
      return true;
    default: return false;
  }
}

LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* pointers) {
  auto* job = static_cast<GuardedJob*>(TlsGetValue(g_tls_slot));
  if (!job || !Fatal(pointers->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  InterlockedExchange(&job->exception_code, static_cast<LONG>(pointers->ExceptionRecord->ExceptionCode));
  TlsSetValue(g_tls_slot, nullptr);
  ExitThread(kCrashedExit);
}

void InstallHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_tls_slot = TlsAlloc();
    AddVectoredExceptionHandler(1, GuardHandler);
  });
}

DWORD WINAPI GuardedThread(void* parameter) {
  // The thread's own reference: the job outlives a caller that stopped waiting.
  std::unique_ptr<std::shared_ptr<GuardedJob>> holder(static_cast<std::shared_ptr<GuardedJob>*>(parameter));
  GuardedJob& job = **holder;
  TlsSetValue(g_tls_slot, &job);
  job.value = job.call();
  TlsSetValue(g_tls_slot, nullptr);
  return 0;
}

}  // namespace

GuardResult RunGuarded(std::function<int()> call, DWORD timeout_ms, const std::function<void()>& on_wait) {
  InstallHandlerOnce();
  auto job = std::make_shared<GuardedJob>();
  job->call = std::move(call);
  auto* thread_reference = new std::shared_ptr<GuardedJob>(job);
  HANDLE thread =
      CreateThread(nullptr, kWorkerStack, GuardedThread, thread_reference, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    delete thread_reference;
    GuardResult result;
    result.outcome = GuardOutcome::kCrashed;
    return result;
  }
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  bool finished = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50));
    const DWORD wait = MsgWaitForMultipleObjects(1, &thread, FALSE, slice, QS_PAINT);
    if (wait == WAIT_OBJECT_0) {
      finished = true;
      break;
    }
    // Only painting goes on meanwhile: keys and commands wait for the picture.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&message);
    if (on_wait) on_wait();
  }
  GuardResult result;
  if (!finished) {
    result.outcome = GuardOutcome::kTimedOut;
  } else {
    DWORD exit_code = 0;
    GetExitCodeThread(thread, &exit_code);
    if (exit_code == kCrashedExit && job->exception_code != 0) {
      result.outcome = GuardOutcome::kCrashed;
      result.exception_code = static_cast<DWORD>(job->exception_code);
    } else {
      result.value = job->value;
    }
  }
  CloseHandle(thread);
  return result;
}

}  // namespace karvo
