/*
 * Gathers the parts of premises of all objects of a contract into one flat in-memory list and lets
 * the user pick a part or open the card of its premises. Init takes the contract's objects and has
 * FillPartsList walk them, copying one row per part into MDS; the grid and the editors below it
 * show that copy. A pick travels back through the shared choice record, which the caller reads
 * after the window closes. The objects dataset belongs to the caller: the walk moves its current
 * row and then puts it back.
 */
#include "client/details/contracts/ApArPartsForm.h"

#include "client/details/addresses/AdrTextForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(T_ApArPartsFrm, &T_ApArPartsFrm::Init);

namespace {

using Self = T_ApArPartsFrm;
using namespace forms;

// S and PS share this format, so the area of the premises and that of the part read alike within a
// row. It shapes the display; a pick hands on field values.
const QString kAreaFormat = QStringLiteral(",0.#;-,0.#;");

// The list's own fields, then the look-ups over the reference books.
struct TPartField {
    // FillPartsList writes through FieldByName, so a name it puts a value into has to stand in
    // this table.
    const char* Name;
    TFieldType Type;
    int Size;
};
// ID is the part's own key, while Appart_ID, the address and the register fields describe the
// object the part lies in. S is the object's total area and PS the area of the part.
constexpr TPartField kFields[] = {{"ID", TFieldType::ftInteger, 0}, {"Appart_ID", TFieldType::ftInteger, 0},
    {"SpGorod_ID", TFieldType::ftInteger, 0}, {"SpStreet_ID", TFieldType::ftInteger, 0}, {"SpRai_ID", TFieldType::ftSmallint, 0},
    {"PostIndex", TFieldType::ftFloat, 0}, {"Dom", TFieldType::ftString, 32}, {"Litera", TFieldType::ftString, 32},
    {"Kv", TFieldType::ftString, 32}, {"AdrOther", TFieldType::ftString, 64}, {"SpReestr_ID", TFieldType::ftSmallint, 0},
    {"SpPodReestr_ID", TFieldType::ftSmallint, 0}, {"S", TFieldType::ftFloat, 0}, {"SpPartsName_ID", TFieldType::ftSmallint, 0},
    {"PS", TFieldType::ftFloat, 0}, {"SpNazn_ID", TFieldType::ftInteger, 0}, {"NaznVal", TFieldType::ftFloat, 0},
    {"Name", TFieldType::ftString, 64}, {"FullName", TFieldType::ftString, 256}};
// A text column taken from a reference book: the row's Key field is matched with ID in Book and
// the book's Result field is shown. A row with SpStreet_ID 7 shows as Street the Name of the
// SpStreetCDS row whose ID is 7, so FillPartsList copies the keys and no texts.
struct TPartLookup {
    const char* Name;
    int Size;
    const char* Book;
    const char* Key;
    const char* Result;
};
// reestr and PodReestr read the same book by two different keys. Columns and InfoLayout refer to
// these names, so a rename has to be made there too.
constexpr TPartLookup kLookups[] = {{"Gorod", 32, "SpGorodCDS", "SpGorod_ID", "Name"},
    {"Street", 64, "SpStreetCDS", "SpStreet_ID", "Name"}, {"Rai", 64, "SpRaiCDS", "SpRai_ID", "Name"},
    {"reestr", 32, "SpReestrCDS", "SpReestr_ID", "Name"}, {"PodReestr", 64, "SpReestrCDS", "SpPodReestr_ID", "Name"},
    {"PartsName", 32, "SpPartsNameCDS", "SpPartsName_ID", "Name"}, {"Nazn", 64, "SpNaznCDS", "SpNazn_ID", "Name"}};

const TListDecl& Columns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Части помещений объектов договора"),
        .Columns = {{"PartsName", QStringLiteral("Часть помещения"), 16}, {"PS", QStringLiteral("Площадь части пом-я"), 10},
            {"Nazn", QStringLiteral("Назначение"), 16}, {"S", QStringLiteral("Общая площадь пом-я"), 10},
            {"reestr", QStringLiteral("Реестр/тип"), 16}, {"Gorod", QStringLiteral("Город"), 14},
            {"Rai", QStringLiteral("Район"), 12}, {"Street", QStringLiteral("Улица"), 18}, {"Dom", QStringLiteral("Дом"), 6},
            {"Litera", QStringLiteral("Литера"), 5}, {"Kv", QStringLiteral("Квартира"), 6},
            {"AdrOther", QStringLiteral("Адр.ориентир"), 20}},
        .HiddenFields = {QStringLiteral("PodReestr")}};
    return d;
}

