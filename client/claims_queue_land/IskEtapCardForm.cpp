/*
 * Runs the list of a claim's stages inside the claim card, with the two modal windows that add a
 * stage and move one to a later date. Init receives the claim (CDS), its stages (CDS_) and the
 * participants, finds the book IDs the list acts on and binds the grid and editors; _CanEdit then
 * derives the controls' state from the mode and the current rows, and the commands call it again
 * after a change. The windows edit a one-row data set in memory, from which the stage rows are
 * written. Dates travel as whole day numbers and IDs as integers, with 0 for none in both.
 */
#include "client/claims_queue_land/IskEtapCardForm.h"

#include "client/claims_queue_land/ClaimStages.h"
#include "client/claims_queue_land/IskCardForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::claims {

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// An open stage of this type is never closed by a stage added after it.
constexpr int kNeverClosedEtapType = 3;
// The direction a stage's new document gets.
constexpr int kStageDocDirection = 9;

// Null, empty and whitespace-only text all count as no value, so a handler can test an editor's
// input before calling AsInteger or AsDateTime on it. A numeric 0 does count as a value here.
bool NoValue(const Variant& AValue)
{
    return AValue.IsNull() || AValue.IsEmpty() || (AValue.Type() == VarType::String && AValue.AsString().trimmed().isEmpty());
}

// Returns the date with its time of day dropped, so that two days compare equal whatever their
// hours. A missing field and a null both give 0, which the callers read as "no date".
double DayOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsDateTime().DateOf().Value() : 0;
}

QString DateText(double ADay)
{
    return TDateTime(ADay).ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Leaves a row that is already being edited or inserted in its state, so a handler can write a
// second field while the user's own edit is still pending. A null data set is ignored.
void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// Returns the book itself, positioned on the row, not a copy: the next search in the same book
// moves it, so the fields must be read before that. ID 0, a closed book and an unknown ID all give
// null.
db::TDataSet* BookRow(const char* ABook, int AID)
{
    db::TDataSet* book = forms::ResolveList(QString::fromLatin1(ABook));
    return book && book->Active() && AID != 0 && book->Locate(QStringLiteral("ID"), Variant(int32_t(AID))) ? book : nullptr;
}

// Finds a row by its fixed WorkName, as IDs differ between databases while the code needs to
// recognise certain rows. 0 means the book is closed or has no such row, so a caller must rule out
// 0 before comparing IDs with the result.
int BookIDByWorkName(const char* ABook, const char* AWorkName)
{
    db::TDataSet* book = forms::ResolveList(QString::fromLatin1(ABook));
    if (!book || !book->Active())
        return 0;
    const Variant id = services::GetSprIDByField(book, QString::fromLatin1(AWorkName), QStringLiteral("WorkName"));
    return id.IsEmptyOrNull() ? 0 : id.AsInteger();
}

// Copies the book into memory in one pass, which leaves the book's cursor at its end. Sequence and
// Period are optional columns and become 0 when the book lacks them.
std::vector<TStageType> StageTypes()
{
    std::vector<TStageType> types;
    if (db::TDataSet* book = forms::ResolveList(QStringLiteral("SpIskEtapCDS")); book && book->Active())
        for (book->First(); !book->Eof(); book->Next())
            types.push_back({IntOf(book, "ID"), book->FindField(QStringLiteral("Sequence")) ? IntOf(book, "Sequence") : 0,
                book->FindField(QStringLiteral("Period")) ? IntOf(book, "Period") : 0});
    return types;
}

// 0 stands for an unknown type as well as for a type without a period; neither case is told apart
// by ProposedEnd.
int PeriodOf(int AEtapTypeID)
{
    db::TDataSet* type = BookRow("SpIskEtapCDS", AEtapTypeID);
    return type && type->FindField(QStringLiteral("Period")) ? IntOf(type, "Period") : 0;
}

// The end a type's period gives from AStart; 0 when none or when the user keeps the end AEnd there is.
double ProposedEnd(int AEtapTypeID, double AStart, double AEnd)
{
    // Without a start there is nothing to count a period from, and the client's configuration can
    // switch the proposals off altogether.
    if (AStart == 0 || GlobalInfo().ClientConfig.DisableDefEndDatIskEtap)
        return 0;
    const int period = PeriodOf(AEtapTypeID);
    const double end = DefaultStageEnd(AStart, period);
    if (end == 0)
        return 0;
    // The question comes up only when there is an end to overwrite; an empty end is filled
    // silently. The dialog returns the number of the pressed button, so anything but 1 ("Да")
    // keeps the user's date.
    if (AEnd != 0
        && ui::MessageDlgButtons(QStringLiteral("Изменить дату окончания на ") + DateText(end)
                   + QStringLiteral(" (период по умолчанию ") + QString::number(period) + QStringLiteral(" дн.)?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return 0;
    return end;
}

// Makes the in-memory data set behind a window, owned by the caller. It is returned holding one
// blank posted row, so the editors have a row to show and callers start with Edit, never Append.
std::unique_ptr<db::TClientDataSet> ParamsRow(std::initializer_list<std::pair<const char*, TFieldType>> AFields)
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->SetName(QStringLiteral("ParamsDS"));
    // Only text fields take a size; 2048 characters is thus the longest note a window's row can
    // hold.
    for (const auto& [name, type] : AFields)
        ds->FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftString ? 2048 : 0);
    ds->CreateDataSet();
    ds->Append();
    ds->Post();
    return ds;
}

// The amounts of the new-stage window, as the stage names them.
const char* const kWindowAmounts[]
    = {"SumPeni", "SumAP", "SumUV", "SumOplAP", "SumOplPE", "SumOplUV", "LegalCosts", "SumFI", "SumOplFI", "CadCost"};
// These names are used on both sides, to read the last stage or the window and to write the window
// or the new stage, so each must exist in the window's row and in the stages. The spelling
// "EndDatAp" follows the field name in ParamsDS.
const char* const kPeriods[]
    = {"BegDatFI", "EndDatFI", "BegDatAP", "EndDatAp", "BegDatPeni", "EndDatPeni", "BegDatUV", "EndDatUV"};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// "Укажите этап претензионной работы юридического отдела"

const TDialogDecl& TIskNewEtapFrm::Declaration()
{
    using Self = TIskNewEtapFrm;
    // Amount fields are declared without a value kind, unlike the dates, flags and the memo, which
    // name theirs.
    auto money = [](TMemberRef AMember, const char* AField) { return Field(std::move(AMember), AField); };
    static const TDialogDecl d {.Caption = QStringLiteral("Укажите этап претензионной работы юридического отдела"),
        .Body
        = {Row(QStringLiteral("Стадия"),
               {
                   Field(ORMEL_MEMBER(EtapEdit), "SpIskEtap_ID").List("SpIskEtapCDS").WithStretch(1),
                   Button(ORMEL_MEMBER(EtapSprBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
               }),
            Row(QStringLiteral("Начало"),
                {
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Label(QStringLiteral("Окончание")),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                    Stretch(),
                }),
            Field(ORMEL_MEMBER(CadCostEdit), "CadCost", QStringLiteral("Кадастровая стоимость"))
                .CaptionAs(ORMEL_MEMBER(CadCostLabel)),
            Row(QStringLiteral("Сумма ФИ/НО"),
                {money(ORMEL_MEMBER(SumFIEdit), "SumFI"), Label(QStringLiteral("с")),
                    Field(ORMEL_MEMBER(BegDatFIEdit), "BegDatFI").OfKind(ui::TValueKind::vkDate), Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDatFIEdit), "EndDatFI").OfKind(ui::TValueKind::vkDate)}),
            Row(QStringLiteral("Сумма АП"),
                {money(ORMEL_MEMBER(SumAPEdit), "SumAP"), Label(QStringLiteral("с")),
                    Field(ORMEL_MEMBER(BegDatAPEdit), "BegDatAP").OfKind(ui::TValueKind::vkDate), Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDatApEdit), "EndDatAp").OfKind(ui::TValueKind::vkDate)}),
            Row(QStringLiteral("Сумма пени"),
                {money(ORMEL_MEMBER(SumPeniEdit), "SumPeni"), Label(QStringLiteral("с")),
                    Field(ORMEL_MEMBER(BegDatPeniEdit), "BegDatPeni").OfKind(ui::TValueKind::vkDate), Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDatPeniEdit), "EndDatPeni").OfKind(ui::TValueKind::vkDate)}),
            Row(QStringLiteral("Сумма %УВ/НО"),
                {money(ORMEL_MEMBER(SumUVEdit), "SumUV"), Label(QStringLiteral("с")),
                    Field(ORMEL_MEMBER(BegDatUVEdit), "BegDatUV").OfKind(ui::TValueKind::vkDate), Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDatUVEdit), "EndDatUV").OfKind(ui::TValueKind::vkDate)}),
            Row(QStringLiteral("Оплата ФИ/НО"),
                {money(ORMEL_MEMBER(SumOplFIEdit), "SumOplFI"), Label(QStringLiteral("Оплата АП")),
                    money(ORMEL_MEMBER(SumOplAPEdit), "SumOplAP"), Label(QStringLiteral("Оплата ПЕ")),
                    money(ORMEL_MEMBER(SumOplPEEdit), "SumOplPE"), Label(QStringLiteral("Оплата %УВ/НО")),
                    money(ORMEL_MEMBER(SumOplUVEdit), "SumOplUV")}),
            Field(ORMEL_MEMBER(LegalCostsEdit), "LegalCosts", QStringLiteral("Судебные расходы")),
            Row(QString(),
                {Field(ORMEL_MEMBER(CancelReqCB), "CancelReq", QStringLiteral("Требование расторжения"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(EvictionReqCB), "EvictionReq", QStringLiteral("Требование изъятия/выселения"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Stretch()}),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Label(QStringLiteral("(необходимо заполнить ")), Label(QStringLiteral("у последнего")),
            Label(QStringLiteral("искового этапа)"))},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("  Отменить"),
        .MinWidth = 640};
    return d;
}

