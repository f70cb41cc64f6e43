// The task bar button's progress through ITaskbarList3.
#include "windows_taskbar_progress.h"

#include <utility>

namespace vavizi
{

namespace
{

constexpr ULONGLONG PERCENT_TOTAL = 100;

}  // namespace

TaskbarProgress::TaskbarProgress(std::function<HWND()> window, Connect connect)
    : m_window(std::move(window)), m_connect(std::move(connect))
{
}

TaskbarProgress::~TaskbarProgress()
{
  Clear();
  if (m_taskbar != nullptr)
    m_taskbar->Release();
  if (m_initialised_com)
    ::CoUninitialize();
}

void TaskbarProgress::Show(int percent)
{
  if (!Connected())
    return;
  const HWND window = m_window();
  if (!m_visible)
  {
    m_taskbar->SetProgressState(window, TBPF_NORMAL);
    m_visible = true;
  }
  if (percent != m_percent)
  {
    m_taskbar->SetProgressValue(window, static_cast<ULONGLONG>(percent), PERCENT_TOTAL);
    m_percent = percent;
  }
}

void TaskbarProgress::Clear()
{
  if (!m_visible)
    return;
  m_visible = false;
  m_percent = -1;
  m_taskbar->SetProgressState(m_window(), TBPF_NOPROGRESS);
}

bool TaskbarProgress::Connected()
{
  if (!m_tried)
  {
    m_tried = true;
    m_taskbar = m_connect ? m_connect() : ConnectToSystem();
  }
  return m_taskbar != nullptr;
}

ITaskbarList3* TaskbarProgress::ConnectToSystem()
{
  // Qt has set up COM on this thread already; a second initialisation in the same mode is only
  // counted, and undone when this object goes.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  m_initialised_com = SUCCEEDED(com);
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&taskbar))))
    return nullptr;
  if (FAILED(taskbar->HrInit()))
  {
    taskbar->Release();
    return nullptr;
  }
  return taskbar;
}

}  // namespace vavizi
