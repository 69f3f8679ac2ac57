/*
 * Edits one stored query and its parameters in a dialog. Typed text goes from ScriptMemo into the
 * Body field of SpQueryEditCDS, a parse turns the markers in it into rows of SpQueryParamsCDS and
 * a ParsedBody, and a save checks both datasets and applies them to the server. Init has to run
 * before the actions, because it fetches the shared datasets, opens the rows and binds the
 * editors. MemoChanged means the text has changed since the last good parse, so saving, running
 * and exporting parse first when it is set. NewParametr tells those callers that the parse failed
 * or added parameters, and they stop.
 */
#include "client/reports/EditQueryOption.h"

#include "client/forms/FormDecl.h"
#include "client/foundation/DSUnit.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginQueryLibraryForm.h"
#include "client/reports/QueryText.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/exports/ReportFiles.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/FileUtils.h"
#include "ui/DBMemoForm.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

namespace ormel::client::reports {

namespace {

// A null or closed dataset, an empty one, a missing field and a NULL value all read as an empty
// string. Where NULL has to be told from an empty text, use IsNullField.
QString Text(db::TDataSet* AData, const char* AName)
{
    db::TField* f = AData && AData->Active() && !AData->IsEmpty() ? AData->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}
// The same cases read as 0, so a parameter without a type gives 0 here, which equals none of the
// type numbers tested below.
int Int(db::TDataSet* AData, const char* AName)
{
    db::TField* f = AData && AData->Active() && !AData->IsEmpty() ? AData->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
// A missing field counts as null. Unlike Text and Int this does not look at whether the dataset is
// open or has rows, so the caller checks that where it matters.
bool IsNullField(db::TDataSet* AData, const char* AName)
{
    db::TField* f = AData ? AData->FindField(QString::fromLatin1(AName)) : nullptr;
    return !f || f->IsNull();
}
// The dataset must not be null and must already be in edit or insert state. A field the dataset
// does not have is skipped silently.
void Set(db::TDataSet* AData, const char* AName, const Variant& AValue)
{
    if (db::TField* f = AData->FindField(QString::fromLatin1(AName)))
        f->SetValue(AValue);
}
// The test does not trim: "" becomes NULL, while a text of blanks is stored as it is. Callers that
// want blanks dropped trim first.
Variant TextOrNull(const QString& AText)
{
    return AText.isEmpty() ? Variant::Null() : Variant(AText);
}
// A whole number of the file, Null when blank (a text that is no number gives 0).
Variant IntOrNull(const QString& AText)
{
    return AText.trimmed().isEmpty() ? Variant::Null() : Variant(int32_t(AText.trimmed().toInt()));
}
// A row already being edited or inserted stays in that state, so values set earlier go out with
// the same Post.
void EditRow(db::TDataSet* AData)
{
    if (AData->State() != db::dsEdit && AData->State() != db::dsInsert)
        AData->Edit();
}
// Does nothing on a closed dataset or a row that is only being browsed, so an action can call it
// without knowing whether the user left an edit open.
void PostRow(db::TDataSet* AData)
{
    if (AData->Active() && (AData->State() == db::dsEdit || AData->State() == db::dsInsert))
        AData->Post();
}

// The parameters' Tag at 1 while the editor changes their rows itself.
struct TParamsTag {
    db::TDataSet* Params;
    explicit TParamsTag(db::TDataSet* AParams)
        : Params(AParams)
    {
        Params->Tag = 1;
    }
    // Runs on exceptions too, so a failed loop does not leave the handlers switched off. It writes
    // 0 rather than the former value, so two guards must not overlap: the end of the inner one
    // would end the outer one's effect as well.
    ~TParamsTag() { Params->Tag = 0; }
};

// Creates a toolbar action that runs ARun behind a catch, since Qt does not support exceptions
// thrown through signal delivery. EAbort ends the action silently; other standard exceptions are
// shown as an error and the dialog stays open.
QAction* AddAction(QWidget* AOwner, QToolBar* ABar, const char* AName, const QString& ACaption, std::function<void()> ARun)
{
    auto* a = new QAction(ACaption, AOwner);
    a->setObjectName(QString::fromLatin1(AName));
    QObject::connect(a, &QAction::triggered, AOwner, [ARun = std::move(ARun)] {
        try {
            ARun();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    ABar->addAction(a);
    // Belonging to the form as well as the toolbar lets the action's shortcut work from anywhere
    // in the window.
    AOwner->addAction(a);
    return a;
}

} // namespace

// Reads the query with the given id and its parameters into the two shared datasets, replacing
// whatever they held. An id with no stored row, as for a new query, leaves both empty and ready
// for Append.
void OpenQueryRows(int AQueryID)
{
    db::TDataSet& edit = services::Services().DataSets().DataSet(QStringLiteral("SpQueryEditCDS"));
    db::TDataSet& params = services::Services().DataSets().DataSet(QStringLiteral("SpQueryParamsCDS"));
    services::OpenDataSetWithParam(&edit, Variant(int32_t(AQueryID)), QStringLiteral("ID"), true, true);
    // the detail keeps its index (its rows follow the query by it) and reads all its rows
    if (auto* c = dynamic_cast<db::TClientDataSet*>(&params)) {
        c->Params().ParamByName(QStringLiteral("id")).SetValue(Variant(int32_t(AQueryID)));
        c->SetPacketRecords(-1);
    }
    // Closed first so that the open reads with the id just set instead of keeping the previous
    // query's rows.
    params.Close();
    params.Open();
}

// The template returns one text column, XMLText: the XML header, a line break and a root element
// holding one row element per record. The quoted names keep their case in PostgreSQL, so the
// sample row gives attributes ID and Name, with ID="1".
QString XMLQueryTemplate()
{
    // the server is PostgreSQL: the document is built with its XML functions
    static const char* const kLines[]
        = {"select", "  '<?xml version=\"1.0\" encoding=\"windows-1251\"?>' || chr(13) || chr(10) ||",
            "  xmlelement(name root, (", "", "   --Пример запроса (замените Вашим запросом)--",
            "   select xmlagg(xmlelement(name row, xmlattributes(ID as \"ID\", Name as \"Name\")) order by ID desc)", "   from",
            "     (select", "        1 as ID,", "        'Наименование' as Name", "     ) as r",
            "   --****************************************--", "", "  ))::text as XMLText"};
    QStringList lines;
    for (const char* l : kLines)
        lines << QString::fromUtf8(l);
    return lines.join(QStringLiteral("\r\n"));
}

// Builds the widgets and actions only; the data sources stay without datasets until Init. The two
// node trees are static, made at the first construction and reused by later dialogs, so nothing in
// them may refer to one particular instance.
TEditQueryOptionFrm::TEditQueryOptionFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , SpQueryEditDS(std::make_unique<db::TDataSource>())
    , SpQueryParamsDS(std::make_unique<db::TDataSource>())
{
    using namespace forms;
    using Self = TEditQueryOptionFrm;
    // the query's own fields, bound to the query's row
    static const TNode query = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(ActionToolBar1)),
            Panel(ORMEL_MEMBER(PanelWarning), TLayout::Horizontal,
                {Custom(Keyed<QLabel>(QString(),
                     [](QLabel* AIcon) {
                         AIcon->setPixmap(AIcon->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
                     })),
                    Custom(ORMEL_MEMBER(cxLabel2)).WithStretch(1)})
                .Hidden(),
            Group(QStringLiteral("Описание запроса:"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEd), "name", QStringLiteral("Название запроса:")),
                    Field(ORMEL_MEMBER(ThemeLookup), "qlSpTheme_ID", QStringLiteral("Тема запроса:")),
                    Field(ORMEL_MEMBER(RepObjLookup), "SpRepObj_ID", QStringLiteral("Тип печатной формы:")),
                    Field(ORMEL_MEMBER(DelimiterEd), "Delimiter", QStringLiteral("Символ разделитель:")),
                    Field(ORMEL_MEMBER(IdNameEd), "IDName", QStringLiteral("Поле идентификатор:")),
                    Field(ORMEL_MEMBER(ResultFileNameEdit), "ResultFileName", QStringLiteral("Имя файла (для xml)"))
                        .WithHint(QStringLiteral("Имя выгружаемого XML-файла (для запросов, возвращающих данные в формате XML)")),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание:")),
                }),
            Custom(ORMEL_MEMBER(ScriptMemo)).WithStretch(2),
            Field(ORMEL_MEMBER(SqlMemo), "Body").Hidden(), // the stored text, written from the script
            Custom(ORMEL_MEMBER(ActionToolBar2)),
        });
    // the current parameter's fields, bound to the parameters' row
    static const TNode params = Panel(TLayout::Vertical,
        {
            Group(QStringLiteral("Редактирование параметров запроса:"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(ParamNameCombo), "", QStringLiteral("Название параметра:")),
                    Field(ORMEL_MEMBER(TypeParamLookup), "qlSpParamType_ID", QStringLiteral("Тип параметра:")),
                    Field(ORMEL_MEMBER(cxDBTextEdit1), "DefaultValue", QStringLiteral("Значение по умолч.:")),
                    Label(QStringLiteral("Описание параметра:")),
                    Field(ORMEL_MEMBER(cxDBMemo1), "Prim"),
                    Label(QStringLiteral("Текст запроса на показ справочника (обязательные поля в запросе id,name!!!):")),
                    Field(ORMEL_MEMBER(SpravMemo), "SpravSql"),
                    Field(ORMEL_MEMBER(DelimiterCheck), "UseDelimiter",
                        QStringLiteral("Заключать параметр в кавычки (для строк и дат)")),
                    Field(ORMEL_MEMBER(ParamIsReq), "IsRequired", QStringLiteral("Параметр обязательный")),
                    Custom(ORMEL_MEMBER(PluginInfoLabel)).Hidden(),
                })
                .WithStretch(1),
        });
    setObjectName(QStringLiteral("TEditQueryOptionFrm"));
    setWindowTitle(QStringLiteral("Редактирование запроса "));
    TBuiltForm built = Build(*this, query, this, SpQueryEditDS.get());
    // The second tree joins the same form under the other data source. Both trees have a field
    // called Prim: the first edits the query's note, this one the current parameter's.
    BuildInto(built, *this, params, this, SpQueryParamsDS.get());

