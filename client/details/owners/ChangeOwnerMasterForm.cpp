/*
 * Lets the user replace or add the right holder of a building and of the flats and rooms in it.
 * The input sits in the one-row dataset FCDS, and the objects sit in FObjCDS, which the tree
 * shows. Init must load the objects before a type is set, because the type's validator walks them
 * and marks those the type forbids. SaveExitBtnClick checks the input, calls the server once for
 * each ticked object that is not forbidden, and writes each answer back to the object's row, from
 * which the drawing code takes its colours.
 */
#include "client/details/owners/ChangeOwnerMasterForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ListPainters.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TChangeOwnerMasterFrm, &TChangeOwnerMasterFrm::Init);

// Background of a ticked object that is forbidden or whose operation ended with result 2.
const QColor TChangeOwnerMasterFrm::ErrorColor = QColor(255, 157, 157);
// Background of a ticked object whose operation ended with result 0.
const QColor TChangeOwnerMasterFrm::GrinColor = QColor(176, 255, 176);

namespace {

using namespace forms;

// A field the dataset lacks and a field without a value both give Null, so callers test one case.
Variant ValueOf(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}

// Missing and null values become 0, which the code below reads as "not set" for IDs and parents.
int Int(db::TDataSet* ADataSet, const char* AField)
{
    const Variant v = ValueOf(ADataSet, AField);
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// Opens the row for editing when needed but does not post it; the caller does that after its last
// Set.
void Set(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    ADataSet->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
}

// Trimmed and in upper case, so the comparison with the names in ApplyOwnerTypeRules does not
// depend on how the book spells them. An unknown type or a failed lookup gives an empty string,
// which matches neither rule there.
QString TypeWorkName(int ATypeID)
{
    try {
        const Variant w = services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS"))
                              .Lookup(QStringLiteral("ID"), Variant(int32_t(ATypeID)), QStringLiteral("WorkName"));
        return w.IsEmptyOrNull() ? QString() : w.AsString().trimmed().toUpper();
    } catch (const std::exception&) {
        return {};
    }
}

// The columns the tree shows first, then those kept for the code.
const char* const kShown[] = {"IsSelected", "ID", "Name", "ResStr"};

} // namespace

// Compares whole numbers, with any run of other characters as separator: "12, 345;7" holds 345 but
// not 34. An empty list holds nothing.
bool IDListHas(const QString& AIDList, int AID)
{
    const QStringList parts = AIDList.split(QRegularExpression(QStringLiteral("\\D+")), Qt::SkipEmptyParts);
    return parts.contains(QString::number(AID));
}

const TDialogDecl& TChangeOwnerMasterFrm::Declaration()
{
    using Self = TChangeOwnerMasterFrm;
    // The lambda fills the declaration once, on the first call; later dialogs share the same
    // object.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Мастер смены субъекта права");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 760;
        c.MinHeight = 560;
        c.Body = {
            Row(QStringLiteral("Период действия:"),
                {
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(OwnerTypeEdit), "SpOwnerType_ID", QStringLiteral("Тип субъекта")).List("SpOwnerTypeCDS"),
            Row(QStringLiteral("Субъект"),
                {
                    Field(ORMEL_MEMBER(OwnerIDEdit), "SpOwner_ID"),
                    Field(ORMEL_MEMBER(OwnerNameEdit), "OwnerName").ReadOnly().WithStretch(1),
                }),
            Row(QStringLiteral("Режим"), {Custom(ORMEL_MEMBER(ChangeCB)), Custom(ORMEL_MEMBER(AddCB)), Stretch()}),
            Row(QStringLiteral("Доля"),
                {
                    Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up"),
                    Label(QStringLiteral("/")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down"),
                    Stretch(),
                }),
            Row(QStringLiteral("Документ-основание"),
                {
                    Field(ORMEL_MEMBER(DocEdit1), "DocStr").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(DocChooseBtn), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
                    Button(ORMEL_MEMBER(DocDeleteBtn), QStringLiteral("X"))
                        .WithHint(QStringLiteral("Удалить привязку к документу")),
                }),
            Custom(ORMEL_MEMBER(ObjGrid)).WithStretch(1),
        };
        return c;
    }();
    return d;
}

// The order matters: fields are added before CreateDataSet, the input row exists and DS points at
// it before BuildForm, and the widgets are used after BuildForm has created them.
TChangeOwnerMasterFrm::TChangeOwnerMasterFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FCDS(std::make_unique<TOrmelMemDataSet>())
    , FObjCDS(std::make_unique<TOrmelMemDataSet>())
{
    setObjectName(QStringLiteral("ChangeOwnerMasterFrm"));
    FCDS->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    FCDS->AddField(QStringLiteral("SpOwner_ID"), TFieldType::ftInteger);
    FCDS->AddField(QStringLiteral("OwnerName"), TFieldType::ftString, 1024);
    FCDS->AddField(QStringLiteral("SpOwnerType_ID"), TFieldType::ftInteger);
    FCDS->AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
    FCDS->AddField(QStringLiteral("NDoc"), TFieldType::ftString, 256);
    FCDS->AddField(QStringLiteral("DDoc"), TFieldType::ftTimeStamp);
    FCDS->AddField(QStringLiteral("DocStr"), TFieldType::ftString, 256);
    FCDS->AddField(QStringLiteral("BegDat"), TFieldType::ftTimeStamp);
    FCDS->AddField(QStringLiteral("EndDat"), TFieldType::ftTimeStamp);
    FCDS->AddField(QStringLiteral("Dolja_Up"), TFieldType::ftFloat);
    FCDS->AddField(QStringLiteral("Dolja_Down"), TFieldType::ftFloat);
    FCDS->CreateDataSet();
    FCDS->Append();
    FCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(-999999999);
    // Today is the suggested start. The user may clear it, and SaveExitBtnClick then asks whether
    // to go on.
    FCDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::Today()));
    FCDS->Post();
    // The order of kShown fixes the tree columns: the click and drawing handlers read the mark
    // from column 0 and the ID from column 1. ID is an integer, IsSelected holds one character,
    // and the two texts get 8000.
    for (const char* f : kShown)
        FObjCDS->AddField(QString::fromLatin1(f), QByteArray(f) == "ID" ? TFieldType::ftInteger : TFieldType::ftString,
            QByteArray(f) == "IsSelected" ? 1 : (QByteArray(f) == "ID" ? 0 : 8000));
    FObjCDS->AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    FObjCDS->AddField(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
    FObjCDS->AddField(QStringLiteral("SpState_ID"), TFieldType::ftInteger);
    FObjCDS->AddField(QStringLiteral("EndDat"), TFieldType::ftTimeStamp);
    FObjCDS->AddField(QStringLiteral("IsDisable"), TFieldType::ftString, 1);
    FObjCDS->AddField(QStringLiteral("Res"), TFieldType::ftInteger);
    FObjCDS->FieldByName(QStringLiteral("IsSelected")).SetDisplayLabel(QStringLiteral(" "));
    FObjCDS->FieldByName(QStringLiteral("ID")).SetDisplayLabel(QStringLiteral("Код"));
    FObjCDS->FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("Наименование"));
    FObjCDS->FieldByName(QStringLiteral("ResStr")).SetDisplayLabel(QStringLiteral("Результат операции"));
    // Parent_ID and the fields after it are for the code: parent_ID builds the tree, SpState_ID
    // and EndDat feed the type rules, and IsDisable and Res steer saving and colours.
    FObjCDS->CreateDataSet();
    // the documents' owner: the building the master was opened for
    FObjRow = std::make_unique<TOrmelMemDataSet>();
    FObjRow->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    FObjRow->AddField(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
    FObjRow->CreateDataSet();
    // Binds the input row before the editors are built on it.
    DS->SetDataSet(FCDS.get());
    BuildForm();
    connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseClick(); });
    connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteClick(); });
    ChangeCB->setText(QStringLiteral("Сменить"));
    ChangeCB->setChecked(true);
    AddCB->setText(QStringLiteral("Добавить"));
    ObjGrid->setObjectName(QStringLiteral("ObjGrid"));
    ObjGrid->TreeModel()->Source()->SetFieldKind(QStringLiteral("IsSelected"), ui::TValueKind::vkFlag);
    ObjGrid->SetDataSet(FObjCDS.get(), QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    // The four fields of kShown take columns 0 to 3, so hiding starts at 4 and reaches the last
    // field added. A new field for the code needs no change here; a new visible one belongs in
    // kShown.
    for (int c = int(std::size(kShown)); c < FObjCDS->Fields().Count(); ++c)
        ObjGrid->header()->setSectionHidden(c, true);
    // a click on the mark column ticks or clears the object
    connect(ObjGrid, &QAbstractItemView::clicked, this,
        [this](const QModelIndex& AIndex) { SpReestrTreeListIsSelectedPropertiesEditValueChanged(AIndex); });
    services::SetCustomDrawCell(*ObjGrid,
        [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { ObjGridCustomDrawDataCell(AIndex, AOption); });
    // a type chosen that the master refuses is not taken
    FCDS->FieldByName(QStringLiteral("SpOwnerType_ID")).OnValidate = [this](db::TField& AField) {
        // An empty type passes. For an accepted type the call has already refreshed the marks in
        // the tree by the time it returns true.
        if (!AField.IsNull() && !ApplyOwnerTypeRules(AField.AsInteger()))
            throw EOrmelError(QStringLiteral("Смена балансодержателя данным мастером запрещена!"));
    };
    FCDS->FieldByName(QStringLiteral("SpOwner_ID")).OnValidate = [this](db::TField& AField) {
        // The name is cleared together with the code, so the name of the former subject does not
        // stay beside an empty code.
        if (AField.IsNull()) {
            FCDS->FieldByName(QStringLiteral("OwnerName")).Clear();
            throw EOrmelError(QStringLiteral("Субъект обязательно должен быть указан!"));
        }
        QString fullName, name, inn;
        // The lookup fills fullName as it checks the code. A code that is not found raises before
        // OwnerName is written, so the old name stays.
        if (!services::FindUrFizByCode(AField.AsString().trimmed(), fullName, name, inn, true))
            throw EOrmelError(QStringLiteral("Для отмены нажмите ESC!"));
        FCDS->FieldByName(QStringLiteral("OwnerName")).SetAsString(fullName);
    };
}

// The datasets are members and are destroyed before the base class takes down the child widgets,
// so the tree must let go of FObjCDS first. FDocsCDS is a plain pointer created in DocChooseClick
// and has to be released by hand.
TChangeOwnerMasterFrm::~TChangeOwnerMasterFrm()
{
    ObjGrid->SetDataSet(nullptr, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    services::FreeCDS(FDocsCDS);
}

// The form keeps ownership; the pointer is valid as long as the form lives. The same holds for
// Objects.
db::TDataSet* TChangeOwnerMasterFrm::Input() const
{
    return FCDS.get();
}

db::TDataSet* TChangeOwnerMasterFrm::Objects() const
{
    return FObjCDS.get();
}

// Clears the object sets before filling them, so a second call starts from an empty tree. AObjID
// is the root object, AObjIDList names the rows to tick at the start, and an AOwnerTypeID of 0
// means that the user picks the type.
bool TChangeOwnerMasterFrm::Init(int AReestr, int AObjID, QString AObjIDList, int AOwnerTypeID)
{
    FReestr = AReestr;
    FObjID = AObjID;
    // One row that names the building and its register; DocChooseClick passes it on as the owner
    // of the documents.
    FObjRow->EmptyDataSet();
    FObjRow->Append();
    FObjRow->FieldByName(QStringLiteral("ID")).SetAsInteger(AObjID);
    FObjRow->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(AReestr);
    FObjRow->Post();
    FObjCDS->EmptyDataSet();
    // One argument is enough for the query below, since arg replaces every %1 in the text.
    const QString id = QString::number(AObjID);
    // the building first, then what is inside it, each named by its address
    const QString sql = QStringLiteral(
        "select m.ID, m.Obj_ID as Parent_ID, m.SpReestr_ID, m.SpState_ID, m.EndDat, case"
        " when m.ID = %1 then GetFAdressMask(m.ID, 0, '{[tG] [G], }{[tS] [S], }{д. [D], }{кв. [K], }{комната [Km]}')"
        " when m.SpReestr_ID = 1 then GetFAdressMask(m.ID, 0, 'квартира [K]')"
        " when m.SpReestr_ID = 21 then GetFAdressMask(m.ID, 0, 'комната [Km]')"
        " else GetFAdressMask(m.ID, 0, '{[tG] [G], }{[tS] [S], }{д. [D]}') end as Name"
        " from Appart m where m.MainObj_ID = %1 or m.ID = %1 order by m.Obj_ID")
                            .arg(id);
    std::unique_ptr<TOrmelClientDataSet> rows = services::CreateTempDataSet(sql);
    // Keeps the tree from following each appended row; it is switched on again before expandAll,
    // which needs the finished tree.
    FObjCDS->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int rowID = Int(rows.get(), "ID");
        FObjCDS->Append();
        // With building 100 a row 100 whose Obj_ID is 100 gets parent 0, while flat 101 with
        // Obj_ID 100 keeps parent 100.
        FObjCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(rowID);
        // the building is the root even when a row names it its own parent
        const int parent = rowID == AObjID ? 0 : Int(rows.get(), "Parent_ID");
        // A parent of 0 is not written, so Parent_ID stays null and the row becomes a root.
        if (parent != 0)
            FObjCDS->FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(parent);
        for (const char* f : {"SpReestr_ID", "SpState_ID", "EndDat", "Name"})
            FObjCDS->FieldByName(QString::fromLatin1(f)).SetValue(ValueOf(rows.get(), f));
        FObjCDS->FieldByName(QStringLiteral("IsSelected"))
            .SetAsString(IDListHas(AObjIDList, rowID) ? QStringLiteral("Y") : QStringLiteral("N"));
        FObjCDS->FieldByName(QStringLiteral("IsDisable")).SetAsString(QStringLiteral("N"));
        // -1 means no result yet; the drawing code colours just 0 and 2.
        FObjCDS->FieldByName(QStringLiteral("Res")).SetAsInteger(-1);
        FObjCDS->Post();
    }
    FObjCDS->First();
    FObjCDS->EnableControls();
    ObjGrid->expandAll();
    // Must follow the loading of the rows, because setting the type runs ApplyOwnerTypeRules over
    // them. A preset type also brings a share of 1/1, the whole object; otherwise both parts stay
    // empty for the user to fill in.
    if (AOwnerTypeID != 0) {
        Set(FCDS.get(), "SpOwnerType_ID", Variant(int32_t(AOwnerTypeID)));
        Set(FCDS.get(), "Dolja_Up", Variant(1.0));
        Set(FCDS.get(), "Dolja_Down", Variant(1.0));
        FCDS->Post();
    }
    return true;
}

// Returns whether the type may be used here and, if so, recomputes IsDisable for every object. It
// runs from the validator of SpOwnerType_ID, so it follows each change of type.
bool TChangeOwnerMasterFrm::ApplyOwnerTypeRules(int ATypeID)
{
    // Refused before any row is touched, so the marks of the former type stay as they were.
    if (ATypeID == 1) {
        services::ShowError(QStringLiteral("Смена балансодержателя данным мастером запрещена!"));
        return false;
    }
    const QString work = TypeWorkName(ATypeID);
    const Variant beg = ValueOf(FCDS.get(), "BegDat");
    // The loops below move the cursor, so the current row is remembered and restored at the end.
    // An empty set has no row to remember.
    const db::TBookmark at = FObjCDS->IsEmpty() ? db::TBookmark() : FObjCDS->GetBookmark();
    FObjCDS->DisableControls();
    // Parents are gathered here and marked after the loop. Locating one inside it would move the
    // cursor the loop runs on, and a parent visited later would have its mark overwritten by its
    // own result.
    std::vector<int> forbidden;
    for (FObjCDS->First(); !FObjCDS->Eof(); FObjCDS->Next()) {
        const int state = Int(FObjCDS.get(), "SpState_ID");
        const Variant end = ValueOf(FObjCDS.get(), "EndDat");
        // archived after the new holder begins: still lived in then
        const bool active = state == 2 || state == 21
            || (state == 3 && !beg.IsEmptyOrNull() && !end.IsEmptyOrNull()
                && beg.AsDateTime().DayNumber() < end.AsDateTime().DayNumber());
        // The two rules are opposites. An object in state 2 is forbidden for OWNER and allowed for
        // NANIMATEL; other work names forbid nothing.
        const bool forbid = (work == QLatin1String("OWNER") && active) || (work == QLatin1String("NANIMATEL") && !active);
        // Every row is rewritten, allowed ones too, which removes the marks of the former type and
        // the results of an earlier run.
        FObjCDS->Edit();
        FObjCDS->FieldByName(QStringLiteral("IsDisable")).SetAsString(forbid ? QStringLiteral("Y") : QStringLiteral("N"));
        FObjCDS->FieldByName(QStringLiteral("ResStr")).SetAsString(forbid ? QStringLiteral("Запрещено") : QString());
        FObjCDS->FieldByName(QStringLiteral("Res")).SetAsInteger(-1);
        FObjCDS->Post();
        if (forbid)
            forbidden.push_back(Int(FObjCDS.get(), "Parent_ID"));
    }
    // a building or flat with a forbidden part is forbidden as a whole
    for (int parent : forbidden)
        if (parent != 0 && FObjCDS->Locate(QStringLiteral("ID"), Variant(int32_t(parent)))) {
            FObjCDS->Edit();
            FObjCDS->FieldByName(QStringLiteral("IsDisable")).SetAsString(QStringLiteral("Y"));
            FObjCDS->FieldByName(QStringLiteral("ResStr")).SetAsString(QStringLiteral("Запрещено"));
            FObjCDS->Post();
        }
    if (FObjCDS->BookmarkValid(at))
        FObjCDS->GotoBookmark(at);
    FObjCDS->EnableControls();
    // The colours and the strike-out come from the custom drawing, so a repaint is asked for
    // explicitly.
    ObjGrid->viewport()->update();
    return true;
}

// Ticks or clears one object and keeps related marks in step: ticking takes the direct children
// along, clearing also clears the direct parent, and the building itself passes its mark to every
// row.
void TChangeOwnerMasterFrm::Select(int AID, bool ASelected)
{
    const QString mark = ASelected ? QStringLiteral("Y") : QStringLiteral("N");
    auto set = [&](int AID) {
        if (FObjCDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID)))) {
            FObjCDS->Edit();
            FObjCDS->FieldByName(QStringLiteral("IsSelected")).SetAsString(mark);
            FObjCDS->Post();
        }
    };
    // A copy of the IDs and parents, because set moves the dataset's cursor and could not be
    // called while walking the dataset itself.
    std::vector<std::pair<int, int>> rows; // ID, parent
    for (FObjCDS->First(); !FObjCDS->Eof(); FObjCDS->Next())
        rows.emplace_back(Int(FObjCDS.get(), "ID"), Int(FObjCDS.get(), "Parent_ID"));
    // The root stands for everything loaded, at every depth, so no parent or child logic is
    // needed.
    if (AID == FObjID) {
        for (const auto& [id, parent] : rows)
            set(id);
    } else {
        set(AID);
        // Stays 0 when the object has no parent, and the steps for the parent are then skipped.
        int parent = 0;
        for (const auto& [id, p] : rows) {
            if (id == AID)
                parent = p;
            if (ASelected && p == AID)
                set(id);
        }
        // A parent's tick means that all its direct parts are ticked, so clearing one part ends
        // that.
        if (!ASelected && parent != 0)
            set(parent);
        else if (ASelected && parent != 0) {
            // If flats 101 and 102 lie in building 100 and 101 is ticked, ticking 102 finds both
            // at "Y" and ticks 100 as well. The marks are read from the dataset, since the copy in
            // rows holds none and the object's own mark has just been written.
            bool all = true;
            for (const auto& [id, p] : rows)
                if (p == parent
                    && FObjCDS->Lookup(QStringLiteral("ID"), Variant(int32_t(id)), QStringLiteral("IsSelected")).AsString()
                        != QLatin1String("Y"))
                    all = false;
            if (all)
                set(parent);
        }
    }
    ObjGrid->viewport()->update();
}

