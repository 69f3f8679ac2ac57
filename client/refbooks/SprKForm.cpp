/*
 * Extends the reference-book window with a second, dated list: the values (coefficients, prices or
 * budget codes) that belong to the current row of the book through Sp_ID. Both entries store the
 * values' dataset before the base window starts, and the set-up then binds the grid and the
 * editors beside the book to it through one data source. Changes to the book and to its values
 * stay in their datasets until saving, where both go out together. Whatever changes the rows ends
 * by recomputing which editors and actions are enabled. Once registered, the window can also be
 * asked by name for its flags, datasets and a few steps.
 */
#include "client/refbooks/SprKForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSprKFrm, &TSprKFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TSprKFrm, "C3", &TSprKFrm::InitC3);

namespace {

// The value of a dated row: "Val", but the minimum and the base prices of the premises parts keep theirs in
// "pMin" and "pBaz" (the server tells their tables apart by them).
const char* ValueFieldOf(db::TDataSet* AValues)
{
    // The order matters only for a set with both fields: "pMin" then wins over "pBaz".
    for (const char* name : {"pMin", "pBaz"})
        if (Fld(AValues, name))
            return name;
    // "Val" is the answer even when the set has no such field, so the grid's column and AddK look
    // the field up again before using it.
    return "Val";
}

using namespace forms;

// One list serves all the books of this window; ShowsColumn then drops the columns that make no
// sense at the current level or for the current user.
constexpr const char* kKColumns[] = {"ID", "Name", "FullName", "C3", "K", "CanLgotS", "IsLgotK", "ValFromSpr", "IsTemp", "Prim",
    "Reestr", "PartsType", "IsSeasonK", "FirstSrokDays", "SpElitKoef_ID", "SpKoef_ID", "Down", "ISFixArSum", "WithFI",
    "FixStavkaOnRDat_FI", "SpKoef_ID_FI", "Down_FI", "IsReestrOnly", "MayCross", "IsDel", "SpLArDogType", "Parent_ID", "Main_ID",
    "OKTMO", "OKATO", "PlatRai", "Code", "Gorod", "Area", "GorodPrefix", "TelKod", "NCode", "StreetPrefix", "SpRai_ID",
    "SpStreet_ID", "ArDogType", "LComNazn", "LOblNazn", "KatZem", "Litera", "SpReestr_ID", "SpBase_ID", "SpArDogType_ID",
    "UseOnDat", "WorkName", "Ur", "CanModify", "WithAdm", "PlatState", "ForLand", "BuhK", "SpZona_ID", "IsMunObr", "BuhStartDat",
    "MunObrName", "SpUNPReestr2", "SpKBK_ID_ForPenja", "GISGMP_Subj_Name"};

} // namespace

