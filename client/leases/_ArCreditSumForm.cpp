/*
 * Edits the credits of a contract together with the percentage periods of each, and asks the
 * server for the sum available for a credit. Three datasets work together: CDS is the card's
 * contract, CDS_ its credits and _CDS the periods of the current credit, linked by ArCreditSum_ID.
 * AfterOpen creates and binds the periods, and OpenPeriods brings them in line whenever the
 * current credit may have changed. Changes to periods stay in the working copy until the card is
 * saved, so switching credits must not reload over them. RefreshControls and _CanEdit then open or
 * close the editors for the state reached.
 */
#include "client/leases/_ArCreditSumForm.h"
#include "client/leases/ArCardForm.h"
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

ORMEL_REGISTER_DETAIL_FORM(T_ArCreditSumFrm);

namespace {

using namespace forms;

// Expects a parent whose box layout ends with a stretch, and puts each button just before it, so
// buttons appear in the order of the calls. With the stretch alone the index is 0, with one button
// already there it is 1; the lower bound of 0 covers an empty layout.
QPushButton* NewButton(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    if (auto* l = qobject_cast<QBoxLayout*>(AParent->layout()))
        l->insertWidget(std::max(0, l->count() - 1), b); // before the stretch
    return b;
}

void SetEditable(std::initializer_list<ui::TOrmelDataEditor*> AEditors, bool AEditable)
{
    for (ui::TOrmelDataEditor* e : AEditors)
        if (e)
            e->SetReadOnly(!AEditable);
}

} // namespace

T_ArCreditSumFrm::T_ArCreditSumFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArCreditSumFrm", QStringLiteral("Зачеты"), "ArCreditSum", "Tek_ArCreditSumFrm")
{
    using Self = T_ArCreditSumFrm;
    // Both sources must exist before the Build calls that bind editors to them. Their datasets are
    // attached only in AfterOpen.
    FPeriodDS = new db::TDataSource;
    FCardDS = new db::TDataSource;
    static const TNode record = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Сумма зачета"),
                {
                    Field(ORMEL_MEMBER(SummaDBEdit), "Summa"),
                    Field(ORMEL_MEMBER(AllSummaDBEdit), "AllSumma", QStringLiteral("Сумма фактических расходов")),
                }),
            FieldWithButton(QStringLiteral("Документ"), Field(ORMEL_MEMBER(DocsDBEdit), "NDoc").ReadOnly(), ORMEL_MEMBER(DocBtn)),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, record, EditPanel, DS);

    // the periods of the current credit under it
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    // The base form has already laid out its own parts, so the new ones are placed relative to
    // BtnPanel: below it come the period grid, the period editors and the period buttons.
    PeriodGrid = new ui::TOrmelGrid(this);
    PeriodGrid->setObjectName(QStringLiteral("PeriodGrid"));
    root->insertWidget(root->indexOf(BtnPanel) + 1, PeriodGrid, 1);
    auto* periodPanel = new QWidget(this);
    periodPanel->setObjectName(QStringLiteral("PeriodPanel"));
    new QVBoxLayout(periodPanel);
    periodPanel->layout()->setContentsMargins(0, 0, 0, 0);
    static const TNode period = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Величина процента"),
                {
                    Field(ORMEL_MEMBER(PercentValDBEdit), "PercentVal"),
                    DateField(ORMEL_MEMBER(pBegDatDBEdit), "BegDat", QStringLiteral("Период: с")),
                    DateField(ORMEL_MEMBER(pEndDatDBEdit), "EndDat", QStringLiteral("по")),
                }),
            FieldWithButton(
                QStringLiteral("Документ"), Field(ORMEL_MEMBER(pDocsDBEdit), "NDoc").ReadOnly(), ORMEL_MEMBER(pDocBtn)),
            Field(ORMEL_MEMBER(pPrimDBEdit), "Prim", QStringLiteral("Примечание")),
        });
    Build(*this, period, periodPanel, FPeriodDS);
    root->insertWidget(root->indexOf(PeriodGrid) + 1, periodPanel);
    auto* periodButtons = new QWidget(this);
    auto* pl = new QHBoxLayout(periodButtons);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addStretch(1);
    AddPeriodBtn = NewButton(periodButtons, "AddPeriodBtn", QStringLiteral("Добавить период"));
    DelPeriodBtn = NewButton(periodButtons, "DelPeriodBtn", QStringLiteral("Удалить период"));
    root->insertWidget(root->indexOf(periodPanel) + 1, periodButtons);

    // the card's calculation of the sum available for the credit
    auto* cardPanel = new QWidget(this);
    new QVBoxLayout(cardPanel);
    cardPanel->layout()->setContentsMargins(0, 0, 0, 0);
    static const TNode card = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Дата расчета"),
                {
                    DateField(ORMEL_MEMBER(ArCreditSumDatDBEdit), "ArCreditSumDat"),
                    Button(ORMEL_MEMBER(CalcBtn), QStringLiteral("Расчет!")),
                    Field(ORMEL_MEMBER(ArCreditSumDBEdit), "ArCreditSum", QStringLiteral("Сумма")).ReadOnly(),
                }),
            Field(ORMEL_MEMBER(ArCreditTextSumDBEdit), "ArCreditTextSum", QStringLiteral("Расчет")).ReadOnly(),
        });
    Build(*this, card, cardPanel, FCardDS);
    // Index 0 puts the calculation above everything else in the form.
    root->insertWidget(0, cardPanel);

    AddBtn->setText(QStringLiteral("Добавить зачет"));
    DelBtn->setText(QStringLiteral("Удалить зачет"));
    QObject::connect(AddPeriodBtn, &QPushButton::clicked, this, [this] { AddPeriod(); });
    QObject::connect(DelPeriodBtn, &QPushButton::clicked, this, [this] { DelPeriod(); });
    QObject::connect(CalcBtn, &QPushButton::clicked, this, [this] { CalcBtnClick(); });
    // Shared by the credit's and the period's document buttons. The document editors are
    // read-only, so this choice is how the user sets a document here; in view mode or without a
    // row it does nothing.
    auto choose = [this](db::TDataSet* ARows) {
        if (ViewMode(FMode) || !HasRows(ARows))
            return;
        services::ChooseRowDocument(ARows, OrmelProperties().Reestr(), true);
        RefreshControls();
    };
    QObject::connect(DocBtn, &QPushButton::clicked, this, [this, choose] { choose(CDS_); });
    // _CDS is read at the click, not when the button is connected: it is still unset during
    // construction.
    QObject::connect(pDocBtn, &QPushButton::clicked, this, [this, choose] { choose(_CDS); });
    Loaded();
}

