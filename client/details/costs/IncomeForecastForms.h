#pragma once
// The income forecast: per year and kind of budget income one record of the sums for the year and the two
// that follow, calculated on the server from the kind's coefficients or typed in by hand. The register of
// one year's (or every year's) forecasts and the card of one forecast.
#include "client/forms/CardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::details {

// The year chooser: "<Все>" (0), then every year from one before the earlier of the first forecast's year
// and the current one to one after the later of the last forecast's and the current one. No forecasts:
// AMinYear and AMaxYear 0.
std::vector<std::pair<int, QString>> IncomeForecastYears(int AMinYear, int AMaxYear, int ACurrentYear);
// The coefficient IDs of a kind's list ("3, 7,12"); anything not a whole number is left out.
std::vector<int> KoefIDList(const QString& AText);
// "Сумма за 2026г." for a year, "Сумма за год" (with "+1", "+2" for the offsets) for all years.
QString IncomeSumCaption(int AYear, int AOffset);

class TIncomeForecastingCardFrm : public forms::TCardForm {
public:
    explicit TIncomeForecastingCardFrm(QWidget* AParent = nullptr);
    ~TIncomeForecastingCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Modes 1 view, 2 edit, 3 add, 7 view only; AYear is a new record's year; AOutDataSet the list's rows,
    // kept up to date after a save or a delete.
    bool Init(int ACardID, int AYear, int AMode, db::TDataSet* AOutDataSet);

    // The editors' checks: a year or a kind already forecast refused with the information; a kind without
    // the edit right refused; a kind changed on a calculated record clears the calculation after the question.
    bool YearAccepted(int AYear);
    bool CanChangeKind(int AKindID);
    // A sum typed in by hand: the record is manual and its text editable.
    void SumTyped();
    // The server's calculation shown for confirmation; "Применить" writes it.
    void CalcBtnClick();
    // The coefficients of the kind valid on 1 January of the year (IsForced: even for the same year and kind).
    void GetKoefList(bool AIsForced);
    void KoefBtnClick();
    bool Save();
    void SaveBtnClick() override;
    void EditBtnClick() override;
    void AddBtnClick() override;
    void CancelBtnClick() override;
    void DelBtnClick() override;
    void ExitBtnClick() override;
    void PrintBtnClick() override;
    // The enabled and editable state of the controls by the mode and the right on the kind.
    void EnableControls();
    // The kinds already forecast in the year (not this record's).
    std::vector<int> KindsUsed(int AYear);

    db::TDataSet* OutDataSet = nullptr;
    int CardID = 0, CardYear = 0, CardMode = 1;
    int KoefYear = 0, KoefSpID = 0;
    std::unique_ptr<TOrmelClientDataSet> KCDS; // ID, Name, Val
    // Set by the confirmation window: "Применить" chosen (a test sets it to skip the window).
    std::function<bool(double, double, double, const QString&)> ConfirmCalc;

    ui::TOrmelDataEditor *IDEdit = nullptr, *YearEdit = nullptr, *SummaEdit = nullptr, *SummaNextEdit = nullptr,
                         *SummaNextNextEdit = nullptr, *IsManualCB = nullptr, *TextSumEdit = nullptr, *PrimEdit = nullptr,
                         *SpNameEdit = nullptr, *AddDatEdit = nullptr, *AddUserEdit = nullptr, *ChangeDatEdit = nullptr,
                         *ChangeUserEdit = nullptr;
    ui::TOrmelDBLookupComboBox* SpIncomeForecastEdit = nullptr;
    QPushButton *SpBtn = nullptr, *CalcBtn = nullptr, *KoefBtn = nullptr;
    QLabel *SummaLbl = nullptr, *SummaNextLbl = nullptr, *SummaNextNextLbl = nullptr;
    QWidget *MainPanel = nullptr, *KoefPanel = nullptr;
    ui::TOrmelGrid* KoefGrid = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    void SetSumCaptions();
    void RefreshOutRow();
    std::unique_ptr<TOrmelClientDataSet> FCopy;
    std::unique_ptr<db::TDataSource> FKoefDS;
    bool FRight = false, FEnabling = false;
};

class TIncomeForecastingSpisFrm : public ui::TOrmelForm {
public:
    explicit TIncomeForecastingSpisFrm(QWidget* AParent = nullptr);
    ~TIncomeForecastingSpisFrm() override;
    // -1: the year after the current one; 0: every year.
    bool Init(int Year);
    void FillYears();
    void YearChosen(int AYear);
    void OpenCard(int AMode);
    void RefreshBtnClick();
    void RecordCount();

    db::TDataSet* CDS = nullptr; // the data module's forecasts
    int SelectedYear = 0;
    QString FilterSTR;
    QPushButton *CardBtn = nullptr, *AddBtn = nullptr, *PrintBtn = nullptr, *ExportBtn = nullptr, *RefreshBtn = nullptr;
    QComboBox* YearCombo = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusCountPanel = nullptr, *StatusFilterPanel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    bool FFirstInit = true, FColumnsApplied = false, FFilling = false;
};

} // namespace ormel::client::details