// Prepares the row, attaches it to DS and only then builds the editors; the handlers come last
// because EtapEdit, BegDatEdit and EtapSprBtn are filled by BuildForm.
TIskNewEtapFrm::TIskNewEtapFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("IskNewEtapFrm"));
    // The names must match the fields in Declaration and those AddStage reads and writes with
    // FieldByName. The two request flags are text fields holding "Y" or "N", in the same form as
    // in the stage row.
    ParamsDS = ParamsRow(
        {{"SpIskEtap_ID", TFieldType::ftInteger}, {"BegDat", TFieldType::ftDateTime}, {"EndDat", TFieldType::ftDateTime},
            {"CadCost", TFieldType::ftCurrency}, {"SumFI", TFieldType::ftCurrency}, {"SumAP", TFieldType::ftCurrency},
            {"SumPeni", TFieldType::ftCurrency}, {"SumUV", TFieldType::ftCurrency}, {"LegalCosts", TFieldType::ftCurrency},
            {"SumOplFI", TFieldType::ftCurrency}, {"SumOplAP", TFieldType::ftCurrency}, {"SumOplPE", TFieldType::ftCurrency},
            {"SumOplUV", TFieldType::ftCurrency}, {"BegDatFI", TFieldType::ftDateTime}, {"EndDatFI", TFieldType::ftDateTime},
            {"BegDatAP", TFieldType::ftDateTime}, {"EndDatAp", TFieldType::ftDateTime}, {"BegDatPeni", TFieldType::ftDateTime},
            {"EndDatPeni", TFieldType::ftDateTime}, {"BegDatUV", TFieldType::ftDateTime}, {"EndDatUV", TFieldType::ftDateTime},
            {"CancelReq", TFieldType::ftString}, {"EvictionReq", TFieldType::ftString}, {"Prim", TFieldType::ftString}});
    DS->SetDataSet(ParamsDS.get());
    BuildForm();
    // a changed type or start proposes the end once the value is in the row
    auto propose = [this](QObject*, Variant&, QString&, bool&) {
        // The handler runs while the new value is still on its way into the row, so a direct call
        // would compute the end from the old type or start. Queueing postpones it to the event
        // loop, and with this window as the context object Qt drops the call if the window is gone
        // by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The callback stays empty until AddStage has filled in its first values, so it
                // has to be tested before the call.
                if (OnProposeEnd)
                    OnProposeEnd();
            },
            Qt::QueuedConnection);
    };
    EtapEdit->OnValidate = propose;
    BegDatEdit->OnValidate = propose;
    QObject::connect(EtapSprBtn, &QPushButton::clicked, this, [this] { ChooseEtapFromBook(); });
}

TIskNewEtapFrm::~TIskNewEtapFrm() = default;

// Offers the stage book and writes the chosen type straight into the window's row. A cancelled
// choice leaves the row as it was.
void TIskNewEtapFrm::ChooseEtapFromBook()
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpIskEtapCDS"));
    // SprChoice is shared by the book windows, so an earlier selection could still be standing in
    // it. Clearing Choose first makes sure that a closed window is not taken for a new choice.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("SpIskEtap"),
            QStringLiteral("Классификатор этапов претензионной работы юридического отдела"), true, this, EtapEdit)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    if (ParamsDS->State() != db::dsEdit && ParamsDS->State() != db::dsInsert)
        ParamsDS->Edit();
    // The type is set in the row and not typed into the editor, so the proposal is requested
    // explicitly below, after Post has put the value where the callback reads it.
    ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).SetAsInteger(services::SprChoice().ID);
    ParamsDS->Post();
    if (OnProposeEnd)
        OnProposeEnd();
}

