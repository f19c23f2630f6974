// The entry of the Linux program: register the resources that a Windows
// build carries in its module, then read the command line as an
// xscreensaver hack or a Windows screen saver would be started.
#include "host/LinuxFrontEnd.h"
#include "host/resources/Resources.h"

int main(int argc, char** argv) {
  RegisterHostResources();
  return RunLinuxFrontEnd(argc, argv);
}
