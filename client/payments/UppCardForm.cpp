/*
 * Implements two dialogs over a payment row that the caller owns: a card that shows the payment
 * with its distribution, and an editor for the notices that split the payment's sum. Each form
 * takes the payment in Init, which must run before the form is shown, and opens its own working
 * copy of the detail dataset with parameters taken from that payment. The card lets the state,
 * note and register be edited and applies the payment dataset itself in Save. The notices form
 * checks that its rows add up to the payment, sets the payment's state from the result and applies
 * the notices. The helpers at the top do the cloning, binding, posting and grid setup for both.
 */
#include "client/payments/UppCardForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace ormel::client::payments {

namespace {

using namespace forms;

// Two sections parted by a semicolon: the first for positive sums and zero, the second, with a
// minus, for negative ones. Both keep two decimals, so 12.5 is shown with the kopecks as 50.
const QString kSumFormat = QStringLiteral(",0.00 р'.';-,0.00 р'.'");

// Clones the named shared dataset, so that the form's parameters and rows stay apart from those of
// other users of it. Callers set the parameters before they call Open. A failed clone throws
// EAbort, so a null pointer is never returned.
std::unique_ptr<db::TDataSet> WorkingCopy(const char* AName)
{
    auto copy = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(AName)), copy.get(), true, false))
        throw EAbort();
    return copy;
}

// Sets an integer parameter by name. If the dataset is not a client dataset or has no such
// parameter, nothing happens and no error is raised, so a misspelt name goes unnoticed here.
void SetParam(db::TDataSet* ADataSet, const char* AName, int AValue)
{
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet))
        if (db::TParam* p = cds->Params().FindParam(QString::fromLatin1(AName)))
            p->SetValue(Variant(int32_t(AValue)));
}

// Tells whether there is something to lose: a row open for editing, or posted changes not yet
// applied. A row in edit state counts even if no value was altered.
bool Pending(db::TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active())
        return false;
    if (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert)
        return true;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return cds && cds->ChangeCount() > 0;
}

void PostPending(db::TDataSet* ADataSet)
{
    if (ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert))
        ADataSet->Post();
}

// Posts the open row first, so that it is among the changes that get applied. Having nothing to
// apply counts as success, and so does a dataset that is not a client dataset.
bool ApplyAll(db::TDataSet* ADataSet)
{
    PostPending(ADataSet);
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return !cds || cds->ChangeCount() == 0 || services::ApplyCDS(cds);
}

// Ties editors to fields of one source. Passing false for AReadOnly does not make an editor
// writable; it leaves the flag as it is, and the card's Init sets it afterwards from the rights.
void Bind(db::TDataSource* ASource, const std::vector<std::pair<ui::TOrmelDataEditor*, const char*>>& AFields, bool AReadOnly)
{
    for (auto [e, f] : AFields) {
        e->SetDataSource(ASource);
        e->SetDataField(QString::fromLatin1(f));
        if (AReadOnly)
            e->SetReadOnly(true);
    }
}

const TListDecl& DistribDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Расширенная форма адреса"),
        .Columns = {{"UNPType", QStringLiteral("Операция")}, {"Summa", QStringLiteral("Сумма")},
            {"DogNum", QStringLiteral("Номер договора")}, {"DogDat", QStringLiteral("Дата договора")},
            {"SubjName", QStringLiteral("Субъект")}, {"Prim", QStringLiteral("Примечание")}, {"KBK", QStringLiteral("КБК")},
            {"UNPState", QStringLiteral("Состояние")}, {"Isk_DeloNum", QStringLiteral("№ дела искового процесса")},
            {"Isk_BegDat", QStringLiteral("Дата начала искового процесса")}}};
    return d;
}

const TListDecl& NoticesDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Уведомления об уточнении платежа"),
        .Columns = {{"NumUv", QStringLiteral("Номер")}, {"DatUv", QStringLiteral("Дата")}, {"Summa", QStringLiteral("Сумма")},
            {"KBK", QStringLiteral("КБК")}}};
    return d;
}

