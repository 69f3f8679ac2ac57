/*
 * Edits document templates and the registers each one applies to. The module lends two data sets,
 * CDS with the templates and _CDS with the links between template and register; the form itself
 * owns SpRCDS, an in-memory register list whose IsUsed column is worked out from the links of the
 * current template. Ticking a register adds or deletes rows in _CDS, and FillSpRCDS then
 * recomputes the ticks, so the links are the truth and the ticks a view of them. FFilling keeps
 * that recomputation from running in the middle of a change. Init must run before the handlers,
 * since it finds and opens the data sets. Edits stay in the client data sets until they are
 * applied on saving or cancelled on leaving.
 */
#include "client/refbooks/SpDocsTemplateForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpDocsTemplateFrm, &TSpDocsTemplateFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;
const QString kWindow = QStringLiteral("TSpDocsTemplateFrm");

// A missing data set, a missing field and a null value all give 0, which callers here treat as "no
// key" or "not set".
int IntOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QLatin1String(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Like IntOf, but gives an empty string for anything absent; the text is trimmed, so a field
// holding only spaces also counts as empty.
QString TextOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QLatin1String(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The flag of a book's row (a direction's UseRegInfo, a type's UseItemNum).
bool BookFlag(const QString& ABook, int AID, const char* AFlag)
{
    if (AID == 0)
        return false;
    TSPDM* module = SPDM();
    db::TDataSet* book = module ? module->Find(ABook) : nullptr;
    // The book is not opened here: while it is closed or lacks the flag field, the answer is
    // simply false. Init opens the direction and type books before the flags are first asked for.
    if (!book || !book->Active() || !book->FindField(QLatin1String(AFlag)))
        return false;
    const Variant v = book->Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QLatin1String(AFlag));
    // Case and surrounding spaces don't matter, so "y " counts as set; a key not found in the book
    // gives an empty or null value and so false.
    return !v.IsEmptyOrNull() && v.AsString().trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

TSpDocsTemplateFrm::TSpDocsTemplateFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , SpRCDS(std::make_unique<db::TMemDataSet>())
    , FSource(std::make_unique<db::TDataSource>())
{
    using Self = TSpDocsTemplateFrm;
    setObjectName(QStringLiteral("SpDocsTemplateFrm"));
    setWindowTitle(QStringLiteral("Шаблоны документов"));
    // Puts an editor and its "..." button side by side, the editor taking the spare width. The
    // buttons get their action further down, in the table that pairs them with books.
    auto withButton = [](TNode AEditor, TMemberRef AButton) {
        return Panel(TLayout::Horizontal,
            {std::move(AEditor).WithStretch(1),
                Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника"))});
    };
    const TNode templ = Group(QStringLiteral(" Шаблон "), TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {Row(QStringLiteral("Направление"),
                     {withButton(Field(ORMEL_MEMBER(DocNaprDBLEdit), "SpDocNapr_ID"), ORMEL_MEMBER(DocNaprBtn))}),
                    Row(QStringLiteral("Tип"),
                        {withButton(Field(ORMEL_MEMBER(DocTypeDBLEdit), "SpDocType_ID"), ORMEL_MEMBER(DocTypeBtn))}),
                    Row(QStringLiteral("Источник"),
                        {withButton(Field(ORMEL_MEMBER(DocIstDBLEdit), "SpDocIst_ID"), ORMEL_MEMBER(DocIstBtn))}),
                    Row(QStringLiteral("Состояние"),
                        {withButton(Field(ORMEL_MEMBER(DocStateDBLEdit), "SpDocState_ID"), ORMEL_MEMBER(DocStateBtn))}),
                    Field(ORMEL_MEMBER(NDocDBEdit), "NDoc", QStringLiteral("Номер"))}),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(ItemNumLabel)), Field(ORMEL_MEMBER(ItemNumDBEdit), "ItemNum"), Label(QStringLiteral("Дата")),
                    Field(ORMEL_MEMBER(DDocDBEdit), "DDoc"), Label(QStringLiteral("Внешний")),
                    Field(ORMEL_MEMBER(OutNDocDBEdit), "OutNDoc").WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(NRegLabel)), Field(ORMEL_MEMBER(NRegDBEdit), "NReg").WithStretch(1),
                    Custom(ORMEL_MEMBER(DRegLabel)), Field(ORMEL_MEMBER(DRegDBEdit), "DReg")}),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Дата окончания")),
                    Row(QStringLiteral("Наим."), {withButton(Field(ORMEL_MEMBER(NameDBEdit), "Name"), ORMEL_MEMBER(NameBtn))}),
                    Row(QStringLiteral("Прим."), {withButton(Field(ORMEL_MEMBER(PrimDBEdit), "Prim"), ORMEL_MEMBER(PrimBtn))})}),
            Field(ORMEL_MEMBER(CanDocsEditDBCheckBox), "CanDocsEdit",
                QStringLiteral("Разрешить изменение реквизитов документов, связанных с данным шаблоном")),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить шаблон")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить шаблон")), Stretch()}),
        });
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Panel(TLayout::Vertical, {Custom(ORMEL_MEMBER(GridT)).WithStretch(1), templ}).WithStretch(3),
                    Group(QStringLiteral(" Реестры "), TLayout::Vertical, {Custom(ORMEL_MEMBER(GridR)).WithStretch(1)})
                        .WithStretch(2)})
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Отменить"))}),
        });
    // The member pointers named in the layout are used from here on, so the lines below must stay
    // after Build. FSource has no data set yet; Init attaches it once the lookups are ready.
    Build(*this, layout, this, FSource.get());
    ItemNumLabel->setText(QStringLiteral("Номер пункта"));
    NRegLabel->setText(QStringLiteral("Номер регистрации"));
    DRegLabel->setText(QStringLiteral("Дата регистрации"));
    NameDBEdit->setMaximumHeight(60);
    PrimDBEdit->setMaximumHeight(60);
    ui::EditDBMemoOnDoubleClick(*NameDBEdit, QStringLiteral("Наименование документа"));
    ui::EditDBMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    GridTTableView = GridT->ActiveView();
    GridRTableView = GridR->ActiveView();
    for (ui::TOrmelGridDBTableView* v : {GridTTableView, GridRTableView}) {
        services::SetupGridView(*v);
        // Cells never open an editor in place: a template is changed through the bound fields
        // below the grid, and a register's tick through the delegate's Toggle.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    TemplateCells = new TSprCellDelegate(GridTTableView);
    GridTTableView->setItemDelegate(TemplateCells);
    // Needed because a template that is in use is only marked deleted by DelBtnClick and its row
    // stays in the data set.
    TemplateCells->Paint = [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        services::PaintDeletedRowCell(*GridTTableView, AIndex, AOption);
    };
    RegisterCells = new TSprCellDelegate(GridRTableView);
    GridRTableView->setItemDelegate(RegisterCells);
    TSprCellRule tick;
    tick.Flag = true;
    RegisterCells->Rules.insert(QStringLiteral("ISUSED"), tick);
    // The new state is the opposite of IsUsed in the current row of SpRCDS, not of the clicked
    // cell passed in, so the clicked row has to be the current one by then.
    RegisterCells->Toggle = [this](const QString&) { SetUsed(IntOf(SpRCDS.get(), "IsUsed") == 0); };

    // FillRegisters appends rows by position, not by field name, so the order of these definitions
    // must match its list of values: ID, Name, CategoryName, CategoryID, IsUsed.
    SpRCDS->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    SpRCDS->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    SpRCDS->FieldDefs().Add(QStringLiteral("CategoryName"), TFieldType::ftString, 256);
    SpRCDS->FieldDefs().Add(QStringLiteral("CategoryID"), TFieldType::ftInteger);
    SpRCDS->FieldDefs().Add(QStringLiteral("IsUsed"), TFieldType::ftInteger);
    SpRCDS->CreateDataSet();

    // The two arguments of SetUsedForAll are the new tick state and whether to go beyond the
    // current row's category: (true, false) ticks one category, (false, true) clears the whole
    // list.
    RegisterMenu = new QMenu(this);
    RegisterMenu->addAction(
        QStringLiteral("Применить для всех реестров данной категории"), this, [this] { SetUsedForAll(true, false); });
    RegisterMenu->addAction(
        QStringLiteral("Отменить для всех реестров данной категории"), this, [this] { SetUsedForAll(false, false); });
    RegisterMenu->addAction(QStringLiteral("Применить для всех реестров"), this, [this] { SetUsedForAll(true, true); });
    RegisterMenu->addAction(QStringLiteral("Отменить для всех реестров"), this, [this] { SetUsedForAll(false, true); });
    GroupAction = RegisterMenu->addAction(QStringLiteral("Сгруппировать по категории"), this, [this] { ToggleGrouping(); });
    GridRTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridRTableView, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { RegisterMenu->popup(GridRTableView->viewport()->mapToGlobal(APos)); });
    connect(GridTTableView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*GridTTableView, AIndex.column()); });

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // The table name is the stem for other names in ChooseFromBook: "SpDocNapr" leads to the book
    // "SpDocNaprCDS" and the field "SpDocNapr_ID". The last two books supply text instead of a
    // key.
    const std::pair<QPushButton*, const char*> books[] = {{DocNaprBtn, "SpDocNapr"}, {DocTypeBtn, "SpDocType"},
        {DocIstBtn, "SpDocIst"}, {DocStateBtn, "SpDocState"}, {NameBtn, "SpDocName"}, {PrimBtn, "SpDocPrim"}};
    for (const auto& [button, table] : books)
        connect(button, &QPushButton::clicked, this, [this, t = QString::fromLatin1(table)] { ChooseFromBook(t); });
    // a chosen type or direction goes into the row at once: the editors it shows follow
    DocTypeDBLEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        QMetaObject::invokeMethod(
            this, [this] { SetItemNumVisible(); }, Qt::QueuedConnection);
    };
    DocNaprDBLEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        QMetaObject::invokeMethod(
            this, [this] { SetRegInfoVisible(); }, Qt::QueuedConnection);
    };
    resize(1280, 780);
}

