/*
 * Edits the bankruptcy procedures of a subject together with the rows beneath them: stages with
 * their hearings, and creditors' meetings. The procedures are CDS_; AfterOpen finds the three
 * nested data sets, and two watching data sources bring them to the current procedure and stage,
 * ending in _CanEdit, which sets the controls. Adding a procedure or a stage goes through a small
 * dialog, whose answer may also close the previous period. SaveExitBtnClick posts what is still
 * being edited and, when the procedures changed, copies the state in force today into the
 * subject's row, CDS.
 */
#include "client/details/subjects/BankrotForm.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>
#include <QTabWidget>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_BankrotFrm);

namespace {

using Self = T_BankrotFrm;
using namespace forms;

// Asked by ClosePrevious for procedures and stages alike, when the earlier period does not end
// exactly one day before the new one begins.
const QString kPeriodQuestion
    = QStringLiteral("Дата окончания предыдущей стадии не закрыта или закрыта не предыдущей датой начала новой стадии.");

// Whole days, without the time, so that periods can be compared by date. A null date gives 0,
// which the rest of the code reads as "no date"; callers that must tell null from a real date test
// NullDate first.
int64_t DayOf(const db::TField& AField)
{
    return AField.IsNull() ? 0 : AField.AsDateTime().DayNumber();
}

bool NullDate(const db::TDataSet& ARows, const char* AField)
{
    return ARows.FieldByName(QString::fromLatin1(AField)).IsNull();
}

// Called before fields are set from code, where the row may already be in edit because the user
// has typed into it; an edit under way is continued and not started again.
void Edit(db::TDataSet& ADataSet)
{
    if (!InEdit(&ADataSet))
        ADataSet.Edit();
}

// Brings half-typed values into the row before something reads it, moves off it or counts the
// changes. Does nothing for a set that is not being edited.
void PostIfEdited(db::TDataSet* ADataSet)
{
    if (InEdit(ADataSet))
        ADataSet->Post();
}

// A subject code typed into an editor: its full name into ANameField of the stage.
void ValidateSubjectCode(ui::TOrmelDataEditor& AEditor, db::TDataSet*& AStage, const char* ANameField)
{
    // The stage set is captured by reference to the form's pointer: the constructor installs this
    // handler while the pointer is not set yet, and AfterOpen assigns it later. Capturing the
    // pointer's value would leave the handler without a data set for good. ANameField is kept as a
    // bare pointer, so it has to be a string that outlives the form, such as a literal.
    AEditor.OnValidate = [&AStage, ANameField](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // A value the editor has already refused keeps its own error, and without a stage set
        // there is nowhere to write the name.
        if (!AValid || !AStage)
            return;
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        QString full, name, inn;
        // An empty code is refused in the same way as an unknown one, so a code cannot be cleared
        // by emptying the editor; the message tells the user to leave with ESC.
        if (code.isEmpty() || !services::FindUrFizByCode(code, full, name, inn, false)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
            return;
        }
        // Just the name is written here. The code itself belongs to the field the editor is bound
        // to, so the pair stays together once the editor accepts the value.
        Edit(*AStage);
        AStage->FieldByName(QString::fromLatin1(ANameField)).SetAsString(full);
    };
}

const TNode& RowLayout()
{
    // Built once and shared by all instances. The same field names occur under different parents:
    // BegDat, EndDat and Prim exist for the procedure and for the stage, and Prim also for
    // hearings and meetings. The layout gives just the name, so the constructor must point the
    // editors of nested rows at their own data source; a new nested field has to be added there
    // and in _CanEdit as well.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Состояние банкротства"),
                        {
                            Field(ORMEL_MEMBER(StateDBLEdit), "SpBankrotState_ID").List("SpBankrotStateCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(StateBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(DeloNumDBEdit), "DeloNum", QStringLiteral("№ дела")),
                        }),
                    Row(QStringLiteral("Начало"),
                        {
                            Field(ORMEL_MEMBER(BegBankrEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(EndBankrEdit), "EndDat", QStringLiteral("Окончание"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(ResponsibleDBLEdit), "AdmUser_ID_Responsible", QStringLiteral("Отв. спец."))
                                .List("rUsersCDS", "FullName")
                                .WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(PrimBankrEdit), "Prim", QStringLiteral("Примечание")),
                }),
            PageControl(ORMEL_MEMBER(BankrotPages),
                {
                    Page(ORMEL_MEMBER(StepsTab), QStringLiteral("Этапы банкротства"),
                        {
                            Custom(ORMEL_MEMBER(StepGrid)).WithStretch(1),
                            Panel(TLayout::Horizontal,
                                {
                                    Button(ORMEL_MEMBER(AddStepBtn), QStringLiteral("Добавить стадию")),
                                    Button(ORMEL_MEMBER(DelStepBtn), QStringLiteral("Удалить стадию")),
                                    Stretch(),
                                }),
                            PageControl(ORMEL_MEMBER(StepPages),
                                {
                                    Page(ORMEL_MEMBER(CommonTab), QStringLiteral("Общая"),
                                        {
                                            Panel(TLayout::Form,
                                                {
                                                    Row(QStringLiteral("Стадия"),
                                                        {
                                                            Field(ORMEL_MEMBER(BankrotDBLEdit), "SpBankrot_ID")
                                                                .List("SpBankrotCDS")
                                                                .WithStretch(1),
                                                            Button(ORMEL_MEMBER(BankrotBtn), QStringLiteral("...")),
                                                        }),
                                                    Row(QStringLiteral("Период с"),
                                                        {
                                                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat")
                                                                .OfKind(ui::TValueKind::vkDate),
                                                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по"))
                                                                .OfKind(ui::TValueKind::vkDate),
                                                            Stretch(),
                                                        }),
                                                    Row(QStringLiteral("СРО"),
                                                        {
                                                            Field(ORMEL_MEMBER(OrgIDEdit), "Org_ID"),
                                                            Field(ORMEL_MEMBER(OrgNameEdit), "OrgName").ReadOnly().WithStretch(1),
                                                            Button(ORMEL_MEMBER(OrgBtn), QStringLiteral("..."))
                                                                .WithHint(QStringLiteral("Выбрать из списка")),
                                                        }),
                                                    Row(QStringLiteral("Управляющий"),
                                                        {
                                                            Field(ORMEL_MEMBER(ManagerIDEdit), "Manager_ID"),
                                                            Field(ORMEL_MEMBER(ManagerNameEdit), "ManagerName")
                                                                .ReadOnly()
                                                                .WithStretch(1),
                                                            Button(ORMEL_MEMBER(ManagerBtn), QStringLiteral("..."))
                                                                .WithHint(QStringLiteral("Выбрать из списка")),
                                                        }),
                                                    Row(QStringLiteral("Осн. кредитор"),
                                                        {
                                                            Field(ORMEL_MEMBER(KreditorIDEdit), "Kreditor_Id"),
                                                            Field(ORMEL_MEMBER(KreditorNameEdit), "KreditorName")
                                                                .ReadOnly()
                                                                .WithStretch(1),
                                                            Button(ORMEL_MEMBER(KreditorBtn), QStringLiteral("..."))
                                                                .WithHint(QStringLiteral("Выбрать из списка")),
                                                        }),
                                                    Row(QStringLiteral("Документ"),
                                                        {
                                                            Field(ORMEL_MEMBER(StepDocEdit), "NDoc").ReadOnly().WithStretch(1),
                                                            Button(ORMEL_MEMBER(StepDocBtn), QStringLiteral("..."))
                                                                .WithHint(QStringLiteral("Привязать документ")),
                                                            Button(ORMEL_MEMBER(StepDocDelBtn), QStringLiteral("X"))
                                                                .WithHint(QStringLiteral("Удалить привязку к документу")),
                                                        }),
                                                    Field(ORMEL_MEMBER(StepPrimEdit), "Prim", QStringLiteral("Примечание")),
                                                }),
                                            Group(QStringLiteral("Публикация объявления о банкротстве"), TLayout::Horizontal,
                                                {
                                                    Field(
                                                        ORMEL_MEMBER(PubNumEdit), "BankruptcyPublishedNum", QStringLiteral("№")),
                                                    Field(ORMEL_MEMBER(PubDatEdit), "BankruptcyPublishedDat",
                                                        QStringLiteral("Дата"))
                                                        .OfKind(ui::TValueKind::vkDate),
                                                    Field(
                                                        ORMEL_MEMBER(PubSMIEdit), "BankruptcyPublishedSMI", QStringLiteral("СМИ"))
                                                        .WithStretch(1),
                                                }),
                                            Group(QStringLiteral("Заседания"), TLayout::Vertical,
                                                {
                                                    Custom(ORMEL_MEMBER(ConvGrid)).WithStretch(1),
                                                    Panel(TLayout::Horizontal,
                                                        {
                                                            Button(
                                                                ORMEL_MEMBER(AddConvBtn), QStringLiteral("Добавить заседание")),
                                                            Button(ORMEL_MEMBER(DelConvBtn), QStringLiteral("Удалить заседание")),
                                                            Stretch(),
                                                        }),
                                                    Panel(TLayout::Form,
                                                        {
                                                            Field(ORMEL_MEMBER(ConventionDatDBEdit), "ConventionDat",
                                                                QStringLiteral("Дата и время заседания")),
                                                            Field(ORMEL_MEMBER(ConventionQEdit), "ConventionQ",
                                                                QStringLiteral("Вопрос заседания")),
                                                            Field(
                                                                ORMEL_MEMBER(ConvPrimEdit), "Prim", QStringLiteral("Примечание")),
                                                        }),
                                                }),
                                        }),
                                    Page(ORMEL_MEMBER(ReestrTab), QStringLiteral("Реестр требований кредиторов"),
                                        {
                                            Panel(TLayout::Form,
                                                {
                                                    Field(ORMEL_MEMBER(Summ1Edit), "SummZadolgFirst",
                                                        QStringLiteral("1-я очередь")),
                                                    Field(ORMEL_MEMBER(Summ2Edit), "SummZadolgSecond",
                                                        QStringLiteral("2-я очередь")),
                                                    Field(ORMEL_MEMBER(Summ3Edit), "SummZadolgThird",
                                                        QStringLiteral("3-я очередь")),
                                                    Field(ORMEL_MEMBER(SummAllEdit), "SummNewAll",
                                                        QStringLiteral("Общая сумма задолженности"))
                                                        .ReadOnly(),
                                                    Field(ORMEL_MEMBER(KolvoEdit), "Kolvo", QStringLiteral("Кол-во работников")),
                                                    Field(
                                                        ORMEL_MEMBER(ReestrPrimEdit), "ReestrPrim", QStringLiteral("Примечание")),
                                                }),
                                        }),
                                    Page(ORMEL_MEMBER(MassTab), QStringLiteral("Конкурсная масса"),
                                        {
                                            Panel(TLayout::Form,
                                                {
                                                    Row(QStringLiteral("Движимое имущество"),
                                                        {Field(ORMEL_MEMBER(DvigSumEdit), "DvigImvoSum"),
                                                            Field(ORMEL_MEMBER(DvigPrimEdit), "DvigImvoPrim").WithStretch(1)}),
                                                    Row(QStringLiteral("Недвижимое имущество"),
                                                        {Field(ORMEL_MEMBER(NedvigSumEdit), "NedvigImvoSum"),
                                                            Field(ORMEL_MEMBER(NedvigPrimEdit), "NedvigImvoPrim")
                                                                .WithStretch(1)}),
                                                    Row(QStringLiteral("Земельные участки"),
                                                        {Field(ORMEL_MEMBER(ZemSumEdit), "ZemUchastkiSum"),
                                                            Field(ORMEL_MEMBER(ZemPrimEdit), "ZemUchastkiPrim").WithStretch(1)}),
                                                    Row(QStringLiteral("Дебиторская задолженность"),
                                                        {Field(ORMEL_MEMBER(DebitSumEdit), "DebitZadolgSum"),
                                                            Field(ORMEL_MEMBER(DebitPrimEdit), "DebitZadolgPrim")
                                                                .WithStretch(1)}),
                                                    Row(QStringLiteral("Имущество в залоге"),
                                                        {Field(ORMEL_MEMBER(ZalogSumEdit), "ImvoZalogSum"),
                                                            Field(ORMEL_MEMBER(ZalogPrimEdit), "ImvoZalogPrim").WithStretch(1)}),
                                                }),
                                        }),
                                }),
                        }),
                    Page(ORMEL_MEMBER(SKTab), QStringLiteral("Собрание кредиторов"),
                        {
                            Custom(ORMEL_MEMBER(SKGrid)).WithStretch(1),
                            Panel(TLayout::Form,
                                {
                                    Field(ORMEL_MEMBER(SKBankrotDBLEdit), "SpBankrot_ID", QStringLiteral("Стадия банкротства"))
                                        .List("SpBankrotCDS"),
                                    Row(QStringLiteral("Планируемая дата"),
                                        {
                                            Field(ORMEL_MEMBER(SKPlanDatEdit), "PlanDat").OfKind(ui::TValueKind::vkDate),
                                            Field(ORMEL_MEMBER(SKDatEdit), "Dat", QStringLiteral("Фактическая дата"))
                                                .OfKind(ui::TValueKind::vkDate),
                                            Stretch(),
                                        }),
                                    Field(ORMEL_MEMBER(SKPovestkaEdit), "Povestka", QStringLiteral("Повестка СК")),
                                    Field(ORMEL_MEMBER(SKMembersEdit), "Members", QStringLiteral("Участники СК")),
                                    Field(ORMEL_MEMBER(SKResultEdit), "Result", QStringLiteral("Результат СК")),
                                    Field(ORMEL_MEMBER(SKPrimEdit), "Prim", QStringLiteral("Примечание СК")),
                                }),
                            Panel(TLayout::Horizontal,
                                {
                                    Button(ORMEL_MEMBER(AddSKBtn), QStringLiteral("Следующее собрание")),
                                    Button(ORMEL_MEMBER(DelSKBtn), QStringLiteral("Удалить собрание")),
                                    Stretch(),
                                }),
                        }),
                }),
        });
    return n;
}

