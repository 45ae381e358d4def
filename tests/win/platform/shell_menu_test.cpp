// The shell's context menu as our layer shows it, with a menu object of the kind third-party handlers
// add (a sub-menu filled when it opens, owner-drawn items): its menu messages reach the object through
// IContextMenu3, a sub-menu opens with the keys, and the item chosen there is the command invoked.
#include "platform/win/shell_menu.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace karvo {
namespace {

// A handler's menu object: "送る" (a sub-menu it fills only when that opens) and "Plain".
class FakeHandlerMenu final : public IContextMenu3 {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IContextMenu) || IsEqualIID(iid, IID_IContextMenu2) ||
        IsEqualIID(iid, IID_IContextMenu3)) {
      *out = static_cast<IContextMenu3*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT, UINT) override {
    first_ = first;
    sub_menu = CreatePopupMenu();
    InsertMenuW(menu, index, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub_menu), L"送る");
    InsertMenuW(menu, index + 1, MF_BYPOSITION | MF_STRING, first, L"Plain");
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 3);
  }
  HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override {
    if (IS_INTRESOURCE(info->lpVerb)) invoked.push_back(LOWORD(reinterpret_cast<UINT_PTR>(info->lpVerb)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE HandleMenuMsg(UINT message, WPARAM wparam, LPARAM lparam) override {
    LRESULT ignored = 0;
    return HandleMenuMsg2(message, wparam, lparam, &ignored);
  }
  // The sub-menu's items come when it opens, as handlers fill theirs.
  HRESULT STDMETHODCALLTYPE HandleMenuMsg2(UINT message, WPARAM wparam, LPARAM, LRESULT* result) override {
    messages.push_back(message);
    if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wparam) == sub_menu && GetMenuItemCount(sub_menu) == 0) {
      AppendMenuW(sub_menu, MF_STRING, first_ + 1, L"Inner");
      AppendMenuW(sub_menu, MF_STRING, first_ + 2, L"Other");
    }
    if (result) *result = 0;
    return S_OK;
  }

  HMENU sub_menu = nullptr;
  std::vector<UINT> messages;
  std::vector<UINT> invoked;  // command offsets

 private:
  UINT first_ = 0;
};

// Drives the shown menu with the keys: down to "送る", right into it, Enter on its first item.
int key_steps = 0;
void CALLBACK PressMenuKeys(HWND, UINT, UINT_PTR, DWORD) {
  const HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  const UINT keys[] = {VK_DOWN, VK_RIGHT, VK_RETURN};
  if (key_steps >= 3) return;
  PostMessageW(menu, WM_KEYDOWN, keys[key_steps], 0);
  ++key_steps;
}

TEST(ShellContextMenu, ItsMenuMessagesReachTheHandlerSoThatSubMenusFillAndRun) {
  const HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  FakeHandlerMenu handler;
  std::unique_ptr<win::ShellContextMenu> menu = win::ShellContextMenu::Of(owner, &handler, "C:\\");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu->Menu()), 2);
  key_steps = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 150, PressMenuKeys);
  EXPECT_TRUE(menu->Track(POINT{150, 150}));
  KillTimer(nullptr, timer);
  EXPECT_NE(std::find(handler.messages.begin(), handler.messages.end(), UINT{WM_INITMENUPOPUP}),
            handler.messages.end());
  EXPECT_EQ(GetMenuItemCount(handler.sub_menu), 2) << "the sub-menu was filled when it opened";
  EXPECT_EQ(handler.invoked, std::vector<UINT>{1}) << "\"Inner\" ran";
  menu.reset();
  DestroyWindow(owner);
}

}  // namespace
}  // namespace karvo