// Takes the declaration by value because it erases the columns missing from the dataset, and the
// shared static declaration must stay whole. Call it once the dataset is open, so that its fields
// can be found.
void ApplyGrid(TListDecl AGrid, ui::TOrmelGridDBTableView& AView, db::TDataSet& ADataSet)
{
    std::erase_if(AGrid.Columns, [&](const TListColumn& c) { return !ADataSet.FindField(QString::fromLatin1(c.Field)); });
    ApplyListDecl(AGrid, AView, ADataSet);
    if (db::TField* f = ADataSet.FindField(QStringLiteral("Summa")))
        f->SetDisplayFormat(kSumFormat);
    AView.Loaded();
}

} // namespace

// Returns a reference to one static pointer, so callers can both read and replace the current
// notices form. It is null until a form is created.
QWidget*& CurrentUppJournalUvFrm()
{
    static QWidget* w = nullptr;
    return w;
}

// -- the card -----------------------------------------------------------------------------------------

TUPPCardFrm::TUPPCardFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TUPPCardFrm;
    setObjectName(QStringLiteral("UPPCardFrm"));
    setWindowTitle(QStringLiteral("Карточка платежа"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Тип документа"),
                        {Custom(ORMEL_MEMBER(DocTypeEdit)).WithStretch(1), Label(QStringLiteral("№")),
                            Custom(ORMEL_MEMBER(PlatNumEdit)), Label(QStringLiteral("Дата")), Custom(ORMEL_MEMBER(DatEdit))}),
                    Row(QStringLiteral("Сумма"),
                        {Custom(ORMEL_MEMBER(SummaEdit)), Label(QStringLiteral("К распределению")),
                            Custom(ORMEL_MEMBER(OSummaEdit)), Custom(ORMEL_MEMBER(KBKCaption)),
                            Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Состояние"),
                        {Custom(ORMEL_MEMBER(StateEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(StateSprBtn), QStringLiteral("Выбрать из справочника")),
                            Label(QStringLiteral("Реестр")), Custom(ORMEL_MEMBER(ReestrEdit)).WithStretch(1)}),
                    Row(QStringLiteral("ИНН"),
                        {Custom(ORMEL_MEMBER(INNEdit)), Label(QStringLiteral("Название")),
                            Custom(ORMEL_MEMBER(NameEdit)).WithStretch(1), Label(QStringLiteral("ОКТМО/ОКАТО")),
                            Custom(ORMEL_MEMBER(OKATOEdit)), Label(QStringLiteral("Район")), Custom(ORMEL_MEMBER(RaiEdit))}),
                    Row(QStringLiteral("Примечание"), {Custom(ORMEL_MEMBER(PrimEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Назначение"), {Custom(ORMEL_MEMBER(PlatNaznEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Поступление"),
                        {Custom(ORMEL_MEMBER(DatePostEdit)), Label(QStringLiteral("Номер")), Custom(ORMEL_MEMBER(DogNumEdit)),
                            Label(QStringLiteral("Код")), Custom(ORMEL_MEMBER(ArendaEdit)), Stretch()}),
                }),
            Label(QStringLiteral("Распределено")),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Сумма"),
                        {Custom(ORMEL_MEMBER(DSummaEdit)), Label(QStringLiteral("Операция")),
                            Custom(ORMEL_MEMBER(DTypeEdit)).WithStretch(1), Label(QStringLiteral("Состояние")),
                            Custom(ORMEL_MEMBER(DStateEdit)), Label(QStringLiteral("Дата")), Custom(ORMEL_MEMBER(DDatEdit))}),
                    Row(QStringLiteral("Договор"),
                        {Custom(ORMEL_MEMBER(DArendaEdit)),
                            Button(ORMEL_MEMBER(ArendaCardBtn), QStringLiteral("Открыть карточку")), Label(QStringLiteral("№")),
                            Custom(ORMEL_MEMBER(DDogNumEdit)), Label(QStringLiteral("от")), Custom(ORMEL_MEMBER(DDogDatEdit)),
                            Stretch()}),
                    Row(QStringLiteral("Субъект"),
                        {Custom(ORMEL_MEMBER(DSubjEdit)), Custom(ORMEL_MEMBER(DSubjNameEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Открыть карточку"))}),
                    Row(QStringLiteral("КБК"),
                        {Custom(ORMEL_MEMBER(DKBKEdit)).WithStretch(1), Label(QStringLiteral("Примечание")),
                            Custom(ORMEL_MEMBER(DPrimEdit)).WithStretch(2)}),
                    Row(QStringLiteral("Иск"),
                        {Custom(ORMEL_MEMBER(DIskEdit)).WithHint(QStringLiteral("Уникальный идентификатор начисления")),
                            Label(QStringLiteral("№  дела")), Custom(ORMEL_MEMBER(DIskDeloEdit)),
                            Button(ORMEL_MEMBER(IskCardBtn), QStringLiteral("Открыть карточку")),
                            Label(QStringLiteral("Дата начала")), Custom(ORMEL_MEMBER(DIskDatEdit)), Stretch()}),
                }),
            Panel(TLayout::Horizontal,
                {Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")).WithHint(QStringLiteral("Сохранить (Ctrl+S)")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить"))}),
        });
    // Build fills the widget members, so every line below that uses the grid or the editors has to
    // stay after it.
    Build(*this, layout, this);
    View = cxGrid->ActiveView();
    View->setObjectName(QStringLiteral("UPPDistribView"));
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->GroupByBoxVisible = false;
    services::SetupGridView(*View);
    KBKCaption->setText(QStringLiteral("КБК"));
    FDS = std::make_unique<db::TDataSource>();
    FDistribDS = std::make_unique<db::TDataSource>();
    resize(980, 640);

    // The dialog is accepted only if Save succeeds; after a failure it stays open with the user's
    // input. FClosing is set first so that a close event raised by accept passes without the
    // question about unsaved changes.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (Save()) {
            FClosing = true;
            accept();
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        // Cancel is called only for a row that is being edited or inserted. FClosing then lets the
        // window go without asking, since the user has already decided.
        if (CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
            CDS->Cancel();
        FClosing = true;
        reject();
    });
    connect(StateSprBtn, &QPushButton::clicked, this, [this] {
        try {
            services::ChoosePlatState(CDS, UNPReestr);
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(ArendaCardBtn, &QPushButton::clicked, this, [this] { OpenCard(QStringLiteral("Arenda")); });
    connect(SubjCardBtn, &QPushButton::clicked, this, [this] { OpenCard(QStringLiteral("Subj")); });
    connect(IskCardBtn, &QPushButton::clicked, this, [this] { OpenCard(QStringLiteral("Isk")); });
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // The column under the cursor decides which card is opened, while the IDs come from the
        // current row of the distribution.
        const QString field = ui::GetColumnFieldName(*View, AIndex.column());
        OpenCard(DoubleClickTarget(field));
    });
}