// The procedure the next one follows: the first without an end, else the latest end (the first of equals).
bool LocateLastProcedure(db::TDataSet& ARows)
{
    // With no rows the caller learns that there is no previous procedure to continue or to close.
    if (ARows.IsEmpty())
        return false;
    db::TBookmark best;
    // Starts below any real day, so the first closed procedure is taken. Later ones must be
    // strictly greater: for end days 45100, 45300 and 45300 the second row wins, while a further
    // row without an end would beat all three and stop the loop.
    int64_t bestEnd = -1;
    bool found = false;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        if (NullDate(ARows, "EndDat")) {
            best = ARows.GetBookmark();
            found = true;
            break;
        }
        const int64_t end = DayOf(ARows.FieldByName(QStringLiteral("EndDat")));
        if (end > bestEnd) {
            bestEnd = end;
            best = ARows.GetBookmark();
        }
    }
    (void)found;
    // The loop may have run to the end of the set, so the cursor is put back on the chosen row.
    // Callers depend on that position: AddAllowed reads the state and end date from it, and
    // ClosePrevious edits it.
    ARows.GotoBookmark(best);
    return true;
}

} // namespace

// ---- the period dialogs ----

const TDialogDecl& TBankrotPeriodDlg::StateDecl()
{
    using Self = TBankrotPeriodDlg;
    // Both declarations bind to the same three fields, Kind, BegDat and EndDat, so one in-memory
    // row serves either of them. They differ in their texts and in the reference book behind Kind.
    static const TDialogDecl d {.Caption = QStringLiteral("Укажите состояние банкротства"),
        .Body = {Field(ORMEL_MEMBER(KindEdit), "Kind", QStringLiteral("Состояние")).List("SpBankrotStateCDS"),
            Label(QStringLiteral("Период стадии:")),
            Field(ORMEL_MEMBER(BegEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(EndEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate)},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить")};
    return d;
}

const TDialogDecl& TBankrotPeriodDlg::StageDecl()
{
    using Self = TBankrotPeriodDlg;
    static const TDialogDecl d {.Caption = QStringLiteral("Укажите стадию банкротства"),
        .Body = {Field(ORMEL_MEMBER(KindEdit), "Kind", QStringLiteral("Стадия")).List("SpBankrotCDS"),
            Field(ORMEL_MEMBER(BegEdit), "BegDat", QStringLiteral("Дата начала")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(EndEdit), "EndDat", QStringLiteral("Дата окончания")).OfKind(ui::TValueKind::vkDate)},
        .OkCaption = QStringLiteral("Выполнить"),
        .CancelCaption = QStringLiteral("Отменить")};
    return d;
}

// AStage picks the declaration, the object name and the wording of the warnings. The answer lives
// in a one-row data set of the dialog's own, so nothing in the card changes until the caller has
// read the values and acted on them.
TBankrotPeriodDlg::TBankrotPeriodDlg(bool AStage, QWidget* AParent)
    : TDialogForm(AStage ? StageDecl() : StateDecl(), AParent)
    , FStage(AStage)
    , FValues(std::make_unique<TOrmelClientDataSet>())
{
    setObjectName(AStage ? QStringLiteral("BankrotStageDlg") : QStringLiteral("BankrotStateDlg"));
    // The names must match the fields in both declarations, and they have to be added before
    // CreateDataSet, which builds the set from them.
    FValues->AddField(QStringLiteral("Kind"), TFieldType::ftInteger);
    FValues->AddField(QStringLiteral("BegDat"), TFieldType::ftTimeStamp);
    FValues->AddField(QStringLiteral("EndDat"), TFieldType::ftTimeStamp);
    FValues->CreateDataSet();
    // The single row is opened here, so the caller can put proposals into it through Values()
    // before the dialog is shown.
    FValues->Append();
    BuildForm();
    DS->SetDataSet(FValues.get());
}

TBankrotPeriodDlg::~TBankrotPeriodDlg()
{
    // FValues is released as soon as this body ends, so the data source has to let go of it first;
    // otherwise it would keep pointing at a destroyed data set.
    DS->SetDataSet(nullptr);
}

db::TDataSet& TBankrotPeriodDlg::Values() const
{
    return *FValues;
}

// The kind is compulsory, while a missing start date may be confirmed with "Продолжить". Returning
// false keeps the dialog open with the focus on the editor concerned.
bool TBankrotPeriodDlg::OkBtnClick()
{
    // Posting first makes sure the checks below see what has just been typed.
    PostIfEdited(FValues.get());
    if (FValues->FieldByName(QStringLiteral("Kind")).IsNull()) {
        services::ShowWarning(FStage ? QStringLiteral("Стадия не указана") : QStringLiteral("Состояние не указано"));
        KindEdit->setFocus();
        return false;
    }
    // AskButtons gives the number of the button counted from 1, so anything but 1, "Продолжить",
    // sends the user back to the start date.
    if (FValues->FieldByName(QStringLiteral("BegDat")).IsNull()
        && services::AskButtons(
               FStage ? QStringLiteral("Дата начала стадии не указана") : QStringLiteral("Дата начала банкротства не указана"),
               -6, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 1)
            != 1) {
        BegEdit->setFocus();
        return false;
    }
    return true;
}

// ---- the form ----

const TTimeSlicedDecl& T_BankrotFrm::Decl()
{
    // Procedures take their IDs from the generator BankrotMain, and nested rows point back to them
    // through BankrotMain_ID. The nested sets have generators of their own, used in the
    // Add...BtnClick methods.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Bankrot"),
        .CurrentName = "Tek_BankrotFrm",
        .DataSetName = "BankrotMainCDS_",
        .Generator = QStringLiteral("BankrotMain"),
        .Table = QStringLiteral("Bankrot"),
        .Caption = QStringLiteral("Банкротство"),
        .AddCaption = QStringLiteral("Добавить процедуру"),
        .DelCaption = QStringLiteral("Удалить процедуру"),
        .Grid = {.StorageName = QStringLiteral("Состояние банкротства"),
            .Columns = {{"bankrotState", QStringLiteral("Состояние банкротства"), 30}, {"DeloNum", QStringLiteral("№ дела "), 16},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

// The five data sources are created here but stay without data until AfterOpen. FStepDS, FConvDS
// and FSKDS feed the editors of stages, hearings and meetings; FMainDS and FStepMoveDS feed no
// editor here and serve to notice that the current procedure or stage has changed.
T_BankrotFrm::T_BankrotFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
    , FStepDS(new db::TDataSource)
    , FConvDS(new db::TDataSource)
    , FSKDS(new db::TDataSource)
    , FMainDS(new db::TDataSource)
    , FStepMoveDS(new db::TDataSource)
{
    setObjectName(QStringLiteral("BankrotFrm"));
    // the procedures' working copy takes the stages, hearings and meetings along
    if (services::HasServices())
        for (const char* n : {"_BankrotStepCDS", "_BankrotSKCDS", "__BankrotStepConvCDS"})
            services::Services().DataSets().DataSet(QString::fromLatin1(n));
    // Creates the controls the layout refers to, so everything below that touches an editor, a
    // button or a grid has to come after it.
    BuildRows(RowLayout());
    StepDocEdit->setObjectName(QStringLiteral("DocEdit")); // the stage rule's focus on a missing document
    // Moves the stage editors over to the stages' source. An editor missing from this list would
    // show the procedure's field of the same name, for example the procedure's BegDat in place of
    // the stage's.
    for (ui::TOrmelDataEditor* e : {BegDatDBEdit, EndDatDBEdit, OrgIDEdit, OrgNameEdit, ManagerIDEdit, ManagerNameEdit,
             KreditorIDEdit, KreditorNameEdit, StepDocEdit, StepPrimEdit, PubNumEdit, PubDatEdit, PubSMIEdit, Summ1Edit,
             Summ2Edit, Summ3Edit, SummAllEdit, KolvoEdit, ReestrPrimEdit, DvigSumEdit, DvigPrimEdit, NedvigSumEdit,
             NedvigPrimEdit, ZemSumEdit, ZemPrimEdit, DebitSumEdit, DebitPrimEdit, ZalogSumEdit, ZalogPrimEdit})
        e->SetDataSource(FStepDS);
    BankrotDBLEdit->SetDataSource(FStepDS);
    for (ui::TOrmelDataEditor* e : {ConventionDatDBEdit, ConventionQEdit, ConvPrimEdit})
        e->SetDataSource(FConvDS);
    for (ui::TOrmelDataEditor* e : {SKPlanDatEdit, SKDatEdit, SKMembersEdit, SKResultEdit, SKPovestkaEdit, SKPrimEdit})
        e->SetDataSource(FSKDS);
    SKBankrotDBLEdit->SetDataSource(FSKDS);
    // AfterOpen reads these names back when it sets up the columns, so they are given in one
    // place.
    StepGrid->OrmelProperties().StorageName = QStringLiteral("Этапы банкротства");
    ConvGrid->OrmelProperties().StorageName = QStringLiteral("Заседания (банкротство)");
    SKGrid->OrmelProperties().StorageName = QStringLiteral("Собрание кредиторов (банкротство)");
    for (ui::TOrmelDataEditor* e : {PrimBankrEdit, StepPrimEdit, ConventionQEdit, ConvPrimEdit, SKMembersEdit, SKResultEdit,
             SKPovestkaEdit, SKPrimEdit, ReestrPrimEdit})
        EditMemoOnDoubleClick(*e, QStringLiteral("Примечание"));
    ValidateSubjectCode(*OrgIDEdit, _BankrotStepCDS, "OrgName");
    ValidateSubjectCode(*ManagerIDEdit, _BankrotStepCDS, "ManagerName");
    ValidateSubjectCode(*KreditorIDEdit, _BankrotStepCDS, "KreditorName");

    QObject::connect(AddStepBtn, &QPushButton::clicked, this, [this] { AddStepBtnClick(); });
    QObject::connect(DelStepBtn, &QPushButton::clicked, this, [this] { DelStepBtnClick(); });
    QObject::connect(AddSKBtn, &QPushButton::clicked, this, [this] { AddSKBtnClick(); });
    QObject::connect(DelSKBtn, &QPushButton::clicked, this, [this] { DelSKBtnClick(); });
    QObject::connect(AddConvBtn, &QPushButton::clicked, this, [this] { AddConvBtnClick(); });
    QObject::connect(DelConvBtn, &QPushButton::clicked, this, [this] { DelConvBtnClick(); });
    QObject::connect(OrgBtn, &QPushButton::clicked, this, [this] { ChooseSubject("Org_ID", "OrgName"); });
    QObject::connect(ManagerBtn, &QPushButton::clicked, this, [this] { ChooseSubject("Manager_ID", "ManagerName"); });
    QObject::connect(KreditorBtn, &QPushButton::clicked, this, [this] { ChooseSubject("Kreditor_Id", "KreditorName"); });
    QObject::connect(StepDocBtn, &QPushButton::clicked, this, [this] { StepDocChoiceClick(); });
    QObject::connect(StepDocDelBtn, &QPushButton::clicked, this, [this] { StepDocDeleteClick(); });
    QObject::connect(StateBtn, &QPushButton::clicked, this, [this] {
        if (ViewMode() || !HasRow(CDS_))
            return;
        // The choice is an object shared by the reference book windows. Its flag is cleared first,
        // so that a selection left from an earlier window is not taken for an answer when this one
        // is closed without choosing.
        services::SprChoice().Choose = false;
        if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpBankrotStateCDS")), QStringLiteral("SpBankrotState"),
                QStringLiteral("Состояние банкротства"), true, this, nullptr)
            || !services::SprChoice().Choose)
            return;
        Edit(*CDS_);
        CDS_->FieldByName(QStringLiteral("SpBankrotState_ID")).SetAsInteger(services::SprChoice().ID);
    });
    // Same course as for the state, but the guard asks the lookup whether it is read-only, since
    // _CanEdit has already combined the view mode and the presence of a stage there.
    QObject::connect(BankrotBtn, &QPushButton::clicked, this, [this] {
        if (!HasRow(_BankrotStepCDS) || BankrotDBLEdit->ReadOnly())
            return;
        services::SprChoice().Choose = false;
        if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpBankrotCDS")), QStringLiteral("SpBankrot"),
                QStringLiteral("Этапы банкротства"), true, this, nullptr)
            || !services::SprChoice().Choose)
            return;
        Edit(*_BankrotStepCDS);
        _BankrotStepCDS->FieldByName(QStringLiteral("SpBankrot_ID")).SetAsInteger(services::SprChoice().ID);
    });
}

T_BankrotFrm::~T_BankrotFrm()
{
    // The grids and sources are detached from the data sets, which do not belong to the form,
    // before anything is deleted.
    for (ui::TOrmelGrid* g : {StepGrid, ConvGrid, SKGrid})
        g->ActiveView()->SetDataSet(nullptr);
    for (db::TDataSource* s : {FStepDS, FConvDS, FSKDS, FMainDS, FStepMoveDS}) {
        // The handler goes before the data set: detaching may itself be reported as a change, and
        // FollowProcedure must not run on a form that is being torn down.
        s->OnDataChange = nullptr;
        s->SetDataSet(nullptr);
    }
    // The sources were made with plain new and belong to the form, so they are deleted here, after
    // every link to a data set is gone.
    delete FStepMoveDS;
    delete FMainDS;
    delete FSKDS;
    delete FConvDS;
    delete FStepDS;
}

// Runs when the form's rows are available. The order matters: find the nested sets, bring them to
// the current rows, install the handlers, and then connect the editors and grids.
void T_BankrotFrm::AfterOpen()
{
    // The pointers are cleared first, so a set that is not found shows up as null below and not as
    // one kept from an earlier opening. The code validators installed by the constructor see the
    // new pointers at once, as they hold references to them.
    _BankrotStepCDS = _BankrotSKCDS = _BankrotStepConvCDS = nullptr;
    // A nested set is recognised by a field it contains: Docs_ID for the stages, Dat for the
    // meetings and, inside the stages, BankrotStep_ID for the hearings. Adding a field of one of
    // these names to a sibling set could make the search ambiguous.
    services::FindClientDataSetByField(CDS_, _BankrotStepCDS, QStringLiteral("Docs_ID"));
    services::FindClientDataSetByField(CDS_, _BankrotSKCDS, QStringLiteral("Dat"));
    if (_BankrotStepCDS)
        services::FindClientDataSetByField(_BankrotStepCDS, _BankrotStepConvCDS, QStringLiteral("BankrotStep_ID"));
    // The form cannot work with a part of its data, so one missing set is enough to stop the
    // opening.
    if (!_BankrotStepCDS || !_BankrotSKCDS || !_BankrotStepConvCDS)
        throw EOrmelError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
    // the stages and meetings follow the procedure shown, the hearings the stage
    FollowProcedure();
    // A null field is taken as a change of the current row or of the whole set. A change of a
    // single value comes with its field and is ignored, so typing into a procedure does not
    // re-link its nested rows.
    FMainDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            FollowProcedure();
    };
    FMainDS->SetDataSet(CDS_);
    // The stage needs its own watcher because the hearings hang on it and not on the procedure:
    // moving within the stages of one procedure has to switch them too.
    FStepMoveDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            FollowStage();
    };
    FStepMoveDS->SetDataSet(_BankrotStepCDS);
    FStepDS->SetDataSet(_BankrotStepCDS);
    FConvDS->SetDataSet(_BankrotStepConvCDS);
    FSKDS->SetDataSet(_BankrotSKCDS);
    StepGrid->ActiveView()->SetDataSet(_BankrotStepCDS);
    ConvGrid->ActiveView()->SetDataSet(_BankrotStepConvCDS);
    SKGrid->ActiveView()->SetDataSet(_BankrotSKCDS);
    forms::ApplyListDecl(
        {.StorageName = StepGrid->OrmelProperties().StorageName,
            .Columns = {{"bbb", QStringLiteral("Стадия банкротства"), 24}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"NDoc", QStringLiteral("№документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}, {"ChangeDat", QStringLiteral("Дата изменения"), 10},
                {"User_ID", QStringLiteral("Пользователь"), 8}, {"Prim", QStringLiteral("Примечание"), 24},
                {"NoPenja", QStringLiteral("Запрет пени"), 6}}},
        *StepGrid->ActiveView(), *_BankrotStepCDS);
    forms::ApplyListDecl(
        {.StorageName = ConvGrid->OrmelProperties().StorageName,
            .Columns = {{"ConventionDat", QStringLiteral("Дата и время заседания"), 16},
                {"ConventionQ", QStringLiteral("Вопрос заседания"), 30}, {"Prim", QStringLiteral("Примечание"), 24}}},
        *ConvGrid->ActiveView(), *_BankrotStepConvCDS);
    forms::ApplyListDecl(
        {.StorageName = SKGrid->OrmelProperties().StorageName,
            .Columns = {{"PlanDat", QStringLiteral("Планируемая дата"), 10}, {"Dat", QStringLiteral("Фактическая дата"), 10},
                {"Povestka", QStringLiteral("Повестка СК"), 30}, {"Result", QStringLiteral("Результат СК"), 30}}},
        *SKGrid->ActiveView(), *_BankrotSKCDS);
    BankrotPages->setCurrentIndex(0);
    StepPages->setCurrentIndex(0);
}

// Stages and meetings are both linked by BankrotMain_ID. The hearings come last, through
// FollowStage, because the current stage is known only after the stages have been brought to the
// new procedure.
void T_BankrotFrm::FollowProcedure()
{
    const int id = IntOf(CDS_, QStringLiteral("ID"));
    services::FollowMasterRow(_BankrotStepCDS, QStringLiteral("BankrotMain_ID"), id);
    services::FollowMasterRow(_BankrotSKCDS, QStringLiteral("BankrotMain_ID"), id);
    FollowStage();
}

// Called for a move between stages and at the end of FollowProcedure. It ends with _CanEdit, since
// the new stage may have no hearings or no linked document, and buttons depend on both.
void T_BankrotFrm::FollowStage()
{
    services::FollowMasterRow(
        _BankrotStepConvCDS, QStringLiteral("BankrotStep_ID"), IntOf(_BankrotStepCDS, QStringLiteral("ID")));
    _CanEdit();
}

// Adding a procedure moves the nested sets to the new row, so a stage, hearing or meeting still
// being typed is posted while its own parent is current.
void T_BankrotFrm::BeforeAdd()
{
    for (db::TDataSet* d : {_BankrotStepCDS, _BankrotStepConvCDS, _BankrotSKCDS})
        PostIfEdited(d);
}

// Shows the dialog with proposals and returns false on cancel, leaving AOut untouched. A proposed
// kind of 0 or a start date of 0 means there is nothing to propose, and the field stays empty.
bool T_BankrotFrm::AskPeriod(bool AStage, int AProposedKind, TDateTime AProposedBeg, TChoice& AOut)
{
    TBankrotPeriodDlg dlg(AStage, this);
    db::TDataSet& v = dlg.Values();
    const QString book = AStage ? QStringLiteral("SpBankrotCDS") : QStringLiteral("SpBankrotStateCDS");
    // A kind calculated as "previous plus one" may not exist, so it is offered only if the book
    // has it. The search moves the cursor of the shared reference book, which callers have to
    // allow for.
    if (AProposedKind != 0 && services::RefBookDataSet(book).Locate(QStringLiteral("ID"), Variant(int32_t(AProposedKind))))
        v.FieldByName(QStringLiteral("Kind")).SetAsInteger(AProposedKind);
    if (AProposedBeg.Value() != 0)
        v.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(AProposedBeg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    PostIfEdited(&v);
    AOut.Kind = v.FieldByName(QStringLiteral("Kind")).AsInteger();
    // A missing date becomes an empty TDateTime, whose value of 0 is how the callers recognise it.
    // The time is cut off so that "the day before" in ClosePrevious comes out as a whole day.
    AOut.Beg = v.FieldByName(QStringLiteral("BegDat")).IsNull() ? TDateTime()
                                                                : v.FieldByName(QStringLiteral("BegDat")).AsDateTime().DateOf();
    AOut.End = v.FieldByName(QStringLiteral("EndDat")).IsNull() ? TDateTime()
                                                                : v.FieldByName(QStringLiteral("EndDat")).AsDateTime().DateOf();
    return true;
}

// Works on the current row of ARows, so the caller must have placed the cursor on the previous
// procedure or stage. True means the new row may be added, either because the dates join or
// because the user chose to go on.
bool T_BankrotFrm::ClosePrevious(db::TDataSet& ARows, const TChoice& AChoice)
{
    const double begin = AChoice.Beg.Value();
    // The end is filled in only if it is empty and the earlier period began before the new one.
    // With a start on day 45000 and an earlier period open since 44900, the end becomes 44999 and
    // nothing is asked. If the earlier one also began on 45000, closing it would put its end
    // before its start, so it stays open and the question follows.
    if (begin != 0 && NullDate(ARows, "EndDat")
        && (NullDate(ARows, "BegDat") || DayOf(ARows.FieldByName(QStringLiteral("BegDat"))) < int64_t(begin))) {
        Edit(ARows);
        ARows.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(begin - 1));
        ARows.Post();
    }
    // Looks at the row again after the possible correction. An earlier end of 44990 before a start
    // on 45000 leaves a gap and is asked about, and so is a later one that overlaps. Without a
    // start date there is nothing to join to, so the question appears as well.
    if (NullDate(ARows, "EndDat") || DayOf(ARows.FieldByName(QStringLiteral("EndDat"))) != int64_t(begin) - 1)
        return services::AskButtons(kPeriodQuestion, -6, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 1) == 1;
    return true;
}

// Prepares the new procedure before its row exists: the answer is kept in FChoice, from which
// FillNewRow takes it. Returning false means no procedure is to be added.
bool T_BankrotFrm::AddAllowed()
{
    int kind = 1;
    TDateTime beg;
    const bool any = LocateLastProcedure(*CDS_);
    if (any) {
        // The next state is the previous one's ID plus 1, starting the day after it ended. After
        // state 2 that ended on day 45000, state 3 from day 45001 is offered. For an open
        // procedure the start stays empty, because there is no end to count from.
        kind = IntOf(CDS_, QStringLiteral("SpBankrotState_ID")) + 1;
        if (!NullDate(*CDS_, "EndDat"))
            beg = TDateTime(double(DayOf(CDS_->FieldByName(QStringLiteral("EndDat"))) + 1));
    }
    // Cleared so that a cancelled dialog leaves no dates of an earlier attempt behind.
    FChoice = {};
    if (!AskPeriod(false, kind, beg, FChoice))
        return false;
    // CDS_ still stands on the row found by LocateLastProcedure; nothing between the two calls may
    // move it, or the wrong procedure would be closed.
    if (any && !ClosePrevious(*CDS_, FChoice))
        return false;
    return true;
}

// Fills the row already added to CDS_ and ties it to the subject by Key_ID. Empty dates are left
// unset and not written as day 0, and the current user becomes the responsible one until another
// is chosen.
void T_BankrotFrm::FillNewRow(bool)
{
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    if (FChoice.Beg.Value() != 0)
        CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(FChoice.Beg);
    if (FChoice.End.Value() != 0)
        CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(FChoice.End);
    CDS_->FieldByName(QStringLiteral("SpBankrotState_ID")).SetAsInteger(FChoice.Kind);
    CDS_->FieldByName(QStringLiteral("AdmUser_ID_Responsible")).SetAsInteger(services::GetCurrentUserID());
}

// Walks the stages once, keeping the greatest kind so far. A stage of a lower kind is passed over;
// one of an equal or greater kind raises the result if its ID is larger. For stages 10, 11 and 12
// of kinds 1, 2 and 2 the result is 12. It returns 0 without stages and leaves the cursor at the
// end, so callers must locate the row again.
int T_BankrotFrm::FindLastStageID()
{
    db::TDataSet* s = _BankrotStepCDS;
    if (!HasRow(s))
        return 0;
    s->First();
    int kept = IntOf(s, QStringLiteral("ID"));
    int greatest = IntOf(s, QStringLiteral("SpBankrot_ID"));
    for (s->Next(); !s->Eof(); s->Next()) {
        const int kind = IntOf(s, QStringLiteral("SpBankrot_ID"));
        if (kind < greatest)
            continue;
        greatest = kind;
        if (IntOf(s, QStringLiteral("ID")) > kept)
            kept = IntOf(s, QStringLiteral("ID"));
    }
    return kept;
}

// Takes the last stage as the model for the next: its kind sets the proposal, its end date the
// start, and its SRO and manager are carried over. The user then confirms the period, the last
// stage is closed, and the new row is added and offered a document.
void T_BankrotFrm::AddStepBtnClick()
{
    if (ViewMode() || !HasRow(CDS_) || !_BankrotStepCDS)
        return;
    // The search below moves through the stages, and the new stage refers to the procedure's ID,
    // so both sets are posted first.
    PostIfEdited(CDS_);
    PostIfEdited(_BankrotStepCDS);
    db::TDataSet& s = *_BankrotStepCDS;
    const int last = FindLastStageID();
    Variant org, manager, orgName, managerName;
    int kind = 0;
    TDateTime beg;
    if (last != 0 && s.Locate(QStringLiteral("ID"), Variant(int32_t(last)))) {
        // The values are copied now, because after Append the current row is the new, empty stage.
        org = s.FieldByName(QStringLiteral("Org_ID")).Value();
        manager = s.FieldByName(QStringLiteral("Manager_ID")).Value();
        orgName = s.FieldByName(QStringLiteral("OrgName")).Value();
        managerName = s.FieldByName(QStringLiteral("ManagerName")).Value();
        kind = IntOf(&s, QStringLiteral("SpBankrot_ID")) + 1;
        if (!NullDate(s, "EndDat"))
            beg = TDateTime(double(DayOf(s.FieldByName(QStringLiteral("EndDat"))) + 1));
    } else
        kind = 1;
    // with no kind of that ID the book's first one after the current is offered
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpBankrotCDS"));
    if (!book.Locate(QStringLiteral("ID"), Variant(int32_t(kind))) && HasRow(&book)) {
        book.Next();
        // When the book has nothing further the kind becomes 0, which AskPeriod takes as no
        // proposal, and the user picks the stage unaided.
        kind = book.Eof() ? 0 : IntOf(&book, QStringLiteral("ID"));
    }
    TChoice c;
    if (!AskPeriod(true, kind, beg, c))
        return;
    if (last != 0) {
        // ClosePrevious edits whichever row is current, so the last stage is made current again
        // immediately before it.
        s.Locate(QStringLiteral("ID"), Variant(int32_t(last)));
        if (!ClosePrevious(s, c))
            return;
    }
    // The number is drawn after the dialog and the question about dates, so backing out of either
    // uses none. A result of 0 means no number was obtained, and no stage is added.
    const int id = services::GetGenValue(QStringLiteral("BankrotStep"), true);
    if (id == 0)
        return;
    s.Append();
    s.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    s.FieldByName(QStringLiteral("BankrotMain_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
    if (c.Beg.Value() != 0)
        s.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(c.Beg);
    if (c.End.Value() != 0)
        s.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(c.End);
    // Copied from the chosen kind into the stage, so the stage carries its own value. The search
    // is repeated because the user may have chosen another kind than the one proposed.
    if (book.Locate(QStringLiteral("ID"), Variant(int32_t(c.Kind))))
        s.FieldByName(QStringLiteral("NoPenja")).SetValue(book.FieldByName(QStringLiteral("NoPenja")).Value());
    s.FieldByName(QStringLiteral("SpBankrot_ID")).SetAsInteger(c.Kind);
    // An ID and its name are carried over together or not at all; an absent or zero ID would
    // otherwise leave a name without a subject.
    if (!org.IsEmptyOrNull() && org.AsInteger() != 0) {
        s.FieldByName(QStringLiteral("Org_ID")).SetValue(org);
        s.FieldByName(QStringLiteral("OrgName")).SetValue(orgName);
    }
    if (!manager.IsEmptyOrNull() && manager.AsInteger() != 0) {
        s.FieldByName(QStringLiteral("Manager_ID")).SetValue(manager);
        s.FieldByName(QStringLiteral("ManagerName")).SetValue(managerName);
    }
    // Offers the document at once, while the new stage is current. The row is not posted by this
    // method itself; a later PostIfEdited, at the next addition or on saving, does that if it is
    // still in edit.
    StepDocChoiceClick();
    _CanEdit();
}

void T_BankrotFrm::DelStepBtnClick()
{
    // The buttons are worked out again after the deletion, because with the last stage gone its
    // editors, the hearing controls and the document buttons have to be switched off. The other
    // two delete handlers do the same for their own rows.
    if (HasRow(_BankrotStepCDS))
        _BankrotStepCDS->Delete();
    _CanEdit();
}

void T_BankrotFrm::AddSKBtnClick()
{
    if (ViewMode() || !HasRow(CDS_) || !_BankrotSKCDS)
        return;
    // The procedure is posted before a meeting refers to it, and a meeting still being typed is
    // posted before the next one is appended.
    PostIfEdited(CDS_);
    PostIfEdited(_BankrotSKCDS);
    const int id = services::GetGenValue(QStringLiteral("BankrotSK"), true);
    if (id == 0)
        return;
    _BankrotSKCDS->Append();
    _BankrotSKCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    _BankrotSKCDS->FieldByName(QStringLiteral("BankrotMain_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
    _CanEdit();
}

void T_BankrotFrm::DelSKBtnClick()
{
    if (HasRow(_BankrotSKCDS))
        _BankrotSKCDS->Delete();
    _CanEdit();
}

void T_BankrotFrm::AddConvBtnClick()
{
    // A hearing belongs to a stage, so having a procedure is not enough: without a current stage
    // there is no ID to put into BankrotStep_ID.
    if (ViewMode() || !HasRow(_BankrotStepCDS) || !_BankrotStepConvCDS)
        return;
    PostIfEdited(_BankrotStepCDS);
    PostIfEdited(_BankrotStepConvCDS);
    const int id = services::GetGenValue(QStringLiteral("BankrotStepConv"), true);
    if (id == 0)
        return;
    _BankrotStepConvCDS->Append();
    _BankrotStepConvCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    _BankrotStepConvCDS->FieldByName(QStringLiteral("BankrotStep_ID"))
        .SetValue(_BankrotStepCDS->FieldByName(QStringLiteral("ID")).Value());
    // Must come before the focus: the hearing editors are read-only as long as the stage has no
    // hearing, and this call opens them for the new row.
    _CanEdit();
    ConventionDatDBEdit->setFocus();
}

void T_BankrotFrm::DelConvBtnClick()
{
    if (HasRow(_BankrotStepConvCDS))
        _BankrotStepConvCDS->Delete();
    _CanEdit();
}

// Shared by the SRO, the manager and the main creditor, which differ in their pair of fields. In
// view mode the list can still be opened on the linked subject, but nothing is taken from it. An
// empty manager starts the list at the stage's SRO, if there is one.
void T_BankrotFrm::ChooseSubject(const char* AIDField, const char* ANameField)
{
    if (!HasRow(_BankrotStepCDS))
        return;
    const bool choose = !ViewMode();
    const QString idField = QString::fromLatin1(AIDField);
    int init = IntOf(_BankrotStepCDS, idField);
    QString where, caption;
    if (idField == QLatin1String("Org_ID") && init == 0) {
        // an SRO is looked for among the organisations of that form
        db::TDataSet& orgForms = services::RefBookDataSet(QStringLiteral("SpOrgFCDS"));
        // The restriction is applied just when no SRO is set yet and the book knows this form of
        // organisation. If its ID there were 17, the condition would read M.SpOrgF_ID=17, and the
        // caption tells the user why the list is short. Otherwise the list opens unrestricted.
        if (orgForms.Locate(QStringLiteral("Name"), Variant(QStringLiteral("СРО")))) {
            where = QStringLiteral("M.SpOrgF_ID=") + QString::number(IntOf(&orgForms, QStringLiteral("ID")));
            caption = QStringLiteral("Орг.форма=СРО");
        }
    } else if (idField == QLatin1String("Manager_ID") && init == 0)
        init = IntOf(_BankrotStepCDS, QStringLiteral("Org_ID"));
    services::SprChoice().Choose = false;
    // An accepted window is not enough: the flag and a non-zero ID must confirm that a subject was
    // really picked, and view mode stops here in any case.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), init, choose, where, caption)
        || !choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    QString full, name, inn;
    // The full name is looked up by ID, so the stage gets the same form of name as when the code
    // is typed in.
    services::FindUrFizByID(services::SprChoice().ID, full, name, inn, false);
    Edit(*_BankrotStepCDS);
    _BankrotStepCDS->FieldByName(idField).SetAsInteger(services::SprChoice().ID);
    _BankrotStepCDS->FieldByName(QString::fromLatin1(ANameField)).SetAsString(full);
}

// There is no test for view mode here, because _CanEdit leaves the button enabled there when a
// document is already linked.
void T_BankrotFrm::StepDocChoiceClick()
{
    if (!HasRow(_BankrotStepCDS))
        return;
    services::TChooseDocument a;
    BasisDocChoice(a);
    // Set after BasisDocChoice, so that the choice works on the stage whatever that call has put
    // there.
    a.Master = _BankrotStepCDS;
    services::ChooseDocument(a);
    _CanEdit();
}

// Number and date are cleared along with the link; they are shown in the editor and the grid, and
// would otherwise still display a document that is no longer attached.
void T_BankrotFrm::StepDocDeleteClick()
{
    if (!HasRow(_BankrotStepCDS) || IntOf(_BankrotStepCDS, QStringLiteral("Docs_ID")) == 0)
        return;
    Edit(*_BankrotStepCDS);
    for (const char* f : {"Docs_ID", "NDoc", "DDoc"})
        _BankrotStepCDS->FieldByName(QString::fromLatin1(f)).SetValue(Variant::Null());
    _CanEdit();
}

// Finds the first procedure in row order whose period includes today and writes its state into the
// subject's row. Both ends count, and an empty date means unbounded on that side: a procedure
// without a start that ends today still applies, one that begins tomorrow does not. If none
// applies, the subject's state is cleared.
void T_BankrotFrm::SynchronizationSpBankrotState()
{
    try {
        if (!HasRow(CDS) || !CDS_ || !CDS_->Active())
            return;
        const int64_t today = TDateTime::Today().DayNumber();
        Variant state = Variant::Null();
        const bool filtered = CDS_->Filtered();
        TQuiet quiet(CDS_);
        const db::TBookmark at = CDS_->GetBookmark();
        // All procedures have to be considered, including those hidden by the current filter. The
        // filter and the position are put back after the loop, so the user's view is as before.
        CDS_->SetFiltered(false);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
            const db::TField& b = CDS_->FieldByName(QStringLiteral("BegDat"));
            const db::TField& e = CDS_->FieldByName(QStringLiteral("EndDat"));
            if ((b.IsNull() || DayOf(b) <= today) && (e.IsNull() || DayOf(e) >= today)) {
                state = CDS_->FieldByName(QStringLiteral("SpBankrotState_ID")).Value();
                break;
            }
        }
        CDS_->SetFiltered(filtered);
        CDS_->GotoBookmark(at);
        db::TField& f = CDS->FieldByName(QStringLiteral("SpBankrotState_ID"));
        // Nothing is written when both are empty or both hold the same state, so the subject's row
        // does not go into edit without need.
        if (f.IsNull() && state.IsEmptyOrNull())
            return;
        if (!f.IsNull() && !state.IsEmptyOrNull() && f.AsInteger() == state.AsInteger())
            return;
        // The subject's row is left in edit; posting it is not done here.
        Edit(*CDS);
        f.SetValue(state);
    } catch (const std::exception&) {
        // the state is a convenience of the list: a failure leaves it as it was
    }
}

// An entry point for commands given by name. The controls are refreshed for any name, whether or
// not it is the one handled here.
void T_BankrotFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("SynchronizationSpBankrotState"))
        SynchronizationSpBankrotState();
    CanEdit(false);
}

void T_BankrotFrm::SaveExitBtnClick()
{
    // Everything typed is posted before the change count is read, so that an edit still open in a
    // procedure is taken into account. Parents come before their nested rows.
    for (db::TDataSet* d : {CDS_, _BankrotStepCDS, _BankrotStepConvCDS, _BankrotSKCDS})
        PostIfEdited(d);
    // The subject's state is recalculated only if the procedures have changes; opening the form
    // and closing it again does not touch the subject.
    if (!ViewMode())
        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && c->ChangeCount() > 0)
            SynchronizationSpBankrotState();
    accept();
}

// Sets the controls of the procedure itself and leaves the nested rows to _CanEdit, which works
// out their state from the data and not from the flag given here.
void T_BankrotFrm::ApplyEditable(bool ARowEditable, bool)
{
    StateDBLEdit->SetReadOnly(!ARowEditable);
    ResponsibleDBLEdit->SetReadOnly(!ARowEditable);
    for (ui::TOrmelDataEditor* e : {DeloNumDBEdit, BegBankrEdit, EndBankrEdit, PrimBankrEdit})
        e->SetReadOnly(!ARowEditable);
    StateBtn->setEnabled(ARowEditable);
    _CanEdit();
}

void T_BankrotFrm::_CanEdit(bool)
{
    // The call can arrive before the layout has created the controls.
    if (!AddStepBtn)
        return;
    const bool view = ViewMode();
    const bool hasProcedure = HasRow(CDS_);
    AddStepBtn->setEnabled(!view && hasProcedure);
    AddSKBtn->setEnabled(!view && hasProcedure);
    // Rights narrow step by step: outside view mode a procedure allows adding stages and meetings,
    // a stage opens its own fields and adding hearings, and a hearing opens the hearing editors.
    // Meetings hang on the procedure, so they do not depend on the stage.
    const bool stage = !view && HasRow(_BankrotStepCDS);
    BankrotDBLEdit->SetReadOnly(!stage);
    // The subject names, the document number and the total debt are missing on purpose: the layout
    // declares them read-only, and listing them here would open them for typing.
    for (ui::TOrmelDataEditor* e :
        {BegDatDBEdit, EndDatDBEdit, OrgIDEdit, ManagerIDEdit, KreditorIDEdit, StepPrimEdit, PubNumEdit, PubDatEdit, PubSMIEdit,
            Summ1Edit, Summ2Edit, Summ3Edit, KolvoEdit, ReestrPrimEdit, DvigSumEdit, DvigPrimEdit, NedvigSumEdit, NedvigPrimEdit,
            ZemSumEdit, ZemPrimEdit, DebitSumEdit, DebitPrimEdit, ZalogSumEdit, ZalogPrimEdit})
        e->SetReadOnly(!stage);
    for (QPushButton* b : {DelStepBtn, BankrotBtn, OrgBtn, ManagerBtn, KreditorBtn})
        b->setEnabled(stage);
    AddConvBtn->setEnabled(stage);
    const bool hearing = stage && HasRow(_BankrotStepConvCDS);
    DelConvBtn->setEnabled(hearing);
    for (ui::TOrmelDataEditor* e : {ConventionDatDBEdit, ConventionQEdit, ConvPrimEdit})
        e->SetReadOnly(!hearing);
    const bool meeting = !view && HasRow(_BankrotSKCDS);
    SKBankrotDBLEdit->SetReadOnly(!meeting);
    for (ui::TOrmelDataEditor* e : {SKPlanDatEdit, SKDatEdit, SKMembersEdit, SKResultEdit, SKPovestkaEdit, SKPrimEdit})
        e->SetReadOnly(!meeting);
    DelSKBtn->setEnabled(meeting);
    const bool linked = IntOf(_BankrotStepCDS, QStringLiteral("Docs_ID")) != 0;
    // In view mode the button works only with a linked document; otherwise a current stage is
    // enough. Removing the link needs both an editable stage and a document.
    StepDocBtn->setEnabled(HasRow(_BankrotStepCDS) && !(view && !linked));
    StepDocDelBtn->setEnabled(stage && linked);
}

} // namespace ormel::client::details