// The editors are read-only because they show MDS, a copy: nothing typed here would reach the
// contract. ObjGroup also serves as the place where Init adds the address form.
const TNode& InfoLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Field(ORMEL_MEMBER(PartsNameEdit), "PartsName", QStringLiteral("Часть помещения объекта договора"))
                        .ReadOnly()
                        .WithStretch(1),
                    Field(ORMEL_MEMBER(NaznEdit), "Nazn", QStringLiteral("Назначение ")).ReadOnly().WithStretch(1),
                    Field(ORMEL_MEMBER(PSEdit), "PS", QStringLiteral("Площадь")).ReadOnly()}),
            Group(ORMEL_MEMBER(ObjGroup), QStringLiteral("Объект"), TLayout::Vertical,
                {Field(ORMEL_MEMBER(SEdit), "S", QStringLiteral("Общая площадь")).ReadOnly()}),
        });
    return n;
}

// A field the dataset lacks gives an empty Variant instead of an error, so objects and parts with
// differing sets of fields can go through the same copying code.
Variant ValueOf(db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f ? f->Value() : Variant();
}

} // namespace

// The order matters: fields are declared before CreateDataSet, and FDS gets its dataset before the
// editors are bound to it. The list has no rows until Init fills it.
T_ApArPartsFrm::T_ApArPartsFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , MDS(std::make_unique<TOrmelMemDataSet>())
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("_ApArPartsFrm"));
    setWindowTitle(QStringLiteral("Части помещений объектов договора"));
    for (const TPartField& f : kFields)
        MDS->AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
    for (const TPartLookup& l : kLookups) {
        db::TField& f = MDS->AddField(QString::fromLatin1(l.Name), TFieldType::ftString, l.Size, db::TFieldKind::fkLookup);
        f.SetKeyFields(QString::fromLatin1(l.Key));
        f.SetLookupKeyFields(QStringLiteral("ID"));
        f.SetLookupResultField(QString::fromLatin1(l.Result));
        // Without services the look-up fields still exist, but with no book behind them, so the
        // window can be built all the same.
        if (services::HasServices())
            f.SetLookupDataSet(&services::RefBookDataSet(QString::fromLatin1(l.Book)));
    }
    for (const char* area : {"S", "PS"})
        MDS->FieldByName(QString::fromLatin1(area)).SetDisplayFormat(kAreaFormat);
    MDS->CreateDataSet();
    FDS->SetDataSet(MDS.get());

    auto* root = new QVBoxLayout(this);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    View = Grid->ActiveView();
    root->addWidget(Grid, 1);
    auto* info = new QWidget(this);
    root->addWidget(info);
    // Creates the member editors and ObjGroup named in the layout; Init later relies on ObjGroup
    // and its layout.
    Build(*this, InfoLayout(), info, FDS.get());
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* AName, const QString& ACaption) {
        auto* b = new QPushButton(ACaption, this);
        b->setObjectName(QString::fromLatin1(AName));
        bar->addWidget(b);
        return b;
    };
    CardBtn = button("CardBtn", QStringLiteral("Карточка"));
    CardBtn->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    CardBtn->setToolTip(QStringLiteral("Открыть карточку"));
    RefreshBtn = button("RefreshBtn", QStringLiteral("Обновить"));
    RefreshBtn->setShortcut(QKeySequence(Qt::Key_F5));
    bar->addStretch(1);
    OkBtn = button("OkBtn", QStringLiteral("Выбрать"));
    CloseBtn = button("CloseBtn", QStringLiteral("Закрыть"));
    root->addLayout(bar);
    forms::ApplyListDecl(Columns(), *View, *MDS);
    // With cell editing off, a double click is free to mean a pick or the opening of a card.
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->GroupByBoxVisible = false;
    if (services::HasServices())
        services::SetupGridView(*View);
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CardBtn, &QPushButton::clicked, this, [this] { CardBtnClick(); });
    QObject::connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
    QObject::connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(View, &QAbstractItemView::doubleClicked, this, [this] { GridCellDblClick(); });
    resize(900, 520);
}