TUPPCardFrm::~TUPPCardFrm()
{
    // The editors and the grid are deleted by hand because they are bound to the data sources and
    // the detail dataset. Those are members and would be destroyed before the base class deletes
    // its child widgets, leaving the widgets tied to objects already gone. The dataset is released
    // only after them.
    for (ui::TOrmelDataEditor* e :
        {DocTypeEdit, PlatNumEdit, DatEdit, SummaEdit, OSummaEdit, KBKEdit, INNEdit, NameEdit, OKATOEdit, RaiEdit, PrimEdit,
            PlatNaznEdit, DatePostEdit, DogNumEdit, ArendaEdit, static_cast<ui::TOrmelDataEditor*>(StateEdit),
            static_cast<ui::TOrmelDataEditor*>(ReestrEdit), DSummaEdit, DArendaEdit, DDogNumEdit, DDogDatEdit, DSubjEdit,
            DSubjNameEdit, DTypeEdit, DStateEdit, DDatEdit, DKBKEdit, DPrimEdit, DIskEdit, DIskDeloEdit, DIskDatEdit})
        delete e;
    delete cxGrid;
    if (UPPDistribCDS)
        services::FreeCDS(UPPDistribCDS);
}

// Connects the card to the payment and loads its distribution. The dataset must be open and stand
// on the payment's row; otherwise an exception is thrown before anything is bound.
void TUPPCardFrm::Init(db::TDataSet* ACDS, int AUNPReestr, bool ACanEdit)
{
    if (!ACDS || !ACDS->Active() || ACDS->IsEmpty())
        throw EOrmelError(QStringLiteral("Не передан платежный документ"));
    // 1
    PostPending(ACDS);
    // Borrowed from the caller and not freed here, unlike UPPDistribCDS, so it has to stay alive
    // as long as the card.
    CDS = ACDS;
    UNPReestr = AUNPReestr;
    CanEditFlag = ACanEdit;
    FDS->SetDataSet(CDS);
    const QString label = services::GetKBKLabel(UNPReestr);
    // The register may have its own name for the budget code; an empty label falls back to the
    // common caption.
    KBKCaption->setText(label.isEmpty() ? QStringLiteral("КБК") : label);
    try {
        StateEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpPlatStateCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
        ReestrEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
        // without the books the editors show the codes
    }
    Bind(FDS.get(),
        {{DocTypeEdit, "_PlatDocType"}, {PlatNumEdit, "PlatNum"}, {DatEdit, "Dat"}, {SummaEdit, "Summa"}, {OSummaEdit, "OSumma"},
            {KBKEdit, "KBK"}, {INNEdit, "INN"}, {NameEdit, "Name"}, {OKATOEdit, "OKATO"}, {RaiEdit, "Rai"},
            {PlatNaznEdit, "PlatNazn"}, {DatePostEdit, "DatePost"}, {DogNumEdit, "DogNum"}, {ArendaEdit, "Arenda_ID"}},
        true);
    // These are the three fields a user may change. They are bound without the read-only flag,
    // which is set further down from the rights and the constant.
    Bind(FDS.get(), {{PrimEdit, "Prim"}, {StateEdit, "SpPlatState_ID"}, {ReestrEdit, "SpUNPReestr_ID"}}, false);
    // a typed state passes the state rules, or the row keeps its state
    StateEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        // The present value is kept before the check, so that a refused entry can be replaced by
        // it. A refusal may come through the callback or through the error flag, and either one
        // restores the old state.
        const Variant old = CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsVariant();
        bool error = false, rejected = false;
        QString text;
        services::ValidatePlatStateEdit(
            CDS, UNPReestr, AValue, [&] { rejected = true; }, error, text);
        if (rejected || error)
            AValue = old;
    };
    UPPDistribCDS = WorkingCopy("UPPDistribCDS");
    // The parameters go in before Open, because the query runs with the values it has at that
    // moment. Key_ID limits the rows to this payment.
    SetParam(UPPDistribCDS.get(), "Key_ID", services::RowInt(CDS, "ID"));
    SetParam(UPPDistribCDS.get(), "Main_ID", 0);
    UPPDistribCDS->Open();
    FDistribDS->SetDataSet(UPPDistribCDS.get());
    cxGrid->ActiveView()->SetDataSet(UPPDistribCDS.get());
    ApplyGrid(DistribDecl(), *View, *UPPDistribCDS);
    Bind(FDistribDS.get(),
        {{DSummaEdit, "Summa"}, {DArendaEdit, "Arenda_ID"}, {DDogNumEdit, "DogNum"}, {DDogDatEdit, "DogDat"},
            {DSubjEdit, "Subj_ID"}, {DSubjNameEdit, "SubjName"}, {DTypeEdit, "UNPType"}, {DStateEdit, "UNPState"},
            {DDatEdit, "Dat"}, {DKBKEdit, "KBK"}, {DPrimEdit, "Prim"}, {DIskEdit, "Isk_ID"}, {DIskDeloEdit, "Isk_DeloNum"},
            {DIskDatEdit, "Isk_BegDat"}},
        true);
    // 2
    const bool penja
        = services::ReadConstValue(QStringLiteral("SpKBK_ID_ForPenja"), QStringLiteral("N"), true) == QLatin1String("Y");
    // The register can be edited only when the caller allows editing and the constant is "Y"; an
    // absent constant counts as "N". The state and the note need only the caller's permission.
    ReestrEdit->SetReadOnly(!(CanEditFlag && penja));
    StateEdit->SetReadOnly(!CanEditFlag);
    PrimEdit->SetReadOnly(!CanEditFlag);
    StateSprBtn->setEnabled(CanEditFlag);
    OkBtn->setEnabled(CanEditFlag);
}

