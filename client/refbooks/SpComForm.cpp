/*
 * Shows commissions with the members of the current one, and doubles as a picker when opened for
 * choosing. The constructor builds the widgets without data; Init then borrows the datasets and
 * data sources of the shared reference-book module, so it has to run before the buttons are of
 * use. Edits collect in those shared datasets: saving posts and applies them, cancelling drops
 * them. SetEditable is run again after changes and record moves to keep editors and buttons in
 * step with the data. A pick is reported through isSelected and the shared SprChoice flag.
 */
#include "client/refbooks/SpComForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpComFrm, &TSpComFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;

// True only for the first button, "Да", which answers as 1; ASecond is the wording of the refusal.
bool Ask(const QString& ASecond)
{
    return services::AskButtons(
               QStringLiteral("Вы действительно хотите удалить запись?"), kWarning, {QStringLiteral("Да"), ASecond}, 2)
        == 1;
}

// A new code of the table from its generator: two administrators never get the same one. 0 when
// the generator gives none (it said so).
int NewCode(const char* ATable, int& ALast)
{
    const int code = services::GetGenValue(QString::fromLatin1(ATable), true);
    if (code <= 0)
        return 0;
    // Keeps the highest code seen, not the latest: with ALast 12 and a code of 9, ALast stays 12
    // while 9 is returned.
    ALast = std::max(ALast, code);
    return code;
}

} // namespace

TSpComFrm::TSpComFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSpComFrm;
    setObjectName(QStringLiteral("SpComFrm"));
    setWindowTitle(QStringLiteral("Справочник комиссий"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Наименование")), Custom(ORMEL_MEMBER(ComNameEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")),
                    Button(ORMEL_MEMBER(SelBtn), QStringLiteral("Выбрать  "))}),
            Custom(ORMEL_MEMBER(GridCom)).WithStretch(2),
            Group(ORMEL_MEMBER(MemberGroup), QStringLiteral(" Члены комиссии "), TLayout::Vertical,
                {Custom(ORMEL_MEMBER(GridComMember)).WithStretch(1),
                    Panel(TLayout::Horizontal,
                        {Label(QStringLiteral("ФИО")), Custom(ORMEL_MEMBER(ComMemberNameEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(AddKBtn), QStringLiteral("Добавить")),
                            Button(ORMEL_MEMBER(DelKBtn), QStringLiteral(" Удалить"))})})
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Отменить"))}),
        });
    // Build creates the controls behind the ORMEL_MEMBER entries, so the views, button states and
    // connections below must come after it.
    Build(*this, layout, this);
    GridComDBTableView1 = GridCom->ActiveView();
    GridComMemberDBTableView1 = GridComMember->ActiveView();
    for (ui::TOrmelGridDBTableView* v : {GridComDBTableView1, GridComMemberDBTableView1}) {
        services::SetupGridView(*v);
        // Cells can't be edited in place; names are changed through the two bound editors, whose
        // read-only state SetEditable controls.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Stays off until Init learns whether the window was opened for choosing.
    SelBtn->setEnabled(false);
    resize(640, 560);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(AddKBtn, &QPushButton::clicked, this, [this] { AddKBtnClick(); });
    connect(DelKBtn, &QPushButton::clicked, this, [this] { DelKBtnClick(); });
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(SelBtn, &QPushButton::clicked, this, [this] { SelBtnClick(); });
}

// The data sources belong to the module, not to this window. The editors are detached from them,
// and the earlier OnDataChange handler is put back because the one set in Init captures this and
// would otherwise be called on a destroyed form. SpComDS is null if Init never got that far.
TSpComFrm::~TSpComFrm()
{
    for (ui::TOrmelDataEditor* e : {ComNameEdit, ComMemberNameEdit})
        e->SetDataSource(nullptr);
    if (SpComDS)
        SpComDS->OnDataChange = FPrevComChange;
}

// Binds the window to the module's datasets; throws EOrmelError when the module doesn't exist.
// Call it once per window: a second call would save this form's own handler as the previous one,
// and the handler would then call itself without end.
bool TSpComFrm::Init(bool AForChoose)
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    ForChoose = AForChoose;
    isSelected = false;
    SpComCDS = &module->DataSet(QStringLiteral("SpComCDS"));
    _SpComMemberCDS = &module->DataSet(QStringLiteral("_SpComMemberCDS"));
    SpComDS = &module->DataSource(QStringLiteral("SpComCDS"));
    _SpComMemberDS = &module->DataSource(QStringLiteral("_SpComMemberCDS"));
    SelBtn->setEnabled(ForChoose);
    // Both datasets are opened before the columns, editors and row filter are attached to them.
    services::OpenDataSetIfClosed(SpComCDS);
    services::OpenDataSetIfClosed(_SpComMemberCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Справочник комиссий"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 40},
                          {"IsDel", QStringLiteral("УДАЛЕНО (логически)"), 8}}},
        *GridComDBTableView1, *SpComCDS);
    ApplyListDecl(TListDecl {.Columns = {{"Name", QStringLiteral("ФИО"), 40}}}, *GridComMemberDBTableView1, *_SpComMemberCDS);
    ComNameEdit->SetDataSource(SpComDS);
    ComNameEdit->SetDataField(QStringLiteral("Name"));
    ComMemberNameEdit->SetDataSource(_SpComMemberDS);
    ComMemberNameEdit->SetDataField(QStringLiteral("Name"));
    // deleted commissions are hidden
    ui::TDataSetModel* model = &GridComDBTableView1->Model();
    // A negative column means the grid has no IsDel field; no filter is set then and all rows
    // show.
    const int col = model->ColumnOfField(QStringLiteral("IsDel"));
    if (col >= 0)
        GridComDBTableView1->DataController().SetRowFilter([model, col](int ARow) {
            // Spaces and case are ignored, so " y " hides a row just as "Y" does, while an empty
            // value keeps it visible.
            return model->Value(ARow, col).AsString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0;
        });
    // The module's handler is saved before being replaced, then called first from the new one, so
    // its own reaction to data changes still happens.
    FPrevComChange = SpComDS->OnDataChange;
    SpComDS->OnDataChange = [this](db::TDataSource& ASource, db::TField* AField) {
        if (FPrevComChange)
            FPrevComChange(ASource, AField);
        // A null field means the notice isn't about one particular field, as when the current
        // record changes. Typing in a single field doesn't alter which controls are allowed, so it
        // is skipped.
        if (!AField)
            SetEditable();
    };
    SetEditable();
    return true;
}