bool TChangeOwnerMasterFrm::OkBtnClick()
{
    SaveExitBtnClick();
    return false; // the master stays open with the results
}

// Checks come first and stop at the first failure, before anything is sent. A missing subject,
// type or denominator and a share above one end the run; a missing document or start date is put
// to the user as a question.
void TChangeOwnerMasterFrm::SaveExitBtnClick()
{
    // An edit still open is posted first, so that the checks and the calls read what the user last
    // entered.
    if (FCDS->State() == db::dsEdit || FCDS->State() == db::dsInsert)
        FCDS->Post();
    db::TDataSet* in = FCDS.get();
    const QStringList yesNo {QStringLiteral("Да"), QStringLiteral("Нет")};
    if (Int(in, "SpOwner_ID") == 0) {
        services::ShowError(QStringLiteral("Субъект обязательно должен быть указан!"));
        return;
    }
    if (Int(in, "SpOwnerType_ID") == 0) {
        services::ShowError(QStringLiteral("Тип субъекта обязательно должен быть указан!"));
        return;
    }
    // An answer other than 1 ends the run. The question is asked just when no document is linked,
    // because the right side is evaluated last.
    if (Int(in, "Docs_ID") == 0
        && services::AskButtons(QStringLiteral("Документ-основание не указан!\r\rПродолжить выполнение операции? "), 3, yesNo, 2)
            != 1)
        return;
    if (ValueOf(in, "BegDat").IsEmptyOrNull()
        && services::AskButtons(QStringLiteral("Дата начала не указана!\r\rПродолжить выполнение операции? "), 3, yesNo, 2) != 1)
        return;
    const Variant up = ValueOf(in, "Dolja_Up"), down = ValueOf(in, "Dolja_Down");
    // Empty parts count as 0, so an empty denominator is caught by the next check and an empty
    // numerator passes as 0.
    const double u = up.IsEmptyOrNull() ? 0 : up.AsFloat(), d = down.IsEmptyOrNull() ? 0 : down.AsFloat();
    if (std::fabs(d) < 0.00001) {
        services::ShowError(QStringLiteral("Необходимо указать знаменатель доли!"));
        return;
    }
    // 1/2 and 1/1 pass, 3/2 is refused.
    if (d < u) {
        services::ShowError(QStringLiteral("Доля превышает 100%!"));
        return;
    }
    // The IDs are collected before the calls because each result is stored through Locate, which
    // moves the cursor.
    std::vector<int> chosen;
    for (FObjCDS->First(); !FObjCDS->Eof(); FObjCDS->Next())
        if (ValueOf(FObjCDS.get(), "IsSelected").AsString() == QLatin1String("Y")
            && ValueOf(FObjCDS.get(), "IsDisable").AsString() != QLatin1String("Y"))
            chosen.push_back(Int(FObjCDS.get(), "ID"));
    bool any = false;
    for (FObjCDS->First(); !FObjCDS->Eof(); FObjCDS->Next())
        any = any || ValueOf(FObjCDS.get(), "IsSelected").AsString() == QLatin1String("Y");
    if (!any) {
        services::ShowError(QStringLiteral("Укажите объекты для выполнения операции!"));
        return;
    }
    // The two radio buttons become the server's mode: 1 replaces the holder, 2 adds one.
    const int mode = ChangeCB->isChecked() ? 1 : 2;
    const Variant none = Variant::Null();
    // the chosen document's values go with every call; the server makes each object its own copy
    const int docID = Int(in, "Docs_ID");
    // The tests run from left to right: FDocsCDS is null until the chooser has been opened. A
    // successful Locate also leaves the set on the document's row, and the lambda below reads its
    // values from there.
    const bool docFound
        = docID != 0 && FDocsCDS && FDocsCDS->Active() && FDocsCDS->Locate(QStringLiteral("ID"), Variant(int32_t(docID)));
    // Without a document each document argument is Null.
    auto doc = [&](const char* AField) { return docFound ? ValueOf(FDocsCDS, AField) : none; };
    for (int id : chosen) {
        // Passed as the last two arguments and read after the call as the outcome and its text.
        Variant status {int32_t(0)}, text {QString()};
        int res = 2;
        QString resStr;
        // Each object has its own try, so one failure is recorded on its row and the loop goes on
        // with the next object.
        try {
            // the server acts for the session's user whatever the first argument says
            const Variant r = services::Services().AppServer().Call(QStringLiteral("ChangeOwner"),
                int32_t(services::Services().UserID), int32_t(0), int32_t(mode), int32_t(id), int32_t(Int(in, "SpOwner_ID")),
                int32_t(Int(in, "SpOwnerType_ID")), u, d, ValueOf(in, "BegDat"), ValueOf(in, "EndDat"), doc("NDoc"), doc("DDoc"),
                doc("EndDat"), doc("OutNDoc"), doc("Name"), doc("SpDocNapr_ID"), doc("SpDocType_ID"), doc("SpDocIst_ID"),
                doc("SpDocState_ID"), doc("Prim"), doc("DELO_ID"), doc("QADE_ID"), none, doc("SpDocsTemplate_ID"), status, text);
            // A nonzero return value is handled like an exception: the handler below sets result
            // 2, and the empty message leaves just the general error text.
            if (!r.IsEmptyOrNull() && r.AsInteger() != 0)
                throw EOrmelError(QString());
            res = status.IsEmptyOrNull() ? 0 : status.AsInteger();
            resStr = text.IsEmptyOrNull() ? QString() : text.AsString();
        } catch (const std::exception& e) {
            res = 2;
            resStr = QStringLiteral("Ошибка на сервере приложения!\r\n") + QString::fromUtf8(e.what());
        }
        // The tick is left as it is, since the drawing code colours results on ticked rows.
        if (FObjCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)))) {
            FObjCDS->Edit();
            FObjCDS->FieldByName(QStringLiteral("Res")).SetAsInteger(res);
            FObjCDS->FieldByName(QStringLiteral("ResStr")).SetAsString(resStr);
            FObjCDS->Post();
        }
    }
    ObjGrid->viewport()->update();
    services::ShowInfo(QStringLiteral("Операция выполнена!"));
}