// Looks at the payment alone. The distribution rows are shown read-only in this form and need no
// question on closing.
bool TUPPCardFrm::HasUnsavedChanges() const
{
    return Pending(CDS);
}

// Writes the card's changes and returns whether that worked. Both ways out that save, the button
// and the closing question, rely on false to keep the window open.
bool TUPPCardFrm::Save()
{
    // Ends the typing in the three editable fields first. Text still held in an editor would
    // otherwise not be in the dataset when it is applied.
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(StateEdit), PrimEdit, static_cast<ui::TOrmelDataEditor*>(ReestrEdit)})
        e->FinishEditing();
    bool ok = false;
    // An exception and a plain refusal are treated alike: one message is shown and false is
    // returned, so callers need no handler of their own.
    try {
        ok = ApplyAll(CDS);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        services::ShowError(QStringLiteral("Ошибка сохранения изменений"));
    return ok;
}

// Picks the card for a double click from the column and the row's IDs. SubjName with Subj_ID 7
// gives "Subj"; the same column with Subj_ID 0 falls through to "Arenda", as does any column not
// named here.
QString TUPPCardFrm::DoubleClickTarget(const QString& AField) const
{
    if (AField == QLatin1String("SubjName") && services::RowInt(UPPDistribCDS.get(), "Subj_ID") != 0)
        return QStringLiteral("Subj");
    if ((AField == QLatin1String("Isk_DeloNum") || AField == QLatin1String("Isk_BegDat"))
        && services::RowInt(UPPDistribCDS.get(), "Isk_ID") != 0)
        return QStringLiteral("Isk");
    return QStringLiteral("Arenda");
}