// The base constructor has already made the grid, the tool bar and the standard actions, and the
// value panel is fitted in beside them. The declaration only names the members: their widgets
// exist after BuildWidget, so nothing may touch them earlier.
TSprKFrm::TSprKFrm(QWidget* AParent)
    : TSprFrm(AParent)
{
    using Self = TSprKFrm;
    setObjectName(QStringLiteral("SprKFrm"));
    // With this off, a list filter that fails leaves the list unfiltered instead of falling back
    // to the base filter.
    FailedFilterKeepsBase = false;
    OrmelProperties().FormStorageFileName = QStringLiteral("Справочники_коэффициентов");
    const TNode panel = Panel(ORMEL_MEMBER(KoefPanel), TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(KoefLabel)),
            Custom(ORMEL_MEMBER(_Grid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Label(QStringLiteral("Начало")),
                    Custom(ORMEL_MEMBER(BegDatDBEdit)),
                    Label(QStringLiteral("Окончание")),
                    Custom(ORMEL_MEMBER(EndDatDBEdit)),
                }),
            Panel(ORMEL_MEMBER(ValPanel), TLayout::Horizontal, {Custom(ORMEL_MEMBER(ValLabel)), Custom(ORMEL_MEMBER(ValDBEdit))}),
            Panel(ORMEL_MEMBER(KBKPanel), TLayout::Horizontal, {Label(QStringLiteral("КБК")), Custom(ORMEL_MEMBER(KBKEdit))}),
            Panel(ORMEL_MEMBER(PrimPanel), TLayout::Horizontal,
                {Label(QStringLiteral("Примечание")), Custom(ORMEL_MEMBER(PrimDbEdit))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddKBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelKBtn), QStringLiteral("Удалить"))}),
            Panel(ORMEL_MEMBER(SpZonaNaznPanel), TLayout::Horizontal,
                {Button(ORMEL_MEMBER(SpZonaNaznBtn), QStringLiteral("Коэффициенты зональных базовых САП "))}),
            Panel(ORMEL_MEMBER(SpZonaNaznNlgPanel), TLayout::Horizontal,
                {Button(ORMEL_MEMBER(SpZonaNaznNlgBtn), QStringLiteral("Коэффициенты зональных базовых СЗН"))}),
        });
    TBuiltForm built;
    QWidget* gridRow = cxGrid->parentWidget();
    QWidget* made = BuildWidget(built, *this, panel, gridRow, nullptr);
    // Index 1 places the panel right after the first item of the grid's row.
    if (auto* row = qobject_cast<QBoxLayout*>(gridRow->layout()))
        row->insertWidget(1, made);
    KoefPanel->setMinimumWidth(320);
    KoefLabel->setText(QStringLiteral("Коэффициенты"));
    ValLabel->setText(QStringLiteral("Величина"));
    _GridDBTableView = _Grid->ActiveView();
    // Cells are not edited in place; a value is changed through the data editors under the grid.
    _GridDBTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*_GridDBTableView);
    // FOwnDS owns the data source and _DS is only a plain pointer to it. The editors are attached
    // here once, while the dataset comes later, in SetupSpr.
    FOwnDS = std::make_unique<db::TDataSource>();
    _DS = FOwnDS.get();
    for (ui::TOrmelDataEditor* e :
        {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit), KBKEdit, PrimDbEdit})
        e->SetDataSource(_DS);
    // The action is taken by reference, so the call itself fills the member; an action can be used
    // only after its own call.
    auto act = [this](QAction*& AAction, const QString& ACaption, const char* AName, auto AHandler) {
        AAction = new QAction(ACaption, this);
        AAction->setObjectName(QString::fromLatin1(AName));
        connect(AAction, &QAction::triggered, this, AHandler);
        addAction(AAction);
    };
    act(actAddK, QStringLiteral("Добавить"), "actAddK", [this] { AddK(); });
    act(actDelK, QStringLiteral("Удалить"), "actDelK", [this] { DelK(); });
    act(actAddAs, QStringLiteral("Добавить запись как..."), "actAddAs", [this] { AddAs(); });
    // on the tool bar after "Добавить запись"
    const QList<QAction*> tools = ActionToolBar1->actions();
    // With "actInsert" at index 0 of 5 the new action goes before tools[1]. When it is last or not
    // on the bar, the null argument makes insertAction append at the end.
    const qsizetype at = tools.indexOf(actInsert);
    ActionToolBar1->insertAction(at >= 0 && at + 1 < tools.size() ? tools[at + 1] : nullptr, actAddAs);
    // The buttons fire the actions, so both run the same handler. This connection does not carry
    // the enabled state over, which is why CanEditK copies it to the buttons.
    connect(AddKBtn, &QPushButton::clicked, actAddK, &QAction::trigger);
    connect(DelKBtn, &QPushButton::clicked, actDelK, &QAction::trigger);
    connect(SpZonaNaznBtn, &QPushButton::clicked, this, [this] { ShowZoneMatrix(false); });
    connect(SpZonaNaznNlgBtn, &QPushButton::clicked, this, [this] { ShowZoneMatrix(true); });
    act(actGISGMP_Subj_Name_Choose, QStringLiteral("Выбрать субъекта"), "actGISGMP_Subj_Name_Choose",
        [this] { ChooseGISGMPSubject(); });
    act(actGISGMP_Subj_Name_Clear, QStringLiteral("Удалить ссылку на субъекта"), "actGISGMP_Subj_Name_Clear",
        [this] { ClearGISGMPSubject(); });
    for (QAction* a : {actGISGMP_Subj_Name_Choose, actGISGMP_Subj_Name_Clear}) {
        a->setToolTip(a->text());
        ActionToolBar1->addAction(a);
        // Hidden until SetupSpr finds the subject's name field in the book.
        a->setVisible(false);
    }
}

