/*
 * Calculates what a contract should bring in over a period and shows the result in a window of its
 * own. The editors are bound to FValues, a memory dataset with a single row for the period and the
 * results, while the contract's dataset is only read. Init must name the contract and proposes its
 * dates; each press of the calculation button then runs Calc, which checks the period, makes two
 * server calls and puts their figures into that row.
 */
#include "client/leases/CalcAPForm.h"

#include "client/services/core/Services.h"
#include "client/services/money/RentCalls.h"
#include "core/DateTime.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QCheckBox>

namespace ormel::client::leases {

using namespace forms;

namespace {

// A missing field and a null one both give the default date, which the callers test with
// IsEmptyDate.
TDateTime DateIn(const db::TDataSet& ARow, const char* AField)
{
    const db::TField* f = ARow.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

} // namespace

const TDialogDecl& TCalcAPFrm::Declaration()
{
    using Self = TCalcAPFrm;
    // Built once by a lambda called on the spot and shared by all instances.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Калькулятор расчета общей суммы планируемой платы за период (для справки)");
        c.OkCaption = QStringLiteral("Расчет");
        c.CancelCaption = QStringLiteral("Закрыть");
        c.MinWidth = 560;
        c.Body = {
            Row(QStringLiteral("Период расчета"),
                {
                    DateField(ORMEL_MEMBER(BegDatEdit), "BegDat", QStringLiteral("Дата начала периода")),
                    DateField(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("Дата окончания периода")),
                }),
            Custom(ORMEL_MEMBER(OnlySignedCB)),
            Field(ORMEL_MEMBER(SumEdit), "Sum", QStringLiteral("Общая сумма за период")),
            Field(ORMEL_MEMBER(TextSumEdit), "TextSum", QStringLiteral("Текст расчета")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(WarnStrEdit), "WarnStr", QStringLiteral("Предупреждения и ошибки")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(NachSumEdit), "NachSum", QStringLiteral("Разовые начисления за период")),
            Field(ORMEL_MEMBER(PlatSumEdit), "PlatSum", QStringLiteral("Платежи за период")),
            Field(ORMEL_MEMBER(ItogoEdit), "Itogo", QStringLiteral("ИТОГО")),
        };
        return c;
    }();
    return d;
}

TCalcAPFrm::TCalcAPFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FValues(std::make_unique<db::TMemDataSet>())
{
    setObjectName(QStringLiteral("CalcAPFrm"));
    // The declaration places this check box as a custom control, so it has to exist before
    // BuildForm runs.
    OnlySignedCB
        = new QCheckBox(QStringLiteral("Расчет по суммам актуализированных \n(подписанных)  договоров/доп.соглашений"), this);
    OnlySignedCB->setObjectName(QStringLiteral("OnlySignedCB"));
    for (const char* name : {"BegDat", "EndDat"})
        FValues->FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftDateTime);
    for (const char* name : {"Sum", "NachSum", "PlatSum", "Itogo"})
        FValues->FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftCurrency);
    for (const char* name : {"TextSum", "WarnStr"})
        FValues->FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftMemo);
    // The field definitions must be complete before this call. The one empty row is added at once
    // because everything later edits that row and never appends another.
    FValues->CreateDataSet();
    FValues->Append();
    FValues->Post();
    BuildForm();
    DS->SetDataSet(FValues.get());
    // Only the two dates and the check box remain for the user to change.
    for (ui::TOrmelDataEditor* e : {SumEdit, TextSumEdit, WarnStrEdit, NachSumEdit, PlatSumEdit, ItogoEdit})
        e->SetReadOnly(true);
}

TCalcAPFrm::~TCalcAPFrm() = default;

db::TDataSet& TCalcAPFrm::Values() const
{
    return *FValues;
}