// Counts the rows left by the IsDel filter, which can be fewer than the dataset holds.
int TSpComFrm::VisibleComCount() const
{
    return GridComDBTableView1->DataController().VisibleRecordCount();
}

// Member controls depend on the commission ones. If the dataset holds two commissions and both
// have IsDel "Y", the visible count is 0, so com and member are both false and only adding a
// commission remains. With one visible commission that has no members, its name can be edited and
// a member added, but the member name is read-only and member deletion is off.
void TSpComFrm::SetEditable()
{
    const bool com = SpComCDS && SpComCDS->Active() && !SpComCDS->IsEmpty() && VisibleComCount() > 0;
    const bool member = com && _SpComMemberCDS && _SpComMemberCDS->Active() && !_SpComMemberCDS->IsEmpty();
    ComNameEdit->SetReadOnly(!com);
    DelBtn->setEnabled(com);
    AddKBtn->setEnabled(com);
    ComMemberNameEdit->SetReadOnly(!member);
    DelKBtn->setEnabled(member);
}

bool TSpComFrm::AddBtnClick()
{
    // The code is taken before the dataset is touched, so a failed generator leaves no half-made
    // row.
    const int code = NewCode("SpCom", SpComMaxID);
    if (code <= 0)
        return false;
    try {
        // Pending edits of the current commission and its members are posted before the append; if
        // posting aborts, no new row is started and the result is false.
        PostDataSetWithDetails(SpComCDS);
        SpComCDS->Append();
        SpComCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(code);
    } catch (const EAbort&) {
        return false;
    }
    ComNameEdit->setFocus();
    SetEditable();
    return true;
}

bool TSpComFrm::DelBtnClick()
{
    if (!SpComCDS || SpComCDS->IsEmpty() || !Ask(QStringLiteral("Нет")))
        return false;
    try {
        SpComCDS->Delete();
    } catch (const EAbort&) {
        // The row is still there after a refused deletion, so the controls are worked out afresh
        // from the actual data.
        SetEditable();
        return false; // the guard said why
    }
    SetEditable();
    return true;
}

// Adds a member to the current commission, so it needs one to exist; returns false without a
// commission, without a code or when posting aborts.
bool TSpComFrm::AddKBtnClick()
{
    if (!SpComCDS || SpComCDS->IsEmpty())
        return false;
    const int code = NewCode("SpComMember", SpComMemberMaxID);
    if (code <= 0)
        return false;
    try {
        // Posts the commission first, so a newly added one is no longer in the middle of an edit
        // when its member row is appended.
        PostDataSetWithDetails(SpComCDS);
        _SpComMemberCDS->Append();
        _SpComMemberCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(code);
        // Ties the member to its commission: with commission 7 current, the new row gets SpCom_ID
        // 7.
        _SpComMemberCDS->FieldByName(QStringLiteral("SpCom_ID")).SetValue(SpComCDS->FieldByName(QStringLiteral("ID")).Value());
    } catch (const EAbort&) {
        return false;
    }
    SetEditable();
    ComMemberNameEdit->setFocus();
    return true;
}

bool TSpComFrm::DelKBtnClick()
{
    if (!_SpComMemberCDS || _SpComMemberCDS->IsEmpty() || !Ask(QStringLiteral("Отмена")))
        return false;
    _SpComMemberCDS->Delete();
    SetEditable();
    return true;
}

// Returns whether the save succeeded, which isn't the same as whether the window closed. An
// aborted post returns false and leaves the window open with the edits in place.
bool TSpComFrm::SaveExitBtnClick()
{
    // ApplyCDS takes a client dataset, so any other kind ends here before anything is posted.
    auto* cds = dynamic_cast<db::TClientDataSet*>(SpComCDS);
    if (!cds)
        return false;
    bool saved = false;
    try {
        PostDataSetWithDetails(SpComCDS);
        saved = services::ApplyCDS(cds);
    } catch (const EAbort&) {
        return false;
    }
    SetEditable();
    // Closes only when nothing is left unsaved. In choosing mode the window stays open after a
    // successful save, so the user can still pick a row.
    if (saved && !IsDataSetModified(SpComCDS) && !ForChoose)
        close();
    return saved;
}

void TSpComFrm::ExitBtnClick()
{
    // Changes are dropped before closing because the dataset is the module's and outlives the
    // window; otherwise they would still be pending there.
    CancelDataSetUpdates(SpComCDS);
    close();
}

// Accepts the current commission if the window is in choosing mode and CheckSprRecordForChoice
// allows the record; otherwise nothing changes and the window stays open.
bool TSpComFrm::SelBtnClick()
{
    if (!ForChoose || !CheckSprRecordForChoice(SpComCDS))
        return false;
    // Both flags are set before done(1) ends the dialog, so code resuming after it already sees
    // the choice.
    isSelected = true;
    services::SprChoice().Choose = true;
    done(1);
    return true;
}

} // namespace ormel::client::refbooks