    actLoadFromFile = AddAction(
        this, ActionToolBar1, "actLoadFromFile", QStringLiteral("Загрузить из файла"), [this] { actLoadFromFileExecute(); });
    actSaveToFile = AddAction(
        this, ActionToolBar1, "actSaveToFile", QStringLiteral("Выгрузить в файл"), [this] { actSaveToFileExecute(); });
    ActionToolBar1->addSeparator();
    actExecQuery
        = AddAction(this, ActionToolBar1, "actExecQuery", QStringLiteral("Выполнить запрос"), [this] { actExecQueryExecute(); });
    actExecQuery->setShortcut(QKeySequence(Qt::Key_F5));
    ActionToolBar1->addSeparator();
    // The dialog closes only when the save reports that nothing is left unsent; otherwise it stays
    // open with the edits in place.
    actSave = AddAction(this, ActionToolBar1, "actSave", QStringLiteral("Сохранить"), [this] {
        if (actSaveExecute())
            accept();
    });
    actSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    actCancel = AddAction(this, ActionToolBar1, "actCancel", QStringLiteral("Отменить"), [this] { actCancelExecute(); });
    cxLabel2->setText(QStringLiteral("Текст сообщения..."));
    PrimDBMemo->setMaximumHeight(60);

    ScriptMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ScriptMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::HighlightSQL(ScriptMemo->document());
    // setPlainText emits textChanged as typing does. Code that loads text raises FSyncing around
    // the call, so that only the user's typing marks the text as changed.
    connect(ScriptMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSyncing)
            MemoChanged = true;
    });
    // Lets eventFilter see the editor lose the focus, which is when the typed text is copied to
    // the Body field.
    ScriptMemo->installEventFilter(this);
    PopupMenu = new QMenu(ScriptMemo);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    XML1 = PopupMenu->addAction(QStringLiteral("Шаблон запроса для выгрузки в XML-файл"));
    XML1->setObjectName(QStringLiteral("XML1"));
    connect(XML1, &QAction::triggered, this, [this] { XML1Click(); });
    ScriptMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ScriptMemo, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { PopupMenu->exec(ScriptMemo->mapToGlobal(APos)); });

    actParseQuery
        = AddAction(this, ActionToolBar2, "actParseQuery", QStringLiteral("Разбор запроса"), [this] { actParseQueryExecute(); });

    ParamNameCombo->setEditable(false);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so refilling
    // the list does not move the dataset. The item's data is the parameter's id, which finds the
    // row even when names differ only in case.
    connect(ParamNameCombo, &QComboBox::activated, this, [this](int AIndex) {
        if (SpQueryParamsCDS && SpQueryParamsCDS->Active())
            SpQueryParamsCDS->Locate(QStringLiteral("id"), Variant(int32_t(ParamNameCombo->itemData(AIndex).toInt())));
    });
    for (ui::TOrmelDBMemo* memo : {cxDBMemo1, SpravMemo})
        memo->setMaximumHeight(70);
    PluginInfoLabel->setAlignment(Qt::AlignCenter);

    // A change of the type field may fill in the quoting flag. A call without a field concerns the
    // row as a whole, for example after a move to another parameter, and only the list query's
    // editor has to follow.
    SpQueryParamsDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (AField && AField->FieldName().compare(QLatin1String("qlSpParamType_ID"), Qt::CaseInsensitive) == 0)
            TypeParamChanged();
        else if (!AField)
            SwitchSpravReadOnly();
    };

    OpenDlg = new QFileDialog(this);
    OpenDlg->setObjectName(QStringLiteral("OpenDlg"));
    ui::PrepareFileDialog(*OpenDlg);
    OpenDlg->setFileMode(QFileDialog::ExistingFile);
    OpenDlg->setDefaultSuffix(QStringLiteral("xml"));
    OpenDlg->setNameFilters({QStringLiteral("Файлы XML (*.xml)"), QStringLiteral("Все файлы (*.*)")});
    SaveDlg = new QFileDialog(this);
    SaveDlg->setObjectName(QStringLiteral("SaveDlg"));
    ui::PrepareFileDialog(*SaveDlg);
    SaveDlg->setAcceptMode(QFileDialog::AcceptSave);
    SaveDlg->setDefaultSuffix(QStringLiteral("xml"));
    SaveDlg->setNameFilters({QStringLiteral("Файлы XML (*.xml)")});
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    plugins::TPluginQueryEditorSite site;
    site.Form = this;
    site.Actions = RegisteredActions;
    site.ToolBar1 = ActionToolBar1;
    site.ToolBar2 = ActionToolBar2;
    site.WarningPanel = PanelWarning;
    site.WarningText = cxLabel2;
    // Passed as functions because the type and the id are known only once Init has run; a plug-in
    // that asks later gets the current values.
    site.TypeGUID = [this] { return TypeGUID; };
    site.RecordID = [this] { return ID; };
    FPluginHost = std::make_unique<plugins::TPluginQueryEditorFormHost>(std::move(site));
    resize(760, 820);
}