T_ArCreditSumFrm::~T_ArCreditSumFrm()
{
    // The sources were created without an owner, so the form deletes them itself.
    delete FPeriodDS;
    delete FCardDS;
}

void T_ArCreditSumFrm::ApplyColumns()
{
    static const TListDecl records {.StorageName = QStringLiteral("Зачеты"),
        .Columns = {{"Summa", QStringLiteral("Сумма зачета"), 14}, {"AllSumma", QStringLiteral("Сумма фактических расходов"), 14},
            {"NDoc", QStringLiteral("Документ"), 16}, {"DDoc", QStringLiteral("Дата документа"), 10},
            {"Prim", QStringLiteral("Примечание"), 30}}};
    ApplyListDecl(records, *Grid, *CDS_);
}

void T_ArCreditSumFrm::AfterOpen()
{
    FCardDS->SetDataSet(CDS);
    // the periods of the current credit: a working copy of their own, saved with the card in its one call
    if (!_CDS && CardFrm)
        _CDS = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("_ArCreditPeriodCDS")),
            QStringLiteral("ArCreditPeriod"), CardFrm, true, true, true, FMode, false);
    if (!_CDS) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // No credit is looked up as -1, not even the 0 used for an empty list, so the next call cannot
    // take its early return for an unchanged credit.
    FPeriodsOf = -1;
    OpenPeriods();
    FPeriodDS->SetDataSet(_CDS);
    static const TListDecl periods {.StorageName = QStringLiteral("Периоды зачета"),
        .Columns = {{"PercentVal", QStringLiteral("Величина процента"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}, {"NDoc", QStringLiteral("Документ"), 16},
            {"Prim", QStringLiteral("Примечание"), 30}}};
    PeriodGrid->ActiveView()->SetDataSet(_CDS);
    ApplyListDecl(periods, *PeriodGrid->ActiveView(), *_CDS);
}

void T_ArCreditSumFrm::FillNewRow()
{
    Put(CDS_, "Key_ID", Variant(int32_t(services::GetArDogID(CDS))));
}

void T_ArCreditSumFrm::RefreshCommands(const QString& AName)
{
    // This command also re-reads the periods for the current credit; other commands only refresh
    // the controls over the periods already there.
    if (AName == QLatin1String("_CanEdit")) {
        OpenPeriods();
        _CanEdit();
    } else
        RefreshControls();
}

void T_ArCreditSumFrm::OpenPeriods()
{
    if (!_CDS || !CDS_ || !CDS_->Active())
        return;
    auto* c = dynamic_cast<db::TClientDataSet*>(_CDS);
    // With no credits the key is 0, so the periods of the credit shown before do not stay on
    // screen.
    const int credit = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    // Repeated refreshes on the same credit stop here, which spares a server query and keeps the
    // current period row.
    if (_CDS->Active() && FPeriodsOf == credit)
        return;
    FPeriodsOf = credit;
    // unsaved periods stay until the card saves them: the other credits' are only hidden meanwhile
    if (c && c->Active() && c->ChangeCount() > 0) {
        // A period still being edited is posted first, so that its values are in the rows before
        // the filter is applied.
        if (Editing(_CDS))
            _CDS->Post();
        _CDS->SetFilter(QStringLiteral("ArCreditSum_ID = ") + QString::number(credit));
        _CDS->SetFiltered(true);
        return;
    }
    // A filter left from an earlier credit would hide the newly loaded rows, so it is switched off
    // before the query.
    _CDS->SetFiltered(false);
    services::OpenDataSetWithParam(_CDS, Variant(int32_t(credit)), QStringLiteral("ArCreditSum_ID"), true);
}