// Refuses the window when no type is given and asks when the start is missing. Returning false
// stops the acceptance, with the focus placed on the editor concerned.
bool TIskNewEtapFrm::OkBtnClick()
{
    // Posts what the user has typed but not yet left, so the checks below and AddStage afterwards
    // read the final values.
    ParamsDS->CheckBrowseMode();
    if (ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).IsNull()) {
        ui::ShowWarningMsg(QStringLiteral("Стадия не указана"));
        EtapEdit->setFocus();
        return false;
    }
    // A missing start is allowed after "Продолжить" (button 1). AddStage then leaves the new
    // stage's BegDat empty and does not close the previous stage, having no date to close it by.
    if (ParamsDS->FieldByName(QStringLiteral("BegDat")).IsNull()
        && ui::MessageDlgButtons(QStringLiteral("Дата начала стадии не указана"), ui::miWarning,
               {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1) {
        BegDatEdit->setFocus();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// "Перенос этапа"

const TDialogDecl& TIskMoveEtapFrm::Declaration()
{
    using Self = TIskMoveEtapFrm;
    static const TDialogDecl d {.Caption = QStringLiteral("Перенос этапа"),
        .Body = {Field(ORMEL_MEMBER(MoveDatEdit), "MoveDat", QStringLiteral("Переносится на")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo)},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral(" Отмена"),
        .MinWidth = 420};
    return d;
}

// Needs just the new date and the note; the move itself is done by whoever sets OnMove, so the
// window knows nothing of the stages.
TIskMoveEtapFrm::TIskMoveEtapFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("IskMoveEtapFrm"));
    ParamsDS = ParamsRow({{"MoveDat", TFieldType::ftDateTime}, {"Prim", TFieldType::ftString}});
    DS->SetDataSet(ParamsDS.get());
    BuildForm();
}

TIskMoveEtapFrm::~TIskMoveEtapFrm() = default;

// Carries out the move before the window closes: the result of OnMove becomes the result of the
// button. A refused date therefore leaves the window open with the entered date and note still
// there.
bool TIskMoveEtapFrm::OkBtnClick()
{
    ParamsDS->CheckBrowseMode();
    const db::TField& date = ParamsDS->FieldByName(QStringLiteral("MoveDat"));
    if (date.IsNull()) {
        ui::ShowErrorMsg(QStringLiteral("Не указана дата переноса!"));
        MoveDatEdit->setFocus();
        return false;
    }
    // With no callback set the window simply accepts. The date is passed as a whole day and the
    // note without surrounding blanks.
    return !OnMove || OnMove(date.AsDateTime().DateOf().Value(), TextOf(ParamsDS.get(), "Prim").trimmed());
}

// ---------------------------------------------------------------------------------------------------------------
// The stage list

namespace {

using Self = T_IskEtapCardFrm;

TNode SprButton(TMemberRef AButton)
{
    return Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника"));
}

// The tree is built once and shared by all instances. The field names given here matter beyond
// display: FindFieldEditor matches them against the Field column of StageBooks, so renaming one
// side alone breaks the link between a book button and its editor.
const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddStageBtn), QStringLiteral("Добавить стадию")),
                    Button(ORMEL_MEMBER(DelStageBtn), QStringLiteral("Удалить стадию")),
                    Button(ORMEL_MEMBER(MoveStageBtn), QStringLiteral("Перенести")),
                    Stretch(),
                }),
            Custom(ORMEL_MEMBER(StageGrid)),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Исковый этап"),
                        {
                            Field(ORMEL_MEMBER(EtapDBLEdit), "SpIskEtap_ID").List("SpIskEtapCDS").WithStretch(1),
                            SprButton(ORMEL_MEMBER(EtapSprBtn)),
                        }),
                    Row(QStringLiteral("Начало"),
                        {
                            Field(ORMEL_MEMBER(EtapBegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("Окончание")),
                            Field(ORMEL_MEMBER(EtapEndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("Дата и время рассмотрения")),
                            Field(ORMEL_MEMBER(RassmDateDBEdit), "RassmDate").OfKind(ui::TValueKind::vkDateTime),
                        }),
                    Row(QStringLiteral("Суд/ССП"),
                        {
                            Field(ORMEL_MEMBER(SudDBLEdit), "SpSud_ID").List("SpSudCDS").WithStretch(1),
                            SprButton(ORMEL_MEMBER(SudSprBtn)),
                        }),
                    Row(QStringLiteral("ФИО (суд/ССП)"),
                        {
                            Field(ORMEL_MEMBER(SudFIODBLEdit), "SpSudFIO_ID").List("SpSudFIOCDS").WithStretch(1),
                            SprButton(ORMEL_MEMBER(SudFIOSprBtn)),
                        }),
                    Row(QStringLiteral("Резолюция"),
                        {
                            Field(ORMEL_MEMBER(ResolutionDBLEdit), "SpIskEtapResolution_ID")
                                .List("SpIskEtapResolutionCDS")
                                .WithStretch(1),
                            SprButton(ORMEL_MEMBER(ResolutionSprBtn)),
                        }),
                    Field(ORMEL_MEMBER(SudDataVstDBEdit), "SudDataVst", QStringLiteral("Дата вступления решения в законную силу"))
                        .OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("Решение"),
                        {
                            Field(ORMEL_MEMBER(SudResultDBEdit), "SudResult").WithStretch(1),
                            SprButton(ORMEL_MEMBER(SudResultSprBtn)),
                        }),
                    Custom(ORMEL_MEMBER(DocEdit)),
                    Custom(ORMEL_MEMBER(DocOutEdit)),
                    Row(QStringLiteral("Инициатор"),
                        {
                            Field(ORMEL_MEMBER(InitiatorEdit), "Initiator_UrFiz_ID"),
                            Field(ORMEL_MEMBER(InitiatorNameEdit), "Initiator").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(InitiatorBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(InitiatorCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку")),
                        }),
                    Field(ORMEL_MEMBER(UserDBLEdit), "AdmUsers_ID", QStringLiteral("Исполнитель")).List("rUsersCDS", "FullName"),
                    Row(QStringLiteral("Примечание"),
                        {
                            Field(ORMEL_MEMBER(EtapPrimDBEdit), "Prim").WithStretch(1),
                            SprButton(ORMEL_MEMBER(PrimSprBtn)),
                        }),
                    Field(ORMEL_MEMBER(DopInfoDBEdit), "DopInfo", QStringLiteral("Доп. информация")),
                    Field(ORMEL_MEMBER(CadCostDBEdit), "CadCost", QStringLiteral("Кадастровая ст-сть"))
                        .CaptionAs(ORMEL_MEMBER(CadCostLabel)),
                    Row(QStringLiteral("Сумма ФИ/НО"),
                        {
                            Field(ORMEL_MEMBER(SumFIDBEdit), "SumFI"),
                            Label(QStringLiteral("Сумма АП")),
                            Field(ORMEL_MEMBER(SumAPDBEdit), "SumAP"),
                            Label(QStringLiteral("Сумма ПЕ")),
                            Field(ORMEL_MEMBER(SumPeniDBEdit), "SumPeni"),
                            Label(QStringLiteral("Сумма %УВ/НО")),
                            Field(ORMEL_MEMBER(SumUVDBEdit), "SumUV"),
                            Label(QStringLiteral("Неустойка")),
                            Field(ORMEL_MEMBER(SumNUDBEdit), "SumNU"),
                        }),
                    Row(QStringLiteral("Оплата ФИ/НО"),
                        {
                            Field(ORMEL_MEMBER(SumOplFIDBEdit), "SumOplFI"),
                            Label(QStringLiteral("Оплата АП")),
                            Field(ORMEL_MEMBER(SumOplAPDBEdit), "SumOplAP"),
                            Label(QStringLiteral("Оплата ПЕ")),
                            Field(ORMEL_MEMBER(SumOplPEDBEdit), "SumOplPE"),
                            Label(QStringLiteral("Оплата %УВ/НО")),
                            Field(ORMEL_MEMBER(SumOplUVDBEdit), "SumOplUV"),
                            Label(QStringLiteral("Оплата неуст.")),
                            Field(ORMEL_MEMBER(SumOplNUDBEdit), "SumOplNU"),
                        }),
                    Field(ORMEL_MEMBER(LegalCostsDBEdit), "LegalCosts", QStringLiteral("Судебные расходы")),
                    Row(QString(),
                        {
                            Field(ORMEL_MEMBER(CancelReqCB), "CancelReq", QStringLiteral("Требование расторжения"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(CancelFulfillCB), "CancelFulfill", QStringLiteral("Исполнение расторжения"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(EvictionReqCB), "EvictionReq", QStringLiteral("Требование изъятия/выселения"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(EvictionFulfillCB), "EvictionFulfill",
                                QStringLiteral("Исполнение изъятия/выселения"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(IsSpisDoneCB), "IsSpisDone", QStringLiteral("Списание проведено"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(PlannedAppealCB), "PlannedAppeal", QStringLiteral("Планируется обжалование"))
                                .OfKind(ui::TValueKind::vkFlag),
                        }),
                }),
        });
    return n;
}

} // namespace

// Creates the controls and connects them; no stage data is bound yet, that is Init's work. ACard
// is kept as a plain pointer and may be null, which is tested where the card is used.
T_IskEtapCardFrm::T_IskEtapCardFrm(TIskCardFrm* ACard, QWidget* AParent)
    : TOrmelForm(AParent)
    , Card(ACard)
{
    setObjectName(QStringLiteral("_IskEtapCardFrm"));
    setWindowTitle(QStringLiteral("Этапы претензионной работы юридического отдела"));
    // Qt::Widget makes the form an embedded child of its parent; without it a form class could
    // open as a separate window.
    setWindowFlags(Qt::Widget);
    // The data source is made before Build because the editors are bound to it there. Init only
    // exchanges the data set behind it, so the editors need no rebinding.
    FDS = std::make_unique<db::TDataSource>();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    root->addWidget(body, 1);
    Build(*this, Layout(), body, FDS.get());

    // the stage's type and start propose its end (errors of these steps are not the user's)
    EtapDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        // The new type comes in AValue since the row still holds the old one, while the start is
        // read from the row. The start's handler below does the reverse.
        try {
            if (CDS_ && !NoValue(AValue))
                SuggestEtapEndDat(AValue.AsInteger(), DayOf(*CDS_, "BegDat"));
        } catch (const EOrmelError&) {
        }
        // Stands outside the try block, so the check box follows the new type even when proposing
        // an end has raised an error.
        SetPlannedAppealVisible(NoValue(AValue) ? 0 : AValue.AsInteger());
    };
    // Here the start is the pending value and the type is taken from the row. Clearing the start
    // proposes nothing and leaves the end untouched.
    EtapBegDatDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        try {
            if (CDS_ && !NoValue(AValue))
                SuggestEtapEndDat(IntOf(CDS_, "SpIskEtap_ID"), AValue.AsDateTime().DateOf().Value());
        } catch (const EOrmelError&) {
        }
    };
    // Only the day of the hearing is compared with the stage's end; the hour is dropped before the
    // check.
    RassmDateDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        try {
            if (!NoValue(AValue))
                CheckHearingDate(AValue.AsDateTime().DateOf().Value());
        } catch (const EOrmelError&) {
        }
    };
    // a judge belongs to a court: the judge's court is taken, a court the judge is not of clears the judge
    SudFIODBLEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString&, bool&) { JudgeChosen(NoValue(AValue) ? 0 : AValue.AsInteger()); };
    SudDBLEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString&, bool&) { CourtChosen(NoValue(AValue) ? 0 : AValue.AsInteger()); };
    // the judge list offers the judges of the stage's court only: a cursor of its own over the book
    if (auto* judges = dynamic_cast<db::TClientDataSet*>(forms::ResolveList(QStringLiteral("SpSudFIOCDS")));
        judges && judges->Active()) {
        // The cloned cursor shares the book's rows but has its own filter and position.
        // JudgeChosen and CourtChosen search the book itself, so they find a judge even when the
        // filter hides that judge from the list.
        FJudges = std::make_unique<db::TClientDataSet>();
        FJudges->CloneCursor(*judges, false);
        SudFIODBLEdit->SetListSource(FJudges.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    }
    // The handler keeps a reference to its entry of the table. That reference stays valid after
    // the loop because StageBooks hands out a static array.
    for (const TStageBook& b : StageBooks())
        QObject::connect(this->*b.Button, &QPushButton::clicked, this, [this, &b] { ChooseFromBook(b); });
    // the stage's documents: one each, or with both multi-document constants on the documents of its link rows
    FMultiDocs = StageMultiDocs();
    // Separate sources for the links of the basis document and of the outgoing one; Init attaches
    // the data sets.
    FDLDS = std::make_unique<db::TDataSource>();
    FDOLDS = std::make_unique<db::TDataSource>();
    for (const auto& [edit, caption, field, number, date, out] :
        {std::tuple {DocEdit, "Документ-основание", "Docs_ID", "NDoc", "DDoc", false},
            std::tuple {DocOutEdit, "Документ-дополнение", "DocsOUT_ID", "OUTNDoc", "OUTDDoc", true}}) {
        // Both document editors are set up alike and differ in their fields: Docs_ID with NDoc and
        // DDoc for the basis document, DocsOUT_ID with OUTNDoc and OUTDDoc for the additional one.
        edit->SetCaption(QString::fromUtf8(caption));
        edit->NDocFieldName = QString::fromLatin1(number);
        edit->DDocFieldName = QString::fromLatin1(date);
        edit->SetDataSource(FDS.get());
        edit->SetDataField(QString::fromLatin1(field));
        edit->SetMultiMode(FMultiDocs);
        // The side is copied into the handlers, as they run long after the loop variable has
        // ended. True means the additional document throughout the methods taking AOut.
        edit->ButtonOptions().OnChoiceClick = [this, out = out](QObject*) { ChooseStageDocument(out); };
        edit->ButtonOptions().OnDeleteClick = [this, out = out](QObject*) { StageDocumentRemoved(out); };
        edit->ApplyButtonOptions();
    }
    InitiatorEdit->OnValidate
        = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) { InitiatorValidate(AValue, AError, AValid); };
    QObject::connect(AddStageBtn, &QPushButton::clicked, this, [this] { AddStage(); });
    QObject::connect(DelStageBtn, &QPushButton::clicked, this, [this] {
        if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
            CDS_->Delete();
        // Deleting may have removed the last stage, and the cursor now stands on another row or
        // none, so the controls are evaluated again.
        _CanEdit();
    });
    QObject::connect(MoveStageBtn, &QPushButton::clicked, this, [this] { MoveStage(); });
    QObject::connect(InitiatorBtn, &QPushButton::clicked, this, [this] { ChooseInitiator(); });
    QObject::connect(InitiatorCardBtn, &QPushButton::clicked, this, [this] {
        // Card opening needs a stored initiator; 0 covers both a missing data set and an empty
        // key.
        if (const int id = CDS_ ? IntOf(CDS_, "Initiator_UrFiz_ID") : 0; id != 0)
            services::ShowObjectCard(id, 0, 1);
    });
    // FRegistered remembers that this instance was really registered, so that the destructor does
    // not withdraw a form created while there were no services.
    if (services::HasServices()) {
        services::Services().Windows().Register(QStringLiteral("Tek_IskEtapCardFrm"), this);
        FRegistered = true;
    }
}

