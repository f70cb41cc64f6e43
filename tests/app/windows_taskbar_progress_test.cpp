// The task bar button's progress through a fake of the task bar's interface, which records what
// it is told: Wine's task bar draws no progress, and a test cannot read a real one.
#include "windows_taskbar_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vavizi
{
namespace
{

// Records only the progress calls, as strings in order, with the window each was for; every other
// method succeeds without doing anything.
class FakeTaskbar final : public ITaskbarList3
{
public:
  std::vector<std::string> calls;
  HWND last_window = nullptr;
  // Starts at 1 for the test's own hold on the object, so a balanced AddRef and Release leave it
  // back at 1. Release never deletes, because the fake lives on the stack.
  ULONG references = 1;

  // Refuses every interface and nulls the out pointer, so the code under test gets only what the
  // factory hands it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
  {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

  HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG done, ULONGLONG total) override
  {
    last_window = window;
    // For example, Show(7) is recorded as "value 7/100".
    calls.push_back("value " + std::to_string(done) + "/" + std::to_string(total));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG state) override
  {
    last_window = window;
    // Any state besides normal and none is recorded with its number, so an unexpected state shows
    // up in the comparison.
    calls.push_back(state == TBPF_NORMAL       ? "normal"
                    : state == TBPF_NOPROGRESS ? "none"
                                               : "state " + std::to_string(state));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override
  {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }
};

// A made-up handle that the fake never dereferences; the test only compares it with last_window.
HWND FakeWindow()
{
  return reinterpret_cast<HWND>(std::uintptr_t{0x1234});
}

TEST(TaskbarProgress, ShowsTheRunAndClearsItAtItsEnd)
{
  FakeTaskbar taskbar;
  int connections = 0;
  {
    // The factory adds a reference before handing the fake over, so the count returns to 1 only if
    // TaskbarProgress releases what it took.
    TaskbarProgress progress(FakeWindow,
                             [&]() -> ITaskbarList3*
                             {
                               ++connections;
                               taskbar.AddRef();
                               return &taskbar;
                             });
    EXPECT_TRUE(taskbar.calls.empty()) << "nothing before the first run";
    // Trace: the first Show(0) sets "normal" and then "value 0/100"; the second repeats that value
    // and adds nothing. Show(1) and Show(100) each add a value. The first Clear adds "none" and
    // the second adds nothing. Show(7) starts a new run with "normal" and "value 7/100", and
    // leaving the scope clears it with a final "none".
    progress.Show(0);
    progress.Show(0);
    progress.Show(1);
    progress.Show(100);
    progress.Clear();
    progress.Clear();
    progress.Show(7);
    EXPECT_EQ(taskbar.last_window, FakeWindow());
  }
  const std::vector<std::string> expected = {"normal",  "value 0/100", "value 1/100",
                                             "value 100/100", "none",  "normal",
                                             "value 7/100",   "none"};
  EXPECT_EQ(taskbar.calls, expected) << "each change once; a run still shown is cleared at the end";
  // The connection made at the first Show is reused after a Clear, so the factory runs once for
  // the whole object.
  EXPECT_EQ(connections, 1) << "the task bar is reached once, at the first run";
  EXPECT_EQ(taskbar.references, 1U) << "its reference is given back";
}

TEST(TaskbarProgress, WithoutATaskBarNothingHappens)
{
  // With a factory that yields null, Show and Clear must return quietly; the test passes if
  // nothing fails.
  TaskbarProgress progress(FakeWindow, [] { return nullptr; });
  progress.Show(50);
  progress.Clear();
}

// The system's own object, on a window of this process (a message-only one: the tests run
// without a display): whatever the system offers, shown and cleared without a failure.
TEST(TaskbarProgress, TheSystemsTaskBarTakesARun)
{
  // HWND_MESSAGE gives a window without any display. The one-argument constructor below reaches
  // whatever task bar the system offers.
  const HWND window = ::CreateWindowExW(0, L"STATIC", L"VAVIZI", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  {
    TaskbarProgress progress([window] { return window; });
    progress.Show(10);
    progress.Show(90);
    progress.Clear();
  }
  ::DestroyWindow(window);
}

}  // namespace
}  // namespace vavizi