void TUPPCardFrm::OpenCard(const QString& ATarget)
{
    if (!UPPDistribCDS || !UPPDistribCDS->Active() || UPPDistribCDS->IsEmpty())
        return;
    // Any target other than "Subj" and "Isk" means the contract. An ID of 0 means that the row has
    // no such object, and nothing is opened.
    const char* field = ATarget == QLatin1String("Subj") ? "Subj_ID" : ATarget == QLatin1String("Isk") ? "Isk_ID" : "Arenda_ID";
    const int id = services::RowInt(UPPDistribCDS.get(), field);
    if (id == 0)
        return;
    try {
        services::ShowObjectCard(id, 0, 1);
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

// Asks about unsaved changes when the window is closed by other means than its own buttons.
// Ignoring the event keeps the window open.
void TUPPCardFrm::closeEvent(QCloseEvent* AEvent)
{
    if (FClosing || !HasUnsavedChanges()) {
        TOrmelForm::closeEvent(AEvent);
        return;
    }
    // The cases below follow the order of the captions, counted from 1: 1 saves, 2 discards, and
    // everything else, including the third button, keeps the window open. Reordering the captions
    // means reordering the cases.
    switch (services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), ui::miConfirmation,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
    case 1:
        // A failed save must not close the window, or the changes would be lost right after the
        // error message.
        if (!Save()) {
            AEvent->ignore();
            return;
        }
        break;
    case 2:
        // Discarding takes two steps: Cancel drops the row still being edited, then CancelUpdates
        // drops the changes already posted but not applied.
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Cancel();
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS))
            cds->CancelUpdates();
        break;
    default: AEvent->ignore(); return;
    }
    TOrmelForm::closeEvent(AEvent);
}

