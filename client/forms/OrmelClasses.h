#pragma once
// Small classes the cards, detail forms and filter menus share: the run-time dataset of a card's
// detail data and the menu item that carries a saved filter.
#include "client/foundation/OrmelClientDataSet.h"

#include <QAction>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace ormel::ui {
class TOrmelCustomCardForm;
}

namespace ormel::client::forms {

// A dataset a card or detail form makes at run time for detail data: new IDs from the generator of its
// table, the current record remembered and found again, a filter switched on only by a real text.
class TOrmelCDS : public TOrmelClientDataSet {
public:
    TOrmelCDS() = default;

    QString TableName; // the table whose generator gives the new IDs
    QWidget* Frm = nullptr; // the form the dataset serves, kept for its users

    // The next value of the generator of TableName; raises naming the dataset without a table.
    int GetNewID();
    bool IsSub(); // it has a master dataset
    db::TDataSet* GetMasterCDS();
    void EditMe(); // edit, unless already editing or inserting
    void PostMe(); // the pending edits of its nested details, then its own
    void RememberRec();
    // The remembered record made current again (the record with ID 0 when none was remembered),
    // then forgotten.
    void RestoreRec();
    void SetFilter(const QString& AFilterStr);
    int MemorizedRecID() const { return FMemorizedRecID; }

private:
    int FMemorizedRecID = 0;
};

// A dataset of the data module on ASource's provider (none when ASource is null), its new IDs from
// ATableName's generator.
std::unique_ptr<TOrmelCDS> CreateOrmelCDSFrom(db::TClientDataSet* ASource, const QString& ATableName);
// The card's detail dataset of the alias, made from ASource when the card has none yet: not filled,
// saved with the card when ACanSave, freed with it. Without a card ADataSet is left as it is.
void GetCardDetailDataSet(
    TOrmelClientDataSet*& ADataSet, db::TDataSet* ASource, ui::TOrmelCustomCardForm* ACard, const QString& AAlias, bool ACanSave);
// The same as a TOrmelCDS with the table of its generator, a full copy of ASource when AFill.
void GetCardDetailOrmelCDS(TOrmelCDS*& ADataSet, db::TDataSet* ASource, const QString& ATableName,
    ui::TOrmelCustomCardForm* ACard, const QString& AAlias, bool ACanSave, bool AFill);

// A menu item of a saved filter: its register-tree item, condition and readable text. The
// "Настройка" item of a saved-filter menu keeps the handler its filter items have, so that the menu
// can be filled again the same way after the settings window.
class TSavedFilterMenuItem : public QAction {
public:
    explicit TSavedFilterMenuItem(const QString& ACaption, QObject* AParent = nullptr)
        : QAction(ACaption, AParent)
    {
    }
    int SpMenu_ID = 0;
    QString WhereSQL;
    QString FilterStr;
    std::function<void(TSavedFilterMenuItem* ASender)> OnClickEvent;
};

} // namespace ormel::client::forms
