/*
 * Lets the user set up one address and tick which of its parts a mass operation writes, then turns
 * both into ResultParamList. AdrData holds a single address row: Init fills it, the address editor
 * and TakeEditedValues change it, and ShowAddress puts it into the boxes. FieldsData holds one row
 * per tickable part and FieldsGrid mirrors it, so grid row r is record r + 1. A tick travels from
 * the grid through SetSelected into FieldsData and comes back by FillFieldsGrid. RunBtnClick
 * checks the ticks, fills the list and accepts the dialog.
 */
#include "client/massops/MassOperAdrParamsFIASForm.h"

#include "client/forms/FormDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

namespace ormel::client::massops {

namespace {

// One table drives both datasets: each entry becomes a field of AdrData, and an entry with a label
// also becomes a row of FieldsData. SpArea_ID, SpAdrType_ID and Dom have no label, so they live in
// the address row but cannot be ticked.
struct TAdrField {
    const char* Name;
    TFieldType Type;
    int Size;
    const char* Label; // null: not in the list of parts
};

// The address row in its order; the labelled fields are the parts the user may tick, the first
// thirteen of them the hierarchy from region to room.
const TAdrField kAdrFields[] = {
    {"SpAreaRegion_ID", TFieldType::ftInteger, 0, "Регион*"},
    {"SpAreaRaion_ID", TFieldType::ftInteger, 0, "Район*"},
    {"SpAreaSelsovet_ID", TFieldType::ftInteger, 0, "Поселение*"},
    {"SpGorod_ID", TFieldType::ftInteger, 0, "Город (н. пункт)*"},
    {"SpRai_ID", TFieldType::ftSmallint, 0, "Район города"},
    {"SpNP_ID", TFieldType::ftInteger, 0, "Населенный пункт города*"},
    {"SpPlanStruct_ID", TFieldType::ftInteger, 0, "Элемент план. структ.*"},
    {"SpStreet_ID", TFieldType::ftInteger, 0, "Улица*"},
    {"SpDom_ID", TFieldType::ftInteger, 0, "Дом"},
    {"Litera", TFieldType::ftString, 64, "Строение/литера"},
    {"Korpus", TFieldType::ftString, 32, "Корпус"},
    {"Kv", TFieldType::ftString, 32, "Квартира"},
    {"Room", TFieldType::ftString, 32, "Комната"},
    {"SpArea_ID", TFieldType::ftInteger, 0, nullptr},
    {"SpAdrType_ID", TFieldType::ftSmallint, 0, nullptr},
    {"Dom", TFieldType::ftString, 128, nullptr},
    {"AdrOther", TFieldType::ftString, 8000, "Адр. ориентир"},
    {"PostIndex", TFieldType::ftInteger, 0, "Индекс"},
    {"DopField1", TFieldType::ftString, 128, "№ участка"},
    {"DopField2", TFieldType::ftString, 128, "Массив"},
    {"SequenceCorner", TFieldType::ftSmallint, 0, "Порядок следования (для углового адреса)"},
};
// Display texts of the address row, each added as a string field of size 256. None of them can be
// ticked; ShowAddress reads them for the boxes, and AdrType is also sent as the text of the
// address type.
const char* const kTextFields[] = {"AdrType", "AdrArea", "Gorod", "Rai", "Np", "Street", "Region", "RegionPrefix", "Raion",
    "RaionPrefix", "Selsovet", "SelsovetPrefix", "GorodPrefix", "NpPrefix", "PlanStruct", "PlanStructPrefix", "StreetPrefix"};
// Covers rows 0 (SpAreaRegion_ID) to 12 (Room) of FieldsData, which SetSelected treats as a chain.
// It has to agree with the head of kAdrFields; a labelled part inserted there also shifts the
// fixed row numbers used in FillResultParamList.
constexpr int kHierarchyRows = 13;

// The parts shown read-only: the field, its caption, the texts it is shown by (prefix first).
struct TShownPart {
    // Key of the box in Shown and, with "Edit" added, its object name.
    const char* Field;
    const char* Caption;
    // Null for a part that is shown without a prefix.
    const char* Prefix;
    // The AdrData field that is read; it has to be named in kAdrFields or kTextFields, as TextOf
    // gives an empty text for an unknown field.
    const char* Text;
};
const TShownPart kShown[] = {
    {"AdrType", "Тип адреса", nullptr, "AdrType"},
    {"Region", "Регион", "RegionPrefix", "Region"},
    {"Raion", "Район", "RaionPrefix", "Raion"},
    {"Selsovet", "Поселение", "SelsovetPrefix", "Selsovet"},
    {"Gorod", "Город (н. пункт)", "GorodPrefix", "Gorod"},
    {"Rai", "Район города", nullptr, "Rai"},
    {"Np", "Населенный пункт города", "NpPrefix", "Np"},
    {"PlanStruct", "Элемент план. структ.", "PlanStructPrefix", "PlanStruct"},
    {"Street", "Улица", "StreetPrefix", "Street"},
    {"Dom", "Дом", nullptr, "Dom"},
    {"Litera", "Строение/литера", nullptr, "Litera"},
    {"Korpus", "Корпус", nullptr, "Korpus"},
    {"Kv", "Квартира", nullptr, "Kv"},
    {"Room", "Комната", nullptr, "Room"},
    {"PostIndex", "Индекс", nullptr, "PostIndex"},
};

// Latin-1 is enough for the ASCII field names; the Cyrillic captions must go through fromUtf8
// instead, or they would come out garbled.
QString S(const char* AText)
{
    return QString::fromLatin1(AText);
}

// A missing field and a null value both give an empty text, so callers need no check of their own.
QString TextOf(db::TDataSet& ADS, const QString& AName)
{
    const db::TField* f = ADS.FindField(AName);
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The register list of an extra field's constant holds AReestr ("5,7" holds 5 and 7, not 57 or 15).
bool ListHoldsReestr(QString AList, int AReestr)
{
    // Spaces go first, so "5, 7" splits into "5" and "7". The parts are then compared as text,
    // which means "05" does not match register 5.
    AList.remove(QLatin1Char(' '));
    for (const QString& part : AList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (part == QString::number(AReestr))
            return true;
    return false;
}

} // namespace

bool UseFIASAddressCard()
{
    // Just "Y" after trimming selects the FIAS card; other text, a lower-case "y" included, counts
    // as no.
    return services::ReadConstValue(QStringLiteral("UseFIASAdr"), QStringLiteral("N"), true).trimmed() == QLatin1String("Y");
}

TMassOperAdrParamsFIASFrm::TMassOperAdrParamsFIASFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , AdrData(std::make_unique<TOrmelMemDataSet>())
    , FieldsData(std::make_unique<TOrmelMemDataSet>())
{
    setObjectName(QStringLiteral("MassOperAdrParamsFIASFrm"));
    setWindowTitle(QStringLiteral("Параметры адреса"));
    resize(937, 330);
    AdrData->SetName(QStringLiteral("AdrData"));
    for (const TAdrField& f : kAdrFields)
        AdrData->AddField(S(f.Name), f.Type, f.Size);
    for (const char* n : kTextFields)
        AdrData->AddField(S(n), TFieldType::ftString, 256);
    // Derives SpArea_ID when the row is posted: the first filled field counts, from settlement up
    // to region. With no settlement, district 12 and region 3 it becomes 12. The region is taken
    // even when null, so an address without any of the three gets a null SpArea_ID instead of
    // keeping an old one.
    AdrData->BeforePost = [](db::TDataSet& ADS) {
        // the area the plain address parts use is the lowest level of the three
        for (const char* n : {"SpAreaSelsovet_ID", "SpAreaRaion_ID", "SpAreaRegion_ID"})
            if (const db::TField& f = ADS.FieldByName(S(n)); !f.IsNull() || std::string_view(n) == "SpAreaRegion_ID") {
                ADS.FieldByName(QStringLiteral("SpArea_ID")).SetValue(f.Value());
                break;
            }
    };
    AdrData->CreateDataSet();
    // The form works on this one row from here on; its later changes are Edit and Post on it, so
    // it has to exist before Init or ShowAddress runs.
    AdrData->Append();
    AdrData->Post();

    FieldsData->SetName(QStringLiteral("FieldsData"));
    FieldsData->AddField(QStringLiteral("IsSelected"), TFieldType::ftInteger);
    FieldsData->AddField(QStringLiteral("FieldName"), TFieldType::ftString, 128);
    FieldsData->AddField(QStringLiteral("FieldDescription"), TFieldType::ftString, 128);
    FieldsData->CreateDataSet();
    for (const TAdrField& f : kAdrFields)
        if (f.Label) {
            FieldsData->Append();
            // All parts start ticked. Init later takes away the rows of extra fields that do not
            // apply and sets the tick of the corner sequence by the address type.
            FieldsData->FieldByName(QStringLiteral("IsSelected")).SetValue(Variant(int32_t(1)));
            FieldsData->FieldByName(QStringLiteral("FieldName")).SetValue(Variant(S(f.Name)));
            FieldsData->FieldByName(QStringLiteral("FieldDescription")).SetValue(Variant(QString::fromUtf8(f.Label)));
            FieldsData->Post();
        }
    FieldsData->First();

    using namespace forms;
    using Self = TMassOperAdrParamsFIASFrm;
    // the shown parts on the left (their grid is filled from the parts table), the list of parts to write on the right
    static const TNode frame = Panel(TLayout::Vertical,
        {Panel(TLayout::Horizontal,
            {Custom(Keyed<QWidget>(QStringLiteral("ShownPartsPanel"))).WithStretch(3),
                Custom(Keyed<QWidget>(QStringLiteral("UsedFieldsPanel"))).WithStretch(2)})
                .Tight()
                .WithStretch(1)});
    // The layout trees are static locals, built at the first construction and reused by later
    // cards, so they must not hold anything that belongs to one card.
    static const TNode dopFields = Panel(ORMEL_MEMBER(DopFieldsPanel), TLayout::Form,
        {Field(ORMEL_MEMBER(DopField1Edit), "", QStringLiteral("№ участка")).CaptionAs(ORMEL_MEMBER(DopField1Label)),
            Field(ORMEL_MEMBER(DopField2Edit), "", QStringLiteral("Массив")).CaptionAs(ORMEL_MEMBER(DopField2Label))});
    static const TNode used = Panel(TLayout::Vertical,
        {Label(QStringLiteral("Используемые поля")), Custom(ORMEL_MEMBER(FieldsGrid)).WithStretch(1),
            Label(QStringLiteral("* - очищается в адресе если не выбрано."))})
                                  .Tight();
    static const TNode buttons = Panel(TLayout::Vertical,
        {Panel(TLayout::Horizontal,
            {Button(ORMEL_MEMBER(EditBtn), QStringLiteral("Редактировать адрес")), Stretch(),
                Button(ORMEL_MEMBER(RunBtn), QStringLiteral("Выполнить")),
                Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отмена"))})
                .Tight()});
    // built in the order of the tab stops: the parts, the extra fields, the list, the buttons
    TBuiltForm built = Build(*this, frame, this);
    QWidget* parts = built.Find(QStringLiteral("ShownPartsPanel"));
    auto* grid = new QGridLayout(parts);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const TShownPart& p : kShown) {
        auto* e = new QLineEdit(parts);
        e->setObjectName(S(p.Field) + QStringLiteral("Edit"));
        e->setReadOnly(true);
        Shown[S(p.Field)] = e;
        grid->addWidget(new QLabel(QString::fromUtf8(p.Caption), parts), row / 2, (row % 2) * 2);
        grid->addWidget(e, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    SequenceCornerLabel = new QLabel(QStringLiteral("Порядок следования (для углового адреса)"), parts);
    SequenceCornerEdit = new QSpinBox(parts);
    SequenceCornerEdit->setObjectName(QStringLiteral("SequenceCornerEdit"));
    SequenceCornerEdit->setRange(0, 255);
    grid->addWidget(SequenceCornerLabel, row / 2 + 1, 0);
    grid->addWidget(SequenceCornerEdit, row / 2 + 1, 1);
    auto* other = new QLabel(QStringLiteral("Адр. ориентир"), parts);
    AdrOtherEdit = new QPlainTextEdit(parts);
    AdrOtherEdit->setObjectName(QStringLiteral("AdrOtherEdit"));
    AdrOtherEdit->setMaximumHeight(50);
    grid->addWidget(other, row / 2 + 2, 0);
    grid->addWidget(AdrOtherEdit, row / 2 + 2, 1, 1, 3);
    grid->addWidget(BuildWidget(built, *this, dopFields, parts, nullptr), row / 2 + 3, 0, 1, 4);
    BuildInto(built, *this, used, built.Find(QStringLiteral("UsedFieldsPanel")), nullptr);
    FieldsGrid->setColumnCount(1);
    FieldsGrid->horizontalHeader()->hide();
    FieldsGrid->horizontalHeader()->setStretchLastSection(true);
    FieldsGrid->verticalHeader()->hide();
    FieldsGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // Changes made while FillFieldsGrid runs are not the user's ticks. Without the FMuted test a
    // refill could call SetSelected, which refills the grid again.
    connect(FieldsGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        if (!FMuted)
            SetSelected(AItem->row(), AItem->checkState() == Qt::Checked);
    });
    BuildInto(built, *this, buttons, this, nullptr);
    RunBtn->setDefault(true);
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    FillFieldsGrid();
    ShowAddress();
}

TMassOperAdrParamsFIASFrm::~TMassOperAdrParamsFIASFrm() = default;

// Rebuilds the grid from FieldsData, which is the master copy of the ticks. Call it after a change
// to the dataset, since IsSelected, CheckParams and FillResultParamList read the grid and not the
// dataset.
void TMassOperAdrParamsFIASFrm::FillFieldsGrid()
{
    FMuted = true;
    const int keep = FieldsData->RecNo();
    FieldsGrid->setRowCount(FieldsData->RecordCount());
    int r = 0;
    for (FieldsData->First(); !FieldsData->Eof(); FieldsData->Next(), ++r) {
        auto* item = new QTableWidgetItem(FieldsData->FieldByName(QStringLiteral("FieldDescription")).AsString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The field name travels with the item, so FillResultParamList can tell which field a row
        // stands for without going back to FieldsData.
        item->setData(Qt::UserRole, FieldsData->FieldByName(QStringLiteral("FieldName")).AsString());
        item->setCheckState(FieldsData->FieldByName(QStringLiteral("IsSelected")).AsInteger() == 1 ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of the item and deletes the one it replaces, so pointers to
        // items must not be kept across a refill.
        FieldsGrid->setItem(r, 0, item);
    }
    // Walking the dataset moves its cursor; it is put back when there was a current record.
    if (keep > 0)
        FieldsData->SetRecNo(keep);
    FMuted = false;
}

// Gives the 0-based row, or -1 when the part has no row, as after ExtraField has deleted it. The
// name is matched without regard to case, and the cursor of FieldsData is restored although the
// method is const.
int TMassOperAdrParamsFIASFrm::FieldsRow(const QString& AFieldName) const
{
    int r = 0;
    const int keep = FieldsData->RecNo();
    int found = -1;
    for (FieldsData->First(); !FieldsData->Eof(); FieldsData->Next(), ++r)
        if (FieldsData->FieldByName(QStringLiteral("FieldName")).AsString().compare(AFieldName, Qt::CaseInsensitive) == 0) {
            found = r;
            break;
        }
    if (keep > 0)
        FieldsData->SetRecNo(keep);
    return found;
}

// Reads the tick from the grid; a part without a row counts as not ticked.
bool TMassOperAdrParamsFIASFrm::IsSelected(const QString& AFieldName) const
{
    const int r = FieldsRow(AFieldName);
    return r >= 0 && FieldsGrid->item(r, 0)->checkState() == Qt::Checked;
}

// Stores one tick and its consequences, then redraws the grid. Ticking the street (row 7) also
// ticks rows 0 to 6; clearing the town (row 3) also clears rows 4 to 12. Rows from 13 on, such as
// the postal code, stand alone. A row outside the list is ignored.
void TMassOperAdrParamsFIASFrm::SetSelected(int ARow, bool AOn)
{
    if (ARow < 0 || ARow >= FieldsData->RecordCount())
        return;
    const int keep = FieldsData->RecNo();
    const auto set = [this](int AR, bool AValue) {
        // Record numbers start at 1, grid rows at 0.
        FieldsData->SetRecNo(AR + 1);
        FieldsData->Edit();
        FieldsData->FieldByName(QStringLiteral("IsSelected")).SetValue(Variant(int32_t(AValue ? 1 : 0)));
        FieldsData->Post();
    };
    set(ARow, AOn);
    if (ARow < kHierarchyRows) {
        // a part is written with its parents, and clearing a part clears what lies below it
        if (AOn)
            for (int r = 0; r < ARow; ++r)
                set(r, true);
        else
            for (int r = ARow + 1; r < kHierarchyRows; ++r)
                set(r, false);
    }
    if (keep > 0)
        FieldsData->SetRecNo(keep);
    FillFieldsGrid();
}

void TMassOperAdrParamsFIASFrm::ExtraField(const QString& AField, const QString& AConst, QLabel* ALabel, QLineEdit* AEdit)
{
    // The constant has to give exactly two strings, the caption and the list of registers. With
    // "5,7" as the second string and register 7 the field is shown under that caption; in the
    // other cases its box is hidden and its row deleted, so it can be neither ticked nor sent. The
    // grid is not redrawn here; in Init the call of ApplyCornerRule that follows does it.
    QStringList parts;
    services::GetConstStrings(parts, AConst);
    const bool shown = parts.size() == 2 && ListHoldsReestr(parts[1], ReestrID);
    ALabel->setVisible(shown);
    AEdit->setVisible(shown);
    const int r = FieldsRow(AField);
    if (shown) {
        ALabel->setText(parts[0]);
        if (r >= 0) {
            const int keep = FieldsData->RecNo();
            FieldsData->SetRecNo(r + 1);
            FieldsData->Edit();
            FieldsData->FieldByName(QStringLiteral("FieldDescription")).SetValue(Variant(parts[0]));
            FieldsData->Post();
            FieldsData->SetRecNo(keep);
        }
    } else if (r >= 0) {
        const int keep = FieldsData->RecNo();
        FieldsData->SetRecNo(r + 1);
        FieldsData->Delete();
        // After the delete the remembered number may lie past the last record, so it is checked
        // before the cursor goes back. The extra fields stand behind the hierarchy, whose row
        // numbers therefore do not move.
        if (keep > 0 && keep <= FieldsData->RecordCount())
            FieldsData->SetRecNo(keep);
    }
}

bool TMassOperAdrParamsFIASFrm::Init(const TMassOper&, int AObjID, bool IsSubForm, int AReestr)
{
    // Must be set before the ExtraField calls, which compare it with their register lists.
    ReestrID = AReestr;
    OrmelProperties().SetReestr(AReestr);
    if (IsSubForm)
        RunBtn->setText(QStringLiteral("Ok"));
    ExtraField(QStringLiteral("DopField1"), QStringLiteral("AdrDopField1Show"), DopField1Label, DopField1Edit);
    ExtraField(QStringLiteral("DopField2"), QStringLiteral("AdrDopField2Show"), DopField2Label, DopField2Edit);
    // Uses isHidden because it tells what was set on the box itself; isVisible would be false for
    // both boxes as long as the dialog is not on screen.
    DopFieldsPanel->setVisible(!DopField1Edit->isHidden() || !DopField2Edit->isHidden());
    if (AObjID != 0) {
        auto adr = std::make_unique<TOrmelClientDataSet>();
        // Works on a copy, so the parameter and the filter set below do not touch the AdrCDS_
        // dataset of the services.
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("AdrCDS_")), adr.get(), true, false))
            throw EOrmelError(QStringLiteral("Не удалось получить сведения об адресе."));
        // Declared right after the copy succeeds, so the copy is released on leaving the block,
        // also when Open or a later step throws.
        struct TFree {
            std::unique_ptr<TOrmelClientDataSet>& DS;
            ~TFree() { services::FreeCDS(DS); } // the server's provider copy goes with it
        } freeCopy {adr};
        // The key has to be in place before Open, since it selects the object whose addresses are
        // read.
        if (db::TParam* p = adr->Params().FindParam(QStringLiteral("Key_ID")))
            p->SetValue(Variant(int32_t(AObjID)));
        adr->Open();
        adr->SetFilter(QStringLiteral("SpAdrType_Id = 0"));
        adr->SetFiltered(true);
        adr->First();
        // Without an address of type 0 the row stays as it was and Init still succeeds, so the
        // user can enter the address from nothing.
        if (!adr->Eof()) {
            AdrData->Edit();
            // Copies by field name; fields the source lacks keep their value. Posting then derives
            // SpArea_ID again from the three area fields, so a copied SpArea_ID does not survive
            // by itself.
            for (db::TField* f : AdrData->Fields())
                if (const db::TField* from = adr->FindField(f->FieldName()); from)
                    f->SetValue(from->Value());
            AdrData->Post();
        }
    }
    const db::TField& type = AdrData->FieldByName(QStringLiteral("SpAdrType_ID"));
    ApplyCornerRule(type.IsNull() ? 0 : type.AsInteger());
    ShowAddress();
    return true;
}

void TMassOperAdrParamsFIASFrm::ApplyCornerRule(int AAdrType)
{
    const int corner = services::SystemConsts().CornerAdrTypeID;
    // The test for 0 keeps an address without a type, or of type 0, from matching when no corner
    // type is configured and the constant is 0 as well.
    const bool shown = AAdrType != 0 && AAdrType == corner;
    SequenceCornerLabel->setVisible(shown);
    SequenceCornerEdit->setVisible(shown);
    if (const int r = FieldsRow(QStringLiteral("SequenceCorner")); r >= 0) {
        const int keep = FieldsData->RecNo();
        FieldsData->SetRecNo(r + 1);
        FieldsData->Edit();
        // The tick follows the address type and replaces what the user chose for this row, each
        // time the rule is applied.
        FieldsData->FieldByName(QStringLiteral("IsSelected")).SetValue(Variant(int32_t(shown ? 1 : 0)));
        FieldsData->Post();
        FieldsData->SetRecNo(keep);
        FillFieldsGrid();
    }
}

void TMassOperAdrParamsFIASFrm::ShowAddress()
{
    // the address type by its book, the other parts by the texts the address row carries
    const db::TField& type = AdrData->FieldByName(QStringLiteral("SpAdrType_ID"));
    if (!type.IsNull())
        try {
            db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpAdrTypeCDS"));
            const QString key = book.FindField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("Id");
            for (book.First(); !book.Eof(); book.Next())
                if (book.FieldByName(key).AsInteger() == type.AsInteger()) {
                    AdrData->Edit();
                    // The name goes into the address row and not straight into the box, because
                    // FillResultParamList sends it from there.
                    AdrData->FieldByName(QStringLiteral("AdrType")).SetValue(book.FieldByName(QStringLiteral("Name")).Value());
                    AdrData->Post();
                    break;
                }
        } catch (const std::exception&) {
            // without the book the type is shown by nothing
        }
    for (const TShownPart& p : kShown) {
        QString text = TextOf(*AdrData, S(p.Text));
        // The prefix is put in front when there is a text: "г" and "Томск" give "г Томск", while a
        // prefix alone shows nothing.
        if (p.Prefix && !text.isEmpty())
            text = (TextOf(*AdrData, S(p.Prefix)) + QLatin1Char(' ') + text).trimmed();
        Shown[S(p.Field)]->setText(text);
    }
    // Overwrites what stands in the editable boxes, so typed text must have been stored by
    // TakeEditedValues before, as EditBtnClick does.
    AdrOtherEdit->setPlainText(TextOf(*AdrData, QStringLiteral("AdrOther")));
    DopField1Edit->setText(TextOf(*AdrData, QStringLiteral("DopField1")));
    DopField2Edit->setText(TextOf(*AdrData, QStringLiteral("DopField2")));
    const db::TField& seq = AdrData->FieldByName(QStringLiteral("SequenceCorner"));
    SequenceCornerEdit->setValue(seq.IsNull() ? 0 : seq.AsInteger());
}

// Moves the typed values into the address row. A box with nothing but spaces gives null; other
// text is stored as typed, without trimming.
void TMassOperAdrParamsFIASFrm::TakeEditedValues()
{
    AdrData->Edit();
    const auto put = [this](const char* AName, const QString& AText) {
        db::TField& f = AdrData->FieldByName(S(AName));
        if (AText.trimmed().isEmpty())
            f.Clear();
        else
            f.SetValue(Variant(AText));
    };
    put("AdrOther", AdrOtherEdit->toPlainText());
    put("DopField1", DopField1Edit->text());
    put("DopField2", DopField2Edit->text());
    // Asks whether the box would show within this form, so the answer holds even when the form
    // itself is not on screen. For other address types the sequence is cleared, so an old number
    // is not sent along.
    if (SequenceCornerEdit->isVisibleTo(this))
        AdrData->FieldByName(QStringLiteral("SequenceCorner")).SetValue(Variant(int32_t(SequenceCornerEdit->value())));
    else
        AdrData->FieldByName(QStringLiteral("SequenceCorner")).Clear();
    AdrData->Post();
}

void TMassOperAdrParamsFIASFrm::EditBtnClick()
{
    // The order matters: the editor works on AdrData, so typed values go in first, and the corner
    // rule and the boxes are brought up to date from the row afterwards.
    TakeEditedValues();
    services::ShowAdrFIASEditor(AdrData.get(), nullptr, ReestrID, false, false);
    const db::TField& type = AdrData->FieldByName(QStringLiteral("SpAdrType_ID"));
    ApplyCornerRule(type.IsNull() ? 0 : type.AsInteger());
    ShowAddress();
}

bool TMassOperAdrParamsFIASFrm::CheckParams()
{
    for (int r = 0; r < FieldsGrid->rowCount(); ++r)
        if (FieldsGrid->item(r, 0)->checkState() == Qt::Checked)
            return true;
    services::ShowError(QStringLiteral("Укажите используемые поля!"));
    return false;
}

bool TMassOperAdrParamsFIASFrm::FillResultParamList()
{
    // Stores the typed values first, then builds the list from empty, so a second press of the
    // button does not add to an earlier result.
    TakeEditedValues();
    ResultParamList.clear();
    // These two rows decide whether SpArea_ID and Dom, which have no rows of their own, are sent
    // as well.
    const int region = FieldsRow(QStringLiteral("SpAreaRegion_ID")), house = FieldsRow(QStringLiteral("SpDom_ID"));
    for (const auto& [r, name] : {std::pair {region, "Регион"}, std::pair {house, "Дом"}})
        if (r < 0) {
            services::ShowError(
                QStringLiteral("Не удалось найти строку \"") + QString::fromUtf8(name) + QStringLiteral("\" в таблице полей!"));
            return false;
        }
    const bool regionOn = FieldsGrid->item(region, 0)->checkState() == Qt::Checked;
    const bool houseOn = FieldsGrid->item(house, 0)->checkState() == Qt::Checked;
    // the hierarchy's parts are always named, so those not sent are cleared in the address
    QString used;
    for (int r = 0; r < FieldsGrid->rowCount(); ++r) {
        // Rows 0 to 3 and 5 to 8 are named whatever their tick; row 4 (SpRai_ID) and rows from 9
        // on are named when ticked. With just region and district ticked the result is
        // ";SpAreaRegion_ID;SpAreaRaion_ID;SpAreaSelsovet_ID;SpGorod_ID;SpNP_ID;SpPlanStruct_ID;SpStreet_ID;SpDom_ID;SpArea_ID;".
        const bool always = r < 4 || (r >= 5 && r <= 8);
        if (always || FieldsGrid->item(r, 0)->checkState() == Qt::Checked)
            used += FieldsGrid->item(r, 0)->data(Qt::UserRole).toString() + QLatin1Char(';');
    }
    if (regionOn)
        used += QStringLiteral("SpArea_ID;");
    if (houseOn)
        used += QStringLiteral("Dom;");
    // With the leading semicolon each name stands between two of them, so a search for ";Kv;"
    // cannot hit part of a longer name.
    if (!used.isEmpty())
        used.prepend(QLatin1Char(';'));
    SetMassOperParam(ResultParamList, QStringLiteral("UsedFields"), Variant(used), used, QStringLiteral("Используемые поля"));
    SetMassOperParam(ResultParamList, QStringLiteral("SpAdrType_ID"),
        AdrData->FieldByName(QStringLiteral("SpAdrType_ID")).Value(), TextOf(*AdrData, QStringLiteral("AdrType")),
        QStringLiteral("Тип адреса"));
    for (int r = 0; r < FieldsGrid->rowCount(); ++r) {
        const QTableWidgetItem* item = FieldsGrid->item(r, 0);
        // An unticked part gets no entry of its own, even when UsedFields names it.
        if (item->checkState() != Qt::Checked)
            continue;
        const QString field = item->data(Qt::UserRole).toString();
        // The entry is spelled SpNp_ID, while the address row and UsedFields keep SpNP_ID.
        const QString name = field == QLatin1String("SpNP_ID") ? QStringLiteral("SpNp_ID") : field;
        SetMassOperParam(ResultParamList, name, AdrData->FieldByName(field).Value(), item->text(), QString());
    }
    if (regionOn)
        SetMassOperParam(ResultParamList, QStringLiteral("SpArea_ID"), AdrData->FieldByName(QStringLiteral("SpArea_ID")).Value(),
            Shown[QStringLiteral("Region")]->text(), QStringLiteral("Регион"));
    if (houseOn)
        SetMassOperParam(ResultParamList, QStringLiteral("Dom"), AdrData->FieldByName(QStringLiteral("Dom")).Value(),
            Shown[QStringLiteral("Dom")]->text(), QStringLiteral("Дом"));
    return true;
}

void TMassOperAdrParamsFIASFrm::RunBtnClick()
{
    // The list is not built when nothing is ticked, and the dialog stays open when either step
    // fails.
    if (!CheckParams() || !FillResultParamList())
        return;
    accept();
}

} // namespace ormel::client::massops