T_IskEtapCardFrm::~T_IskEtapCardFrm()
{
    // The services are tested again because they may have been shut down before this form is
    // destroyed.
    if (FRegistered && services::HasServices())
        services::Services().Windows().Unregister(QStringLiteral("Tek_IskEtapCardFrm"), this);
}

// Escape is left to the parent widget, since an ignored key event travels up in Qt. TOrmelForm's
// own handling is bypassed, as this form is only a panel within the card.
void T_IskEtapCardFrm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    TOrmelForm::keyPressEvent(e);
}

void T_IskEtapCardFrm::FocusEditor(const QString& AName)
{
    // the claim's description is the card's editor
    if (AName == QLatin1String("NameDBMemo") && Card) {
        Card->FocusEditor(AName);
        return;
    }
    // Looks the editor up by its Qt object name; an unknown name changes nothing.
    if (auto* w = findChild<QWidget*>(AName))
        w->setFocus();
}

// The name of the changed command is not used: the state is cheap to derive, so all controls are
// refreshed together.
void T_IskEtapCardFrm::RefreshCommands(const QString&)
{
    _CanEdit();
}

// Gives named integers to callers that know the form only by name. The match is case-sensitive,
// and an unknown name yields an empty Variant, which differs from a known value of 0. "Mode"
// returns the mode after Init's conversion, so a copied claim reports 3.
Variant T_IskEtapCardFrm::Value(const QString& AName) const
{
    const std::pair<const char*, int> values[] = {{"FinalIskStateID", FinalIskStateID},
        {"SpIskEtap_ID_10_isk", SpIskEtap_ID_10_isk}, {"SpIskEtap_ID_20_sud", SpIskEtap_ID_20_sud},
        {"SpIskEtap_ID_NoticeWarning", SpIskEtap_ID_NoticeWarning}, {"Mode", FMode}, {"NewID", NewID}};
    for (const auto& [name, value] : values)
        if (AName == QLatin1String(name))
            return Variant(int32_t(value));
    return {};
}

// The names "CDS" and "CDS_" differ by the underscore only: the first is the claim, the second its
// stages. Other names give null.
db::TDataSet* T_IskEtapCardFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("CDS_"))
        return CDS_;
    if (AName == QLatin1String("MainCDS"))
        return MainCDS;
    return nullptr;
}