TEditQueryOptionFrm::~TEditQueryOptionFrm()
{
    // Plug-ins are detached while the widgets still exist, and only if Init attached them. Nothing
    // may leave this block, since an exception escaping a destructor ends the program.
    if (FPluginsAttached) {
        try {
            plugins::GetPluginManager().UnInitFormPlugins(this);
        } catch (...) {
            // the manager is gone with the program
        }
    }
    // the editors let go of the shared datasets before the sources go; none may hold the focus
    // then, or its editor rebuilt on leaving would go twice
    if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w))
        w->clearFocus();
    // Cleared before the datasets are detached, so that a change reported by the detaching cannot
    // call back into a form being destroyed.
    SpQueryParamsDS->OnDataChange = nullptr;
    SpQueryEditDS->SetDataSet(nullptr);
    SpQueryParamsDS->SetDataSet(nullptr);
}

// Returns true when AOK holds. Otherwise it throws in SilentMode, so the caller's next lines do
// not run, or else warns, moves the focus and returns false. Callers with a known failure pass
// false directly to report it.
bool TEditQueryOptionFrm::Check(bool AOK, const QString& AText, QWidget* AFocus)
{
    if (AOK)
        return true;
    if (SilentMode)
        throw EOrmelError(AText);
    services::ShowWarning(AText);
    if (AFocus)
        AFocus->setFocus();
    return false;
}

