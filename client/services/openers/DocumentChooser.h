#pragma once
// The documents window opened for choosing: the chosen document written into the caller's row, or
// a link dataset kept in step with the documents marked in the window; the register types a
// reference-book record applies to; and the user's land-control inspection reminders.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "db/DataSet.h"

#include <QString>
#include <vector>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

struct TChooseDocument {
    int EditMode = 2;
    db::TDataSet* Owner = nullptr;
    db::TDataSet* Master = nullptr;
    db::TDataSet* Docs = nullptr; // made a working copy of DocCDS_ when not open
    int Reestr = 0;
    bool Choose = true;
    int InitID = 0;
    QString IDField, NumberField, DateField;
    bool AutoSave = false;
    int Direction = -1;
    QString TypeField;
    db::TDataSet* Links = nullptr;
    QString LinkKeyField, LinkGenerator;
    int ForKeyID = 0;
    bool AllowSeveral = false;
    bool AsCard = false;
    bool DisableActualizationObj = false; // the caller asks for the object's state itself
};

// The chosen (main) document's ID, 0 when none; the choice record holds its number (NKar), date
// (Other) and type (Other1).
int ChooseDocument(const TChooseDocument& AArgs);
class ICard;
// ChooseDocument from a card: its mode (4 while it re-initialises counts as 2), or AEnteringMode when the
// card asks on its way into that mode, and its "Docs" detail, embedded first when the card can.
int ChooseCardDocument(ICard& ACard, TChooseDocument AArgs, int AEnteringMode = 0);
// For a row that keeps its own document reference in Docs_ID, NDoc, DDoc and DocType.
int ChooseRowDocument(db::TDataSet* ADataSet, int AReestr, bool AChoose);
// TSpTypeFrm over the register types of the query kinds; True when closed with OK.
bool ChooseReestrTypes(const std::vector<int>& AQueryKinds, bool ASeveral, db::TDataSet* AChosen, const QString& AFieldName);
// The register types marked in the window become the book row's link rows (generator
// "sysSpTypeIDList"); unmarked ones lose theirs.
void EditSprReestrTypeList(db::TDataSet* ABook, db::TDataSet* ALinks, const QString& ATableName);
// At start only with the constant zkEnabled "Y"; at start an empty list shows nothing.
void ShowZkEtapReminders(bool AAtStart);

} // namespace ormel::client::services