// Can be called again for another mode or another claim. The parameters hide members of the same
// name, hence the explicit this-> on the assignments; leaving it out would assign a parameter to
// itself. The data sets are borrowed, never freed here.
void T_IskEtapCardFrm::Init(db::TDataSet* MainCDS, db::TDataSet* CDS, int InitDocID, db::TDataSet* DocsCDS, int EditMode,
    int IsFromCard, int Reestr, db::TDataSet* ThirdSideCDS, db::TDataSet* PlaintiffCDS, db::TDataSet* RespondentCDS,
    db::TDataSet* AStageCDS)
{
    this->MainCDS = MainCDS;
    this->CDS = CDS;
    this->InitDocID = InitDocID;
    this->DocsCDS = DocsCDS;
    this->IsFromCard = IsFromCard;
    this->Reestr = Reestr;
    this->ThirdSideCDS = ThirdSideCDS;
    this->PlaintiffCDS = PlaintiffCDS;
    this->RespondentCDS = RespondentCDS;
    CancelEtap = false;
    // Mode 4, a copied claim, is handled as mode 3 from here on, so the rest of the form compares
    // only with 1 and 7, the two modes in which nothing may be changed. The document chooser
    // receives the converted mode too.
    FMode = EditMode == 4 ? 3 : EditMode;
    // the book's IDs the list acts on, once the claim's books are open
    FinalIskStateID = BookIDByWorkName("SpIskStateCDS", "Final");
    SpIskEtap_ID_10_isk = BookIDByWorkName("SpIskEtapCDS", "10_isk");
    SpIskEtap_ID_20_sud = BookIDByWorkName("SpIskEtapCDS", "20_sud");
    SpIskEtap_ID_NoticeWarning = BookIDByWorkName("SpIskEtapCDS", "NoticeWarning");
    // Rebinding is done only for a different stage data set; a repeated Init with the same one
    // keeps the grid and its columns as they are and just refreshes the state below.
    if (CDS_ != AStageCDS) {
        // the stages' document links are details of the stage dataset, made with it
        IskEtapDLCDS = IskEtapDOLCDS = nullptr;
        // Null is accepted and detaches the stages and their links. Otherwise both link data sets
        // have to be found. CDS_ is assigned only after that, so when the exception is thrown the
        // next Init with the same data set goes through this block again.
        if (AStageCDS) {
            for (const auto& [links, field] :
                {std::pair {&IskEtapDLCDS, "IskEtapDocOsn"}, std::pair {&IskEtapDOLCDS, "IskEtapDocOut"}})
                if (!services::FindClientDataSetByField(AStageCDS, *links, QString::fromLatin1(field)) || !*links)
                    throw EOrmelError(QStringLiteral("Не найден вложенный набор данных (") + QString::fromLatin1(field)
                        + QStringLiteral(")!\r\nОбратитесь к разработчикам!"));
        }
        // With null links the sources are simply emptied, so the editors do not keep pointing at a
        // previous claim's rows.
        FDLDS->SetDataSet(IskEtapDLCDS);
        FDOLDS->SetDataSet(IskEtapDOLCDS);
        // the editors list the linked documents only when a stage may have several
        DocEdit->SetListSource(FMultiDocs ? FDLDS.get() : nullptr, QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
        DocOutEdit->SetListSource(FMultiDocs ? FDOLDS.get() : nullptr, QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
        CDS_ = AStageCDS;
        FDS->SetDataSet(CDS_);
        // The grid view is given the data set directly, whereas the editors get it through FDS;
        // both must be changed together to show the same current stage.
        StageGrid->ActiveView()->SetDataSet(CDS_);
        // The declaration is static, as its columns are the same for all claims. CadCost has to
        // stay among them: SetCadCostVisible looks for the column by that field name.
        static const forms::TListDecl kStages {.StorageName = QStringLiteral("Этапы претензионно-исковой деятельности"),
            .Columns = {{"etap", QStringLiteral("Исковый этап"), 30}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"doctype", QStringLiteral("Тип документа"), 16},
                {"NDoc", QStringLiteral("№ документа"), 10}, {"DDoc", QStringLiteral("Дата документа"), 10},
                {"SumFI", QStringLiteral("Сумма ФИ"), 12}, {"SumAP", QStringLiteral("Сумма АП"), 12},
                {"SumPeni", QStringLiteral("Сумма ПЕНИ"), 12}, {"SumUV", QStringLiteral("Сумма %УВ/НО"), 12},
                {"SumNU", QStringLiteral("Неустойка"), 12}, {"SumOplFI", QStringLiteral("Оплата ФИ"), 12},
                {"SumOplAP", QStringLiteral("Оплата АП"), 12}, {"SumOplPE", QStringLiteral("Оплата ПЕНИ"), 12},
                {"SumOplUV", QStringLiteral("Оплата %УВ/НО"), 12}, {"LegalCosts", QStringLiteral("Судебные расходы"), 12},
                {"RassmDate", QStringLiteral("Дата и время рассмотрения"), 16}, {"sud", QStringLiteral("Суд/ССП"), 24},
                {"judgeFIO", QStringLiteral("ФИО (Суд/ССП)"), 20}, {"SudResult", QStringLiteral("Решение"), 24},
                {"SudDataVst", QStringLiteral("Дата вступления решения в силу"), 12},
                {"DopInfo", QStringLiteral("Доп. информация"), 24}, {"Prim", QStringLiteral("Примечание"), 30},
                {"AdmUsers", QStringLiteral("Исполнитель"), 20}, {"ChangedUser", QStringLiteral("Изм. пользователем"), 20},
                {"ChangeDat", QStringLiteral("Дата изменения"), 12}, {"AddDat", QStringLiteral("Дата добавления"), 12},
                {"Initiator", QStringLiteral("Инициатор"), 24}, {"CadCost", QStringLiteral("Кадастровая стоимость"), 14}}};
        if (CDS_)
            forms::ApplyListDecl(kStages, *StageGrid->ActiveView(), *CDS_);
    }
    // Comes after the columns have been applied, since it searches the grid for the CadCost column
    // and skips the step when there is none yet.
    SetCadCostVisible(CDS ? IntOf(CDS, "SpIskKat_id") : 0);
    // Must be last: it reads the mode, the data sets and the stage type IDs set above, and it
    // positions the link rows for the current stage.
    _CanEdit();
}

// Derives the whole state from the mode and the rows, so it can be called at any time; the
// argument is not used. For a claim in mode 3 that has no stage yet, a is true and b false: adding
// and moving are enabled, while deletion and the editors are not. MoveStage then answers the empty
// list with its own message.
void T_IskEtapCardFrm::_CanEdit(bool)
{
    const bool a = FMode != 1 && FMode != 7 && CDS && CDS->Active() && !CDS->IsEmpty();
    const bool rows = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    const bool b = FMode != 1 && FMode != 7 && rows;
    AddStageBtn->setEnabled(a);
    MoveStageBtn->setEnabled(a);
    DelStageBtn->setEnabled(b);
    for (ui::TOrmelDataEditor* e : StageEditors())
        e->SetReadOnly(!b);
    // The name only mirrors the chosen subject and is written by ChooseInitiator and
    // InitiatorValidate. It is not in StageEditors and stays read-only in all modes.
    InitiatorNameEdit->SetReadOnly(true);
    const int initiator = rows ? IntOf(CDS_, "Initiator_UrFiz_ID") : 0;
    InitiatorCardBtn->setEnabled(initiator != 0);
    // In the view modes the button still works when there is an initiator, because the list can
    // then be opened to look at the subject; ChooseInitiator discards a choice made there.
    InitiatorBtn->setEnabled(rows && (b || initiator != 0));
    for (const TStageBook& k : StageBooks())
        (this->*k.Button)->setEnabled(b);
    // The links have to be moved to the current stage before the loop, as IsEmpty below is meant
    // to answer for this stage and not for the one shown before.
    FollowStageLinks();
    for (const auto& [edit, links, field] :
        {std::tuple {DocEdit, IskEtapDLCDS, "Docs_ID"}, std::tuple {DocOutEdit, IskEtapDOLCDS, "DocsOUT_ID"}}) {
        // The key and the link rows are tested separately, because either one is enough to have a
        // document to show. Choosing is thus possible in a view mode when something is linked,
        // while deletion also needs an editable stage.
        const bool linked = rows && IntOf(CDS_, field) != 0;
        const bool hasLinks = links && links->Active() && !links->IsEmpty();
        edit->SetReadOnly(!b);
        edit->SetChoiceCanEnabled(rows && (b || linked || hasLinks));
        edit->SetDeleteCanEnabled(b && (hasLinks || linked));
    }
    // Both calls depend on the current row, so a change of stage updates the check box's caption
    // and the court whose judges are offered.
    SetPlannedAppealVisible(rows ? IntOf(CDS_, "SpIskEtap_ID") : 0);
    FilterJudges();
}

// One entry per book button: the button, the book's table, its data set, its caption, the stage
// field and whether the row's text is stored instead of its ID. The last two entries store text,
// so later changes to those templates do not alter stages already written.
std::span<const T_IskEtapCardFrm::TStageBook> T_IskEtapCardFrm::StageBooks()
{
    static const TStageBook kBooks[] = {
        {&Self::EtapSprBtn, "SpIskEtap", "SpIskEtapCDS", "Классификатор этапов претензионной работы юридического отдела",
            "SpIskEtap_ID", false},
        {&Self::SudSprBtn, "SpSud", "SpSudCDS", "Классификатор судов", "SpSud_ID", false},
        {&Self::SudFIOSprBtn, "SpSudFIO", "SpSudFIOCDS", "Судьи", "SpSudFIO_ID", false},
        {&Self::ResolutionSprBtn, "SpIskEtapResolution", "SpIskEtapResolutionCDS",
            "Классификатор резолюций итогов исковых этапов", "SpIskEtapResolution_ID", false},
        {&Self::SudResultSprBtn, "SpSudResult", "SpSudResultCDS", "Шаблоны результатов судебных процессов", "SudResult", true},
        {&Self::PrimSprBtn, "SpIskPrimName", "SpIskPrimNameCDS", "Шаблоны примечаний претензионно-исковой деятельности", "Prim",
            true},
    };
    return kBooks;
}

// One handler serves all book buttons. An ID choice ends with the step that belongs to its field,
// a text choice ends with the focus in the editor so that the template can be adapted.
void T_IskEtapCardFrm::ChooseFromBook(const TStageBook& ABook)
{
    // Repeats the conditions of the button's state, so a call from elsewhere cannot write to a
    // claim being viewed or to an empty list.
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || FMode == 1 || FMode == 7)
        return;
    const QString field = QString::fromLatin1(ABook.Field);
    // The book window is given the combo only for fields storing an ID; text fields pass null, as
    // would an editor that is not a lookup combo.
    auto* combo = ABook.AsName ? nullptr : dynamic_cast<ui::TOrmelDBLookupComboBox*>(FindFieldEditor(field));
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(ABook.DataSet));
    // Cleared for the same reason as in the new-stage window: the shared result may still hold the
    // previous selection.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QString::fromLatin1(ABook.Table), QString::fromUtf8(ABook.Caption), true, this, combo)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    EnsureEdit(CDS_);
    if (ABook.AsName) {
        // the template's text goes into the memo
        QString name = services::SprChoice().Name.AsString();
        // The text handed back by the window serves as the fallback; when the row is found in the
        // open book, its current Name is taken instead.
        if (book.Active() && book.Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            name = TextOf(&book, "Name");
        CDS_->FieldByName(field).SetAsString(name);
        if (QWidget* e = FindFieldEditor(field))
            e->setFocus();
        return;
    }
    CDS_->FieldByName(field).SetAsInteger(id);
    // The value was written by code, so the consequences are started here by field name. Choosing
    // a judge, for example, sets SpSudFIO_ID and then JudgeChosen brings the stage's court into
    // line.
    if (field == QLatin1String("SpIskEtap_ID"))
        SuggestEtapEndDat(id, DayOf(*CDS_, "BegDat"));
    else if (field == QLatin1String("SpSud_ID"))
        CourtChosen(id);
    else if (field == QLatin1String("SpSudFIO_ID"))
        JudgeChosen(id);
    _CanEdit();
}