TSpDocsTemplateFrm::~TSpDocsTemplateFrm()
{
    // The registration goes first, so the window can't be reached by name while it is being taken
    // apart. FSource then lets go of CDS, which belongs to the module and not to this form.
    FRegistration.reset();
    FSource->SetDataSet(nullptr);
}

bool TSpDocsTemplateFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    // The casts give null when the module holds another kind of data set under that name; both are
    // checked together below, as the form relies on change tracking that only the client data set
    // offers here.
    CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpDocsTemplateCDS")));
    _CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpDocsTemplateRCDS")));
    if (!CDS || !_CDS)
        throw EOrmelError(QStringLiteral("Не найдены наборы данных шаблонов документов"));
    const std::pair<ui::TOrmelDBLookupComboBox*, const char*> lookups[] = {{DocNaprDBLEdit, "SpDocNaprCDS"},
        {DocTypeDBLEdit, "SpDocTypeCDS"}, {DocIstDBLEdit, "SpDocIstCDS"}, {DocStateDBLEdit, "SpDocStateCDS"}};
    // The four lookup editors store the book's ID in the template and show its Name, so their
    // books must be open before the editors are bound to a row.
    for (const auto& [editor, book] : lookups) {
        db::TDataSet& b = module->DataSet(QLatin1String(book));
        services::OpenDataSetIfClosed(&b);
        editor->SetListSource(&b, QStringLiteral("ID"), QStringLiteral("Name"));
    }
    services::OpenDataSetIfClosed(CDS);
    services::OpenDataSetIfClosed(_CDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Шаблоны документов"),
                      .Columns = {{"SpDocType_ID", QStringLiteral("Тип"), 18}, {"NDoc", QStringLiteral("Номер"), 10},
                          {"DDoc", QStringLiteral("Дата"), 10}, {"SpDocNapr_ID", QStringLiteral("Направление"), 14},
                          {"SpDocIst_ID", QStringLiteral("Источник"), 18}, {"Name", QStringLiteral("Наименование"), 40},
                          {"NReg", QStringLiteral("Номер регистрации/период выполнения оценки"), 14},
                          {"DReg", QStringLiteral("Дата регистрации/оценки"), 10},
                          {"OutNDoc", QStringLiteral("Внешний номер"), 10}, {"EndDat", QStringLiteral("Дата окончания"), 10},
                          {"SpDocState_ID", QStringLiteral("Состояние"), 12}, {"Prim", QStringLiteral("Примечание"), 30},
                          {"CanDocsEdit", QStringLiteral("Разрешить изменение реквизитов документов"), 8}}},
        *GridTTableView, *CDS);
    // the outside number is offered, not shown
    if (const int c = GridTTableView->Model().ColumnOfField(QStringLiteral("OutNDoc")); c >= 0)
        GridTTableView->setColumnHidden(c, true);
    TemplateCells->Rules.clear();
    // The grid columns hold bare keys, and these rules make the delegate show the Name from the
    // book instead. Rule keys are written in upper case, unlike the field names in the list
    // declaration.
    const std::pair<const char*, const char*> keys[] = {{"SPDOCTYPE_ID", "SpDocTypeCDS"}, {"SPDOCNAPR_ID", "SpDocNaprCDS"},
        {"SPDOCIST_ID", "SpDocIstCDS"}, {"SPDOCSTATE_ID", "SpDocStateCDS"}};
    for (const auto& [field, book] : keys) {
        TSprCellRule r;
        r.LookupBook = &module->DataSet(QLatin1String(book));
        r.LookupResult = QStringLiteral("Name");
        TemplateCells->Rules.insert(QLatin1String(field), r);
    }
    TSprCellRule flag;
    flag.Flag = true;
    TemplateCells->Rules.insert(QStringLiteral("CANDOCSEDIT"), flag);
    // The register rows must exist before FillSpRCDS at the end of Init, which only changes IsUsed
    // in rows already there.
    FillRegisters();
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Шаблоны документов: реестры"),
                      .Columns = {{"IsUsed", QStringLiteral(" !"), 3}, {"Name", QStringLiteral("Наименование реестра"), 36},
                          {"CategoryName", QStringLiteral("Категория"), 24}}},
        *GridRTableView, *SpRCDS);
    FSource->SetDataSet(CDS);
    FRegistration = std::make_unique<TSpWindowRegistration>(kWindow, this);
    // Sets the starting state by hand for the template that is current on opening; later changes
    // come through SpRun, the editors and the book buttons.
    SetRegInfoVisible();
    SetItemNumVisible();
    FillSpRCDS();
    return true;
}

