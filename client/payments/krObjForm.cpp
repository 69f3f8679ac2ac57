/*
 * Edits the krObj rows of one Obj_ID in a grid with entry fields below it, over one of two
 * sources. The Init with four numbers clones a data set into FData, and OkClick sends its changes;
 * the Init with a card points CDS at the card's own rows and leaves the saving to the card. Both
 * run Setup, which fixes mode and rights, before ShowRows, which binds FDS to CDS and fills the
 * grid. CanEdit derives the state of the fields and row buttons from this and runs again when FDS
 * reports a state change.
 */
#include "client/payments/krObjForm.h"

#include "client/forms/CardDetails.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::payments {

using TStandaloneInit = bool (T_krObjFrm::*)(int, int, int, int);
// Init is overloaded, so the cast through the alias picks the four-number one; a bare member
// pointer would be ambiguous here.
ORMEL_REGISTER_WINDOW(T_krObjFrm, static_cast<TStandaloneInit>(&T_krObjFrm::Init));
ORMEL_REGISTER_DETAIL_FORM(T_krObjFrm);

namespace {

const QString kWindowRef = QStringLiteral("Tek_krObjFrm");

// Keeps a button's exceptions from travelling on into Qt's signal dispatch. EAbort ends the action
// silently; the text of another std::exception is shown.
template <typename F> void Guarded(F AHandler)
{
    try {
        AHandler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace

T_krObjFrm::T_krObjFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("_krObjFrm"));
    setWindowTitle(QStringLiteral("Операторы взносов на капитальный ремонт"));
    using namespace forms;
    using Self = T_krObjFrm;
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Оператор"),
                        {Field(ORMEL_MEMBER(krSpSubjDBLEdit), "krSpSubj_ID").WithStretch(1),
                            Button(ORMEL_MEMBER(SprBtn), QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Начало"),
                        {Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, BegDatEdit), "BegDat"), Label(QStringLiteral("по")),
                            Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, EndDatEdit), "EndDat"), Stretch()}),
                    Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, AccountEdit), "Account", QStringLiteral("Лицевой счет")),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                })
                .Tight(),
        });
    Build(*this, kLayout, this, FDS.get());
    View = Grid->ActiveView();
    View->setObjectName(QStringLiteral("krObjView"));
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    resize(760, 420);
    // Starting, posting or cancelling an edit changes what may be clicked. The lambda holds this,
    // which is why the destructor empties the handler.
    FDS->OnStateChange = [this](db::TDataSource&) { CanEdit(); };
    connect(AddBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AddClick(); }); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelClick(); }); });
    connect(SprBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ChooseOperatorClick(); }); });
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (OkClick())
                accept();
        });
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    services::Services().Windows().Register(kWindowRef, this);
}

// The editors are deleted by hand because the base class would delete its child widgets only after
// FDS and FOperators, members of this class, are gone. The handler is cleared before that, so no
// state change calls CanEdit on controls being destroyed.
T_krObjFrm::~T_krObjFrm()
{
    services::Services().Windows().Unregister(kWindowRef, this);
    FDS->OnStateChange = {};
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(krSpSubjDBLEdit), BegDatEdit, EndDatEdit, AccountEdit})
        delete e;
}

// Mode 4 is stored as 2, so a copy is handled as an ordinary edit from here on. ShowRows relies on
// the results: krReestr for the operator filter, ReadOnlyFlag for the copying and the buttons.
void T_krObjFrm::Setup(int AMode, int AReestr)
{
    Reestr = AReestr;
    Mode = AMode == 4 ? 2 : AMode;
    krReestr = services::GetKrReestrForReestr(Reestr, false);
    // premises of a building take their operators from it
    ReadOnlyFlag = services::CheckReestr61Enabled(Reestr) || Mode == 1 || Mode == 7
        || !services::CheckTableRight(QStringLiteral("krObj"), 2, -1);
    OkBtn->setEnabled(!ReadOnlyFlag);
}

bool T_krObjFrm::Init(int AObj_ID, int AMode, int AReestr, int AOldDocID)
{
    Obj_ID = AObj_ID;
    OnCard = false;
    Setup(AMode, AReestr);
    FData = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QStringLiteral("krObjCDS_")), FData.get(), true, false))
        return false;
    CDS = FData.get();
    // The parameter may or may not exist after the cloning, hence the two branches. It needs its
    // value before Open reads the rows.
    if (db::TParam* p = FData->Params().FindParam(QStringLiteral("Obj_ID")))
        p->SetValue(Variant(int32_t(Obj_ID)));
    else
        FData->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Obj_ID")).SetValue(Variant(int32_t(Obj_ID)));
    FData->Open();
    // Passes AMode and not Mode, since Setup has already turned 4 into 2 and ShowRows could no
    // longer tell a copy.
    return ShowRows(AMode, AOldDocID);
}