TSprKFrm::~TSprKFrm()
{
    // The registration holds a pointer to this window, so it goes before anything else is taken
    // apart. The editors are child widgets and outlive the members: Qt deletes them in the base
    // destructor, after FOwnDS is gone, so they must let go of the data source here.
    FRegistration.reset();
    for (ui::TOrmelDataEditor* e :
        {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit), KBKEdit, PrimDbEdit})
        e->SetDataSource(nullptr);
}

bool TSprKFrm::Init(QString SpTable, QString Caption, int AInitID, bool AForChoose, int Gorod, int ANp, db::TDataSet* SpCDS,
    db::TDataSet* KoefCDS)
{
    // Stored before the base takes over, because SetupSpr throws when there is no values' dataset.
    // The locality in Gorod travels on as the base window's master ID.
    _CDS = KoefCDS;
    return TSprFrm::Init(SpTable, Caption, AInitID, AForChoose, 0, Gorod, ANp, -1, SpCDS);
}

bool TSprKFrm::InitC3(QString SpTable, QString Caption, QString AC3Name, QString AC3Type, QString AC3Caption,
    QString AC3CaptionFull, int Level, int AInitID, bool AForChoose, int Gorod, int ANp, db::TDataSet* SpCDS,
    db::TDataSet* KoefCDS)
{
    // StartC3 is called directly because the base InitC3 accepts neither a level nor ANp. The full
    // caption is cut to 32 characters: one of 40 loses its last 8, a shorter one passes whole.
    _CDS = KoefCDS;
    return StartC3(SpTable, Caption, AC3Name, AC3Type, AC3Caption, AC3CaptionFull.left(32), Level, AInitID, AForChoose, Gorod,
        ANp, -1, SpCDS);
}

const QStringList& TSprKFrm::ColumnFields() const
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList fields = [] {
        QStringList r;
        for (const char* c : kKColumns)
            r << QString::fromLatin1(c);
        return r;
    }();
    return fields;
}

bool TSprKFrm::ShowsColumn(const QString& AField) const
{
    // the coefficients' flags that mean something at their levels only, and the administered mark for
    // administrators
    if (Same(AField, "WithAdm"))
        return FAdministrator;
    // By level, for the four flags tested from here on: level 2 shows all of them, level 1 only
    // "IsLgotK", level 10 only "ValFromSpr", and other levels none.
    if (Same(AField, "ISFixArSum") || Same(AField, "IsSeasonK"))
        return Uroven == 2;
    if (Same(AField, "ValFromSpr"))
        return Uroven == 2 || Uroven == 10;
    if (Same(AField, "IsLgotK"))
        return Uroven == 1 || Uroven == 2;
    return true;
}