// Loads a query into the dialog. Mode 3 starts a new one under an id from the generator and does
// not read CDS; in other modes the id is taken from the current row of CDS. ThemeID matters only
// for a new query.
void TEditQueryOptionFrm::Init(db::TDataSet* CDS, int AMode, int ThemeID, const QString& ATypeGUID)
{
    TypeGUID = ATypeGUID;
    Mode = AMode;
    // Parameters found by a parse get temporary ids counting down from -1. Real ids are positive,
    // so the sign shows the save which rows still need one.
    GenPid = -1;
    MemoChanged = NewParametr = false;
    // The lookups below list these reference books, so the books have to be open first.
    for (const char* book : {"qlSpThemeCDS", "SpQueryObjTypeCDS", "SpQueryParamTypeCDS", "SpRepObjCDS"})
        services::OpenDataSetIfClosed(&services::RefBookDataSet(QString::fromLatin1(book)));
    SpQueryEditCDS = &services::Services().DataSets().DataSet(QStringLiteral("SpQueryEditCDS"));
    SpQueryParamsCDS = &services::Services().DataSets().DataSet(QStringLiteral("SpQueryParamsCDS"));
    ThemeLookup->SetListSource(
        &services::RefBookDataSet(QStringLiteral("qlSpThemeCDS")), QStringLiteral("id"), QStringLiteral("Name"));
    // while down, only the themes of the query's own type
    ThemeLookup->SetPopupHooks(
        [this] {
            services::NarrowLookup(ThemeLookup, SpQueryEditCDS, 0,
                TypeGUID.isEmpty() ? QStringLiteral("TypeGUID IS NULL")
                                   : QStringLiteral("TypeGUID = ") + services::SQLQuoted(TypeGUID));
        },
        [this] { services::WidenLookup(ThemeLookup); });
    RepObjLookup->SetListSource(
        &services::RefBookDataSet(QStringLiteral("SpRepObjCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    TypeParamLookup->SetListSource(
        &services::RefBookDataSet(QStringLiteral("SpQueryParamTypeCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    {
        TParamsTag tag(SpQueryParamsCDS);
        // a new query opens on its own id, so that no other query's parameters show
        ID = Mode == 3 ? services::GetGenValue(QStringLiteral("qlMain"), true) : Int(CDS, "id");
        // Without a real id the new query would share id 0, so the dialog refuses to open on it.
        if (Mode == 3 && ID <= 0)
            throw EOrmelError(QStringLiteral("Ошибка получения идентификатора запроса"));
        OpenQueryRows(ID);
    }
    // On a first Init the editors are bound only after the rows are read, so they start on this
    // query's data.
    SpQueryEditDS->SetDataSet(SpQueryEditCDS);
    SpQueryParamsDS->SetDataSet(SpQueryParamsCDS);
    if (Mode == 3) {
        SpQueryEditCDS->Append();
        Set(SpQueryEditCDS, "id", Variant(int32_t(ID)));
        Set(SpQueryEditCDS, "name", Variant(QString()));
        // A ThemeID of -1 means no theme was chosen and gives theme 1; for example 7 is kept as 7.
        Set(SpQueryEditCDS, "qlSpTheme_ID", Variant(int32_t(ThemeID == -1 ? 1 : ThemeID)));
        Set(SpQueryEditCDS, "IDName", Variant(QStringLiteral("ID")));
        Set(SpQueryEditCDS, "Delimiter", Variant(QStringLiteral("~")));
        // Posted to the dataset only. The row stays a pending change until the save applies it,
        // and cancelling the dialog removes it again.
        SpQueryEditCDS->Post();
    }
    FillParamList();
    SwitchSpravReadOnly();
    // Loading the stored text must not count as typing, or the next save would parse a text nobody
    // has changed.
    FSyncing = true;
    ScriptMemo->setPlainText(Text(SpQueryEditCDS, "Body"));
    FSyncing = false;
    // Attached once per form even if Init runs again, and only after the rows are loaded, so a
    // plug-in finds the id and the data already in place.
    if (!FPluginsAttached) {
        FPluginsAttached = true;
        plugins::GetPluginManager().InitFormPlugins(
            this, FPluginHost->Intf<IOPQueryLibraryEditorForm>(), plugins::pbQueryLibraryEdit);
    }
}

// Rebuilds the list of names in the dataset's own order. Validate relies on this: its row counter
// serves as the list's index. The guard keeps the handlers still while the loop passes over the
// rows.
void TEditQueryOptionFrm::FillParamList()
{
    ParamNameCombo->clear();
    if (!SpQueryParamsCDS || !SpQueryParamsCDS->Active())
        return;
    TParamsTag tag(SpQueryParamsCDS);
    SpQueryParamsCDS->DisableControls();
    for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof(); SpQueryParamsCDS->Next())
        ParamNameCombo->addItem(Text(SpQueryParamsCDS, "Name"), Int(SpQueryParamsCDS, "id"));
    // The dataset returns to the first row and the list to its first item, so the fields shown
    // belong to the name shown.
    SpQueryParamsCDS->First();
    SpQueryParamsCDS->EnableControls();
    if (ParamNameCombo->count() > 0)
        ParamNameCombo->setCurrentIndex(0);
}

// Only type 6 takes a query for its list of values, and Validate demands that text for it; for
// other types the editor is read-only. With Tag at 1 the rows are being walked by the editor's own
// code, and the state is left alone.
void TEditQueryOptionFrm::SwitchSpravReadOnly()
{
    if (!SpQueryParamsCDS || !SpQueryParamsCDS->Active() || SpQueryParamsCDS->Tag == 1)
        return;
    const bool list = Int(SpQueryParamsCDS, "qlSpParamType_ID") == 6;
    SpravMemo->SetReadOnly(!list);
    SpravMemo->setBackgroundRole(list ? QPalette::Base : QPalette::Button);
}

// Picks a default for the quoting flag once the type is chosen, but only where the flag is still
// null, so a choice already made is kept. Parameters added by a parse start with 1 and are not
// touched here. While saving or leaving it does nothing, so that no row is changed then.
void TEditQueryOptionFrm::TypeParamChanged()
{
    if (IsSaveClick || IsExitClick || !SpQueryParamsCDS || !SpQueryParamsCDS->Active() || SpQueryParamsCDS->Tag == 1)
        return;
    if (IsNullField(SpQueryParamsCDS, "UseDelimiter") && !SpQueryParamsCDS->IsEmpty()) {
        const int kind = Int(SpQueryParamsCDS, "qlSpParamType_ID");
        EditRow(SpQueryParamsCDS);
        // Types 2 and 4 get quotes. Type 2 gives 1, for example, and type 6 gives 0.
        Set(SpQueryParamsCDS, "UseDelimiter", Variant(int32_t(kind == 2 || kind == 4 ? 1 : 0)));
        SpQueryParamsCDS->Post();
    }
    SwitchSpravReadOnly();
}

// Copies the typed text into Body but leaves MemoChanged set: the copy is not a parse, and
// ParsedBody and the parameters still belong to the older text.
void TEditQueryOptionFrm::SyncText()
{
    if (!MemoChanged || !SpQueryEditCDS || SpQueryEditCDS->IsEmpty())
        return;
    const QString text = ScriptMemo->toPlainText();
    // Equal text is not written again, so leaving the editor does not mark the row as modified for
    // nothing.
    if (text == Text(SpQueryEditCDS, "Body"))
        return;
    EditRow(SpQueryEditCDS);
    Set(SpQueryEditCDS, "Body", TextOrNull(text));
    SpQueryEditCDS->Post();
}

// The event is passed on after the copy, so the editor still handles the loss of focus itself.
bool TEditQueryOptionFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ScriptMemo && AEvent->type() == QEvent::FocusOut)
        SyncText();
    return ui::TOrmelForm::eventFilter(AObject, AEvent);
}

// Brings the parameter rows in line with the text by marking and sweeping: each row's UseFlag goes
// to 0, each name found in the text sets its row to 1 or adds a row, and rows still at 0 are
// deleted. NewParametr ends true for new parameters and for failures alike, so a caller needs only
// that one test.
void TEditQueryOptionFrm::actParseQueryExecute()
{
    SyncText();
    NewParametr = false;
    // Edits still open in the fields are posted now, because the steps below read the stored
    // values and move between rows.
    PostRow(SpQueryEditCDS);
    PostRow(SpQueryParamsCDS);
    const QString delimiter = Text(SpQueryEditCDS, "Delimiter").trimmed();
    // A plug-in may have switched the delimiter editor off; then an empty delimiter is accepted
    // and the text is taken as having no parameters.
    if (DelimiterEd->isEnabled() && delimiter.isEmpty()) {
        NewParametr = true;
        Check(false, QStringLiteral("Вы должны указать разделитель для параметров в запросе!!!"), DelimiterEd);
        return;
    }
    const QString body = Text(SpQueryEditCDS, "Body");
    if (body.trimmed().isEmpty()) {
        NewParametr = true;
        Check(false, QStringLiteral("Вы должны ввести текст запроса!!!"), ScriptMemo);
        return;
    }
    QString failure;
    {
        // The guard covers only this block, so it is released before FillParamList sets its own.
        TParamsTag tag(SpQueryParamsCDS);
        EditRow(SpQueryEditCDS);
        // The old result goes first. If the parse then fails, ParsedBody stays NULL and Validate
        // refuses the query instead of passing an outdated text.
        Set(SpQueryEditCDS, "ParsedBody", Variant::Null());
        SpQueryEditCDS->Post();
        for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof(); SpQueryParamsCDS->Next()) {
            SpQueryParamsCDS->Edit();
            Set(SpQueryParamsCDS, "UseFlag", Variant(int32_t(0)));
            SpQueryParamsCDS->Post();
        }
        try {
            // a delimiter taken away by a plug-in leaves the text without parameters
            const QString parsed = ParseQueryMarkers(
                body, delimiter.isEmpty() ? QChar() : delimiter.at(0), [this](const QString& AName, int AStrPos, int ANum) {
                    // Names are matched without regard to case, so a parameter keeps its type,
                    // default and note when the text is parsed again. If a text names both "Id"
                    // and "ID", the second one finds the row already at UseFlag 1 and the parse
                    // stops with an error.
                    if (SpQueryParamsCDS->Locate(QStringLiteral("Name"), Variant(AName), db::loCaseInsensitive)) {
                        if (Int(SpQueryParamsCDS, "UseFlag") == 1)
                            throw EOrmelError(
                                QStringLiteral("Ошибка!!!Использование двух параметров с одинаковыми именами не разрешается."));
                        SpQueryParamsCDS->Edit();
                    } else {
                        SpQueryParamsCDS->Append();
                        // The first new parameter gets -1, the next -2, and so on; the save
                        // replaces these ids.
                        Set(SpQueryParamsCDS, "id", Variant(int32_t(GenPid--)));
                        Set(SpQueryParamsCDS, "qlMain_ID", Variant(int32_t(ID)));
                        Set(SpQueryParamsCDS, "Name", Variant(AName));
                        Set(SpQueryParamsCDS, "SpravSql", Variant(QStringLiteral("0")));
                        Set(SpQueryParamsCDS, "UseDelimiter", Variant(int32_t(1)));
                        Set(SpQueryParamsCDS, "IsRequired", Variant(QStringLiteral("N")));
                        NewParametr = true;
                    }
                    // Set for found and added rows alike. It keeps the row through the sweep below
                    // and reveals a second use of the same name.
                    Set(SpQueryParamsCDS, "UseFlag", Variant(int32_t(1)));
                    Set(SpQueryParamsCDS, "StrPos", Variant(int32_t(AStrPos)));
                    Set(SpQueryParamsCDS, "OrderNum", Variant(int32_t(ANum)));
                    SpQueryParamsCDS->Post();
                });
            EditRow(SpQueryEditCDS);
            Set(SpQueryEditCDS, "ParsedBody", Variant(parsed));
            SpQueryEditCDS->Post();
            // Reached only after a complete parse. On failure the flag keeps its value, so a text
            // still marked as changed is parsed again by the next save.
            MemoChanged = false;
        } catch (const EOrmelError& e) {
            // A row caught in the middle of an edit is given up, so the sweep can move through the
            // rows without posting half-filled data.
            if (SpQueryParamsCDS->State() != db::dsBrowse)
                SpQueryParamsCDS->Cancel();
            NewParametr = true;
            failure = QString::fromUtf8(e.what());
        }
        // the parameters the text no longer names go, whatever the parse came to
        for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof();)
            if (Int(SpQueryParamsCDS, "UseFlag") == 0)
                SpQueryParamsCDS->Delete();
            else
                SpQueryParamsCDS->Next();
    }
    FillParamList();
    // A failure is reported in any case. The notice about new parameters appears only while
    // ParamTag is 111, which saving and exporting set around this call; started from the toolbar,
    // the parse just fills the list.
    if (!failure.isEmpty())
        Check(false, failure, ScriptMemo);
    else if (NewParametr && ParamTag == 111)
        Check(false, QStringLiteral("Добавились новые параметры.\r\nПожалуйста, установите соответствующие им типы данных."),
            TypeParamLookup);
}