// Copies the register types from the configuration data set into SpRCDS, leaving out those marked
// deleted. Ticks start at 0, and the caller must run FillSpRCDS to set them for the current
// template.
void TSpDocsTemplateFrm::FillRegisters()
{
    db::TDataSet& types = services::Services().DataSets().DataSet(QStringLiteral("cfgSpTypeCDS"));
    services::OpenDataSetIfClosed(&types);
    struct TRow {
        int ID, CategoryID;
        QString Name, CategoryName;
    };
    std::vector<TRow> rows;
    for (types.First(); !types.Eof(); types.Next()) {
        if (TextOf(&types, "IsDel") == QLatin1String("Y"))
            continue;
        rows.push_back(
            {IntOf(&types, "ID"), IntOf(&types, "cfgSpQueryName_ID"), TextOf(&types, "Name"), TextOf(&types, "QueryName")});
    }
    // by category, then by name
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
        // The category decides first and the name only breaks ties: category "Акты" with name "Я"
        // comes before category "Письма" with name "А". The stable sort leaves rows equal in both
        // in their source order.
        const int c = QString::localeAwareCompare(a.CategoryName, b.CategoryName);
        return c != 0 ? c < 0 : QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    // Emptying first makes a repeated call rebuild the list rather than double it.
    SpRCDS->EmptyDataSet();
    for (const TRow& r : rows)
        SpRCDS->AppendRecord({Variant(int32_t(r.ID)), Variant(r.Name), Variant(r.CategoryName), Variant(int32_t(r.CategoryID)),
            Variant(int32_t(0))});
    SpRCDS->First();
}