// -- the notices --------------------------------------------------------------------------------------

TUppJournalUvFrm::TUppJournalUvFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TUppJournalUvFrm;
    setObjectName(QStringLiteral("UppJournalUvFrm"));
    setWindowTitle(QStringLiteral("Уведомление об уточнении платежа"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Label(QStringLiteral("Исходный платеж")),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Сумма")), Custom(ORMEL_MEMBER(SrcSummaEdit)), Label(QStringLiteral("Дата")),
                    Custom(ORMEL_MEMBER(SrcDatEdit)), Label(QStringLiteral("КБК")),
                    Custom(ORMEL_MEMBER(SrcKBKEdit)).WithStretch(1)}),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Номер уведомления"),
                        {Custom(ORMEL_MEMBER(NumUvEdit)), Label(QStringLiteral("Дата уведомления")),
                            Custom(ORMEL_MEMBER(DatUvEdit))}),
                    Row(QStringLiteral("Сумма"),
                        {Custom(ORMEL_MEMBER(SummaEdit)), Label(QStringLiteral("КБК")),
                            Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(1)}),
                }),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить"))}),
        });
    Build(*this, layout, this);
    View = cxGrid->ActiveView();
    View->setObjectName(QStringLiteral("UppJournalUvView"));
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->GroupByBoxVisible = false;
    services::SetupGridView(*View);
    NumUvEdit->setObjectName(QStringLiteral("NumUvEdit"));
    DatUvEdit->setObjectName(QStringLiteral("DatUvEdit"));
    SummaEdit->setObjectName(QStringLiteral("SummaEdit"));
    KBKEdit->setObjectName(QStringLiteral("KBKEdit"));
    FJournalDS = std::make_unique<db::TDataSource>();
    FDS = std::make_unique<db::TDataSource>();
    resize(640, 460);
    // Remembers the form that was current before and takes its place, so nested notices forms make
    // a chain that the destructor unwinds.
    Old_Frm = CurrentUppJournalUvFrm();
    CurrentUppJournalUvFrm() = this;

    auto guarded = [this](QPushButton* AButton, auto AHandler) {
        // Exceptions from the handlers are shown as messages here, because they must not leave a
        // Qt slot.
        connect(AButton, &QPushButton::clicked, this, [this, AHandler] {
            try {
                AHandler();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    guarded(AddBtn, [this] { AddClick(); });
    guarded(DelBtn, [this] { DeleteClick(); });
    guarded(SaveBtn, [this] {
        // SaveNotices returns an empty string on success, so any text, which it has already shown
        // itself, keeps the dialog open.
        if (SaveNotices().isEmpty())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TUppJournalUvFrm::~TUppJournalUvFrm()
{
    // The earlier form is put back only if this one is still current; if a newer form has taken
    // the place, its entry is left alone.
    if (CurrentUppJournalUvFrm() == this)
        CurrentUppJournalUvFrm() = Old_Frm;
    // Same order as in the card: the bound editors and the grid go first, then the dataset they
    // read from.
    for (ui::TOrmelDataEditor* e :
        {SrcSummaEdit, SrcDatEdit, SrcKBKEdit, NumUvEdit, DatUvEdit, SummaEdit, static_cast<ui::TOrmelDataEditor*>(KBKEdit)})
        delete e;
    delete cxGrid;
    if (CDS)
        services::FreeCDS(CDS);
}

// Loads the notices of the payment on which the given dataset stands. A null, closed or empty
// dataset is refused with an exception. The payment's sum, date and KBK are shown read-only above
// the list.
void TUppJournalUvFrm::Init(db::TDataSet* AJournalCDS)
{
    if (!AJournalCDS || !AJournalCDS->Active() || AJournalCDS->IsEmpty())
        throw EOrmelError(QStringLiteral("Не передан платежный документ"));
    JournalCDS = AJournalCDS;
    FJournalDS->SetDataSet(JournalCDS);
    Bind(FJournalDS.get(), {{SrcSummaEdit, "Summa"}, {SrcDatEdit, "Dat"}, {SrcKBKEdit, "KBK"}}, true);
    CDS = WorkingCopy("UppJournalUvCDS");
    // The copy's ID parameter takes the payment's ID, not a notice's; it has to be set before
    // Open.
    SetParam(CDS.get(), "ID", services::RowInt(JournalCDS, "ID"));
    CDS->Open();
    FDS->SetDataSet(CDS.get());
    if (db::TField* f = CDS->FindField(QStringLiteral("Summa")))
        f->SetDisplayFormat(kSumFormat);
    cxGrid->ActiveView()->SetDataSet(CDS.get());
    ApplyGrid(NoticesDecl(), *View, *CDS);
    // The list lets the user pick a budget code by its text while the field stores its ID. If the
    // reference book cannot be loaded, the form still opens.
    try {
        KBKEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpKBKCDS")), QStringLiteral("ID"), QStringLiteral("KBK"));
    } catch (const std::exception&) {
    }
    Bind(FDS.get(), {{NumUvEdit, "NumUv"}, {DatUvEdit, "DatUv"}, {SummaEdit, "Summa"}, {KBKEdit, "SpKBK_ID"}}, false);
    // Set before the first AddClick below, so that state changes made by adding a row already
    // update the delete button.
    FDS->OnStateChange = [this](db::TDataSource&) { CanEdit(); };
    // A payment without notices starts with one new row for its whole sum: for 1000.00 the row
    // proposes 1000.00.
    if (CDS->IsEmpty())
        AddClick();
    CanEdit();
}

// Despite its name it returns nothing; it only enables the delete button while there is a row to
// delete.
void TUppJournalUvFrm::CanEdit()
{
    DelBtn->setEnabled(CDS && CDS->Active() && !CDS->IsEmpty());
}

// Adds a notice for the part of the payment not yet covered. With a payment of 1000.00 and notices
// of 600.00 and 150.00 the new row proposes 250.00.
void TUppJournalUvFrm::AddClick()
{
    // The row being edited is posted before the sums are added up, since the loop moves through
    // the dataset and has to count that row as well.
    PostPending(CDS.get());
    const Currency summa = services::RowMoney(JournalCDS, "Summa");
    Currency total;
    {
        // The loop moves the current row, so the place is kept in a bookmark and the controls are
        // switched off to stop the grid and the editors from following each step. The bookmark is
        // tested before use because the list may be empty.
        const db::TBookmark mark = CDS->GetBookmark();
        CDS->DisableControls();
        for (CDS->First(); !CDS->Eof(); CDS->Next())
            total = total + services::RowMoney(CDS.get(), "Summa");
        if (CDS->BookmarkValid(mark))
            CDS->GotoBookmark(mark);
        CDS->EnableControls();
    }
    const Currency rest = summa - total;
    // When the notices already cover the payment, no row is added and the user is told so.
    if (rest == Currency()) {
        services::ShowInfo(QStringLiteral("Платеж уточнен!"));
        return;
    }
    // The key is obtained before Append, so a result of 0 leaves the dataset untouched instead of
    // leaving a half-made row.
    const int id = services::GetGenValue(QStringLiteral("UppJournalUv"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // Ties the notice to its payment; the notice's own key is the ID set just above.
    CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(services::RowInt(JournalCDS, "ID"));
    CDS->FieldByName(QStringLiteral("DatUv")).SetAsDateTime(TDateTime::Today());
    CDS->FieldByName(QStringLiteral("Summa")).SetAsCurrency(rest);
    // Init can call this before the form is shown, and the focus is moved only once the form is
    // visible.
    if (isVisible())
        NumUvEdit->setFocus();
    CanEdit();
}

// A row that was added but not posted is dropped with Cancel; an existing one is deleted from the
// working copy. Such a deletion reaches the server only when SaveNotices applies the changes.
void TUppJournalUvFrm::DeleteClick()
{
    if (CDS->State() == db::dsInsert) {
        CDS->Cancel();
    } else if (!CDS->IsEmpty()) {
        CDS->Delete();
    }
    CanEdit();
}

// Checks and saves the notices in order: required fields, total, the payment's state, then the
// apply. It returns an empty string on success, otherwise the message already shown to the user.
QString TUppJournalUvFrm::SaveNotices()
{
    // Brings the text still held in the editors into the dataset, so that the checks below see
    // what the user typed.
    for (ui::TOrmelDataEditor* e : {NumUvEdit, DatUvEdit, SummaEdit, static_cast<ui::TOrmelDataEditor*>(KBKEdit)})
        e->FinishEditing();
    // a notice needs its number, date, sum and budget code
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert) {
        const std::pair<const char*, QString> required[] = {{"NumUv", QStringLiteral("Не указан номер уведомления!")},
            {"DatUv", QStringLiteral("Не указана дата уведомления!")}, {"Summa", QStringLiteral("Не указана сумма!")},
            {"SpKBK_ID", QStringLiteral("Не указан КБК!")}};
        // The fields are checked in this order and the first empty one stops the save, so the user
        // gets one message at a time. A value of spaces only counts as empty. The row remains in
        // edit state and can be completed.
        for (const auto& [f, text] : required) {
            db::TField& field = CDS->FieldByName(QString::fromLatin1(f));
            if (field.IsNull() || field.AsString().trimmed().isEmpty()) {
                services::ShowError(text);
                return text;
            }
        }
        CDS->Post();
    }
    // 1
    Currency total;
    int count = 0;
    // Runs after the Post above, so the total includes the row just entered.
    for (CDS->First(); !CDS->Eof(); CDS->Next()) {
        total = total + services::RowMoney(CDS.get(), "Summa");
        ++count;
    }
    const Currency summa = services::RowMoney(JournalCDS, "Summa");
    // 2
    if (count > 0 && total != summa) {
        // With a payment of 1000.00 and notices of 600.00 and 500.00 the total of 1100.00 is
        // reported as greater than the payment; with 600.00 alone it is reported as less. An empty
        // list skips this check, so all notices of a payment can be removed.
        const QString t = QStringLiteral("Уточненная сумма (") + total.ToString(QLatin1Char(','))
            + (total > summa ? QStringLiteral(") больше суммы платежа!") : QStringLiteral(") меньше суммы платежа!"));
        services::ShowError(t);
        SummaEdit->setFocus();
        return t;
    }
    // 3
    const int state = total != summa ? 60 : 61;
    // Notices that reach this point match the payment, which gives 61. State 60 is left for an
    // empty list with a payment sum other than zero. The row is touched only if its state really
    // changes.
    if (services::RowInt(JournalCDS, "SpPlatState_ID") != state) {
        // Edit is called only when the row is not already open for editing or inserting, so an
        // edit begun by the caller is continued and then posted here.
        if (JournalCDS->State() != db::dsEdit && JournalCDS->State() != db::dsInsert)
            JournalCDS->Edit();
        JournalCDS->FieldByName(QStringLiteral("SpPlatState_ID")).SetAsInteger(state);
        JournalCDS->Post();
    }
    // 4
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS.get());
    // Only the notices are applied in this method; the payment's new state is posted to the
    // caller's dataset and no further. Without changes the apply is skipped and the result is
    // success.
    if (cds && cds->ChangeCount() > 0 && !services::ApplyCDS(cds)) {
        const QString t = QStringLiteral("Ошибка сохранения изменений");
        services::ShowError(t);
        return t;
    }
    return QString();
}

} // namespace ormel::client::payments