// The address form has two owners, this pointer and its Qt parent ObjGroup. Deleting it here takes
// it out of the parent's children, so Qt does not delete it a second time.
T_ApArPartsFrm::~T_ApArPartsFrm()
{
    // the panel reads the contract's objects, which outlive the window
    AdrTextFrm.reset();
}

// A null or part-less ArObj leads to the warning of FillPartsList, yet the window still opens,
// with an empty list and the choice button disabled.
bool T_ApArPartsFrm::Init(int InitID, bool ForChoose, db::TDataSet* ArObj)
{
    ArObjCDS_ = ArObj;
    FForChoose = ForChoose;
    // The choice record is shared between windows, so the mark of an earlier choice is cleared
    // before this one can be left without a pick.
    services::SprChoice().Choose = false;
    {
        std::unique_ptr<services::THourGlass> hourGlass;
        // The wait cursor is set here just for a window not yet shown; FillPartsList sets its own
        // while it reads.
        if (!isVisible())
            hourGlass = std::make_unique<services::THourGlass>();
        FillPartsList();
        // InitID 0 asks for no particular part. Otherwise Locate moves to the part, and a miss
        // warns but leaves the list usable on the row where the fill left it.
        if (InitID != 0 && MDS->Active() && !MDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID))))
            ui::ShowWarningMsg(QStringLiteral("Среди частей помещений объектов данная запись не найдена!"));
    }
    OkBtn->setEnabled(ForChoose && !MDS->IsEmpty());
    // A repeated Init keeps the address form already made, so a second one is not added to the
    // group.
    if (!AdrTextFrm && ArObjCDS_) {
        try {
            AdrTextFrm = std::make_unique<T_AdrTextFrm>(ObjGroup);
            AdrTextFrm->Init(ArObjCDS_);
            ObjGroup->layout()->addWidget(AdrTextFrm.get());
            AdrTextFrm->show();
        } catch (const std::exception&) {
            // the list works without the address
            AdrTextFrm.reset();
        }
    }
    return true;
}

bool T_ApArPartsFrm::FillPartsList()
{
    // Stays null when neither the nested dataset nor the clone below can be had; that is the case
    // the warning reports.
    db::TDataSet* parts = nullptr;
    // a card's working copy of the objects carries no parts: the saved ones are read for each object
    std::unique_ptr<TOrmelClientDataSet> saved;
    // Holds a reference to the pointer and is declared after it, so FreeCDS runs before the
    // pointer itself goes, on an early return and on an exception alike.
    struct TFree {
        std::unique_ptr<TOrmelClientDataSet>& DataSet;
        ~TFree()
        {
            if (DataSet)
                services::FreeCDS(DataSet);
        }
    } free {saved};
    // The nested dataset is recognised by its SpPartsName_ID field. Just when none has it does a
    // clone of _PartsCDS take its place, so a non-null saved also tells the loop below which way
    // to read.
    if (ArObjCDS_ && !services::FindClientDataSetByField(ArObjCDS_, parts, QStringLiteral("SpPartsName_ID"))
        && services::HasServices()) {
        saved = std::make_unique<TOrmelClientDataSet>();
        if (services::CloneClientDataSet(
                1, &services::Services().DataSets().ClientDataSet(QStringLiteral("_PartsCDS")), saved.get(), false, false))
            parts = saved.get();
    }
    if (!ArObjCDS_ || !parts) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка поиска вложенного набора данных!"));
        return false;
    }
    services::THourGlass hourGlass;
    // Both positions are noted before the work starts: the walk moves the caller's objects, and
    // EmptyDataSet drops the list's rows.
    const Variant objectID = ArObjCDS_->Active() && !ArObjCDS_->IsEmpty() ? ValueOf(*ArObjCDS_, "ID") : Variant();
    const Variant partID = MDS->Active() && !MDS->IsEmpty() ? ValueOf(*MDS, "ID") : Variant();
    // Keeps the grid and editors from following each appended row; both the normal end and the
    // catch block turn the controls on again.
    MDS->DisableControls();
    try {
        if (!MDS->Active())
            MDS->Open();
        MDS->EmptyDataSet();
        // the parts follow their object as the walk moves on
        services::OpenDataSetIfClosed(ArObjCDS_);
        for (ArObjCDS_->First(); !ArObjCDS_->Eof(); ArObjCDS_->Next()) {
            // A clone does not follow the object's row, so it is reopened with the object's ID as
            // ArObj_ID on each turn; a nested dataset just has to be open.
            if (saved)
                services::OpenDataSetWithParam(saved.get(), ValueOf(*ArObjCDS_, "ID"), QStringLiteral("ArObj_ID"), true);
            else
                services::OpenDataSetIfClosed(parts);
            for (parts->First(); !parts->Eof(); parts->Next()) {
                // An object with S 120 and two parts of 20 and 35 gives two rows, both with S 120,
                // one with PS 20 and one with PS 35. An object without parts gives none.
                MDS->Append();
                auto put = [this](const char* AField, const Variant& AValue) {
                    MDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
                };
                put("ID", ValueOf(*parts, "ID"));
                put("Appart_ID", ValueOf(*ArObjCDS_, "Obj_ID"));
                // These fields bear the same name in the object and in the list, so they are
                // repeated unchanged in each part's row.
                for (const char* f : {"SpGorod_ID", "SpStreet_ID", "SpRai_ID", "PostIndex", "Dom", "Litera", "Kv", "AdrOther",
                         "SpReestr_ID", "SpPodReestr_ID", "S"})
                    put(f, ValueOf(*ArObjCDS_, f));
                put("SpPartsName_ID", ValueOf(*parts, "SpPartsName_ID"));
                // The part's area is called S in its own dataset, but S in the list is already the
                // object's total, hence PS.
                put("PS", ValueOf(*parts, "S"));
                put("SpNazn_ID", ValueOf(*parts, "SpNazn_ID"));
                put("NaznVal", ValueOf(*parts, "NaznVal"));
                MDS->Post();
            }
        }
    } catch (...) {
        // A row begun but not posted is dropped before the controls come back, so no half-filled
        // part is shown; the exception then goes on to the caller.
        if (MDS->State() == db::dsInsert)
            MDS->Cancel();
        MDS->EnableControls();
        throw;
    }
    if (!objectID.IsEmptyOrNull())
        ArObjCDS_->Locate(QStringLiteral("ID"), objectID);
    // After a refresh the user stays on the same part; when it is gone, or on the first fill, the
    // first row becomes current.
    if (partID.IsEmptyOrNull() || !MDS->Locate(QStringLiteral("ID"), partID))
        MDS->First();
    MDS->EnableControls();
    if (View->DataSet() != MDS.get())
        View->SetDataSet(MDS.get());
    return true;
}