// Prepares the window for one book. The order counts: the administrator flag is settled before the
// base set-up so that ShowsColumn can already answer, the rights and the values' fields follow,
// and CanEditK comes last, when everything it reads is in place.
void TSprKFrm::SetupSpr()
{
    if (!_CDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных значений справочника ") + SpTableName);
    UpperSpTable = SpTableName.toUpper();
    try {
        // A check that fails with an error counts as no right, so the window still opens, without
        // the administrators' column.
        FAdministrator = services::CheckAdmOperRight(100, false);
    } catch (const std::exception&) {
        FAdministrator = false;
    }
    // The code after this call relies on the panels and the dialog as the base leaves them. The
    // locality panel is tested with isVisibleTo because isVisible would answer false while the
    // window itself is not yet on the screen.
    TSprFrm::SetupSpr();
    // the locality narrows only the list the window opened with: a city chosen afterwards lists all its rows
    if (!SpNPPanel->isVisibleTo(this))
        Np = -1;
    // the rights of the two value sets of the parts' names are their own
    AdmTableName = Uroven != 0 ? SpTableName + QString::number(Uroven) : SpTableName;
    // Example: table "SpPartsName" at level 0 with the set "_SpPartsNameBazCDS" gives
    // "SpPartsNameBaz"; at level 2 the number goes in between, "SpPartsName2Baz".
    if (_CDS->Name().contains(QLatin1String("SpPartsNameBaz"), Qt::CaseInsensitive))
        AdmTableName += QStringLiteral("Baz");
    else if (_CDS->Name().contains(QLatin1String("SpPartsNameMin"), Qt::CaseInsensitive))
        AdmTableName += QStringLiteral("Min");
    // The right is asked for the name just composed and replaces whatever CanEditMode held; an
    // error means view only.
    try {
        CanEditMode = services::CheckSprEditRight(AdmTableName, false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // Opened before its fields are looked up, since the value field, the note and the grid's
    // columns all depend on them.
    services::OpenDataSetIfClosed(_CDS);
    ShowValuesPlainly(*CDS);
    ShowValuesPlainly(*_CDS);
    // The constant's name is built from the table, for example "SpZonaUseProcent". A missing
    // constant reads as "N", and spaces or lower case in the stored answer do not matter.
    if (services::ReadConstValue(SpTableName + QStringLiteral("UseProcent"), QStringLiteral("N")).trimmed().toUpper()
        == QLatin1String("Y")) {
        setWindowTitle(windowTitle() + QStringLiteral(". Значения заданы в процентах"));
        // The sign is added once: "Величина" becomes "Величина, %", and a label that already has
        // it is left alone.
        if (!ValLabel->text().contains(QLatin1Char('%')))
            ValLabel->setText(ValLabel->text() + QStringLiteral(", %"));
    }
    WithFullName = Fld(CDS, "FullName") != nullptr;
    const bool kbk = Same(SpTableName, "SpKBK");
    // a budget code's code is the one of its chronology valid today: the dialog shows it, the values change it
    EditForm->C3Edit->setReadOnly(kbk);
    KoefLabel->setText(kbk ? QStringLiteral("Хронология") : QStringLiteral("Коэффициенты"));
    // In the budget-code book the dated value is the code itself, not a number. The two editors
    // therefore swap places, and the hidden one gets an empty field name so that it is bound to no
    // field.
    ValDBEdit->SetDataField(kbk ? QString() : QString::fromLatin1(ValueFieldOf(_CDS)));
    KBKEdit->SetDataField(kbk ? QStringLiteral("KBK") : QString());
    ValPanel->setVisible(!kbk);
    KBKPanel->setVisible(kbk);
    BegDatDBEdit->SetDataField(QStringLiteral("BegDat"));
    EndDatDBEdit->SetDataField(QStringLiteral("EndDat"));
    const bool prim = Fld(_CDS, "Prim") != nullptr;
    PrimPanel->setVisible(prim);
    PrimDbEdit->SetDataField(prim ? QStringLiteral("Prim") : QString());
    // Attached only after every editor has its field name.
    _DS->SetDataSet(_CDS);
    // The set may still be closed here, and the columns are declared only for an open one. The
    // storage name includes the table, so each book has a layout of its own.
    if (_CDS->Active()) {
        TListDecl decl;
        decl.StorageName = QStringLiteral("Справочник.коэфициенты (") + SpTableName + QStringLiteral(")");
        if (kbk)
            decl.Columns.push_back({"KBK", QStringLiteral("КБК"), 24});
        else if (Fld(_CDS, ValueFieldOf(_CDS)))
            decl.Columns.push_back({ValueFieldOf(_CDS), QStringLiteral("Величина"), 12});
        decl.Columns.push_back({"BegDat", QStringLiteral("Начало"), 10});
        decl.Columns.push_back({"EndDat", QStringLiteral("Окончание"), 10});
        if (prim)
            decl.Columns.push_back({"Prim", QStringLiteral("Примечание"), 20});
        ApplyListDecl(decl, *_GridDBTableView, *_CDS);
    }
    // A repeated set-up keeps the registration it already has.
    if (!FRegistration)
        FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TSprKFrm"), this);
    // The zones' book shows both matrix buttons; each of the two purpose books shows only its own.
    SpZonaNaznPanel->setVisible(Same(SpTableName, "SpZona") || Same(SpTableName, "SpLZNazn"));
    SpZonaNaznNlgPanel->setVisible(Same(SpTableName, "SpZona") || Same(SpTableName, "SpLZNaznNlg"));
    const bool subject = Fld(CDS, "GISGMP_Subj_Name") != nullptr;
    actGISGMP_Subj_Name_Choose->setVisible(subject);
    actGISGMP_Subj_Name_Clear->setVisible(subject);
    CanEditK();
}

// Opens the zone-by-purpose matrix with the current row of this book as one of its sides. Without
// a current row it does nothing and returns false.
bool TSprKFrm::ShowZoneMatrix(bool ANlg)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    services::TClientServices& s = services::Services();
    const QString name = ANlg ? QStringLiteral("SpZonaNaznNlgK") : QStringLiteral("SpZonaNaznK");
    // Dropping the final "K" gives the matrix's set: "SpZonaNaznK" leads to "SpZonaNaznCDS", while
    // its values are in "_SpZonaNaznKCDS".
    const QString cells = name.chopped(1) + QStringLiteral("CDS");
    // RefBooks may be unset or return null; RefBook is then asked for the same name.
    db::TDataSet* matrix = s.RefBooks ? s.RefBooks(cells) : nullptr;
    if (!matrix)
        matrix = &s.RefBook(cells);
    db::TDataSet& values = s.RefBook(QLatin1Char('_') + name + QStringLiteral("CDS"));
    const Variant id = CDS->FieldByName(QStringLiteral("ID")).Value();
    const bool fromZone = Same(SpTableName, "SpZona");
    const db::TBookmark current = CDS->GetBookmark();
    // the matrix may move the book's row (its look-ups); it comes back to the row it was on
    CDS->DisableControls();
    // DisableControls must be matched by EnableControls on both ways out, so the error path
    // restores the row and the controls before passing the error on. The bookmark is checked
    // first, as its row may no longer exist.
    try {
        // The two codes follow the order of the two field names, purpose then zone. From zone 7
        // they are 0 and 7; from purpose 7 they are 7 and 0.
        services::ShowSpr2K(matrix, &values, name, ANlg ? QStringLiteral("SpLZNaznNlg_ID") : QStringLiteral("SpLZNazn_ID"),
            QStringLiteral("SpZona_ID"), fromZone ? Variant(int32_t(0)) : id, fromZone ? id : Variant(int32_t(0)));
    } catch (...) {
        if (CDS->BookmarkValid(current))
            CDS->GotoBookmark(current);
        CDS->EnableControls();
        throw;
    }
    if (CDS->BookmarkValid(current))
        CDS->GotoBookmark(current);
    CDS->EnableControls();
    return true;
}

// Links the current row to a subject picked from the list. Returns false when nothing was written:
// no such fields, no right, no row, or the choice was given up.
bool TSprKFrm::ChooseGISGMPSubject()
{
    db::TField* id = Fld(CDS, "GISGMP_Subj_ID");
    db::TField* name = Fld(CDS, "GISGMP_Subj_Name");
    if (!id || !name || !CanEditMode || CDS->IsEmpty())
        return false;
    // without the subjects' list in the program the subject is given by its code in the record dialog
    if (!services::IsServiceWindowRegistered(QStringLiteral("TUrFizSpisFrm")))
        return ShowEditForm(2, EditForm->SubjEdit);
    // An empty link counts as 0. Picking the subject already linked leaves the row untouched, so
    // it is not marked as changed for nothing.
    const int current = id->IsNull() ? 0 : id->AsInteger();
    if (!services::ChooseSubjectFromList(current) || services::SprChoice().ID == current)
        return false;
    services::WriteSubjectLink(*id, *name, services::SprChoice().ID, services::SprChoice().Name);
    return true;
}

bool TSprKFrm::ClearGISGMPSubject()
{
    db::TField* id = Fld(CDS, "GISGMP_Subj_ID");
    db::TField* name = Fld(CDS, "GISGMP_Subj_Name");
    if (!id || !name || !CanEditMode || CDS->IsEmpty())
        return false;
    // Code 0 and a null name are written together, so no name is left behind without its subject.
    services::WriteSubjectLink(*id, *name, 0, Variant::Null());
    return true;
}

// The one place that derives the enabled state of the value editors and actions; call it after
// anything that changes rows or rights. Example: a book row without values allows adding, but
// deleting is off and the editors are read-only.
void TSprKFrm::CanEditK()
{
    // The dataset can have rows while the grid's own filter hides them all, so the visible rows
    // are counted too.
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty() && GridRowCount() > 0;
    const bool values = _CDS && _CDS->Active() && !_CDS->IsEmpty();
    for (ui::TOrmelDataEditor* e :
        {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit), KBKEdit, PrimDbEdit})
        e->SetReadOnly(!(CanEditMode && rows && values));
    if (_DS)
        _DS->SetEnabled(rows);
    actAddK->setEnabled(CanEditMode && rows);
    actDelK->setEnabled(CanEditMode && rows && values);
    AddKBtn->setEnabled(actAddK->isEnabled());
    DelKBtn->setEnabled(actDelK->isEnabled());
    actAddAs->setEnabled(CanEditMode && rows && !IsDisableAddTable);
}

namespace {

using TRowCopy = std::vector<std::pair<QString, Variant>>;

// The ordinary fields of the current row: no key, nothing calculated, looked up or read from the server only.
TRowCopy CopyRow(db::TDataSet& ADataSet)
{
    TRowCopy r;
    for (db::TField* f : ADataSet.Fields()) {
        const QString name = f->FieldName();
        // The key is left out because the copy gets a new one. "Sp_ID" does stay in a copied value
        // row, and AddAs overwrites it with the new book row's code.
        if (f->Calculated() || f->Lookup() || name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
            || name.startsWith(QLatin1String("Calc_"), Qt::CaseInsensitive))
            continue;
        r.emplace_back(name, f->Value());
    }
    return r;
}

void PasteRow(db::TDataSet& ADataSet, const TRowCopy& ACopy)
{
    // Fields are matched by name; one that is missing or read-only is skipped and the rest are
    // still filled. The dataset must already be in insert or edit state.
    for (const auto& [name, value] : ACopy)
        if (db::TField* f = ADataSet.FindField(name); f && !f->ReadOnly())
            f->SetValue(value);
}

} // namespace

// Copies the current book row together with all its values. It works in three steps: post and read
// everything into memory, draw the codes, then append. Returns true only when every row was
// posted.
bool TSprKFrm::AddAs()
{
    if (!CDS || !_CDS || !CDS->Active() || CDS->IsEmpty() || GridRowCount() == 0)
        return false;
    try {
        // Pending edits are posted first, the values before the book, so that the copy holds what
        // the clerk sees. A refused post ends the copying before anything is added.
        PostDataSetWithDetails(_CDS);
        PostDataSetWithDetails(CDS);
    } catch (const EAbort&) {
        return false;
    }
    services::OpenDataSetIfClosed(_CDS);
    const TRowCopy row = CopyRow(*CDS);
    const QString name = CDS->FieldByName(QStringLiteral("Name")).AsString();
    std::vector<TRowCopy> values;
    // The values are read into memory now, because appending to the book later moves its current
    // row.
    for (_CDS->First(); !_CDS->Eof(); _CDS->Next())
        values.push_back(CopyRow(*_CDS));
    // every code first: a copy without codes of the database's is not made
    const int code = GetNewCode();
    std::vector<int> codes;
    // A row with 3 values needs 3 codes here besides the book row's own. The first one that cannot
    // be had stops the copying while both datasets are still unchanged.
    for (size_t i = 0; i < values.size(); ++i) {
        codes.push_back(GetNewKID());
        if (codes.back() <= 0)
            return false;
    }
    // SpFlag reports this flag to whoever asks by name, so it is off while rows are being
    // appended; the earlier value is kept and put back at the end.
    const bool scroll = IsCDSScroll;
    IsCDSScroll = false;
    CDS->DisableControls();
    _CDS->DisableControls();
    bool made = false;
    try {
        CDS->Append();
        // The paste comes first and the code and the name after it, since the paste also brings
        // the old name. "Зона" becomes "Зона (2)".
        PasteRow(*CDS, row);
        CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(code);
        CDS->FieldByName(QStringLiteral("Name")).SetAsString(name + QStringLiteral(" (2)"));
        // Only for books with both fields: the copied "WorkName" is emptied unless "Ur" is 5.
        if (db::TField* w = Fld(CDS, "WorkName"); w && Fld(CDS, "Ur") && CDS->FieldByName(QStringLiteral("Ur")).AsInteger() != 5)
            w->SetValue(Variant::Null());
        // The book row is posted before its values, which refer to it by its code.
        CDS->Post();
        // Keeps MaxID no lower than the code just used.
        MaxID = std::max(MaxID, code);
        for (size_t i = 0; i < values.size(); ++i) {
            _CDS->Append();
            PasteRow(*_CDS, values[i]);
            _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(codes[i]);
            _CDS->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(code);
            _CDS->Post();
        }
        made = true;
    } catch (const std::exception&) {
        // The clean-up has its own try so that a second failure cannot skip the lines below that
        // enable the controls and restore the flag.
        try {
            if (_CDS->State() == db::dsInsert)
                _CDS->Cancel();
            if (CDS->State() == db::dsInsert)
                CDS->Cancel();
        } catch (const std::exception&) {
        }
    }
    _CDS->EnableControls();
    CDS->EnableControls();
    IsCDSScroll = scroll;
    CanEditK();
    return made;
}

// Draws a code for a value row; 0 means none could be had. The generator is normally the table's
// name plus "K", as "SpZonaK" for "SpZona", with exceptions for two tables and for the two value
// sets of the parts' names, which are told apart by the dataset's name.
int TSprKFrm::GetNewKID()
{
    QString generator = SpTableName + QStringLiteral("K");
    if (Same(SpTableName, "SpKBK"))
        generator = QStringLiteral("SpKBKHist");
    else if (Same(SpTableName, "SpVidD"))
        generator = QStringLiteral("SpVidD_K");
    else if (_CDS->Name().compare(QLatin1String("_SpPartsNameBazCDS"), Qt::CaseInsensitive) == 0)
        generator = QStringLiteral("SpPartsNameBaz");
    else if (_CDS->Name().compare(QLatin1String("_SpPartsNameMinCDS"), Qt::CaseInsensitive) == 0)
        generator = QStringLiteral("SpPartsNameMin");
    // a row without a code of the database's would collide with another user's: none is made
    GenKID = services::GetGenValue(generator, true);
    return GenKID > 0 ? GenKID : 0;
}

bool TSprKFrm::AddK()
{
    if (!_CDS || !CDS || CDS->IsEmpty())
        return false;
    services::OpenDataSetIfClosed(_CDS);
    // The book row is posted first, so that the new value refers to a row already in the book's
    // cache.
    PostDataSetWithDetails(CDS);
    // Drawn before Append, so a failure leaves the values untouched.
    const int id = GetNewKID();
    if (id <= 0)
        return false;
    // The value starts at 0 where the set has a value field. The new row is left unposted for the
    // clerk to fill in; saving, closing or copying the book row posts it.
    try {
        _CDS->Append();
        _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        _CDS->FieldByName(QStringLiteral("Sp_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
        if (db::TField* v = Fld(_CDS, ValueFieldOf(_CDS)))
            v->SetAsFloat(0);
    } catch (const std::exception&) {
        _CDS->Cancel();
        return false;
    }
    CanEditK();
    BegDatDBEdit->setFocus();
    return true;
}

bool TSprKFrm::DelK()
{
    if (!_CDS || !_CDS->Active() || _CDS->IsEmpty())
        return false;
    // Removed without a question; like the other changes, the deletion goes out with the next
    // save.
    _CDS->Delete();
    CanEditK();
    return true;
}

std::vector<db::TClientDataSet*> TSprKFrm::SavedDataSets() const
{
    std::vector<db::TClientDataSet*> sets = TSprFrm::SavedDataSets();
    // The window holds the values as a plain TDataSet, and only a client dataset can join the
    // common save; the cast gives null for anything else. The values come after the base window's
    // sets.
    if (auto* values = dynamic_cast<db::TClientDataSet*>(_CDS))
        sets.push_back(values);
    return sets;
}

// Posts the value row being edited, then lets the base save all the sets. If the post is refused,
// nothing is sent.
bool TSprKFrm::SaveChanges()
{
    try {
        PostDataSetWithDetails(_CDS);
    } catch (const EAbort&) {
        return false;
    }
    const bool saved = TSprFrm::SaveChanges();
    // Closing and opening again reads the values afresh. After a failed save the set stays as it
    // is, so the clerk's changes are not lost.
    if (saved && _CDS) {
        _CDS->Close();
        services::OpenDataSetIfClosed(_CDS);
    }
    CanEditK();
    return saved;
}

void TSprKFrm::AfterEditForm()
{
    // a row written from the dialog goes into the book's cache at once
    try {
        // A refused post is not passed on: the row stays in editing, and the buttons are still
        // brought up to date.
        PostDataSetWithDetails(CDS);
    } catch (const EAbort&) {
    }
    CanEditK();
}

// This method and the three after it give access by name. Names are compared exactly; an unknown
// flag reads as false.
bool TSprKFrm::SpFlag(const QString& AName) const
{
    if (AName == QLatin1String("IsCDSScroll"))
        return IsCDSScroll;
    if (AName == QLatin1String("IsKBeforePost"))
        return IsKBeforePost;
    return false;
}

void TSprKFrm::SpRun(const QString& AMember)
{
    // An unknown name does nothing, and the result of the save is not reported back.
    if (AMember == QLatin1String("CanEditK"))
        CanEditK();
    else if (AMember == QLatin1String("Save"))
        SaveChanges();
}

void TSprKFrm::SpFocus(const QString& AEditor)
{
    // The editor is found by its Qt object name among all the descendants; if there is none, the
    // focus stays where it was.
    if (QWidget* w = findChild<QWidget*>(AEditor))
        w->setFocus();
}

db::TDataSet* TSprKFrm::SpDataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("_CDS"))
        return _CDS;
    // An unknown name gives null, and so does "_CDS" before an entry has stored the set, so the
    // caller has to check.
    return nullptr;
}

void TSprKFrm::showEvent(QShowEvent* AEvent)
{
    TSprFrm::showEvent(AEvent);
    // Both flags are raised only when the window is shown and lowered when it closes, so whoever
    // asks during the set-up finds them at their initial values.
    IsCDSScroll = IsKBeforePost = true;
    CanEditK();
}

bool TSprKFrm::CloseQuery()
{
    try {
        // The value row being edited is posted before the base decides about closing, so that its
        // change is already in the dataset by then.
        PostDataSetWithDetails(_CDS);
    } catch (const EAbort&) {
        return false;
    }
    if (!TSprFrm::CloseQuery())
        return false;
    // Reached only when the base agrees to close. After a refusal the flags and the registration
    // stay, and the window goes on working.
    IsCDSScroll = false;
    IsKBeforePost = false;
    FRegistration.reset();
    return true;
}

} // namespace ormel::client::refbooks