// Field names are compared without regard to case. The document editors and the initiator's name
// are not in StageEditors, so asking for their fields gives null.
QWidget* T_IskEtapCardFrm::FindFieldEditor(const QString& AField) const
{
    for (ui::TOrmelDataEditor* e : StageEditors())
        if (e->DataField().compare(AField, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// Changes the court only if the judge has one and it differs. With court 3 in the stage and a
// judge of court 5, SpSud_ID becomes 5 and the judge list narrows to court 5. A judge without a
// court leaves everything as it is.
void T_IskEtapCardFrm::JudgeChosen(int AJudgeID)
{
    db::TDataSet* judge = BookRow("SpSudFIOCDS", AJudgeID);
    if (CDS_ && judge && IntOf(judge, "SpSud_ID") != 0 && IntOf(judge, "SpSud_ID") != IntOf(CDS_, "SpSud_ID")) {
        EnsureEdit(CDS_);
        CDS_->FieldByName(QStringLiteral("SpSud_ID")).SetAsInteger(IntOf(judge, "SpSud_ID"));
        FilterJudges();
    }
}

// Clears the stage's judge when a court is chosen that is not the judge's own; a judge without any
// court is cleared too. Emptying the court (0) keeps the judge and offers the full list.
void T_IskEtapCardFrm::CourtChosen(int ACourtID)
{
    db::TDataSet* judge = CDS_ ? BookRow("SpSudFIOCDS", IntOf(CDS_, "SpSudFIO_ID")) : nullptr;
    if (judge && ACourtID != 0 && IntOf(judge, "SpSud_ID") != ACourtID) {
        EnsureEdit(CDS_);
        CDS_->FieldByName(QStringLiteral("SpSudFIO_ID")).Clear();
    }
    // The court is passed on explicitly: when the call comes from the editor's handler, the row
    // still holds the old court and reading it would filter by the wrong one.
    FilterJudges(ACourtID);
}

// A negative argument means "take the court from the current stage", 0 means all judges, and a
// positive value names the court. For court 5 the filter reads "SpSud_ID = 5".
void T_IskEtapCardFrm::FilterJudges(int ACourtID)
{
    if (!FJudges)
        return;
    const int court = ACourtID >= 0 ? ACourtID : (CDS_ && CDS_->Active() && !CDS_->IsEmpty() ? IntOf(CDS_, "SpSud_ID") : 0);
    const QString filter = court != 0 ? QStringLiteral("SpSud_ID = %1").arg(court) : QString();
    // _CanEdit calls this on each refresh, so an unchanged filter returns early and the combo's
    // list is not bound anew for nothing.
    if (FJudges->Filter() == filter && FJudges->Filtered() == !filter.isEmpty())
        return;
    FJudges->SetFilter(filter);
    FJudges->SetFiltered(!filter.isEmpty());
    // The same cursor is set again as the list source so that the combo takes up the newly
    // filtered rows.
    SudFIODBLEdit->SetListSource(FJudges.get(), QStringLiteral("ID"), QStringLiteral("Name"));
}

// Walks the filtered cursor, so the result is what the combo offers for the current court. It is
// empty when the book was not open at construction.
QStringList T_IskEtapCardFrm::JudgeList() const
{
    QStringList r;
    if (!FJudges)
        return r;
    services::TDataSetWalk walk(FJudges.get());
    for (FJudges->First(); !FJudges->Eof(); FJudges->Next())
        r << TextOf(FJudges.get(), "Name");
    return r;
}

// Both constants must be "Y"; a missing one counts as "N". The answer is read once in the
// constructor and kept in FMultiDocs, so an existing form does not follow a later change of the
// constants.
bool T_IskEtapCardFrm::StageMultiDocs()
{
    if (!services::HasServices())
        return false;
    auto on = [](const char* AName) {
        return services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
    };
    return on("UseMultiDocs") && on("UseIskMultiDocs");
}

// Ties both link data sets to the current stage by IskEtap_ID. With no stage, or one without an
// ID, they are left where they were, so callers test for rows themselves.
void T_IskEtapCardFrm::FollowStageLinks()
{
    const int stage = CDS_ && CDS_->Active() && !CDS_->IsEmpty() ? IntOf(CDS_, "ID") : 0;
    for (db::TDataSet* links : {IskEtapDLCDS, IskEtapDOLCDS})
        if (links && stage != 0)
            services::FollowMasterRow(links, QStringLiteral("IskEtap_ID"), stage);
}

// Opens the chooser for the basis document or, with AOut, the additional one. The request carries
// the fields of the chosen side, so key, number, date and type are never mixed between the two
// documents.
void T_IskEtapCardFrm::ChooseStageDocument(bool AOut)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const bool b = FMode != 1 && FMode != 7;
    // The chooser is handed the link rows, so they must belong to the current stage by then.
    FollowStageLinks();
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = CDS;
    a.Master = CDS_;
    // the claim's own documents: what is added here is saved with the claim
    a.Docs = Card ? Card->ClaimDocuments() : DocsCDS;
    a.Reestr = Reestr;
    // When the mode or the editor forbids a change, the chooser still opens but only to show the
    // documents.
    a.Choose = b && !(AOut ? DocOutEdit : DocEdit)->ReadOnly();
    a.IDField = AOut ? QStringLiteral("DocsOUT_ID") : QStringLiteral("Docs_ID");
    a.NumberField = AOut ? QStringLiteral("OUTNDoc") : QStringLiteral("NDoc");
    a.DateField = AOut ? QStringLiteral("OUTDDoc") : QStringLiteral("DDoc");
    a.TypeField = AOut ? QStringLiteral("OUTDocType") : QStringLiteral("DocType");
    a.InitID = IntOf(CDS_, AOut ? "DocsOUT_ID" : "Docs_ID");
    a.Direction = kStageDocDirection;
    // The link data set and its ID generator belong together and have to be switched by the same
    // flag.
    a.Links = AOut ? IskEtapDOLCDS : IskEtapDLCDS;
    a.LinkKeyField = QStringLiteral("IskEtap_ID");
    a.LinkGenerator = AOut ? QStringLiteral("IskEtapDocsOutLink") : QStringLiteral("IskEtapDocsLink");
    a.AllowSeveral = FMultiDocs;
    // Without a documents data set there is nothing to choose from and the window is skipped; the
    // state is refreshed either way.
    if (a.Docs)
        services::ChooseDocument(a);
    _CanEdit();
}

// Uses the editor's delete command and not a direct clearing of the key, so StageDocumentRemoved,
// connected as its delete handler, takes care of what depends on the document.
void T_IskEtapCardFrm::ClearStageDocument(bool AOut)
{
    (AOut ? DocOutEdit : DocEdit)->DeleteClick();
}

// Cleans up after the editor's delete command. It relies on the key having been cleared before it
// runs: a key that is still set is read as the user's refusal, and nothing is touched.
void T_IskEtapCardFrm::StageDocumentRemoved(bool AOut)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || IntOf(CDS_, AOut ? "DocsOUT_ID" : "Docs_ID") != 0)
        return; // the user kept the link
    // the stage's link rows and the document's number, date and type go with it
    if (db::TDataSet* links = AOut ? IskEtapDOLCDS : IskEtapDLCDS; links && links->Active()) {
        // The loop tests IsEmpty, not Eof, because Delete moves on to a neighbouring row by
        // itself. It removes all rows visible in the link data set, so that must be limited to
        // this stage, which FollowStageLinks does.
        links->First();
        while (!links->IsEmpty())
            links->Delete();
    }
    EnsureEdit(CDS_);
    // The first index is the side, 0 for the basis document and 1 for the additional one. Fields
    // the data set does not have are skipped, and those already null are not written again.
    static const char* const kFields[2][3] = {{"NDoc", "DDoc", "DocType"}, {"OUTNDoc", "OUTDDoc", "OUTDocType"}};
    for (const char* f : kFields[AOut ? 1 : 0])
        if (db::TField* field = CDS_->FindField(QString::fromLatin1(f)); field && !field->IsNull())
            field->SetValue(Variant::Null());
    _CanEdit();
}

// This list decides which editors _CanEdit locks and which FindFieldEditor can find. A stage
// editor missing from it would not be made read-only in the view modes.
std::vector<ui::TOrmelDataEditor*> T_IskEtapCardFrm::StageEditors() const
{
    return {EtapDBLEdit, SudDBLEdit, SudFIODBLEdit, ResolutionDBLEdit, UserDBLEdit, EtapBegDatDBEdit, EtapEndDatDBEdit,
        RassmDateDBEdit, SudDataVstDBEdit, SudResultDBEdit, EtapPrimDBEdit, DopInfoDBEdit, CadCostDBEdit, SumFIDBEdit,
        SumAPDBEdit, SumPeniDBEdit, SumUVDBEdit, SumNUDBEdit, SumOplFIDBEdit, SumOplAPDBEdit, SumOplPEDBEdit, SumOplUVDBEdit,
        SumOplNUDBEdit, LegalCostsDBEdit, CancelReqCB, CancelFulfillCB, EvictionReqCB, EvictionFulfillCB, IsSpisDoneCB,
        PlannedAppealCB, InitiatorEdit};
}

// One field, PlannedAppeal, serves two meanings, and the stage's type selects the caption. For
// other types the box is hidden, but its stored value is not changed.
void T_IskEtapCardFrm::SetPlannedAppealVisible(int AEtapTypeID)
{
    // an appeal is planned after a court stage, a claim after a warning notice
    const bool court = AEtapTypeID != 0 && AEtapTypeID == SpIskEtap_ID_20_sud;
    // The test for 0 matters: if the book has no "NoticeWarning" row, the remembered ID is 0 and
    // would otherwise match a stage without a type.
    const bool notice = AEtapTypeID != 0 && AEtapTypeID == SpIskEtap_ID_NoticeWarning;
    PlannedAppealCB->setVisible(court || notice);
    if (auto* box = qobject_cast<QCheckBox*>(PlannedAppealCB->InnerWidget()))
        box->setText(notice ? QStringLiteral("Планируется иск") : QStringLiteral("Планируется обжалование"));
}

// The category is recognised by its WorkName, compared in upper case, and not by its ID. The
// result is kept in FCadCostVisible because AddStage shows or hides the amount in its window by
// it.
void T_IskEtapCardFrm::SetCadCostVisible(int ASpIskKatID)
{
    db::TDataSet* kat = BookRow("SpIskKatCDS", ASpIskKatID);
    FCadCostVisible = kat && TextOf(kat, "WorkName").toUpper() == QLatin1String("CONTESTATIONCADCOST");
    CadCostDBEdit->setVisible(FCadCostVisible);
    CadCostLabel->setVisible(FCadCostVisible);
    // the user may show the grid's column only for such a claim
    if (const int c = ui::FindColumnIndexByFieldName(*StageGrid->ActiveView(), QStringLiteral("CadCost")); c >= 0)
        ui::SetColumnAvailable(*StageGrid->ActiveView(), c, FCadCostVisible, false);
}

// Takes type and start as arguments because one of them may still be pending in its editor.
// ProposedEnd asks the user before an existing end is replaced, and its 0 leaves the row out of
// edit mode.
void T_IskEtapCardFrm::SuggestEtapEndDat(int AEtapTypeID, double ABegDat)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    if (const double end = ProposedEnd(AEtapTypeID, ABegDat, DayOf(*CDS_, "EndDat")); end != 0) {
        EnsureEdit(CDS_);
        CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(end));
    }
}

