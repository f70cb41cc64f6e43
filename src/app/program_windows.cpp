// Creation and destruction of the program's three windows in the program's order.
#include "program_windows.h"

#include "Unit2.h"
#include "Unit3.h"

namespace vavizi
{

void CreateWindows(const TForm1::Services& services)
{
  Form1 = new TForm1(services);
  AboutBox = new TAboutBox;
  AboutBox->SetMainWindow(Form1);
  Form3 = new TForm3;
  Form3->SetMainWindow(Form1);
  Form1->show();
}

void DestroyWindows()
{
  delete Form3;
  Form3 = nullptr;
  delete AboutBox;
  AboutBox = nullptr;
  delete Form1;
  Form1 = nullptr;
}

}  // namespace vavizi
