#pragma once
// What the lists tied to cards share: the journals with a card of their own (applications, meetings, accounting
// documents) find their register-tree item and open the current row's card; a list embedded in a card reads the
// rows of the card's record.
#include <QString>
#include <functional>
#include <initializer_list>

namespace ormel::client::services {
struct TReestrMenuItem;
}

namespace ormel::ui {
class TOrmelCustomCardForm;
}

namespace ormel::client::forms {

class TReestrListForm;

// The item of the work name, else the item of the first of AReestrs whose query kind is AQueryKind; none shows
// AMissing (when given).
const services::TReestrMenuItem* JournalItem(
    const QString& AWorkName, std::initializer_list<int> AReestrs, int AQueryKind, const QString& AMissing);
// The card of the list's current row in mode AMode (nothing to view on an empty list): AShow makes, initialises
// and shows it for the current ID (0 for none); the record count follows when the current row changed.
void ShowJournalCard(TReestrListForm& AList, int AMode, const std::function<void(int ACurrentID)>& AShow);

// A list embedded in a card under AAlias: its rows become the card's detail dataset of the alias, made once from the
// data module's ASource (saved with the card when ASaveWithCard), and the card record's ID is bound as the parameter
// ParentCDSID, never put into the text. False when there is nothing to read again: no dataset could be made, or
// AReadID, the record last read, is the card's record still. OutID: the card record's ID.
bool BindListToCardRecord(TReestrListForm& AList, ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& ASource,
    bool ASaveWithCard, int AReadID, int& OutID);

} // namespace ormel::client::forms
