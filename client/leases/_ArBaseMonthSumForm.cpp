/*
 * Edits the base-month sums of a contract, one row per sum, and derives each row's period from its
 * calculation date. The constructor describes and builds the editors, then ApplyColumns sets up
 * the grid and hooks the date field of the working rows. From then on a change of that date
 * rewrites BegDat and EndDat, which the user cannot edit. CDS is the card's contract dataset, from
 * which new rows take their key, number and date; CDS_ holds the rows themselves.
 */
#include "client/leases/_ArBaseMonthSumForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ArBaseMonthSumFrm);

namespace {

using namespace forms;

// Null editors are skipped, so the list may name ones that were not built.
void SetEditable(std::initializer_list<ui::TOrmelDataEditor*> AEditors, bool AEditable)
{
    for (ui::TOrmelDataEditor* e : AEditors)
        if (e)
            e->SetReadOnly(!AEditable);
}

} // namespace

QDate BaseMonthLastDay(const QDate& ADate)
{
    // February 2024 gives the 29th and February 2100 the 28th, because the length comes from the
    // calendar for that very year.
    return QDate(ADate.year(), ADate.month(), ADate.daysInMonth());
}

T_ArBaseMonthSumFrm::T_ArBaseMonthSumFrm(QWidget* AParent)
    : TArDetailForm(
        AParent, "_ArBaseMonthSumFrm", QStringLiteral("Суммы за Базовый месяц"), "ArSum", "Tek_ArBaseMSFrm", "BaseMonthSum")
{
    using Self = T_ArBaseMonthSumFrm;
    // Static, so the description is built once and shared by all instances of the form; Build
    // receives the particular form, its panel and its data source.
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Сумма"),
                {
                    Field(ORMEL_MEMBER(ArSumDBEdit), "ArSum"),
                    DateField(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum", QStringLiteral("Дата расчета")),
                }),
            Row(QStringLiteral("Начало"),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat").ReadOnly(),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")).ReadOnly(),
                }),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AddBtn->setText(QStringLiteral("Добавить сумму"));
    DelBtn->setText(QStringLiteral("Удалить сумму"));
    Loaded();
}

void T_ArBaseMonthSumFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Суммы за Базовый месяц"),
        .Columns = {{"ArSum", QStringLiteral("Сумма"), 14}, {"ArDatSum", QStringLiteral("Дата расчета"), 10},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"DogNum", QStringLiteral("Номер"), 16}, {"DogDat", QStringLiteral("Дата"), 10}}};
    ApplyListDecl(d, *Grid, *CDS_);
    // The hook sits on the dataset field, not on the editor, and is set here because the field
    // belongs to CDS_, which the constructor does not have yet.
    if (db::TField* f = CDS_->FindField(QStringLiteral("ArDatSum")))
        f->OnChange = [this](db::TField&) { ArDatSumChanged(); };
}

void T_ArBaseMonthSumFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    // the sum and its date belong to the document that entered them; the period follows the date
    SetEditable({ArSumDBEdit, ArDatSumDBEdit}, !ViewMode(FMode) && (OwnRow() || Editing(CDS_)));
    SetEditable({BegDatDBEdit, EndDatDBEdit}, false);
}

bool T_ArBaseMonthSumFrm::CopyRowWanted(const db::TDataSet& AOld, int AOldDocID)
{
    return forms::IntOf(&AOld, "Arenda_ID") == AOldDocID;
}

void T_ArBaseMonthSumFrm::FillNewRow()
{
    // Key_ID comes from GetArDogID over the card's dataset, not from the row. The contract's
    // number and date are copied as well, so the grid's last two columns are filled as soon as the
    // row is added.
    Put(CDS_, "Key_ID", Variant(int32_t(services::GetArDogID(CDS))));
    Put(CDS_, "DogNum", CDS->FieldByName(QStringLiteral("DogNum")).Value());
    Put(CDS_, "DogDat", CDS->FieldByName(QStringLiteral("DogDat")).Value());
}

void T_ArBaseMonthSumFrm::ArDatSumChanged()
{
    const db::TField* f = CDS_->FindField(QStringLiteral("ArDatSum"));
    // Clearing the date leaves the earlier period as it was, and a row that is not in an edit
    // state is not touched.
    if (!f || f->IsNull() || !Editing(CDS_))
        return;
    // For a date of 15.02.2024 the period becomes 01.02.2024 to 29.02.2024. Writing the two fields
    // does not call this method again, since only ArDatSum carries the handler.
    const QDate d = f->AsDateTime().ToQDate();
    Put(CDS_, "BegDat", Variant(TDateTime::FromQDate(QDate(d.year(), d.month(), 1))));
    Put(CDS_, "EndDat", Variant(TDateTime::FromQDate(BaseMonthLastDay(d))));
}

// -- credits ------------------------------------------------------------------------------------------

} // namespace ormel::client::leases