void T_krObjFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("krObj"))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    db::TDataSet* rows = forms::CardDetailDataSet(ACard, AAlias);
    if (!rows || !ACard.CDS)
        return;
    const int cardMode = ACard.OrmelProperties().Mode;
    // A copied card that is initialised again counts as mode 2, so the source's rows are not
    // brought in a second time.
    const int mode = ACard.InReInit && cardMode == 4 ? 2 : cardMode;
    // Without a current card record the key stays empty and Obj_ID becomes 0. In the comparison
    // below the mode is normalised as in Setup, so a card mode of 4 matches the stored 2 and an
    // unchanged copy is not reloaded.
    const Variant key
        = ACard.CDS->Active() && !ACard.CDS->IsEmpty() ? ACard.CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    // the same record in the same mode: the rows shown stay
    if (OnCard && !ACard.InReInit && CDS == rows && (mode == 4 ? 2 : mode) == Mode && key == FCardKey)
        return;
    OnCard = true;
    FCardKey = key;
    Obj_ID = key.IsEmptyOrNull() ? 0 : key.AsInteger();
    Setup(mode, ACard.OrmelProperties().Reestr());
    CDS = rows;
    // rows changed and not yet saved with the card stay
    auto* c = dynamic_cast<db::TClientDataSet*>(rows);
    const bool pending = c && c->Active() && c->ChangeCount() > 0;
    services::OpenDataSetWithParam(rows, Variant(int32_t(Obj_ID)), QStringLiteral("Obj_ID"), !pending);
    ShowRows(mode, ACard.OldCDSID);
}

bool T_krObjFrm::ShowRows(int AMode, int AOldDocID)
{
    FDS->SetDataSet(CDS);
    if (!FOperators) {
        FOperators = services::CreateTempDataSet(QStringLiteral("select ID, Name, krSpReestr_ID from krSpSubj order by Name"));
        krSpSubjDBLEdit->SetListSource(FOperators.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    }
    SetLookupFilter();
    static const forms::TListDecl d {.StorageName = QStringLiteral("Операторы взносов на капитальный ремонт"),
        .Columns = {{"krSpSubj", QStringLiteral("Оператор")}, {"BegDat", QStringLiteral("Начало")},
            {"EndDat", QStringLiteral("Окончание")}, {"ChangeDat", QStringLiteral("Дата изменения")},
            {"ChangeUser", QStringLiteral("Пользователь")}, {"LinkedName", QStringLiteral("Связь")},
            {"LinkedCardID", QStringLiteral("Код связи")}, {"krSpReestr_ID", QStringLiteral("Код реестра")}}};
    // Works on a copy, as the declaration is shared between windows while the fields depend on
    // CDS. A CDS without LinkedName loses that column here, but another window can still get it.
    forms::TListDecl grid = d;
    std::erase_if(grid.Columns, [this](const forms::TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
    forms::ApplyListDecl(grid, *View, *CDS);
    if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("krSpReestr_ID")); c >= 0)
        View->header()->setSectionHidden(c, true);
    View->Loaded();
    // a copied card takes the source premises' rows the user may add
    if (AMode == 4 && AOldDocID != 0 && CDS->IsEmpty() && !ReadOnlyFlag) {
        try {
            std::unique_ptr<TOrmelClientDataSet> source = services::CreateTempDataSet(
                QStringLiteral("select krSpReestr_ID, krSpSubj_ID, Docs_ID, BegDat, EndDat, Account from krObj where Obj_ID = %1")
                    .arg(AOldDocID));
            // Each copied row gets a fresh ID and this window's Obj_ID; the other six fields come
            // from the source. If the generator gives 501, 502 and then 0 for three rows,
            // CancelUpdates withdraws the two posted ones and no partial copy remains.
            for (source->First(); !source->Eof(); source->Next()) {
                const int id = services::GetGenValue(QStringLiteral("krObj"), true);
                if (id == 0) {
                    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS))
                        c->CancelUpdates();
                    return false;
                }
                CDS->Append();
                CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(Obj_ID);
                for (const char* f : {"krSpReestr_ID", "krSpSubj_ID", "Docs_ID", "BegDat", "EndDat", "Account"})
                    CDS->FieldByName(QString::fromLatin1(f)).SetValue(source->FieldByName(QString::fromLatin1(f)).Value());
                CDS->Post();
            }
        } catch (const std::exception& e) {
            services::ShowError(QStringLiteral("Ошибка импорта таблицы операторов капитального ремонта для данного объекта!\r")
                + QString::fromUtf8(e.what()));
            return false;
        }
    }
    CanEdit();
    return true;
}

