#include "client/shell/OrmelApplication.h"
#include "core/ProcessTimeZone.h"

int main(int argc, char** argv)
{
    ormel::SetProcessTimeZone(); // before any thread reads the clock
    return ormel::client::RunOrmdesk(argc, argv);
}
