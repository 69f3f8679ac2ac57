#pragma once
// What the journals with a card of their own (applications, meetings, accounting documents) share: their
// register-tree item and the card of the current row.
#include <QString>
#include <functional>
#include <initializer_list>

namespace ormel::client::services {
struct TReestrMenuItem;
}

namespace ormel::client::forms {

class TReestrListForm;

// The item of the work name, else the item of the first of AReestrs whose query kind is AQueryKind; none shows
// AMissing.
const services::TReestrMenuItem* JournalItem(
    const QString& AWorkName, std::initializer_list<int> AReestrs, int AQueryKind, const QString& AMissing);
// The card of the list's current row in mode AMode (nothing to view on an empty list): AShow makes, initialises
// and shows it for the current ID (0 for none); the record count follows when the current row changed.
void ShowJournalCard(TReestrListForm& AList, int AMode, const std::function<void(int ACurrentID)>& AShow);

} // namespace ormel::client::forms