// The document set is created on the first click and kept until the form is destroyed, so a later
// choice starts from the same working copy and SaveExitBtnClick can find the chosen row in it.
void TChangeOwnerMasterFrm::DocChooseClick()
{
    if (!FDocsCDS)
        FDocsCDS = new TOrmelClientDataSet(); // the chooser makes it the documents' working copy
    services::TChooseDocument a;
    a.EditMode = 2;
    a.Owner = FObjRow.get();
    a.Master = FCDS.get();
    a.Docs = FDocsCDS;
    a.Reestr = FReestr;
    // The document linked now, or 0 when there is none.
    a.InitID = Int(FCDS.get(), "Docs_ID");
    a.IDField = QStringLiteral("Docs_ID");
    a.NumberField = QStringLiteral("NDoc");
    a.DateField = QStringLiteral("DDoc");
    services::ChooseDocument(a);
    // Rebuilds the text from the fields whatever the chooser did, so an unchanged link gives the
    // same text again.
    RefreshDocStr();
}

// Drops the link in the input row but keeps FDocsCDS. Once Docs_ID is empty the save sends no
// document values.
void TChangeOwnerMasterFrm::DocDeleteClick()
{
    services::ClearDocLink(FCDS.get(), QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    RefreshDocStr();
}

// Number 15 with a date gives "№ 15 от " and the date. With a date alone the text would begin with
// a space, which the trim removes; without a linked document it is empty.
void TChangeOwnerMasterFrm::RefreshDocStr()
{
    QString t;
    if (Int(FCDS.get(), "Docs_ID") != 0) {
        const QString number = ValueOf(FCDS.get(), "NDoc").IsEmptyOrNull() ? QString() : ValueOf(FCDS.get(), "NDoc").AsString();
        if (!number.trimmed().isEmpty())
            t = QStringLiteral("№ ") + number;
        const Variant date = ValueOf(FCDS.get(), "DDoc");
        if (!date.IsEmptyOrNull())
            t += QStringLiteral(" от ") + services::DateText(date.AsDateTime());
    }
    Set(FCDS.get(), "DocStr", Variant(t.trimmed()));
    FCDS->Post();
}

// Toggles the object on a click in column 0. The new mark is the opposite of the stored one, and
// an empty mark counts as not ticked.
void TChangeOwnerMasterFrm::SpReestrTreeListIsSelectedPropertiesEditValueChanged(const QModelIndex& AIndex)
{
    if (AIndex.column() != 0)
        return;
    // The tree's rows need not follow the order of the dataset, so the object is found by the ID
    // in column 1.
    const int id = AIndex.siblingAtColumn(1).data().toInt();
    const Variant sel = FObjCDS->Lookup(QStringLiteral("ID"), Variant(int32_t(id)), QStringLiteral("IsSelected"));
    Select(id, sel.IsEmptyOrNull() || sel.AsString() != QLatin1String("Y"));
}

// Runs for each painted cell and colours the whole row alike, since the values are looked up by
// the row's ID whatever the column.
void TChangeOwnerMasterFrm::ObjGridCustomDrawDataCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const
{
    const int id = AIndex.siblingAtColumn(1).data().toInt();
    auto look = [&](const char* AField) {
        return FObjCDS->Lookup(QStringLiteral("ID"), Variant(int32_t(id)), QString::fromLatin1(AField));
    };
    const bool selected = look("IsSelected").AsString() == QLatin1String("Y");
    // Forbidden outranks any result: the row is struck out, and it turns red just when it is
    // ticked as well.
    if (look("IsDisable").AsString() == QLatin1String("Y")) {
        AOption.font.setStrikeOut(true);
        if (selected)
            AOption.backgroundBrush = ErrorColor;
    } else if (selected) {
        // An empty result counts as -1 and, like any value other than 0 or 2, leaves the
        // background as it is.
        const Variant res = look("Res");
        const int r = res.IsEmptyOrNull() ? -1 : res.AsInteger();
        if (r == 0)
            AOption.backgroundBrush = GrinColor;
        else if (r == 2)
            AOption.backgroundBrush = ErrorColor;
    }
}

} // namespace ormel::client::details
