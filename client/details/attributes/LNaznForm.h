#pragma once
// The land-use purposes of a land plot (T_LNaznFrm, "LNazn", "Назначения ЗУ"): dated slices, each for a
// share of the plot, classified seven ways at once (the general and regional use types, the multiplicity
// coefficient, the use types of the cadastral evaluation, of the base rent rate and of the land-tax rate,
// the average cadastral value level), with the values valid today of those that carry money. The same
// form serves a plot's card and the coefficient windows of a lease object (the object's own rows, kept
// for the contract); the rows' checks on post are the datasets' rules of "Tek_LNaznFrm".
#include "client/details/attributes/TimeSlicedForm.h"

#include <utility>

class QGroupBox;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBTreeListLookupCombo;
} // namespace ormel::ui

namespace ormel::client::details {

class T_LNaznFrm : public TTimeSlicedForm {
public:
    explicit T_LNaznFrm(QWidget* AParent = nullptr);
    ~T_LNaznFrm() override;
    static const TTimeSlicedDecl& Decl();

    // The owner and its rows without a card (a lease object's coefficient window); OldID copies another
    // record's rows in mode 4.
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int OldID, int EditMode, int Reestr);
    using TTimeSlicedForm::Init;
    // The cadastral-evaluation factor of the current row (ASpLKNaznID -1: the row's own use type) from the
    // plot's quarter; True when shown or nothing to ask.
    bool RefreshLKNaznVal(bool SmartRefresh, int ASpLKNaznID);
    // The base rent rate of every row for a zone (the zone of the object changed).
    void RefreshLZNaznVal(int ASpZonaID);
    // One zone value of the current row.
    void RefreshLZNaznVal(int ASpZonaID, int ASpLZNaznID);
    void RefreshLZNaznNlgVal(int ASpZonaID, int ASpLZNaznNlgID);
    void RefreshLZNazn1Val(int ASpZonaID, int ASpLZNazn1ID);
    // The general (regional) use type linked to a book row into the current row; a null link leaves it.
    void CopyLComNaznFromSpr(int AID, db::TDataSet* ABook);
    void CopyLOblNaznFromSpr(int AID, db::TDataSet* ABook);
    // The book's condition for the current row's links: the rows of its general and regional use types,
    // else those of none.
    QString BuildNaznLinkFilter(db::TDataSet* AList) const;
    // The general and regional use types a new row starts with: those of the latest row (by BegDat; an
    // undated row only until a dated one is met); 0 for none.
    static std::pair<int, int> LatestLinks(db::TDataSet& ARows);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The rules name the editors in their own spelling.
    void FocusEditor(const QString& AName) override;
    bool EditorVisible(const QString& AName) const override;

    // The pickers ("Выбрать из справочника").
    void actLComNaznExecute();
    void actLOblNaznExecute();
    void actLNaznExecute();
    void actLKNaznExecute();
    void actLZNaznExecute();
    void actLZNaznNlgExecute();
    void actLZNazn1Execute();

    ui::TOrmelDBLookupComboBox *LComNaznDbLEdit = nullptr, *LOblNaznDBLEdit = nullptr, *LNaznDBLEdit = nullptr,
                               *LKNaznDBLEdit = nullptr, *LZNaznDBLEdit = nullptr, *LZNaznNlgDBLEdit = nullptr,
                               *LZNazn1DBLEdit = nullptr;
    // The general and regional use types and the multiplicity coefficient as trees of their books, shown in
    // place of the lists where the constants SpLComNaznWithTree, SpLOblNaznWithTree, SpLNaznWithTree say so.
    ui::TOrmelDBTreeListLookupCombo *LComNaznDBLEditTree = nullptr, *LOblNaznDBLEditTree = nullptr, *LNaznDBLEditTree = nullptr;
    ui::TOrmelDataEditor *LNaznValDBEdit = nullptr, *LKNaznValDBEdit = nullptr, *LZNaznValDBEdit = nullptr,
                         *LZNaznNlgValDBEdit = nullptr, *LZNazn1ValDBEdit = nullptr, *AreaDBEdit = nullptr,
                         *KvartalDBEdit = nullptr, *KNumDBEdit = nullptr;
    ui::TOrmelDataEditor *DoljaUPDbEdit = nullptr, *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *PrimDBEdit = nullptr;
    QPushButton *LComNaznBtn = nullptr, *LOblNaznBtn = nullptr, *LNaznBtn = nullptr, *LKNaznBtn = nullptr, *LZNaznBtn = nullptr,
                *LZNaznNlgBtn = nullptr, *LZNazn1Btn = nullptr;
    QWidget *DoljaPanel = nullptr, *KSPanel = nullptr, *LZNaznPanel = nullptr, *LZNaznNlgPanel = nullptr, *LZNazn1Panel = nullptr;

    // The list of a classifier editor narrowed for the current row while the editor has the focus: the
    // user's rows, of the row's general and regional use types (BuildNaznLinkFilter).
    void NaznListEnter(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook);
    void NaznListExit(ui::TOrmelDBLookupComboBox* AEditor);

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void BeforeAdd() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool AddAllowed() override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("LNaznDBLEdit"); }

private:
    // The lease object the rows are kept for (the rows' master, or the owner row itself), null for a plot.
    const db::TDataSet* LeaseObject() const;
    int OwnerZona() const;
    void ZoneValue(const char* AMember, int ASpZonaID, int ANaznID, const char* ATarget);
    // A picker of a book: the choice into AField, then both links of the chosen row copied.
    void PickInto(const char* ABook, const QString& ATable, const QString& ACaption, const char* AField, bool ABothLinks);
    void Chosen(const char* AField, db::TDataSet& ABook, int AID, bool ABothLinks);
    int FPanelsReestr = -1;
    std::pair<int, int> FLinks {0, 0};
};

} // namespace ormel::client::details
