// installer: sets up this system from the package behind its own program image, or removes it.
#include "installer/Startup.h"

int main(int argc, char** argv)
{
    return ormel::inst::InstallerMain(argc, argv);
}