// Stops at the first failed check and leaves the dataset on the parameter concerned, so its fields
// are the ones on screen. It tests ParsedBody rather than Body, which means the text must have
// been parsed, not merely typed.
bool TEditQueryOptionFrm::Validate()
{
    if (!Check(!Text(SpQueryEditCDS, "name").trimmed().isEmpty(),
            QStringLiteral("Ошибка! Вы должны заполнить поле с названием запроса."), NameEd))
        return false;
    if (DelimiterEd->isEnabled()
        && !Check(!Text(SpQueryEditCDS, "Delimiter").trimmed().isEmpty(),
            QStringLiteral("Ошибка! Вы должны заполнить поле с символом разделителем."), DelimiterEd))
        return false;
    if (!Check(!Text(SpQueryEditCDS, "ParsedBody").trimmed().isEmpty(),
            QStringLiteral("Ошибка! Вы должны ввести текст SQL запроса!!!"), ScriptMemo))
        return false;
    int i = 0;
    // The counter i runs along with the rows and matches the index in ParamNameCombo, which was
    // filled in the same order.
    for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof(); SpQueryParamsCDS->Next(), ++i) {
        QString failure;
        // Tested with IsNullField, because Int would return the same 0 for a missing type as for a
        // stored 0.
        if (IsNullField(SpQueryParamsCDS, "qlSpParamType_ID"))
            failure = QStringLiteral("Ошибка! Вы должны указать для каждого параметра тип!");
        else if (Int(SpQueryParamsCDS, "qlSpParamType_ID") == 6 && Text(SpQueryParamsCDS, "SpravSql").trimmed().isEmpty())
            failure = QStringLiteral("Ошибка! Вы должны ввести текст SQL запроса на показ справочника!!!");
        if (!failure.isEmpty()) {
            ParamNameCombo->setCurrentIndex(i);
            return Check(false, failure, SpravMemo);
        }
    }
    return true;
}