// Lets outside code ask for a refresh by method name; a name not listed here is ignored without an
// error.
void TSpDocsTemplateFrm::SpRun(const QString& AMember)
{
    if (AMember == QLatin1String("SetRegInfoVisible"))
        SetRegInfoVisible();
    else if (AMember == QLatin1String("SetItemNumVisible"))
        SetItemNumVisible();
    else if (AMember == QLatin1String("FillSpRCDS"))
        FillSpRCDS();
}

void TSpDocsTemplateFrm::SetItemNumVisible()
{
    // A stored number keeps the editor visible even when the type doesn't ask for one: a type
    // without UseItemNum and ItemNum = 3 shows it, while ItemNum null or 0 hides it. That way
    // existing data isn't hidden by a change of type.
    const bool shown
        = BookFlag(QStringLiteral("SpDocTypeCDS"), IntOf(CDS, "SpDocType_ID"), "UseItemNum") || IntOf(CDS, "ItemNum") >= 1;
    // hidden, the date moves left into its place
    ItemNumLabel->setVisible(shown);
    ItemNumDBEdit->setVisible(shown);
}

void TSpDocsTemplateFrm::SetRegInfoVisible()
{
    // The registration fields show if the direction asks for them or either already holds a value.
    // HasRows must come before FieldByName on DReg, as there may be no template to read and CDS
    // may still be null.
    const bool shown = BookFlag(QStringLiteral("SpDocNaprCDS"), IntOf(CDS, "SpDocNapr_ID"), "UseRegInfo")
        || !TextOf(CDS, "NReg").isEmpty() || (HasRows(CDS) && !CDS->FieldByName(QStringLiteral("DReg")).IsNull());
    for (QWidget* w : std::initializer_list<QWidget*> {NRegLabel, NRegDBEdit, DRegLabel, DRegDBEdit})
        w->setVisible(shown);
}

