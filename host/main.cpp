// The entry of the Linux program: register the resources that a Windows
// build carries in its module, then start WinMain as Windows would.
#include "host/resources/Resources.h"
#include "platform/Backends.h"

int main(int argc, char** argv) {
  RegisterHostResources();
  return platform::RunWinMain(argc, argv);
}