// Parses a changed text, checks the query, gives new parameters their real ids and applies the
// changes. In SilentMode failures are thrown; otherwise they are shown as warnings and the result
// tells the caller whether to close.
bool TEditQueryOptionFrm::actSaveExecute()
{
    IsSaveClick = true;
    // Lowers the flag on every way out, exceptions included. Left up, it would keep
    // TypeParamChanged switched off for the rest of the dialog's life.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {IsSaveClick};
    if (MemoChanged) {
        ParamTag = 111;
        struct TTag {
            int& Tag;
            ~TTag() { Tag = 0; }
        } tag {ParamTag};
        actParseQueryExecute();
        // New parameters need a type from the user, so this save ends here. The parse has cleared
        // MemoChanged by then, and the next click goes straight on to the checks; after a failed
        // parse it parses again.
        if (NewParametr) {
            NewParametr = false;
            return false;
        }
    }
    if (Validate()) {
        try {
            SpQueryEditCDS->DisableControls();
            // Declared right after DisableControls, so the editors are switched on again even when
            // one of the steps below throws.
            struct TControls {
                db::TDataSet* Data;
                ~TControls() { Data->EnableControls(); }
            } controls {SpQueryEditCDS};
            EditRow(SpQueryEditCDS);
            Set(SpQueryEditCDS, "ChangeDat", Variant(TDateTime::Now()));
            Set(SpQueryEditCDS, "ChangeUser_ID", Variant(int32_t(services::Services().UserID)));
            for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof(); SpQueryParamsCDS->Next()) {
                // Rows with a real id and an owner are passed over. A row with id -2 goes on to
                // get an id from the generator, while one with id 57 and owner 12 is left as it
                // is.
                if (Int(SpQueryParamsCDS, "qlMain_ID") != -1 && Int(SpQueryParamsCDS, "id") >= 0)
                    continue;
                SpQueryParamsCDS->Edit();
                if (Int(SpQueryParamsCDS, "qlMain_ID") == -1)
                    Set(SpQueryParamsCDS, "qlMain_ID", Variant(int32_t(ID)));
                if (Int(SpQueryParamsCDS, "id") < 0) {
                    // no id from the generator: the save stops rather than send a row with id 0
                    const int pid = services::GetGenValue(QStringLiteral("qlParams"), false);
                    if (pid <= 0) {
                        // The open edit is dropped before the throw, so the row keeps its
                        // temporary id and a later save can try again.
                        SpQueryParamsCDS->Cancel();
                        throw EOrmelError(QStringLiteral("Не удалось получить идентификатор параметра запроса"));
                    }
                    Set(SpQueryParamsCDS, "id", Variant(int32_t(pid)));
                }
                SpQueryParamsCDS->Post();
            }
            Set(SpQueryEditCDS, "TypeGUID", TextOrNull(TypeGUID));
            SpQueryEditCDS->Post();
            if (IsDataSetModified(SpQueryEditCDS) || IsDataSetModified(SpQueryParamsCDS)) {
                // A dataset of another class cannot be applied; it is treated like a refusal from
                // ApplyCDS and reported as not saved.
                auto* cds = dynamic_cast<db::TClientDataSet*>(SpQueryEditCDS);
                if (!cds || !services::ApplyCDS(cds))
                    throw EOrmelError(QStringLiteral("Запрос не сохранен"));
            }
        } catch (const EAbort&) {
            // An abort goes up without the warning below; the toolbar action swallows it silently.
            throw;
        } catch (const std::exception& e) {
            if (SilentMode)
                throw;
            services::ShowWarning(
                QStringLiteral("Ошибка удаления записи из таблицы запросов.\r\nОшибка: ") + QString::fromUtf8(e.what()));
        }
    }
    // The answer comes from the datasets and not from the path taken above, so after a shown
    // failure with changes still pending the result is false and the dialog stays open.
    return !IsDataSetModified(SpQueryEditCDS) && !IsDataSetModified(SpQueryParamsCDS);
}