void T_ArCreditSumFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = !ViewMode(FMode);
    // A credit just appended and not yet posted counts as a record too, through the Editing test.
    const bool record = HasRows(CDS_) || Editing(CDS_);
    SetEditable({SummaDBEdit, AllSummaDBEdit, PrimDBEdit, ArCreditSumDatDBEdit}, edit && record);
    SetEditable({DocsDBEdit, ArCreditSumDBEdit, ArCreditTextSumDBEdit}, false);
    DocBtn->setEnabled(edit && record);
    CalcBtn->setEnabled(edit);
    _CanEdit();
}

// Returns true only when a period row was really appended; view mode, no current credit, no period
// dataset or no new ID gives false.
bool T_ArCreditSumFrm::AddPeriod()
{
    if (ViewMode(FMode) || !HasRows(CDS_) || !_CDS)
        return false;
    // The credit is posted before a period is attached to it, and any unfinished period is posted
    // before the cursor leaves it.
    if (Editing(CDS_))
        CDS_->Post();
    if (Editing(_CDS))
        _CDS->Post();
    const int id = services::GetGenValue(QStringLiteral("ArCreditPeriod"), true);
    // An ID of 0 means none was obtained. The test comes before Append, so no row without a key is
    // left behind.
    if (id == 0)
        return false;
    _CDS->Append();
    Put(_CDS, "ID", Variant(int32_t(id)));
    // The link that OpenPeriods filters and queries by; a period without it would belong to no
    // credit.
    Put(_CDS, "ArCreditSum_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
    _CanEdit();
    if (PercentValDBEdit->isEnabled())
        PercentValDBEdit->setFocus();
    return true;
}

void T_ArCreditSumFrm::DelPeriod()
{
    if (ViewMode(FMode) || !HasRows(_CDS))
        return;
    // Removes the row from the working copy, without asking the user. The buttons are then set
    // again, as this may have been the last period.
    _CDS->Delete();
    _CanEdit();
}

void T_ArCreditSumFrm::_CanEdit()
{
    const bool edit = !ViewMode(FMode);
    const bool record = HasRows(CDS_) || Editing(CDS_);
    const bool period = _CDS && (HasRows(_CDS) || Editing(_CDS));
    // The flag is lowered while the controls change and then put back to its former value, not
    // simply to true, so a caller that had already lowered it finds it still lowered.
    const bool was = FIsEvent;
    FIsEvent = false;
    // Period editors need a credit and a period row, adding needs only the credit, and deleting
    // needs only the period.
    SetEditable({PercentValDBEdit, pBegDatDBEdit, pEndDatDBEdit, pPrimDBEdit}, edit && record && period);
    pDocBtn->setEnabled(edit && record && period);
    AddPeriodBtn->setEnabled(edit && record);
    DelPeriodBtn->setEnabled(edit && period);
    FIsEvent = was;
}

// Asks the server for the possible credit sum on the chosen date and writes the sum and its
// explanation into the contract. The two result editors are read-only, so the figures shown there
// come from the calculation and not from typing.
void T_ArCreditSumFrm::CalcBtnClick()
{
    if (!CDS || !CDS->Active())
        return;
    const db::TField& dat = CDS->FieldByName(QStringLiteral("ArCreditSumDat"));
    if (dat.IsNull()) {
        ui::ShowWarningMsg(QStringLiteral("Необходимо указать дату расчета!"));
        return;
    }
    // the document itself, not its main contract
    Variant sum {0.0}, text {QString()}, warning {QString()}, error {QString()};
    const int r = services::Services()
                      .AppServer()
                      .Call(QStringLiteral("GetPossibleCreditSum"), int32_t(IntOf(CDS, "ID")), dat.AsDateTime(), int32_t(0), sum,
                          text, warning, error)
                      .AsInteger();
    // Any nonzero result is a failure: the error text is shown and the earlier figures stay
    // untouched.
    if (r != 0) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка выполнения операции!\r\n\r\n") + error.AsString());
        return;
    }
    // A warning does not stop the calculation; its sum and text are still stored below.
    if (!warning.AsString().isEmpty())
        ui::ShowWarningMsg(warning.AsString());
    // The contract may only be browsed at this point, so it is put into edit state before the
    // fields are written. It is not posted here.
    if (!Editing(CDS))
        CDS->Edit();
    Put(CDS, "ArCreditSum", sum);
    Put(CDS, "ArCreditTextSum", text);
}

} // namespace ormel::client::leases
