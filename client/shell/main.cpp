#include "client/shell/OrmelApplication.h"

int main(int argc, char** argv)
{
    return ormel::client::RunOrmdesk(argc, argv);
}