// Recomputes IsUsed for the current template in two passes: first collect the registers linked to
// it, then compare them with the list. With no current template the set stays empty and the ticks
// are cleared.
void TSpDocsTemplateFrm::FillSpRCDS()
{
    // FFilling turns away a call that arrives while links are being changed or while this method
    // is itself running; the method that set the flag refills the list afterwards.
    if (FFilling || !_CDS || !SpRCDS->Active())
        return;
    FFilling = true;
    QSet<int> used;
    const int templ = IntOf(CDS, "ID");
    if (HasRows(_CDS) && templ != 0) {
        // The scan moves the cursor of _CDS, which the module shares, so the position is kept and
        // put back, with the controls held still meanwhile.
        const db::TBookmark keep = _CDS->GetBookmark();
        _CDS->DisableControls();
        for (_CDS->First(); !_CDS->Eof(); _CDS->Next())
            if (IntOf(_CDS, "Sp_ID") == templ)
                used.insert(IntOf(_CDS, "SpReestr_ID"));
        _CDS->GotoBookmark(keep);
        _CDS->EnableControls();
    }
    const int current = IntOf(SpRCDS.get(), "ID");
    SpRCDS->DisableControls();
    for (SpRCDS->First(); !SpRCDS->Eof(); SpRCDS->Next()) {
        const int u = used.contains(IntOf(SpRCDS.get(), "ID")) ? 1 : 0;
        // Only rows whose tick differs are written. With used = {5, 9}, register 5 at 0 becomes 1,
        // register 7 at 1 becomes 0, and register 9 already at 1 is left alone.
        if (IntOf(SpRCDS.get(), "IsUsed") != u) {
            SpRCDS->Edit();
            SpRCDS->FieldByName(QStringLiteral("IsUsed")).SetAsInteger(u);
            SpRCDS->Post();
        }
    }
    // Returns to the register that was current before the scan, so a tick doesn't throw the user
    // back to another row.
    SpRCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    SpRCDS->EnableControls();
    FFilling = false;
}

// Adds or removes the link between the current template and one register. Callers must make sure
// that a template is current, set FFilling around the call and refill the ticks after it. The
// cursor of _CDS is left wherever the work ended.
void TSpDocsTemplateFrm::LinkRegister(int AReestr, bool AUsed)
{
    const int templ = IntOf(CDS, "ID");
    bool found = false;
    if (HasRows(_CDS))
        for (_CDS->First(); !_CDS->Eof();) {
            if (IntOf(_CDS, "Sp_ID") == templ && IntOf(_CDS, "SpReestr_ID") == AReestr) {
                found = true;
                if (!AUsed) {
                    _CDS->Delete();
                    // Deleting already brings the following row under the cursor, so calling Next
                    // as well would skip one. The loop runs to the end, which also clears
                    // duplicate links.
                    continue;
                }
            }
            _CDS->Next();
        }
    // An existing link is enough, so ticking a register twice doesn't add a second row.
    if (!AUsed || found)
        return;
    const int32_t id = services::GetGenValue(QStringLiteral("SpDocsTemplateR"), true);
    // Without a new key no link is added; the refill that follows then shows the register unticked
    // again.
    if (id == 0)
        return;
    _CDS->Append();
    _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    _CDS->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(templ);
    _CDS->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(AReestr);
    _CDS->Post();
}

