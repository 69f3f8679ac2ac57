#pragma once
// The cell painting of the main window's register views: the register-list painter with the columns
// each view passes for the painter's roles, then the "+" cells drawn as an icon where the view has it;
// and the views the server sorts.
#include "client/services/openers/ListPainters.h"

#include <functional>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client {

// The roles' columns of a view found by their fields in the view's model; -1 where the model has none.
// False for a view whose cells the register painter leaves alone.
bool MainGridPaintColumns(ui::TOrmelGridDBTableView& AView, services::TReestrPaintColumns& AColumns);
// The view draws its cells through the painters; AItem gives the register item shown at paint time.
void InstallMainGridPainting(ui::TOrmelGridDBTableView& AView, std::function<const services::TReestrMenuItem*()> AItem);

// The views whose new sorting reopens their register sorted by the server.
bool SortsOnServer(const QString& AViewName);

} // namespace ormel::client