void T_ApArPartsFrm::OkBtnClick()
{
    // The button's state is checked as well, since the double click and direct calls do not pass
    // through the button.
    if (!MDS->Active() || MDS->IsEmpty() || !OkBtn->isEnabled())
        return;
    services::tSprCommonRecord& choice = services::SprChoice();
    services::FillSprCommonRecord(MDS.get(), choice);
    // Set after the general fill, so nothing it writes can replace them. Other and Other1 take the
    // keys of the part's name and purpose, not their texts.
    choice.Other = ValueOf(*MDS, "SpPartsName_ID");
    choice.Other1 = ValueOf(*MDS, "SpNazn_ID");
    choice.Other2 = ValueOf(*MDS, "NaznVal");
    accept();
}

void T_ApArPartsFrm::CardBtnClick()
{
    if (!CardBtn->isEnabled() || CardBtn->isHidden() || !MDS->Active() || MDS->IsEmpty())
        return;
    // A row without a register counts as register 0, so AsInteger is not called on a Null.
    const int reestr = ValueOf(*MDS, "SpReestr_ID").IsEmptyOrNull() ? 0 : ValueOf(*MDS, "SpReestr_ID").AsInteger();
    // only a premises has a card of its parts' object here
    if (!services::IsReestrInItem(reestr, QStringLiteral("sAppart")))
        return;
    services::ShowObjectCard(ValueOf(*MDS, "Appart_ID").AsInteger(), reestr, 1);
}

void T_ApArPartsFrm::RefreshBtnClick()
{
    if (!RefreshBtn->isEnabled() || RefreshBtn->isHidden())
        return;
    FillPartsList();
    // The refill may empty the list or bring its first rows, so the button is judged anew, with
    // the mode remembered from Init.
    OkBtn->setEnabled(FForChoose && !MDS->IsEmpty());
}

// In choice mode the double click picks the row. Without choice it opens the card, and on an empty
// list both ways return without doing anything.
void T_ApArPartsFrm::GridCellDblClick()
{
    if (OkBtn->isEnabled())
        OkBtnClick();
    else
        CardBtnClick();
}

} // namespace ormel::client::details