void TCalcAPFrm::Init(db::TDataSet* ACDS, int AUNPReestr)
{
    CDS = ACDS;
    UNPReestr = AUNPReestr;
    // Runs before the check below, so figures of a previous contract vanish even when the new one
    // has no row.
    ClearResults();
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // A contract without an end date is proposed with its planned one.
    const TDateTime end = IsEmptyDate(DateIn(*CDS, "EndDat")) ? DateIn(*CDS, "PlanEndDat") : DateIn(*CDS, "EndDat");
    FValues->Edit();
    const auto put = [&](const char* AField, TDateTime ADate) {
        db::TField& f = FValues->FieldByName(QString::fromLatin1(AField));
        // An empty date clears the field, otherwise the date of the contract shown before would
        // remain.
        if (IsEmptyDate(ADate))
            f.Clear();
        else
            f.SetAsDateTime(ADate);
    };
    put("BegDat", DateIn(*CDS, "BegDat"));
    put("EndDat", end);
    FValues->Post();
}

// The period is kept. A row already in edit is not opened again, and the Post at the end then
// stores the dates typed into it as well.
void TCalcAPFrm::ClearResults()
{
    if (FValues->State() == db::dsBrowse)
        FValues->Edit();
    for (const char* name : {"Sum", "NachSum", "PlatSum", "Itogo", "TextSum", "WarnStr"})
        FValues->FieldByName(QString::fromLatin1(name)).Clear();
    FValues->Post();
}

bool TCalcAPFrm::OkBtnClick()
{
    Calc();
    return false;
}

bool TCalcAPFrm::Calc()
{
    // Brings a date still being typed into the row, from which the period is read below.
    for (ui::TOrmelDataEditor* e : {BegDatEdit, EndDatEdit})
        e->FinishEditing();
    // Cleared before the checks, so a refused period never stands beside the results of an earlier
    // one.
    ClearResults();
    TDateTime beg = DateIn(*FValues, "BegDat"), end = DateIn(*FValues, "EndDat");
    const auto refuse = [](ui::TOrmelDataEditor* AEditor, const QString& AText) {
        ui::ShowWarningMsg(AText);
        AEditor->setFocus();
        return false;
    };
    if (IsEmptyDate(beg))
        return refuse(BegDatEdit, QStringLiteral("Дата начала периода расчета обязательно должна быть заполнена!"));
    if (IsEmptyDate(end))
        return refuse(EndDatEdit, QStringLiteral("Дата окончания периода расчета обязательно должна быть заполнена!"));
    // Equal dates pass, which allows a period of a single day.
    if (beg > end)
        return refuse(EndDatEdit, QStringLiteral("Дата начала должна быть ранее даты окончания!"));
    // Without a contract row nothing is calculated, and no message is shown.
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    const int id = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    Currency sum, nach, plat;
    QString text, warnings;
    {
        // The inner block limits the hourglass to the two server calls.
        services::THourGlass hg;
        services::CalcLFullNachPerSum(id, true, OnlySignedCB->isChecked(), beg, end, sum, text, warnings);
        // Comes second on purpose: it takes beg and end as the first call left them, so all the
        // figures cover the same period.
        services::GetLArCalcInfoSum(UNPReestr, id, 0, beg, end, nach, plat);
    }
    // the dates the server settled on are shown; the contract keeps its own
    FValues->Edit();
    const auto put
        = [&](const char* AField, const Variant& AValue) { FValues->FieldByName(QString::fromLatin1(AField)).SetValue(AValue); };
    // If a date comes back empty, the one the user entered stays in the window.
    if (!IsEmptyDate(beg))
        put("BegDat", Variant(beg));
    if (!IsEmptyDate(end))
        put("EndDat", Variant(end));
    put("Sum", Variant(sum));
    put("TextSum", Variant(text));
    put("WarnStr", Variant(warnings));
    put("NachSum", Variant(nach));
    put("PlatSum", Variant(plat));
    // Planned rent plus one-time accruals less payments: 120 000 + 5 000 - 100 000 leaves 25 000.
    // A negative total means that more was paid than charged.
    put("Itogo", Variant(sum + nach - plat));
    FValues->Post();
    return true;
}

} // namespace ormel::client::leases
