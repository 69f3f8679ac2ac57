#pragma once
// "Импорт информации из аукциона/торгов": the latest held auction of the contract's main object for its
// kind and date, read from the server, and what of its result may be copied into the contract (the winner
// and the envoy as subjects, the winning sum as the planned rent, the deposit as an accrual). The dialog
// only offers; the card copies what was ticked into its pages' rows.
#include "core/DateTime.h"
#include "ui/OrmelForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::leases {

class T_DogAuctionInfoFrm : public ui::TOrmelForm {
public:
    explicit T_DogAuctionInfoFrm(QWidget* AParent = nullptr);
    ~T_DogAuctionInfoFrm() override;

    // Reads the auction again only when the object, kind or date changed since the last reading; a box is
    // offered only in an editing mode for what the contract has not got yet.
    void Init(db::TDataSet* ADogCDS, db::TDataSet* ASubjCDS, int ASubjMode, int ASumMode, int ANachPlatMode, int AMode,
        db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS);
    bool AuctionExists() const;
    void WinnerCBClick(); // the four boxes' click

    db::TDataSet* CDS = nullptr; // the auction's one row
    db::TDataSet* DogCDS = nullptr;
    bool IsNeedImport = false;
    int Mode = 0, Obj_ID = 0, ArDogType_ID = 0;
    TDateTime DogDat;
    QCheckBox *WinnerCB = nullptr, *FinalSumCB = nullptr, *AdvanceSumCB = nullptr, *EnvoyCB = nullptr;
    QLineEdit *AuctionNumEdit = nullptr, *DatEdit = nullptr, *WinnerEdit = nullptr, *FinalSumEdit = nullptr,
              *AdvanceSumEdit = nullptr, *EnvoyEdit = nullptr;
    QPushButton *OKBtn = nullptr, *CloseBtn = nullptr;

protected:
    // The dialog over its own auction row, filled by the one who makes it.
    struct TOwnRow { };
    T_DogAuctionInfoFrm(QWidget* AParent, TOwnRow);
    // The boxes offered in an editing mode for what the contract has not got yet, each ticked; then "Выполнить".
    void Offer(db::TDataSet* ASubjCDS, int ASubjMode, int ASumMode, int ANachPlatMode, db::TDataSet* ANachPlatCDS,
        db::TDataSet* ASumCDS);
    void Clear(int AMode);
    void ShowValues();

private:
    void Build();
    std::unique_ptr<TOrmelClientDataSet> FCDS;
};

// The envoy's document of the copied auction: the auctions' document field and the dialog's field.
struct TEnvoyDocField {
    const char* DocField;
    const char* Field;
};
extern const TEnvoyDocField kEnvoyDocFields[14];

// "Импорт информации из аукциона/торгов" over the auction current on the card's own auctions page: its
// winner is the last bidder marked so, with the envoy's power-of-attorney document among the auction's
// documents.
class TCopyDogAuctionInfoFrm : public T_DogAuctionInfoFrm {
public:
    explicit TCopyDogAuctionInfoFrm(QWidget* AParent = nullptr);
    ~TCopyDogAuctionInfoFrm() override;

    void Init(db::TDataSet* AAuctionCDS, db::TDataSet* ABidderCDS, int ASubjMode, int ASumMode, int ANachPlatMode, int AMode,
        db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS, db::TDataSet* ASubjCDS, db::TDataSet* AAuctionDocsCDS);

private:
    std::unique_ptr<db::TMemDataSet> FRow;
};

} // namespace ormel::client::leases
