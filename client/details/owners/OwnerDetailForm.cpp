/*
 * Edits one right-holder row of an object together with the rows that hang on it: coefficients,
 * land-use purposes, planned payments and encumbrances. Init binds the caller's datasets, finds
 * the nested ones, hides what the user may not view and embeds a form for the rest, so its steps
 * depend on their order. After that CanEdit decides what is open for typing and is called again
 * when a document is chosen or removed. The planned-payment form can calculate one row or rebuild
 * all rows of the holder, the latter under a save point. Leaving a tab posts its rows, and the
 * final button posts whatever is still in edit before the window is accepted.
 */
#include "client/details/owners/OwnerDetailForm.h"

#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/owners/KaznaKinds.h"
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/PageRows.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::details {

namespace {

using namespace forms;

// A lookup that throws counts as "no". In FindDetails such a register is therefore searched by the
// premises' field names, not the land ones.
bool InItem(int AReestr, const char* AItem)
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AItem));
    } catch (const std::exception&) {
        return false; // a configuration without the item
    }
}

// Posts an open edit and leaves a browsing dataset alone, so callers can hand over a whole list of
// datasets without knowing which of them the user has touched.
void PostIfEditing(db::TDataSet* ADataSet)
{
    if (InEdit(ADataSet))
        ADataSet->Post();
}

// A group that holds one embedded form.
QWidget* FormDisplay(QWidget* AGroup, const char* AName)
{
    auto* display = new QWidget(AGroup);
    display->setObjectName(QString::fromLatin1(AName));
    auto* l = new QVBoxLayout(display);
    l->setContentsMargins(0, 0, 0, 0);
    // A plain group box comes without a layout, while a tab page may already have one. Qt refuses
    // a second layout on a widget, so one is made just when it is missing. EmbedIn later relies on
    // the display's own layout made above.
    if (!AGroup->layout())
        new QVBoxLayout(AGroup);
    AGroup->layout()->addWidget(display);
    return display;
}

template <class TForm> TForm* EmbedIn(QWidget* ADisplay)
{
    auto* f = new TForm(ADisplay);
    // The forms are windows by nature. With the plain widget flag the form lies inside the display
    // instead of opening as a window of its own.
    f->setWindowFlags(Qt::Widget);
    f->Embed();
    ADisplay->layout()->addWidget(f);
    return f;
}

} // namespace

// ---- the planned payment of a right holder ----