// With krReestr 0 the filter is off and the full list is offered. With 5 it reads "krSpReestr_ID =
// 5 or krSpReestr_ID = null" and is switched on.
void T_krObjFrm::SetLookupFilter()
{
    if (!FOperators)
        return;
    FOperators->SetFilter(krReestr == 0 ? QString() : QStringLiteral("krSpReestr_ID = %1 or krSpReestr_ID = null").arg(krReestr));
    FOperators->SetFiltered(krReestr != 0);
}

// Add depends on mode and rights alone, while the fields and the other two buttons also need a row
// that is not inherited (Linked = 1). In an empty editable set Add is enabled, Delete and the
// picker are off and the fields are read-only.
void T_krObjFrm::CanEdit(bool AJustAdded)
{
    if (!CDS)
        return;
    const bool rows = CDS->Active() && (!CDS->IsEmpty() || CDS->State() == db::dsInsert);
    const bool inherited = rows && forms::IntOf(CDS, "Linked") == 1;
    const bool right = AJustAdded || CDS->State() == db::dsInsert || !ReadOnlyFlag;
    const bool view = Mode == 1 || Mode == 7 || ReadOnlyFlag;
    AddBtn->setEnabled(!view);
    DelBtn->setEnabled(!view && rows && !inherited);
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(krSpSubjDBLEdit), BegDatEdit, EndDatEdit, AccountEdit})
        e->SetReadOnly(view || !right || !rows || inherited);
    SprBtn->setEnabled(rows && !view && !inherited);
}

void T_krObjFrm::AddClick()
{
    if (!AddBtn->isEnabled())
        return;
    // The ID is fetched before Append, so a failed generator leaves no unfinished row behind.
    const int id = services::GetGenValue(QStringLiteral("krObj"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(Obj_ID);
    if (krReestr != 0)
        CDS->FieldByName(QStringLiteral("krSpReestr_ID")).SetAsInteger(krReestr);
    // The filter is lifted so that RecordCount covers the whole list. A sole operator is filled in
    // at once, otherwise the choice is left to the user.
    FOperators->SetFiltered(false);
    if (FOperators->RecordCount() == 1) {
        FOperators->First();
        CDS->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(forms::IntOf(FOperators.get(), "ID"));
    }
    SetLookupFilter();
    CanEdit(true);
    FocusEditor(QStringLiteral("krSpSubjDBLEdit"));
}

void T_krObjFrm::DelClick()
{
    if (!DelBtn->isEnabled())
        return;
    // A row still being inserted was never posted, so cancelling discards it. Deleting a posted
    // one reaches the database only with the later save.
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else
        CDS->Delete();
    CanEdit();
}

void T_krObjFrm::ChooseOperatorClick()
{
    if (!SprBtn->isEnabled())
        return;
    db::TDataSet* ops = &services::Services().RefBook(QStringLiteral("krSpSubjCDS"));
    services::OpenDataSetIfClosed(ops);
    services::TSprColumn3 none;
    if (!services::ShowSprC3(ops, QStringLiteral("krSpSubj"), QStringLiteral("Справочник операторов капитального ремонта"), none,
            true, nullptr, nullptr))
        return;
    // The picker leaves its result in a shared record, so it is read at once; ID 0 means there is
    // nothing to take over.
    const int id = services::SprChoice().ID;
    if (id == 0)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(id);
}

// An exception from Post ends the method before FSaved is set. On a card FData may never have been
// created, so OnCard has to be tested before it is used.
bool T_krObjFrm::OkClick()
{
    // A value still being typed is written to its field first, otherwise Post would store the old
    // one.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(krSpSubjDBLEdit), BegDatEdit, EndDatEdit, AccountEdit})
        e->FinishEditing();
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Post(); // the refusals of the rows say why and keep the row in edit
    // the card's rows are saved with the card
    if (!OnCard && FData->ChangeCount() > 0 && !services::ApplyCDS(FData.get()))
        return false;
    // Set even when there was nothing to send, so "Saved" tells the caller that the window was
    // confirmed, not that rows changed.
    FSaved = true;
    return true;
}

Variant T_krObjFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("Saved"))
        return Variant(FSaved);
    return {};
}

void T_krObjFrm::FocusEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName)) {
        w->setFocus();
        if (auto* le = w->findChild<QLineEdit*>())
            le->selectAll();
    }
}

// Only the row being edited is dropped; rows posted earlier stay in CDS, so on a card they are
// still there for its save.
void T_krObjFrm::closeEvent(QCloseEvent* AEvent)
{
    // closing cancels a pending edit
    if (CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
        CDS->Cancel();
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::payments