void TSpDocsTemplateFrm::SetUsed(bool AUsed)
{
    if (!HasRows(CDS) || !HasRows(SpRCDS.get()))
        return;
    // A template still being entered is posted first, so that the link names a row already in CDS.
    if (InEdit(CDS))
        CDS->Post();
    FFilling = true;
    LinkRegister(IntOf(SpRCDS.get(), "ID"), AUsed);
    // The flag has to be down before FillSpRCDS, which would otherwise return at once and leave
    // the old tick on screen.
    FFilling = false;
    FillSpRCDS();
}

void TSpDocsTemplateFrm::SetUsedForAll(bool AUsed, bool AAll)
{
    if (!HasRows(CDS) || !HasRows(SpRCDS.get()))
        return;
    if (InEdit(CDS))
        CDS->Post();
    // Read before the scan below moves the cursor. If the current row has CategoryID 4 and AAll is
    // false, only registers with CategoryID 4 are collected.
    const int category = IntOf(SpRCDS.get(), "CategoryID");
    std::vector<int> registers;
    const db::TBookmark keep = SpRCDS->GetBookmark();
    SpRCDS->DisableControls();
    for (SpRCDS->First(); !SpRCDS->Eof(); SpRCDS->Next())
        if (AAll || IntOf(SpRCDS.get(), "CategoryID") == category)
            registers.push_back(IntOf(SpRCDS.get(), "ID"));
    SpRCDS->GotoBookmark(keep);
    SpRCDS->EnableControls();
    FFilling = true;
    _CDS->DisableControls();
    // The IDs were gathered beforehand, so the changes to _CDS run apart from the walk through
    // SpRCDS. Ticks are recomputed once at the end and not after each link.
    for (int r : registers)
        LinkRegister(r, AUsed);
    _CDS->EnableControls();
    FFilling = false;
    FillSpRCDS();
}

void TSpDocsTemplateFrm::ToggleGrouping()
{
    FGrouped = !FGrouped;
    const int c = GridRTableView->Model().ColumnOfField(QStringLiteral("CategoryName"));
    // An empty column list removes the grouping; it is also what is passed when the view has no
    // category column.
    GridRTableView->DataController().SetGroupColumns(FGrouped && c >= 0 ? std::vector<int> {c} : std::vector<int> {});
    if (FGrouped)
        GridRTableView->ExpandGroups();
    // The menu text names what the next click will do, not the present state.
    GroupAction->setText(FGrouped ? QStringLiteral("Убрать группировку") : QStringLiteral("Сгруппировать по категории"));
}

// Opens a book for choosing and puts the result into the current template. Four books set a key
// field; the name and note books add their text to what is there.
void TSpDocsTemplateFrm::ChooseFromBook(const QString& ATable)
{
    if (!HasRows(CDS))
        return;
    static const std::pair<const char*, const char*> kCaptions[] = {{"SpDocNapr", "Справочник направлений документов"},
        {"SpDocType", "Справочник типов документов"}, {"SpDocIst", "Справочник источников документов"},
        {"SpDocState", "Справочник состояний документов"}, {"SpDocName", "Справочник шаблонов наименований документов"},
        {"SpDocPrim", "Справочник шаблонов примечаний документов"}};
    QString caption;
    for (const auto& [t, c] : kCaptions)
        if (ATable == QLatin1String(t))
            caption = QString::fromUtf8(c);
    db::TDataSet& book = services::RefBookDataSet(ATable + QStringLiteral("CDS"));
    // The choice is kept in a shared object, so the mark is cleared first; otherwise a choice left
    // from an earlier book could be taken for this one.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, ATable, caption, true, this, nullptr) || !services::SprChoice().Choose)
        return;
    if (!InEdit(CDS))
        CDS->Edit();
    if (ATable == QLatin1String("SpDocName") || ATable == QLatin1String("SpDocPrim")) {
        // a name or note template is added to what the template says
        const bool name = ATable == QLatin1String("SpDocName");
        db::TField& f = CDS->FieldByName(name ? QStringLiteral("Name") : QStringLiteral("Prim"));
        // The chosen text is joined on without a separator: "Акт" plus "сверки" gives "Актсверки",
        // so any space must come from one of the two texts.
        f.SetValue(Variant(f.AsString() + services::SprChoice().Name.AsString()));
        ui::TOrmelDBMemo* memo = name ? NameDBEdit : PrimDBEdit;
        memo->setFocus();
        if (auto* text = qobject_cast<QPlainTextEdit*>(memo->InnerWidget()))
            text->selectAll();
        return;
    }
    // The key is already in the row here, so the visibility methods can be called directly,
    // without the queued call the editors' OnValidate needs.
    CDS->FieldByName(ATable + QStringLiteral("_ID")).SetAsInteger(services::SprChoice().ID);
    if (ATable == QLatin1String("SpDocNapr"))
        SetRegInfoVisible();
    else if (ATable == QLatin1String("SpDocType"))
        SetItemNumVisible();
}

