#pragma once
// The catalogue's rows are shared with the server, which gives its packets the same field flags.
#include "shared/catalogue/Catalogue.h"