// Cancel drops the edit still open in a row, and CancelUpdates then drops the changes already
// posted but not applied, including the row Init appended for a new query. Datasets that Init has
// not set yet are skipped.
void TEditQueryOptionFrm::CancelChanges()
{
    for (db::TDataSet* d : {SpQueryParamsCDS, SpQueryEditCDS}) {
        if (!d || !d->Active())
            continue;
        if (d->State() != db::dsBrowse)
            d->Cancel();
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d))
            c->CancelUpdates();
    }
}

void TEditQueryOptionFrm::actCancelExecute()
{
    // Raised before the dialog closes, so that a type editor losing the focus on the way out does
    // not make TypeParamChanged post a row.
    IsExitClick = true;
    reject();
}

// Accept, reject, Esc and the window's close button all come through here in a QDialog, so the
// rollback sits in this one place. It is needed because the datasets are shared and outlive the
// form.
void TEditQueryOptionFrm::done(int AResult)
{
    // any way out but OK leaves the datasets as they were, without a question
    if (AResult != QDialog::Accepted) {
        IsExitClick = true;
        CancelChanges();
    }
    ui::TOrmelForm::done(AResult);
}

// Runs the query as it stands in the editor, without saving it. A changed text is parsed first,
// and if that adds parameters or fails, the run stops. After added parameters the next F5 runs,
// since the text then counts as parsed.
void TEditQueryOptionFrm::actExecQueryExecute()
{
    SyncText();
    PostRow(SpQueryEditCDS);
    PostRow(SpQueryParamsCDS);
    if (MemoChanged) {
        actParseQueryExecute();
        if (NewParametr) {
            NewParametr = false;
            return;
        }
    }
    // Remembered because the result window may move the shared dataset, and the user should come
    // back to the same parameter.
    const int current = Int(SpQueryParamsCDS, "id");
    {
        TParamsTag tag(SpQueryParamsCDS);
        SpQueryParamsCDS->DisableControls();
        // Destroyed before the guard declared above it, so the return to the remembered row still
        // happens with Tag at 1 and before the controls are switched on.
        struct TControls {
            db::TDataSet* Data;
            int Current;
            ~TControls()
            {
                Data->Locate(QStringLiteral("id"), Variant(int32_t(Current)));
                Data->EnableControls();
            }
        } controls {SpQueryParamsCDS, current};
        // the result window takes the unsaved row of the editor
        services::ShowQueryResultByID(-1);
    }
}