void TSpDocsTemplateFrm::AddBtnClick()
{
    // The key is drawn before Append, so a failure leaves no half-made row. It is needed at once,
    // as links refer to the template by this ID; the row itself stays in edit state until
    // something posts it.
    const int32_t id = services::GetGenValue(QStringLiteral("SpDocsTemplate"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
    DocNaprDBLEdit->setFocus();
}

bool TSpDocsTemplateFrm::DelBtnClick()
{
    if (!HasRows(CDS))
        return false;
    const int id = IntOf(CDS, "ID");
    // A template in use keeps its row and its links and only gets IsDel = "Y"; this counts as a
    // successful deletion. The other path removes the links and then the row itself.
    if (services::IsDocsTemplateUsed(id)) {
        if (!InEdit(CDS))
            CDS->Edit();
        CDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("Y"));
        CDS->Post();
        services::ShowWarning(QStringLiteral("Данный шаблон используется!\r\nУдален логически!"));
        return true;
    }
    if (InEdit(CDS))
        CDS->Cancel();
    FFilling = true;
    if (HasRows(_CDS))
        for (_CDS->First(); !_CDS->Eof();) {
            if (IntOf(_CDS, "Sp_ID") == id)
                _CDS->Delete();
            else
                _CDS->Next();
        }
    FFilling = false;
    try {
        CDS->Delete();
    } catch (const EAbort&) {
        return false;
    }
    FillSpRCDS();
    return true;
}

bool TSpDocsTemplateFrm::Modified() const
{
    // Counts both a row still in edit and posted changes not yet sent, in either data set. The
    // null check covers a form whose Init hasn't found them.
    for (const db::TClientDataSet* d : {CDS, _CDS})
        if (d && (InEdit(d) || d->ChangeCount() > 0))
            return true;
    return false;
}

bool TSpDocsTemplateFrm::SaveExitBtnClick()
{
    try {
        // Rows still in edit are posted first, so that the last typed values are among the changes
        // applied. If posting is aborted, the window stays open with the edits in place.
        for (db::TClientDataSet* d : {CDS, _CDS})
            if (InEdit(d))
                d->Post();
    } catch (const EAbort&) {
        return false;
    }
    // the links first: a template's new links are saved with the template they name
    if (!services::ApplyCDS(_CDS) || !services::ApplyCDS(CDS))
        return false;
    services::RefreshDataSet(CDS, true);
    accept();
    return true;
}

bool TSpDocsTemplateFrm::ExitBtnClick()
{
    // With nothing changed the question isn't asked. Otherwise only the answer 1 goes on to drop
    // the changes; anything else keeps the window open.
    if (Modified()
        && services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
               kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    // The data sets belong to the module and outlive this window, so changes left in them would
    // turn up again at the next opening. The open edit is cancelled first, then the posted changes
    // are undone.
    for (db::TClientDataSet* d : {_CDS, CDS}) {
        if (InEdit(d))
            d->Cancel();
        d->CancelUpdates();
    }
    reject();
    return true;
}

// Moves the focus by editor name; DocNaprDBLEdit is the one name handled, and others do nothing.
void TSpDocsTemplateFrm::SpFocus(const QString& AEditor)
{
    if (AEditor == QLatin1String("DocNaprDBLEdit"))
        DocNaprDBLEdit->setFocus();
}

QString TSpDocsTemplateFrm::CellText(int ARow, const QString& AField) const
{
    // Asks the delegate rather than the data set, as the delegate holds the rules that turn book
    // keys into names.
    return TemplateCells->RowText(*GridTTableView, ARow, AField);
}

} // namespace ormel::client::refbooks
