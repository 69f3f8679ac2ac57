#pragma once
// Two modal windows of the payment-document journal's current document: the payment card (the
// document's fields, its editable state, note and register, and everything it was distributed to,
// with links to the contract, subject and claim cards) and the clarification notices that split the
// document's sum by budget code (saving them sets the document's state to 60 or 61).
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::payments {

class TUPPCardFrm : public ui::TOrmelForm {
public:
    explicit TUPPCardFrm(QWidget* AParent = nullptr);
    ~TUPPCardFrm() override;
    void Init(db::TDataSet* ACDS, int AUNPReestr, bool ACanEdit);
    // "Выполнить": the whole journal dataset saved; false (shown) when the save failed.
    bool Save();
    bool HasUnsavedChanges() const;
    // The card a double click on a column of the distribution grid opens: "Subj", "Isk" or "Arenda".
    QString DoubleClickTarget(const QString& AField) const;
    void OpenCard(const QString& ATarget);

    db::TDataSet* CDS = nullptr;
    int UNPReestr = 0;
    bool CanEditFlag = false;
    std::unique_ptr<db::TDataSet> UPPDistribCDS;

    ui::TOrmelDataEditor *DocTypeEdit = nullptr, *PlatNumEdit = nullptr, *DatEdit = nullptr, *SummaEdit = nullptr,
                         *OSummaEdit = nullptr, *KBKEdit = nullptr, *INNEdit = nullptr, *NameEdit = nullptr, *OKATOEdit = nullptr,
                         *RaiEdit = nullptr, *PrimEdit = nullptr, *PlatNaznEdit = nullptr, *DatePostEdit = nullptr,
                         *DogNumEdit = nullptr, *ArendaEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateEdit = nullptr, *ReestrEdit = nullptr;
    QLabel* KBKCaption = nullptr;
    QPushButton *StateSprBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr, *ArendaCardBtn = nullptr, *SubjCardBtn = nullptr,
                *IskCardBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    ui::TOrmelDataEditor *DSummaEdit = nullptr, *DArendaEdit = nullptr, *DDogNumEdit = nullptr, *DDogDatEdit = nullptr,
                         *DSubjEdit = nullptr, *DSubjNameEdit = nullptr, *DTypeEdit = nullptr, *DStateEdit = nullptr,
                         *DDatEdit = nullptr, *DKBKEdit = nullptr, *DPrimEdit = nullptr, *DIskEdit = nullptr,
                         *DIskDeloEdit = nullptr, *DIskDatEdit = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    std::unique_ptr<db::TDataSource> FDS, FDistribDS;
    bool FClosing = false;
};

class TUppJournalUvFrm : public ui::TOrmelForm {
public:
    explicit TUppJournalUvFrm(QWidget* AParent = nullptr);
    ~TUppJournalUvFrm() override;
    void Init(db::TDataSet* AJournalCDS);
    // "Добавить": a notice for what the notices do not cover yet ("Платеж уточнен!" when nothing is left).
    void AddClick();
    void DeleteClick();
    // "Запомнить": the checks, the document's state, the notices applied; the refusal's text, empty on success.
    QString SaveNotices();

    db::TDataSet* JournalCDS = nullptr;
    std::unique_ptr<db::TDataSet> CDS;
    QWidget* Old_Frm = nullptr;
    ui::TOrmelDataEditor *SrcSummaEdit = nullptr, *SrcDatEdit = nullptr, *SrcKBKEdit = nullptr, *NumUvEdit = nullptr,
                         *DatUvEdit = nullptr, *SummaEdit = nullptr;
    ui::TOrmelDBLookupComboBox* KBKEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;

private:
    void CanEdit();
    std::unique_ptr<db::TDataSource> FJournalDS, FDS;
};

// The notices window that is current (the data module's reference).
QWidget*& CurrentUppJournalUvFrm();

} // namespace ormel::client::payments