void T_IskEtapCardFrm::CheckHearingDate(double AHearing)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || AHearing == 0)
        return;
    const double end = DayOf(*CDS_, "EndDat");
    if (end == 0 || end >= AHearing)
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Дата рассмотрения (") + DateText(AHearing)
                + QStringLiteral(") позже даты окончания этапа (") + CDS_->FieldByName(QStringLiteral("EndDat")).DisplayText()
                + QStringLiteral(")!\n\nЗаменить дату окончания этапа датой рассмотрения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return;
    EnsureEdit(CDS_);
    CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AHearing));
}

// Returns the keys as "12,7,12": respondents first, then plaintiffs, then third parties. A subject
// found in two lists appears twice, which makes no difference to the IN condition built from it.
// Lists that are null or closed are passed over, as are rows without a subject.
QString T_IskEtapCardFrm::GetParticipantIDs() const
{
    QStringList ids;
    for (db::TDataSet* list : {RespondentCDS, PlaintiffCDS, ThirdSideCDS}) {
        if (!list || !list->Active())
            continue;
        // These lists are shown in the card as well, so the position is remembered and restored;
        // otherwise building the condition would change the participant the user has selected.
        const db::TBookmark b = list->GetBookmark();
        for (list->First(); !list->Eof(); list->Next())
            if (const int id = IntOf(list, "Subj_ID"); id != 0)
                ids << QString::number(id);
        if (list->BookmarkValid(b))
            list->GotoBookmark(b);
    }
    return ids.join(QLatin1Char(','));
}

// Opens the subjects list on the present initiator, limited to the claim's participants when there
// are any. In the view modes the same list serves for looking only.
void T_IskEtapCardFrm::ChooseInitiator()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const bool choose = FMode != 1 && FMode != 7;
    // No participants must give no condition at all, because an empty "in ()" is not valid SQL.
    // The caption of the restriction is left out with it.
    const QString ids = GetParticipantIDs();
    // the IDs are the participants' own integer keys
    const QString where = ids.isEmpty() ? QString() : QStringLiteral("M.ID in (") + ids + QStringLiteral(")");
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), IntOf(CDS_, "Initiator_UrFiz_ID"),
            choose, where, ids.isEmpty() ? QString() : QStringLiteral("Ответчики,Истцы,Третьи лица"))
        || !choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // The full name is preferred, and the short one fills in when the subject has none.
    QString name = services::SprChoice().FullName.AsString();
    if (name.isEmpty())
        name = services::SprChoice().Name.AsString();
    EnsureEdit(CDS_);
    CDS_->FieldByName(QStringLiteral("Initiator_UrFiz_ID")).SetAsInteger(services::SprChoice().ID);
    CDS_->FieldByName(QStringLiteral("Initiator")).SetAsString(name);
    _CanEdit();
}

// Checks a code typed by the user. It writes only the name into the row; the key itself goes back
// through AValue to the editor. A refused code leaves the row unchanged, as the edit begins after
// the lookup.
void T_IskEtapCardFrm::InitiatorValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const QString code = NoValue(AValue) ? QString() : AValue.AsString().trimmed();
    // Blank input removes the initiator: the name is cleared here, and AValue becomes null so that
    // spaces do not reach the integer field.
    if (code.isEmpty()) {
        EnsureEdit(CDS_);
        CDS_->FieldByName(QStringLiteral("Initiator")).Clear();
        AValue = Variant::Null();
        return;
    }
    QString full, name, inn, smb;
    int vidSob = 0;
    if (!services::FindUrFizByCodeEx(code, full, name, inn, smb, vidSob, true)) {
        AError = QStringLiteral("Для отмены нажмите ESC!");
        AValid = false;
        return;
    }
    EnsureEdit(CDS_);
    CDS_->FieldByName(QStringLiteral("Initiator")).SetAsString(full.isEmpty() ? name : full);
    // The key is stored as a number, so an accepted code typed as " 0123 " is trimmed and becomes
    // 123.
    AValue = Variant(int32_t(code.toInt()));
}

// Checks the claim, prefills a window from the last stage, and on acceptance closes that stage and
// appends the new one. False means refused, cancelled or no new ID; CancelEtap tells a cancelled
// window from the rest. Up to the point where the window is accepted, no stage gets new values,
// apart from posting an edit already begun.
bool T_IskEtapCardFrm::AddStage()
{
    if (!CDS_ || !CDS_->Active() || !CDS)
        return false;
    // The description and the main respondent are required before the first stage; for the
    // description, the focus goes to the memo in the card.
    if (TextOf(CDS, "Name").trimmed().isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Описание иска обязательно должно быть указано!"));
        if (Card)
            Card->FocusEditor(QStringLiteral("NameDBMemo"));
        return false;
    }
    if (TIskCardFrm::GetMainSubjID(RespondentCDS) == 0) {
        ui::ShowErrorMsg(QStringLiteral("Ответчик обязательно должен быть указан!"));
        return false;
    }
    // Examines the stage the cursor is on, so it has to come before the walk below moves it. Types
    // without RequireDoc set to "Y" pass, as does an empty list.
    if (!CDS_->IsEmpty()) {
        db::TDataSet* type = BookRow("SpIskEtapCDS", IntOf(CDS_, "SpIskEtap_ID"));
        if (type && type->FindField(QStringLiteral("RequireDoc")) && TextOf(type, "RequireDoc") == QLatin1String("Y")
            && IntOf(CDS_, "Docs_ID") == 0) {
            ui::ShowErrorMsg(QStringLiteral("Документ-основание обязательно должен быть указан!"));
            return false;
        }
    }
    // A pending edit is posted first, so the walk reads its values and the cursor can leave the
    // row.
    CDS_->CheckBrowseMode();
    // the last stage: the highest sequence, of those the highest ID
    const std::vector<TStageType> types = StageTypes();
    // A type the book does not contain gets sequence 0. The types were copied to memory once, so
    // the lookup for each stage does not move the book's cursor.
    auto seqOf = [&types](int AType) {
        for (const TStageType& t : types)
            if (t.ID == AType)
                return t.Sequence;
        return 0;
    };
    std::vector<std::pair<int, int>> rows;
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        rows.emplace_back(IntOf(CDS_, "ID"), seqOf(IntOf(CDS_, "SpIskEtap_ID")));
    // has says that there are stages, found that the cursor now stands on the last of them. The
    // reads of CDS_ up to the window depend on that position, so nothing in between may move it.
    const bool has = !CDS_->IsEmpty();
    const int lastID = GetLastEtapID(rows);
    const bool found = lastID != 0 && CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(lastID)));
    const int lastType = found ? IntOf(CDS_, "SpIskEtap_ID") : 0;

    TIskNewEtapFrm dlg(this);
    db::TDataSet& w = *dlg.ParamsDS;
    w.Edit();
    // A day of 0 leaves the window's field null; writing it would show the zero date of TDateTime
    // instead of a blank.
    auto setDay = [&w](const char* AField, double ADay) {
        if (ADay != 0)
            w.FieldByName(QString::fromLatin1(AField)).SetAsDateTime(TDateTime(ADay));
    };
    // The next type follows from the last stage's type, or from 0 for the first stage. When there
    // is no next type the field stays blank and the user has to choose, since the window refuses
    // an empty one.
    if (const int type = GetNextEtapType(types, has ? lastType : 0); type != 0)
        w.FieldByName(QStringLiteral("SpIskEtap_ID")).SetAsInteger(type);
    const double start = ProposedStageStart(has, DayOf(*CDS, "BegDat"), found ? DayOf(*CDS_, "EndDat") : 0);
    setDay("BegDat", start);
    // The amounts claimed are carried over from the last stage, payments are not. A first stage,
    // or a field the stages lack, starts with zero.
    for (const char* f : {"CadCost", "SumFI", "SumAP", "SumPeni", "SumUV", "LegalCosts"})
        w.FieldByName(QString::fromLatin1(f))
            .SetAsCurrency(found && CDS_->FindField(QString::fromLatin1(f))
                    ? CDS_->FieldByName(QString::fromLatin1(f)).AsCurrency()
                    : Currency());
    if (!has) {
        // the first stage claims the claim's own periods: the debt's for the amounts, the penalty's for the penalty
        static const struct {
            const char *To, *From;
        } kClaimPeriods[] = {{"BegDatFI", "ZadolgBegDat"}, {"EndDatFI", "ZadolgEndDat"}, {"BegDatAP", "ZadolgBegDat"},
            {"EndDatAp", "ZadolgEndDat"}, {"BegDatUV", "ZadolgBegDat"}, {"EndDatUV", "ZadolgEndDat"},
            {"BegDatPeni", "PenaltyBegDat"}, {"EndDatPeni", "PenaltyEndDat"}};
        // A period date missing in the claim stays blank in the window.
        for (const auto& p : kClaimPeriods)
            setDay(p.To, DayOf(*CDS, p.From));
    } else if (found)
        for (const char* f : kPeriods)
            setDay(f, DayOf(*CDS_, f));
    // Anything other than "Y" in the last stage, null included, becomes "N", so the check boxes
    // start in a definite state.
    for (const char* f : {"CancelReq", "EvictionReq"})
        w.FieldByName(QString::fromLatin1(f))
            .SetAsString(found && TextOf(CDS_, f) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    w.Post();
    // the proposed end of the proposed type, then of whatever the user picks
    auto proposeEnd = [&w] {
        // Posting first brings the user's latest entry into the row from which type, start and end
        // are read on the next line.
        w.CheckBrowseMode();
        const double end = ProposedEnd(IntOf(&w, "SpIskEtap_ID"), DayOf(w, "BegDat"), DayOf(w, "EndDat"));
        if (end == 0)
            return;
        w.Edit();
        w.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(end));
        w.Post();
    };
    // At this first call the window's end is still empty, so the end is filled in without a
    // question. The callback is attached afterwards, and from then on a change of type or start
    // asks before replacing an end.
    proposeEnd();
    dlg.OnProposeEnd = proposeEnd;
    dlg.CadCostEdit->setVisible(FCadCostVisible);
    dlg.CadCostLabel->setVisible(FCadCostVisible);
    // These values are kept in variables because Append makes the new row current, after which the
    // last stage could no longer be read from CDS_.
    const int performer = found ? IntOf(CDS_, "AdmUsers_ID") : 0;
    const int court = found ? IntOf(CDS_, "SpSud_ID") : 0;
    const double lastBeg = found ? DayOf(*CDS_, "BegDat") : 0, lastEnd = found ? DayOf(*CDS_, "EndDat") : 0;
    CancelEtap = dlg.ShowModal() != QDialog::Accepted;
    if (CancelEtap)
        return false;
    w.CheckBrowseMode();
    const double s = DayOf(w, "BegDat");
    const int t = IntOf(&w, "SpIskEtap_ID");
    // the last stage, still open and begun before, ends the day before the new one
    if (has && found && s != 0 && lastEnd == 0 && lastType != kNeverClosedEtapType && (lastBeg == 0 || lastBeg < s)) {
        // A new stage from 15.03 gives the previous one the end 14.03. If the previous stage also
        // began on 15.03 it is left open, as its end would come before its start. A stage of type
        // 3 or one that already has an end is not touched.
        CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(s - 1));
        CDS_->Post();
    }
    const int id = services::GetGenValue(QStringLiteral("IskEtap"), true);
    if (id == 0)
        return false;
    // The row is appended only once there is an ID for it. No Post follows in this method, and the
    // document chooser below is handed the data set with this new row current.
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    CDS_->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
    if (s != 0)
        CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(s));
    if (const double e = DayOf(w, "EndDat"); e != 0)
        CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(e));
    CDS_->FieldByName(QStringLiteral("SpIskEtap_ID")).SetAsInteger(t);
    // Zero amounts are not written, so they stay empty in the new stage and do not show up as 0.
    for (const char* f : kWindowAmounts)
        if (const Currency v = w.FieldByName(QString::fromLatin1(f)).AsCurrency(); v != Currency())
            CDS_->FieldByName(QString::fromLatin1(f)).SetAsCurrency(v);
    for (const char* f : kPeriods)
        if (const double d = DayOf(w, f); d != 0)
            CDS_->FieldByName(QString::fromLatin1(f)).SetAsDateTime(TDateTime(d));
    for (const char* f : {"CancelReq", "EvictionReq"})
        CDS_->FieldByName(QString::fromLatin1(f))
            .SetAsString(TextOf(&w, f) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    // The court is carried over from the last stage, the judge is not.
    if (court != 0)
        CDS_->FieldByName(QStringLiteral("SpSud_ID")).SetAsInteger(court);
    if (const QString note = TextOf(&w, "Prim").trimmed(); !note.isEmpty())
        CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(note);
    // The last stage's performer is taken only with the constant set to "Y" and a performer
    // present; in all other cases the new stage goes to the current user.
    const bool copyPerformer = services::ReadConstValue(QStringLiteral("CopyPerformerPrevIskEtap")) == QLatin1String("Y");
    CDS_->FieldByName(QStringLiteral("AdmUsers_ID"))
        .SetAsInteger(copyPerformer && performer != 0 ? performer : services::Services().UserID);
    // Set before the document window opens, so that a reader of Value("NewID") meanwhile already
    // finds the new stage.
    NewID = id;
    // the new stage's basis document is asked for at once
    ChooseStageDocument(false);
    // a final stage gives the claim its final state
    if (FinalIskStateID != 0 && services::IsIskEtapFinal(t)) {
        // The claim's own row is edited and posted here at once. With FinalIskStateID 0, meaning
        // the book has no "Final" state, the claim keeps its state.
        EnsureEdit(CDS);
        CDS->FieldByName(QStringLiteral("SpIskState_ID")).SetAsInteger(FinalIskStateID);
        CDS->Post();
    }
    _CanEdit(true);
    return true;
}