// An editor that is empty or holds only blanks is filled at once; otherwise the user is asked, and
// any answer but the first button leaves the text alone.
void TEditQueryOptionFrm::XML1Click()
{
    if (!ScriptMemo->toPlainText().trimmed().isEmpty()
        && services::AskButtons(
               QStringLiteral("Заменить текущий текст запроса?"), 3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return;
    EditRow(SpQueryEditCDS);
    Set(SpQueryEditCDS, "Body", Variant(XMLQueryTemplate()));
    SpQueryEditCDS->Post();
    FSyncing = true;
    ScriptMemo->setPlainText(XMLQueryTemplate());
    FSyncing = false;
    // Set by hand because FSyncing kept the change handler still. The template has not been
    // parsed, and without this a save would go out with the ParsedBody of the old text.
    MemoChanged = true;
}

// Writes the query as shown in the editor to an XML file. It parses and checks as the save does
// but applies nothing to the server, so pending changes stay pending.
void TEditQueryOptionFrm::actSaveToFileExecute()
{
    SyncText();
    if (MemoChanged) {
        ParamTag = 111;
        actParseQueryExecute();
        ParamTag = 0;
        if (NewParametr) {
            NewParametr = false;
            return;
        }
    }
    if (!Validate())
        return;
    const QString name = Text(SpQueryEditCDS, "name");
    // The query's name is offered as the file name once characters a file name cannot hold have
    // been dealt with.
    if (!name.trimmed().isEmpty())
        SaveDlg->selectFile(MakeValidFileName(name));
    if (SaveDlg->exec() != QDialog::Accepted || SaveDlg->selectedFiles().isEmpty())
        return;
    TQueryFile q;
    q.Name = name;
    db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("qlSpThemeCDS"));
    // The theme is written by name, which is how LoadQuery looks it up. If no theme matches the
    // id, the name stays empty.
    if (themes.Active() && themes.Locate(QStringLiteral("id"), Variant(int32_t(Int(SpQueryEditCDS, "qlSpTheme_ID")))))
        q.ThemeName = Text(&themes, "Name");
    // Numbers are kept as text, so a NULL is written as an empty string and LoadQuery turns it
    // back into NULL.
    q.ObjTypeID = Text(SpQueryEditCDS, "qlSpObjType_ID");
    q.RepObjID = Text(SpQueryEditCDS, "SpRepObj_ID");
    q.Delimiter = Text(SpQueryEditCDS, "Delimiter");
    q.IDName = Text(SpQueryEditCDS, "IDName");
    q.ResultFileName = Text(SpQueryEditCDS, "ResultFileName");
    q.Body = Text(SpQueryEditCDS, "Body");
    q.ParsedBody = Text(SpQueryEditCDS, "ParsedBody");
    q.Prim = Text(SpQueryEditCDS, "Prim");
    // the parameters in their order: the dataset keeps them by query and order number
    for (SpQueryParamsCDS->First(); !SpQueryParamsCDS->Eof(); SpQueryParamsCDS->Next())
        q.Params.push_back(
            {Text(SpQueryParamsCDS, "Name"), Text(SpQueryParamsCDS, "SpravSql"), Text(SpQueryParamsCDS, "UseDelimiter"),
                Text(SpQueryParamsCDS, "StrPos"), Text(SpQueryParamsCDS, "qlSpParamType_ID"), Text(SpQueryParamsCDS, "UseFlag"),
                Text(SpQueryParamsCDS, "IsRequired"), Text(SpQueryParamsCDS, "DefaultValue"), Text(SpQueryParamsCDS, "Prim")});
    QFile f(SaveDlg->selectedFiles().first());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrmelError(QStringLiteral("Не удалось записать файл \"%1\"").arg(f.fileName()));
    f.write(QueryFileToXML(q));
}

void TEditQueryOptionFrm::actLoadFromFileExecute()
{
    LoadQuery(QString());
}

// Replaces the text, settings and parameters of the open query with those of a file; an empty name
// asks the user for one. The result stays in the datasets until it is saved, and cancelling the
// dialog undoes it.
void TEditQueryOptionFrm::LoadQuery(const QString& AFileName)
{
    QString fileName = AFileName;
    if (fileName.isEmpty()) {
        if (OpenDlg->exec() != QDialog::Accepted || OpenDlg->selectedFiles().isEmpty())
            return;
        fileName = OpenDlg->selectedFiles().first();
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(fileName));
    QByteArray bytes = f.readAll();
    f.close();
    // character 31 breaks the XML reader: the file keeps blanks instead
    if (bytes.contains(char(31))) {
        // One byte replaces another, so the rest of the content keeps its place. Reading goes on
        // from the bytes in memory, so a file that cannot be written still loads.
        bytes.replace(char(31), ' ');
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        f.close();
    }
    // The content is read in full before the datasets are touched; if reading throws, the open
    // query is unchanged.
    const TQueryFile q = QueryFileFromXML(bytes);
    EditRow(SpQueryEditCDS);
    // an existing query keeps its name
    if (Text(SpQueryEditCDS, "name").trimmed().isEmpty())
        Set(SpQueryEditCDS, "name", Variant(q.Name));
    db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("qlSpThemeCDS"));
    // Theme 1 stands when the reference book is closed or has no theme of exactly this name; the
    // comparison is case-sensitive.
    int theme = 1;
    if (themes.Active())
        for (themes.First(); !themes.Eof(); themes.Next())
            if (Text(&themes, "Name") == q.ThemeName) {
                theme = Int(&themes, "id");
                break;
            }
    Set(SpQueryEditCDS, "qlSpTheme_ID", Variant(int32_t(theme)));
    Set(SpQueryEditCDS, "qlSpObjType_ID", IntOrNull(q.ObjTypeID));
    Set(SpQueryEditCDS, "SpRepObj_ID", IntOrNull(q.RepObjID));
    Set(SpQueryEditCDS, "Delimiter", TextOrNull(q.Delimiter));
    Set(SpQueryEditCDS, "IDName", TextOrNull(q.IDName));
    Set(SpQueryEditCDS, "ResultFileName", TextOrNull(q.ResultFileName));
    Set(SpQueryEditCDS, "Body", TextOrNull(q.Body));
    Set(SpQueryEditCDS, "ParsedBody", TextOrNull(q.ParsedBody));
    Set(SpQueryEditCDS, "Prim", TextOrNull(q.Prim));
    Set(SpQueryEditCDS, "ChangeDat", Variant(TDateTime::Now()));
    Set(SpQueryEditCDS, "ChangeUser_ID", Variant(int32_t(services::Services().UserID)));
    Set(SpQueryEditCDS, "LastAccess", Variant(TDateTime::Now()));
    SpQueryEditCDS->Post();
    {
        TParamsTag tag(SpQueryParamsCDS);
        // The file's parameters replace the present ones entirely. Going back to the first row
        // before each delete empties the dataset wherever its cursor was.
        while (!SpQueryParamsCDS->IsEmpty()) {
            SpQueryParamsCDS->First();
            SpQueryParamsCDS->Delete();
        }
        for (const TQueryFileParam& p : q.Params) {
            // Asked for before Append, so a refusal leaves no half-filled row behind. These rows
            // have real ids from the start, and the save does not renumber them as it does those
            // of a parse.
            const int pid = services::GetGenValue(QStringLiteral("qlParams"), false);
            if (pid <= 0)
                throw EOrmelError(QStringLiteral("Не удалось получить идентификатор параметра запроса"));
            SpQueryParamsCDS->Append();
            Set(SpQueryParamsCDS, "id", Variant(int32_t(pid)));
            Set(SpQueryParamsCDS, "qlMain_ID", Variant(int32_t(ID)));
            Set(SpQueryParamsCDS, "Name", Variant(p.Name.trimmed()));
            Set(SpQueryParamsCDS, "SpravSql", TextOrNull(p.SpravSql));
            Set(SpQueryParamsCDS, "UseDelimiter", IntOrNull(p.UseDelimiter));
            Set(SpQueryParamsCDS, "StrPos", IntOrNull(p.StrPos));
            Set(SpQueryParamsCDS, "qlSpParamType_ID", IntOrNull(p.TypeID));
            // A file without the flag counts the parameter as used; a stored "0" stays 0. The
            // parse at the end sets the flag afresh from the text in either case.
            Set(SpQueryParamsCDS, "UseFlag", p.UseFlag.trimmed().isEmpty() ? Variant(int32_t(1)) : IntOrNull(p.UseFlag));
            Set(SpQueryParamsCDS, "IsRequired",
                Variant(p.IsRequired.trimmed().isEmpty() ? QStringLiteral("N") : p.IsRequired.trimmed()));
            Set(SpQueryParamsCDS, "DefaultValue", TextOrNull(p.DefaultValue.trimmed()));
            Set(SpQueryParamsCDS, "Prim", TextOrNull(p.Prim.trimmed()));
            SpQueryParamsCDS->Post();
        }
    }
    FSyncing = true;
    ScriptMemo->setPlainText(Text(SpQueryEditCDS, "Body"));
    FSyncing = false;
    // With the flag down, SyncText inside the parse leaves Body exactly as the file gave it,
    // instead of writing back the editor's copy, whose line breaks are plain "\n".
    MemoChanged = false;
    // Checks the loaded rows against the loaded text. Parameters are matched by name and so keep
    // the types and notes from the file; names missing from the file are added, and rows the text
    // does not use are removed.
    actParseQueryExecute();
}

} // namespace ormel::client::reports