const TTimeSlicedDecl& T_OwnerArSumFrm::Decl()
{
    // the right holders' own sums; the planned-sum checks find it as the current planned-sum form
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("OwnerArSum"),
        .CurrentName = "Tek_ArSumFrm",
        .DataSetName = "_OwnerKaznaArSumCDS",
        .LandDataSetName = "_OwnerKaznaLArSumCDS",
        .Generator = QStringLiteral("ArSum"),
        .Table = QStringLiteral("NlgArSum"),
        .Caption = QStringLiteral("Суммы планируемой платы по ДОГОВОРУ"),
        .AddCaption = QStringLiteral("Добавить"),
        .DelCaption = QStringLiteral("Удалить"),
        .Grid = {.StorageName = QStringLiteral("Суммы планируемой платы собственника"),
            .Columns = {{"ArSum", QStringLiteral("Сумма ВСЕГО"), 14}, {"ArLgotSum", QStringLiteral("Сумма с учетом льгот"), 14},
                {"ArDatSum", QStringLiteral("Дата расчета"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

// Builds the row editors, adds the two calculation buttons to the panel of the add and delete
// buttons, and sets Calc, the one function through which both the single calculation and the full
// rebuild get their sums.
T_OwnerArSumFrm::T_OwnerArSumFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_OwnerArSumFrm;
    setObjectName(QStringLiteral("_ArSumFrm"));
    setWindowTitle(Decl().Caption);
    // The tree is static: it is built for the first form and reused by later ones. It may name
    // members of the class but must hold nothing that belongs to a single form.
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Сумма ВСЕГО"),
                {
                    Field(ORMEL_MEMBER(ArSumDBEdit), "ArSum"),
                    Field(ORMEL_MEMBER(ArLgotSumDBEdit), "ArLgotSum", QStringLiteral("с учетом льгот")),
                    Field(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum", QStringLiteral("дата расчета"))
                        .OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(ArTextSumDBEdit), "ArTextSum", QStringLiteral("Формула расчета")).OfKind(ui::TValueKind::vkMemo),
            Row(QStringLiteral("Период действия записи: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    BuildRows(layout);
    ArTextSumDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*ArTextSumDBEdit, QStringLiteral("Формула расчета"));
    CalcBtn = new QPushButton(QStringLiteral("Расчет!"), AddDelPanel);
    CalcBtn->setObjectName(QStringLiteral("CalcBtn"));
    AutoCalcBtn = new QPushButton(QStringLiteral("Авторасчет"), AddDelPanel);
    AutoCalcBtn->setObjectName(QStringLiteral("AutoCalcBtn"));
    if (auto* l = qobject_cast<QBoxLayout*>(AddDelPanel->layout())) {
        l->addWidget(CalcBtn);
        l->addWidget(AutoCalcBtn);
    }
    QObject::connect(CalcBtn, &QPushButton::clicked, this, [this] { CalcBtnClick(); });
    QObject::connect(AutoCalcBtn, &QPushButton::clicked, this, [this] { AutoCalcBtnClick(); });
    // The holder's key is looked up on each run, not here, so the calculation follows the current
    // row of MasterCDS. With no such row, or a closed dataset, the key passed is 0.
    Calc = [this](TDateTime ADat, services::TRentCalcResult& R) {
        const int owner = MasterCDS && MasterCDS->Active() && !MasterCDS->IsEmpty() ? IntOf(MasterCDS, "ID") : 0;
        return services::CalcArSumNLG(
            owner, R.ArSum, R.ArLgotSum, ADat, R.ArTextSum, R.ArSTextSum, R.BegDat, R.EndDat, R.ErrorText);
    };
}

namespace {

// The card is not saved from here: the window's own changes are still the caller's to take back, and the
// card's save would keep them. The user goes on without them or stops.
const QString kUnsaved = QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе расчета.\r\n"
                                        "Для более корректного расчета рекомендуем сохранить карточку и повторить расчет. "
                                        "\r\rПродолжить без сохранения?");

// True at once for a card without changes. Otherwise the answer is the number of the pressed
// button, counted from 1: 1 goes on, anything else stops the calculation.
bool GoOnUnsaved(services::ICard& ACard)
{
    return !ACard.HasUnsavedChanges()
        || ui::MessageDlgButtons(
               kUnsaved, ui::miWarning, {QStringLiteral("Продолжить без сохранения"), QStringLiteral("Отмена")}, 2)
        == 1;
}

// A missing dataset, a missing field and a null value all give the same default date, which the
// callers test with IsEmptyDate. Whether the dataset is open and has a row is for the caller to
// check first.
TDateTime DateIn(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

// A date for a row: none for an empty one nor for the open end.
Variant StoredDate(TDateTime ADate)
{
    // The limit is the year, not the exact day: 2078-12-31 is stored as it is, 2079-01-01 becomes
    // null. AutoSum uses that second date as its open end, so it does not reach the rows as a real
    // date.
    if (IsEmptyDate(ADate) || ADate.ToQDate().year() >= 2079)
        return Variant::Null();
    return Variant(ADate);
}

// The object card whose record the form's rows belong to: the land plot card for the land registers, the
// premises card otherwise; null when neither holds it.
services::ICard* OwningCard(db::TDataSet* ARecord, int AReestr)
{
    // The match is by dataset identity, not by the object's key: a card that holds the same object
    // in another dataset does not count.
    services::ICard* card
        = services::GetReestrTableNameID(AReestr) == 2 ? services::OpenCards().LandCard : services::OpenCards().AppartCard;
    return card && ARecord && static_cast<db::TDataSet*>(card->CDS()) == ARecord ? card : nullptr;
}

} // namespace

// Recalculates the current row in place for its calculation date. The results stay in an open
// edit; posting follows when the tab is left, when AutoSum starts or when the window is accepted.
void T_OwnerArSumFrm::CalcBtnClick()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::ICard* card = OwningCard(CDS, FReestr);
    if (!card) {
        ui::ShowErrorMsg(QStringLiteral("Сообщение для разработчиков!\r\nНе определен вид объекта!"));
        return;
    }
    if (!GoOnUnsaved(*card))
        return;
    // The question above is a modal window that lets other events run, so the rows are checked
    // again before one of them is read and changed.
    if (!CDS_->Active() || CDS_->IsEmpty())
        return;
    // An empty calculation date becomes today's and is written to the row before the calculation,
    // so the date shown is the one the sums were made for. It stays in the open edit even if the
    // run is then stopped.
    TDateTime dat = DateIn(CDS_, "ArDatSum");
    if (IsEmptyDate(dat)) {
        dat = TDateTime::Today();
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("ArDatSum")).SetAsDateTime(dat);
    }
    if (!MasterCDS) {
        ui::ShowWarningMsg(QStringLiteral("Режим не поддерживается!"));
        return;
    }
    services::TRentCalcResult r;
    // The inner block ends the hourglass before a message box can appear.
    bool ok = false;
    {
        services::THourGlass hourGlass;
        ok = Calc(dat, r);
    }
    if (!ok) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка расчета!\r\n") + r.ErrorText);
        return;
    }
    // Text in ErrorText has two meanings: after a failed run it is the error, after a successful
    // one it holds warnings the user may accept. The row gets its sums only after button 1.
    if (!r.ErrorText.isEmpty()
        && ui::MessageDlgButtons(QStringLiteral("В процессе расчета сгенерированы следующие предупреждения:\r\r") + r.ErrorText
                   + QStringLiteral("\r\rПродолжить?"),
               ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // The row may already be in edit, from the user's typing or from the date set above, so Edit
    // is called just when needed.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(StoredDate(r.BegDat));
    CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(StoredDate(r.EndDat));
    CDS_->FieldByName(QStringLiteral("ArSum")).SetValue(Variant(r.ArSum));
    CDS_->FieldByName(QStringLiteral("ArLgotSum")).SetValue(Variant(r.ArLgotSum));
    CDS_->FieldByName(QStringLiteral("ArTextSum")).SetValue(Variant(r.ArTextSum));
    // Marks the sums as calculated. AutoSum reads this flag to warn before it replaces sums typed
    // by hand; a row that is added by hand starts with Y from FillNewRow.
    CDS_->FieldByName(QStringLiteral("IsManual")).SetAsString(QStringLiteral("N"));
    CanEdit(false);
}

// Here a missing card is no error, unlike in CalcBtnClick: without one there are simply no unsaved
// changes to ask about, and AutoSum does its own checks.
void T_OwnerArSumFrm::AutoCalcBtnClick()
{
    if (ViewMode())
        return;
    if (services::ICard* card = OwningCard(CDS, FReestr); card && !GoOnUnsaved(*card))
        return;
    AutoSum();
}

// Replaces all payment rows of the holder with calculated ones, a new row for each step that
// WalkRentPeriods hands over. True means the whole run was written. False covers a missing right,
// the user's refusal and a failure, after which the old rows are restored from the save point.
bool T_OwnerArSumFrm::AutoSum()
{
    if (!CDS_ || !CDS_->Active() || !MasterCDS || !MasterCDS->Active() || MasterCDS->IsEmpty() || ViewMode())
        return false;
    bool perRecord = false;
    // The right is asked for the table of these rows, before anything is changed. Mode 4 is asked
    // as 3, other modes as they are.
    if (!services::CheckUserRights(CDS, FReestr, FMode == 4 ? 3 : FMode, FDecl.Table, -1, true, perRecord, false))
        return false;
    // 1900-01-01 stands for "no date" at both ends. A holder with BegDat 2020-03-01 and no EndDat
    // is walked from 2020-03-01 to 2079-01-01; one without either date from 1900-01-01 to
    // 2079-01-01.
    TDateTime start = TDateTime::EncodeDate(1900, 1, 1), end = start;
    if (const TDateTime d = DateIn(MasterCDS, "BegDat"); !IsEmptyDate(d))
        start = d;
    if (const TDateTime d = DateIn(MasterCDS, "EndDat"); !IsEmptyDate(d))
        end = d;
    if (end == TDateTime::EncodeDate(1900, 1, 1))
        end = TDateTime::EncodeDate(2079, 1, 1);
    // Must come before the save point: the user's last typed values then belong to the state a
    // failed run goes back to. If this post is refused, nothing has been changed yet.
    if (InEdit(CDS_))
        CDS_->Post();
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    // Save points exist on client datasets; -1 stands for none, and the rollback below is skipped
    // for it.
    const int savePoint = rows ? rows->SavePoint() : -1;
    // The key of the row the user stands on, to find it again after a refusal or a rollback. Null
    // when there are no rows, and then the cursor is left alone.
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    auto back = [&] {
        if (!here.IsNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    };
    auto yes = [](const QString& AText, int AIcon) {
        return ui::MessageDlgButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) == 1;
    };
    bool written = false;
    {
        services::THourGlass hourGlass;
        // The flag stays off for the whole run. The refusal inside the block and the block's end
        // both set it back to true; a new early return in between has to do the same.
        FIsEvent = false;
        try {
            // With no rows there is nothing to lose, so no question is asked and the run goes
            // straight to the calculation.
            if (!CDS_->IsEmpty()) {
                bool manual = false;
                // One hand-typed row is enough for the stronger warning. The walk still goes to
                // the end, because the flag is only gathered here and asked about afterwards.
                for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
                    manual = manual || TextOf(CDS_, "IsManual") == QLatin1String("Y");
                const QString tail
                    = QStringLiteral("Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?");
                if (!(manual ? yes(QStringLiteral("Среди сумм планируемой платы по документу присутствуют суммы с признаком "
                                                  "ручного ввода\r\n")
                              + tail,
                          ui::miWarning)
                             : yes(tail, ui::miConfirmation))) {
                    FIsEvent = true;
                    // The walk left the cursor past the last row, so the user's row is found again
                    // before the editors are refreshed.
                    back();
                    CanEdit(false);
                    return false;
                }
                // Delete acts on the current row, and the walk above ended past the last one, so
                // the cursor goes to the first row each time. The loop ends when none is left.
                while (!CDS_->IsEmpty()) {
                    CDS_->First();
                    CDS_->Delete();
                }
            }
            services::TRentStep last;
            const QString warnings = services::WalkRentPeriods(
                start, end, Calc,
                [&](services::TRentStep& AStep) {
                    // The row is added the same way as by the button. If the dataset is not in
                    // insert afterwards, the add was refused, and the values below must not go
                    // into some other row; the exception stops the whole run.
                    AddBtnClick();
                    if (CDS_->State() != db::dsInsert)
                        throw EAbort();
                    CDS_->FieldByName(QStringLiteral("ArDatSum")).SetAsDateTime(AStep.Dat);
                    // The period comes from the step, not from its Result: the walk decides where
                    // one row ends and the next begins, while the sums and the formula text come
                    // from the calculation.
                    CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(StoredDate(AStep.Begin));
                    CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(StoredDate(AStep.End));
                    CDS_->FieldByName(QStringLiteral("ArSum")).SetValue(Variant(AStep.Result.ArSum));
                    CDS_->FieldByName(QStringLiteral("ArLgotSum")).SetValue(Variant(AStep.Result.ArLgotSum));
                    CDS_->FieldByName(QStringLiteral("ArTextSum")).SetValue(Variant(AStep.Result.ArTextSum));
                    // FillNewRow marks a new row as typed by hand, so the calculated one has to be
                    // marked N over it.
                    CDS_->FieldByName(QStringLiteral("IsManual")).SetAsString(QStringLiteral("N"));
                    CDS_->Post();
                },
                last);
            // The rows are already posted when the warnings are shown. The call returns nothing
            // that is looked at, so a stop can come only as an exception, which leads to the
            // rollback. That is why "written" is set after it and not before.
            services::ContinueAfterRentWarnings(warnings);
            written = true;
        } catch (const std::exception& e) {
            // The text is taken first, since the steps below work on the dataset and the user sees
            // the message only when the old rows are back.
            const QString message = services::RentRunFailure(e);
            // A half-filled new row is dropped before the save point is restored, so that the
            // rollback starts from a browsing dataset.
            if (InEdit(CDS_))
                CDS_->Cancel();
            // the deleted rows come back with the rest of the run
            if (rows && savePoint >= 0)
                rows->SetSavePoint(savePoint);
            back();
            ui::ShowErrorMsg(
                QStringLiteral("Ошибка выполнения операции\r\n") + message + QStringLiteral("\r\n\r\nОперация не выполнена"));
        }
        FIsEvent = true;
    }
    CanEdit(false);
    return written;
}

// ACDS is the object's record, ACDS_ the payment rows. The holder is not passed here; the methods
// reach it through MasterCDS and check that pointer for null.
void T_OwnerArSumFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AReestr)
{
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.Mode = AMode;
    init.Reestr = AReestr;
    init.InFormDisplay = true;
    InitDetail(init);
}

// Ties the new row to its holder and gives it today's calculation date. The Y says the sums are
// typed by hand until one of the calculations writes its own.
void T_OwnerArSumFrm::FillNewRow(bool)
{
    if (MasterCDS)
        CDS_->FieldByName(QStringLiteral("Owners_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
    CDS_->FieldByName(QStringLiteral("ArDatSum")).SetAsDateTime(TDateTime::Today());
    CDS_->FieldByName(QStringLiteral("IsManual")).SetAsString(QStringLiteral("Y"));
}

// The editors follow the right to the row, the two buttons follow the mode. A single calculation
// needs a row to write into; the full one makes its rows itself and stays enabled on an empty
// list.
void T_OwnerArSumFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {ArSumDBEdit, ArLgotSumDBEdit, ArDatSumDBEdit, ArTextSumDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    const bool rows = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    CalcBtn->setEnabled(!ViewMode() && rows);
    AutoCalcBtn->setEnabled(!ViewMode());
}

// ---- the right holder's window ----

T_OwnerDetailFrm::T_OwnerDetailFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
    , FInLinksDS(std::make_unique<db::TDataSource>())
    , FOutLinksDS(std::make_unique<db::TDataSource>())
{
    using Self = T_OwnerDetailFrm;
    setObjectName(QStringLiteral("_OwnerDetailFrm"));
    setWindowTitle(QStringLiteral("Собственник"));
    static const TNode top = Panel(TLayout::Form,
        {
            Row(QStringLiteral("ЮЛ/ФЛ"),
                {
                    Field(ORMEL_MEMBER(OwnerIDDBEdit), "SpOwner_ID"),
                    Field(ORMEL_MEMBER(OwnerNameDBEdit), "OwnerName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(actSprOwner), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Row(QStringLiteral("Вид собственности"),
                {
                    Field(ORMEL_MEMBER(VidSobDBLEdit), "SpVidSob_ID").List("SpVidSobCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprVidSobBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Вид права"),
                {
                    Field(ORMEL_MEMBER(HozVedDBLEdit), "SpHozVed_ID").List("SpHozVedCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprHozVedBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Доля"),
                {
                    Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up"),
                    Label(QStringLiteral("/")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down"),
                    Stretch(),
                }),
            Row(QStringLiteral("Период действия: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Custom(ORMEL_MEMBER(DocInEdit)),
            Custom(ORMEL_MEMBER(DocOutEdit)),
        });
    static const TNode pages = forms::PageControl(ORMEL_MEMBER(PageControl),
        {
            Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Показатели"), {}),
            Page(ORMEL_MEMBER(ArSumTab), QStringLiteral("Планируемая плата"), {}),
            Page(ORMEL_MEMBER(ServitudeTab), QStringLiteral("Обременения"), {}),
            Page(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"), {}),
        });
    static const TNode buttons = Panel(TLayout::Horizontal,
        {
            Stretch(),
            Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Выполнить")),
            Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Отменить")),
        });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    // Build makes the controls and fills the member pointers named in the trees, so no editor can
    // be touched before this line. FDS has no dataset yet; Init sets it, and the bound editors
    // show the row from then on.
    Build(*this, Panel(TLayout::Vertical, {top, pages, buttons}), this, FDS.get());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Only the part around the tab pages takes the spare height; the editors above and the buttons
    // below keep theirs when the window grows.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* w = box->itemAt(i)->widget(); w && w->isAncestorOf(PageControl))
                box->setStretch(i, 1);

    // Both document editors are set up alike and differ in their fields: the inclusion document is
    // kept in Docs_ID with NDoc and DDoc, the exclusion document in DocsOut_ID with NDocOut and
    // DDocOut.
    for (auto [edit, caption, field, number, date] : {std::tuple {DocInEdit, "Документ", "Docs_ID", "NDoc", "DDoc"},
             std::tuple {DocOutEdit, "Документ искл.", "DocsOut_ID", "NDocOut", "DDocOut"}}) {
        edit->SetCaption(QString::fromUtf8(caption));
        edit->NDocFieldName = QString::fromLatin1(number);
        edit->DDocFieldName = QString::fromLatin1(date);
        edit->SetDataSource(FDS.get());
        edit->SetDataField(QString::fromLatin1(field));
    }
    // The two lists of links are both keyed by Docs_ID, the exclusion one too, although the holder
    // row itself keeps that document in DocsOut_ID.
    DocInEdit->SetListSource(FInLinksDS.get(), QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
    DocOutEdit->SetListSource(FOutLinksDS.get(), QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
    DocInEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocInEditChoiceClick(); };
    DocOutEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocOutEditChoiceClick(); };
    // Removing a document changes what may be done next: with none linked the delete button must
    // go off, and CanEdit works that out again.
    DocInEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    DocOutEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    for (ui::TOrmelDocEdit* e : {DocInEdit, DocOutEdit}) {
        e->ApplyButtonOptions();
        // Several documents per holder are allowed only when the constant says Y. Without services
        // the constant is not read and the editors stay on a single document.
        e->SetMultiMode(services::HasServices()
            && services::ReadConstValue(QStringLiteral("UseMultiDocs"), QStringLiteral("N"), true) == QLatin1String("Y"));
    }
    PrimDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));

    // "Показатели": the coefficients and the land-use purposes side by side
    QWidget* koefRows = forms::PageRows(*KoefTab);
    if (!koefRows->layout())
        new QVBoxLayout(koefRows);
    koefRows->layout()->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, koefRows);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    koefRows->layout()->addWidget(Splitter);
    KoefGroupBox = new QGroupBox(QStringLiteral("Коэффициенты"), Splitter);
    KoefGroupBox->setObjectName(QStringLiteral("KoefGroupBox"));
    LNaznGroupBox = new QGroupBox(QStringLiteral("Тип использования"), Splitter);
    LNaznGroupBox->setObjectName(QStringLiteral("LNaznGroupBox"));
    Splitter->addWidget(KoefGroupBox);
    Splitter->addWidget(LNaznGroupBox);
    // Only empty places are made here. The forms themselves come in EmbedForms, because they need
    // the rows, the mode and the rights that Init brings.
    KGDFormDisplay = FormDisplay(KoefGroupBox, "KGDFormDisplay");
    LNaznGDFormDisplay = FormDisplay(LNaznGroupBox, "LNaznGDFormDisplay");
    ArSumGDFormDisplay = FormDisplay(ArSumTab, "ArSumGDFormDisplay");
    ServitudeGDFormDisplay = FormDisplay(ServitudeTab, "ServitudeGDFormDisplay");
    // the documents of the holder are those of the editors above
    PageControl->setTabVisible(PageControl->indexOf(DocTab), false);
    // Set before currentChanged is connected, so choosing the first page while the window is being
    // built does not run TabChanged.
    PageControl->setCurrentIndex(0);

    QObject::connect(actSprOwner, &QPushButton::clicked, this, [this] { actSprOwnerExecute(); });
    QObject::connect(SprVidSobBtn, &QPushButton::clicked, this, [this] { actSprVidSobExecute(); });
    QObject::connect(SprHozVedBtn, &QPushButton::clicked, this, [this] { actSprHozVedExecute(); });
    QObject::connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    // Cancel takes nothing back here. The caller learns of the refusal from the dialog's result
    // and restores its own datasets.
    QObject::connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
    if (auto* line = qobject_cast<QLineEdit*>(OwnerIDDBEdit->InnerWidget()))
        QObject::connect(line, &QLineEdit::editingFinished, this, [this, line] {
            // editingFinished comes on Enter and again when the focus leaves. The second call does
            // no harm: the accepted code then equals the stored one and the method returns early.
            if (!ViewMode() && CDS_ && !CDS_->IsEmpty() && !OwnerIDDBEdit->ReadOnly())
                OwnerIDDBEditPropertiesValidate(line->text());
        });
    // a share is typed with a comma; the right of use is listed for the object while its editor has the focus
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        // The focus lies on an editor's inner widget, so the editor's children count as the editor
        // itself.
        auto within = [](QWidget* w, QWidget* AEditor) { return w && AEditor && (w == AEditor || AEditor->isAncestorOf(w)); };
        const bool was = within(AOld, DoljaUPDbEdit) || within(AOld, DoljaDownDBEdit);
        const bool is = within(ANew, DoljaUPDbEdit) || within(ANew, DoljaDownDBEdit);
        // The separator changes on entering and on leaving the pair of share editors. Going from
        // Dolja_Up to Dolja_Down gives was and is both true, so nothing is switched in between.
        if (is && !was)
            services::SetCommaDecimalSeparator();
        else if (was && !is)
            services::RestoreDecimalSeparator();
        if (within(ANew, HozVedDBLEdit) && !within(AOld, HozVedDBLEdit)) {
            if (const auto& filter = services::LookupListHooks().SetLookupFilter)
                filter(HozVedDBLEdit, CDS, FReestr, Mode, QString());
        } else if (within(AOld, HozVedDBLEdit) && !within(ANew, HozVedDBLEdit)) {
            if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
                clear(HozVedDBLEdit);
        }
    });
    if (services::HasServices())
        try {
            db::TDataSet& reasons = services::RefBookDataSet(QStringLiteral("SpServitudeReasonCDS"));
            if (!reasons.Active())
                reasons.Open();
        } catch (const std::exception&) {
            // the encumbrances' reasons show empty
        }
    resize(900, 640);
    Loaded();
}

T_OwnerDetailFrm::~T_OwnerDetailFrm()
{
    // Must come first: deleting the child forms can move the focus, and the handler would then
    // work with editors and members of a window that is being destroyed.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // the embedded forms go latest first: each gives the data module back the current form it found
    delete _ServitudeFrm;
    delete _ArSumFrm;
    delete _LNaznFrm;
    delete _KFrm;
    // The dataset was handed in by Init and is not owned here, so the source lets go of it and the
    // bound editors have no row while the window's controls are destroyed.
    FDS->SetDataSet(nullptr);
}

// Asks for the right to view the rows of one detail table. Without services, or when the check
// throws, the answer is no, and ArrangeTabs hides that part.
bool T_OwnerDetailFrm::MayView(const char* ATable) const
{
    if (!services::HasServices())
        return false;
    bool perRecord = false;
    try {
        return services::CheckUserRights(CDS, FReestr, 1, QString::fromLatin1(ATable), -1, true, perRecord, false);
    } catch (const std::exception&) {
        return false;
    }
}

// Such a row is moved by the treasury master, not by hand. It is asked anew on each call, because
// the holder of the row can change while the window is open.
bool T_OwnerDetailFrm::TreasuryRow() const
{
    return IsMunicipalOwnerRow(CDS_);
}

// Hides the groups and tabs the user may not view; EmbedForms reads these same flags, so it has to
// run afterwards. With a right to NlgLNazn but not to NlgKoef, the first tab stays and shows just
// the land-use group.
void T_OwnerDetailFrm::ArrangeTabs()
{
    const bool koef = MayView("NlgKoef"), lnazn = MayView("NlgLNazn");
    KoefGroupBox->setVisible(koef);
    LNaznGroupBox->setVisible(lnazn);
    PageControl->setTabVisible(PageControl->indexOf(KoefTab), koef || lnazn);
    ArSumGDFormDisplay->setVisible(MayView("NlgArSum"));
    ServitudeGDFormDisplay->setVisible(MayView("Servitude"));
    // isHidden is asked, not isVisible: the window is not shown yet, and isVisible would be false
    // for all of its parts.
    PageControl->setTabVisible(PageControl->indexOf(ArSumTab), !ArSumGDFormDisplay->isHidden());
    PageControl->setTabVisible(PageControl->indexOf(ServitudeTab), !ServitudeGDFormDisplay->isHidden());
    PageControl->setVisible(koef || lnazn || !ArSumGDFormDisplay->isHidden() || !ServitudeGDFormDisplay->isHidden());
}

// Finds the four nested datasets of the holder rows and reads this holder's rows into them. A
// missing one stops Init, even if the user has no right to view it, because the search runs before
// the rights are checked.
bool T_OwnerDetailFrm::FindDetails()
{
    const bool land = InItem(FReestr, "sLand") || InItem(FReestr, "sLandTable");
    const struct {
        db::TDataSet** Target;
        QString Field;
        const char* What;
    } details[] = {
        {&_KCDS, land ? QStringLiteral("LandKoef") : QStringLiteral("AppartKoef"), "коэффициенты"},
        {&_LNaznCDS, QStringLiteral("SpLNazn_ID"), "тип использования"},
        {&_ArSumCDS, land ? QStringLiteral("LandArSum") : QStringLiteral("AppartArSum"), "планируемая плата"},
        {&_ServitudeCDS, QStringLiteral("SpServitudeReason_ID"), "обременения"},
    };
    for (const auto& d : details) {
        *d.Target = nullptr;
        // The nested dataset is known by a field it contains, so the names in the table above must
        // each fit one detail and no other.
        if (!services::FindClientDataSetByField(CDS_, *d.Target, d.Field) || !*d.Target) {
            ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных (%1)!\r\nОбратитесь к разработчикам!")
                                 .arg(QString::fromUtf8(d.What)));
            return false;
        }
        // the rows of this holder, read for it unless they hold changes
        OpenOwnerLinks(*d.Target, IntOf(CDS_, QStringLiteral("ID")));
    }
    return true;
}

// Makes a form for each group that is shown and has none yet, and binds it at once to the dataset
// FindDetails found. The destructor deletes the forms in the reverse of this order, so a new form
// needs its place in both.
void T_OwnerDetailFrm::EmbedForms()
{
    if (!KoefGroupBox->isHidden() && !_KFrm) {
        _KFrm = EmbedIn<T_KFrm>(KGDFormDisplay);
        TTimeSlicedInit init;
        init.CDS = CDS;
        init.Rows = _KCDS;
        init.Mode = Mode;
        init.Reestr = FReestr;
        init.Docs = DocsCDS;
        init.InFormDisplay = true;
        _KFrm->InitKoef(init, false, 0, 0);
    }
    if (!LNaznGroupBox->isHidden() && !_LNaznFrm) {
        _LNaznFrm = EmbedIn<T_LNaznFrm>(LNaznGDFormDisplay);
        _LNaznFrm->Init(CDS, _LNaznCDS, 0, Mode, FReestr);
        _LNaznFrm->RefreshLKNaznVal(true, -1);
    }
    if (!ArSumGDFormDisplay->isHidden() && !_ArSumFrm) {
        _ArSumFrm = EmbedIn<T_OwnerArSumFrm>(ArSumGDFormDisplay);
        _ArSumFrm->Init(CDS, _ArSumCDS, Mode, FReestr);
    }
    if (!ServitudeGDFormDisplay->isHidden() && !_ServitudeFrm) {
        _ServitudeFrm = EmbedIn<T_ServitudeFrm>(ServitudeGDFormDisplay);
        _ServitudeFrm->Init(CDS, _ServitudeCDS, true, Mode, FReestr, DocsCDS);
    }
}

// ACDS is the object's record, ACDS_ the holder rows with the cursor on the one to edit. False
// means a dataset is missing and the window is not ready to be shown. The datasets are bound
// first, then the details found, the tabs arranged, the forms embedded and the editing rights
// applied.
bool T_OwnerDetailFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocsCDS, db::TDataSet* AOwnersDocsLinkCDS,
    db::TDataSet* AOwnersDocsOutLinkCDS, int AMode, bool AIsAdd)
{
    if (!ACDS || !ACDS_)
        return false;
    Mode = AMode;
    CDS = ACDS;
    CDS_ = ACDS_;
    DocsCDS = ADocsCDS;
    OwnersDocsLinkCDS = AOwnersDocsLinkCDS;
    OwnersDocsOutLinkCDS = AOwnersDocsOutLinkCDS;
    FDS->SetDataSet(CDS_);
    FInLinksDS->SetDataSet(OwnersDocsLinkCDS);
    FOutLinksDS->SetDataSet(OwnersDocsOutLinkCDS);
    // The register comes from the object's record and must be known before FindDetails and
    // ArrangeTabs, which choose field names and check rights by it.
    FReestr = services::GetDataSetReestrID(CDS, 0);
    OrmelProperties().SetReestr(FReestr);
    OrmelProperties().Mode = Mode;
    if (!FindDetails())
        return false;
    ArrangeTabs();
    {
        services::THourGlass hg;
        EmbedForms();
    }
    // For a row just added the flag stands in for the right, so the rights are not asked; in other
    // cases CanEdit asks them.
    CanEdit(AIsAdd);
    // The list holds null for a part the user may not view, hence the check.
    for (TTimeSlicedForm* f : std::initializer_list<TTimeSlicedForm*> {_KFrm, _LNaznFrm, _ArSumFrm, _ServitudeFrm})
        if (f)
            f->CanEdit(false);
    // Page 0 may be hidden for lack of rights, so the first visible one is taken.
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->isTabVisible(i)) {
            PageControl->setCurrentIndex(i);
            break;
        }
    // Set by hand because Qt reports a change only when the index differs: if the first page was
    // current already, TabChanged has not run, and the first real change would not know which page
    // is being left.
    FTab = PageControl->currentIndex();
    return true;
}

// Works out what may be typed, chosen and removed for the current row, and is called again after
// each step that can change the answer. AfterAdd grants the right without a check, yet view mode,
// a missing row and a treasury row still lock the editors.
void T_OwnerDetailFrm::CanEdit(bool AfterAdd)
{
    const bool hasRow = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    bool allowed = AfterAdd;
    if (!allowed && hasRow && services::HasServices()) {
        try {
            services::CheckUserRights(CDS, FReestr, Mode, QStringLiteral("Owners"), -1, true, AdmWithSP, false);
            // The result that counts is this one, asked for the holder type of the row: a user may
            // have the right to some types of holders and not to others. A check that throws
            // counts as no right.
            allowed = services::CheckUserRights(CDS, FReestr, Mode, QStringLiteral("Owners"),
                IntOf(CDS_, QStringLiteral("SpOwnerType_ID")), false, AdmWithSP, false);
        } catch (const std::exception&) {
            allowed = false;
        }
    }
    const bool editable = !ViewMode() && allowed && hasRow && !TreasuryRow();
    for (ui::TOrmelDataEditor* e : {OwnerIDDBEdit, static_cast<ui::TOrmelDataEditor*>(VidSobDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(HozVedDBLEdit), BegDatDBEdit, EndDatDBEdit, DoljaUPDbEdit, DoljaDownDBEdit})
        e->SetReadOnly(!editable);
    // the treasury row keeps all but its note
    PrimDBEdit->SetReadOnly(ViewMode() || !allowed || !hasRow);
    for (ui::TOrmelDocEdit* d : {DocInEdit, DocOutEdit})
        d->SetReadOnly(!editable);
    SprVidSobBtn->setEnabled(editable);
    SprHozVedBtn->setEnabled(editable);
    SaveExitBtn->setEnabled(!ViewMode());
    // Stays enabled in view mode, where the list opens just for looking. A choice made while the
    // code editor is read-only is dropped by actSprOwnerExecute.
    actSprOwner->setEnabled(hasRow && !TreasuryRow());
    // choosing: unless a view shows no document; removing: in an edit mode, a linked document of another row
    auto linked = [&](db::TDataSet* ALinks, const char* AField) {
        // A document counts as linked if there are link rows or if the holder row names one
        // itself; either place is enough.
        return (ALinks && ALinks->Active() && !ALinks->IsEmpty()) || IntOf(CDS_, QString::fromLatin1(AField)) != 0;
    };
    const bool in = linked(OwnersDocsLinkCDS, "Docs_ID"), out = linked(OwnersDocsOutLinkCDS, "DocsOut_ID");
    // In an edit mode a document can be chosen even when none is linked. In view mode the button
    // works only with a linked document, which can then be opened: a view with in = false gives a
    // disabled button.
    DocInEdit->SetChoiceCanEnabled(hasRow && !(ViewMode() && !in));
    DocOutEdit->SetChoiceCanEnabled(hasRow && !(ViewMode() && !out));
    DocInEdit->SetDeleteCanEnabled(!ViewMode() && hasRow && !TreasuryRow() && in);
    DocOutEdit->SetDeleteCanEnabled(!ViewMode() && hasRow && !TreasuryRow() && out);
}

void T_OwnerDetailFrm::actSprOwnerExecute()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || TreasuryRow())
        return;
    // The record of the choice is shared by all lists. Without this reset, an earlier choice would
    // pass for an answer when the user closes the list without choosing.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")),
        IntOf(CDS_, QStringLiteral("SpOwner_ID")), !ViewMode(), QString(), QString());
    const services::tSprCommonRecord& c = services::SprChoice();
    if (ViewMode() || !c.Choose || OwnerIDDBEdit->ReadOnly())
        return;
    // The chosen code takes the same path as a typed one, so the refusal of the treasury holder
    // and the filling of the name apply to both.
    OwnerIDDBEditPropertiesValidate(QString::number(c.ID));
}

// Takes a typed or chosen holder code into the row. An empty code, the treasury's code, a
// non-number and an unknown code are refused, and the editor gets the old code back; the number,
// the name and the INN are written together, after all the checks.
void T_OwnerDetailFrm::OwnerIDDBEditPropertiesValidate(const QString& ACode)
{
    if (!CDS_ || CDS_->IsEmpty() || ViewMode())
        return;
    const Variant before = CDS_->FieldByName(QStringLiteral("SpOwner_ID")).Value();
    auto keepBefore = [&] {
        if (auto* line = qobject_cast<QLineEdit*>(OwnerIDDBEdit->InnerWidget()))
            line->setText(before.IsEmptyOrNull() ? QString() : before.AsString());
    };
    const QString code = ACode.trimmed();
    if (code.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Объект (субъект права/Представитель) обязательно должен быть указан!!!"));
        keepBefore();
        return;
    }
    // The comparison is made on trimmed text: " 15 " over a stored 15 changes nothing and needs no
    // lookup.
    if (!before.IsEmptyOrNull() && before.AsString() == code)
        return;
    // The treasury cannot be set as holder here, because its master also keeps the periods of the
    // holders before and after consistent. The constant OldKazna set to Y lifts this refusal.
    if (code == QString::number(KaznaOwnerOfKind(kzKazna))
        && services::ReadConstValue(QStringLiteral("OldKazna"), QStringLiteral("N"), true) != QLatin1String("Y")) {
        ui::ShowErrorMsg(QStringLiteral("Движение  объектов в казне производится с помощью соответствующего мастера (см. "
                                        "кнопку \"КАЗНА\") в нижней части экранной формы"));
        keepBefore();
        return;
    }
    QString fullName, name, inn;
    bool number = false;
    const int id = code.toInt(&number);
    // The number is checked before the lookup: "12a" fails the conversion, and the old code
    // returns without a search.
    if (!number || !services::FindUrFizByCode(code, fullName, name, inn, true)) {
        keepBefore();
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("OwnerName")).SetAsString(fullName);
    // This field is optional: FindField gives null where the rows have no such field, while the
    // two fields above must exist.
    if (db::TField* f = CDS_->FindField(QStringLiteral("OwnerINN")))
        f->SetAsString(inn);
}

void T_OwnerDetailFrm::actSprVidSobExecute()
{
    // The button's state carries the right worked out by CanEdit. It is checked here as well, so a
    // call that does not come from a click obeys it too.
    if (!SprVidSobBtn->isEnabled())
        return;
    services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpVidSobCDS")), QStringLiteral("SpVidSob"),
        QStringLiteral("Справочник видов собственности"), true, this, VidSobDBLEdit);
}

void T_OwnerDetailFrm::actSprHozVedExecute()
{
    if (!SprHozVedBtn->isEnabled())
        return;
    services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpHozVedCDS")), QStringLiteral("SpHozVed"),
        QStringLiteral("Классификатор видов права пользования"), true, this, HozVedDBLEdit);
}

namespace {

// Opens the document chooser for either editor; the callers pass the link rows and the field names
// that tell inclusion from exclusion. The holder must be filled in first, since documents are
// linked to a row with a known subject.
void ChooseOwnerDocument(T_OwnerDetailFrm& AForm, db::TDataSet* ALinks, const char* ALinkTable, const char* AIDField,
    const char* ANumberField, const char* ADateField, bool AReadOnly, bool AMulti)
{
    db::TDataSet* rows = AForm.CDS_;
    if (!rows || !rows->Active() || rows->IsEmpty() || rows->FieldByName(QStringLiteral("SpOwner_ID")).IsNull()) {
        ui::ShowErrorMsg(QStringLiteral("Не указан субъект!"));
        return;
    }
    services::TChooseDocument a;
    a.EditMode = AForm.Mode;
    a.Owner = AForm.CDS;
    a.Master = rows;
    a.Docs = AForm.DocsCDS;
    a.Reestr = AForm.Reestr();
    // In view mode or with a read-only editor, as on a treasury row, the chooser still opens, but
    // nothing can be picked for the row.
    a.Choose = !AForm.ViewMode() && !AReadOnly;
    a.IDField = QString::fromLatin1(AIDField);
    a.NumberField = QString::fromLatin1(ANumberField);
    a.DateField = QString::fromLatin1(ADateField);
    a.TypeField = QStringLiteral("DocType");
    a.Links = ALinks;
    // Link rows of both kinds point to the holder row by Owners_ID. The key generator has the name
    // of the link table, so one argument serves for it.
    a.LinkKeyField = QStringLiteral("Owners_ID");
    a.LinkGenerator = QString::fromLatin1(ALinkTable);
    a.AllowSeveral = AMulti;
    services::ChooseDocument(a);
}

} // namespace

void T_OwnerDetailFrm::DocInEditChoiceClick()
{
    ChooseOwnerDocument(
        *this, OwnersDocsLinkCDS, "OwnersDocsLink", "Docs_ID", "NDoc", "DDoc", DocInEdit->ReadOnly(), DocInEdit->MultiMode());
    // The row may have gained its first document, so the state of the choice and delete buttons is
    // worked out again.
    CanEdit(false);
}

void T_OwnerDetailFrm::DocOutEditChoiceClick()
{
    ChooseOwnerDocument(*this, OwnersDocsOutLinkCDS, "OwnersDocsOutLink", "DocsOut_ID", "NDocOut", "DDocOut",
        DocOutEdit->ReadOnly(), DocOutEdit->MultiMode());
    CanEdit(false);
}

// Posts the open edits of one tab. The page is compared by its widget and not by number, so the
// order of the tabs can change without touching this method. The first tab has two datasets.
void T_OwnerDetailFrm::PostDetails(int ATab)
{
    QWidget* page = PageControl->widget(ATab);
    if (page == KoefTab) {
        PostIfEditing(_KCDS);
        PostIfEditing(_LNaznCDS);
    } else if (page == ArSumTab)
        PostIfEditing(_ArSumCDS);
    else if (page == ServitudeTab)
        PostIfEditing(_ServitudeCDS);
}

void T_OwnerDetailFrm::TabChanged(int AIndex)
{
    // The signal tells only the new page, so FTab remembers the one being left. Its rows are
    // posted before FTab moves on.
    if (FTab >= 0 && FTab != AIndex)
        PostDetails(FTab);
    FTab = AIndex;
    QWidget* page = PageControl->widget(AIndex);
    // The first tab holds two forms, so it appears twice in the list and both are told, the
    // land-use one last. A form that was not embedded is null and is skipped.
    for (auto [tab, form] : {std::pair<QWidget*, TTimeSlicedForm*> {KoefTab, _KFrm}, {KoefTab, _LNaznFrm}, {ArSumTab, _ArSumFrm},
             {ServitudeTab, _ServitudeFrm}})
        if (tab == page && form)
            form->BecomeCurrent();
}

// Posts the holder row first, then the documents, links and details that belong to it, and closes
// the window. The changes stay in the caller's datasets; saving the card is up to the caller.
void T_OwnerDetailFrm::SaveExitBtnClick()
{
    if (ViewMode())
        return;
    // each post runs its rules: a refused one keeps the window open on it
    for (db::TDataSet* d : {CDS_, DocsCDS, OwnersDocsLinkCDS, OwnersDocsOutLinkCDS, _KCDS, _LNaznCDS, _ArSumCDS, _ServitudeCDS})
        PostIfEditing(d);
    accept();
}

} // namespace ormel::client::details