// Lets the user put off the current stage, provided no other stage begins on the same day or
// later. The return value tells whether the move was made, not just whether the window was closed.
bool T_IskEtapCardFrm::MoveStage()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty()) {
        ui::ShowWarningMsg(QStringLiteral("Нет ни одной стадии для переноса."));
        return false;
    }
    CDS_->CheckBrowseMode();
    const int current = IntOf(CDS_, "ID");
    const double beg = DayOf(*CDS_, "BegDat");
    QString later;
    // With a stage beginning on 10.03, another one from 10.03 or 12.03 blocks the move. Stages
    // without a start count as 0 and never block; if the current stage itself has no start, the
    // check does not apply.
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "ID") != current && beg != 0 && DayOf(*CDS_, "BegDat") >= beg)
            later = TextOf(CDS_, "etap");
    // The walk has left the cursor at the end, and MoveStageTo works on the current row, so the
    // chosen stage has to be found again.
    CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    if (!later.isNull()) {
        ui::ShowInfoMsg(QStringLiteral("Обнаружен этап с более поздней (либо равной) датой начала: ") + later
            + QStringLiteral("!\r\rПеренос допускается только для последнего этапа!"));
        return false;
    }
    TIskMoveEtapFrm dlg(this);
    dlg.ParamsDS->Edit();
    dlg.ParamsDS->FieldByName(QStringLiteral("MoveDat")).SetAsDateTime(TDateTime::Today());
    // The note of the previous attempt in this form is offered again, which spares retyping when
    // several claims are put off for one reason.
    if (!FMoveNote.isEmpty())
        dlg.ParamsDS->FieldByName(QStringLiteral("Prim")).SetAsString(FMoveNote);
    dlg.ParamsDS->Post();
    bool moved = false;
    // Runs while the window is still open, so a refused date can be corrected there. The note is
    // remembered before the attempt and is kept even when the move fails. Capturing moved by
    // reference works because ShowModal returns before this method does.
    dlg.OnMove = [this, &moved](double ADate, const QString& ANote) {
        FMoveNote = ANote;
        moved = MoveStageTo(ADate, ANote);
        return moved;
    };
    dlg.ShowModal();
    _CanEdit();
    return moved;
}

// Splits the stage in two: the old row is closed the day before the new date and a copy continues
// from that date with no end. Moving a stage of 01.03 to 15.03 ends it on 14.03 and starts the
// copy on 15.03.
bool T_IskEtapCardFrm::MoveStageTo(double ANewDate, const QString& ANote)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (ANewDate == 0) {
        ui::ShowErrorMsg(QStringLiteral("Не указана дата переноса!"));
        return false;
    }
    CDS_->CheckBrowseMode();
    const double beg = DayOf(*CDS_, "BegDat");
    const double day = TDateTime(ANewDate).DateOf().Value();
    // The new date must be later than the start, so that the old stage keeps at least one day:
    // from 01.03 to 02.03 it ends on 01.03. A stage without a start takes any date.
    if (beg != 0 && day <= beg) {
        ui::ShowErrorMsg(QStringLiteral("Дата переноса меньше (либо равна) текущей дате начала!"));
        return false;
    }
    // The values are taken before the row is edited, so the copy is of the stage as it was. Only
    // stored data fields are kept; calculated and lookup fields follow from them and are not
    // assigned.
    QHash<QString, Variant> copy;
    for (db::TField* f : CDS_->Fields())
        if (f->FieldKind() == db::TFieldKind::fkData)
            copy.insert(f->FieldName(), f->Value());
    CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(day - 1));
    // The old row's note is replaced by the text made from the date and the reason, while the new
    // row starts without a note.
    CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(MovedStageNote(day, ANote));
    CDS_->Post();
    const int id = services::GetGenValue(QStringLiteral("IskEtap"), true);
    if (id == 0)
        return false;
    CDS_->Append();
    // The copy brings the old ID, dates and note with it, so the assignments after this loop must
    // stay after it; earlier, they would be overwritten and the new row would carry the old key.
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        if (db::TField* f = CDS_->FindField(it.key()); f && !f->ReadOnly())
            f->SetValue(it.value());
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS_->FieldByName(QStringLiteral("Isk_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(day));
    CDS_->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
    CDS_->FieldByName(QStringLiteral("EndDat")).Clear();
    CDS_->FieldByName(QStringLiteral("Prim")).Clear();
    // The copy is complete here and is posted at once, and only then does NewID point to it.
    CDS_->Post();
    NewID = id;
    return true;
}

} // namespace ormel::client::claims
