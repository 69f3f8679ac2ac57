/*
 * Lets the user build an address level by level, from the FIAS register or from the local books,
 * and writes it to the caller's dataset. Init shows the stored address or a default one; a level
 * chosen afterwards clears those below it, whose lists are read again on demand. FLists.Mode tells
 * whether the editors hold register keys or local IDs, and SetSourceMode changes it together with
 * the lists. That change empties the editors, so values have to be read out before it. Saving
 * turns register keys into local IDs, from the region down.
 */
#include "client/integrations/AdrFIASFormEditor.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>

namespace ormel::client::integrations {

ORMEL_REGISTER_WINDOW(T_AdrFIASFrmEditor, &T_AdrFIASFrmEditor::Init);

// Replacements for the server: the list source, the test for the register and the linking call.
// While they are unset, the constructor uses TServerAdrListSource and the server's own connection
// test, and Linked uses ProgramLinkCall.
std::function<std::unique_ptr<IAdrListSource>(int)> T_AdrFIASFrmEditor::ListSourceFactory;
std::function<bool(int&)> T_AdrFIASFrmEditor::FIASProbe;
TLinkCall T_AdrFIASFrmEditor::LinkCall;

namespace {

// Text of blanks only counts as empty too. A zero does not, since its text is "0"; address type 0
// therefore passes as a real choice.
bool Empty(const Variant& v)
{
    return v.IsEmptyOrNull() || v.AsString().trimmed().isEmpty();
}

// The trim serves the test only: a string with some text in it is returned with its outer blanks.
Variant Text(const QString& s)
{
    return s.trimmed().isEmpty() ? Variant::Null() : Variant(s);
}

// The level codes of ClearLowerLevels.
int LevelCode(TAdrLevel ALevel)
{
    // Indexed by level. A changed level clears the levels with a higher code, so the town (4)
    // clears the locality (5), plan element (6), street (7) and house (8). The town district has 0
    // because LevelChanged returns before it would use that code.
    static const int codes[] = {1, 2, 3, 4, 0, 5, 6, 7, 8};
    return codes[ALevel];
}

// The row fields of the levels' local IDs.
const char* const kIDFields[] = {"SpAreaRegion_ID", "SpAreaRaion_ID", "SpAreaSelsovet_ID", "SpGorod_ID", "SpRai_ID", "SpNP_ID",
    "SpPlanStruct_ID", "SpStreet_ID", "SpDom_ID"};
// The local books of the levels.
const char* const kBooks[] = {"SpArea", "SpArea", "SpArea", "SpGorod", "SpRai", "SpNP", "SpPlanStruct", "SpStreet", "SpDom"};
// The plain values in their order.
const char* const kPlainFields[] = {
    "SpAdrType_ID", "SequenceCorner", "Dom", "Litera", "Korpus", "Kv", "Room", "PostIndex", "DopField1", "DopField2", "AdrOther"};

const char* const kWarnTitle = "Переключение на базу данных ФИАС";

} // namespace

void TAdrLevelCombo::showPopup()
{
    // The list is read at this moment, so it matches the upper levels chosen so far. The hook has
    // to run before the base class opens the popup, or the popup would show the old rows.
    if (BeforeDropDown)
        BeforeDropDown();
    ui::TOrmelLookupComboBox::showPopup();
}

void TAdrLevelCombo::keyPressEvent(QKeyEvent* e)
{
    // Delete empties the level. The signal is emitted by hand so that LevelChanged runs and clears
    // the levels below, and the key is not passed on to the base class.
    if (e->key() == Qt::Key_Delete && isEnabled()) {
        SetKey(Variant::Null());
        emit currentIndexChanged(currentIndex());
        return;
    }
    ui::TOrmelLookupComboBox::keyPressEvent(e);
}

// The form's description is a local static: the tree is built on the first call, without an editor
// instance, and the same one is returned to every later editor.
const forms::TDialogDecl& T_AdrFIASFrmEditor::Declaration()
{
    using namespace forms;
    using Self = T_AdrFIASFrmEditor;
    const QString pick = QStringLiteral("Выбрать из справочника");
    // a level's combo with the button that chooses from its book; the plan element and the house have none
    const auto level = [&](const char* ACaption, TMemberRef ACombo, TAdrLevel ALevel, const char* AButton) {
        // Without a button name the row holds the combo alone. The plan element and the house are
        // declared this way, which is why code that goes through LevelButtons tests each entry for
        // null.
        std::vector<TNode> row {Custom(std::move(ACombo)).WithStretch(1)};
        if (AButton)
            row.push_back(
                Button(ElementMember<QToolButton>(&Self::LevelButtons, ALevel, AButton), QStringLiteral("...")).WithHint(pick));
        return Row(QString::fromUtf8(ACaption), std::move(row));
    };
    // a house field under its caption
    const auto house = [](const QString& ACaption, TMemberRef AEdit) {
        return Panel(TLayout::Vertical, {Label(ACaption), Custom(std::move(AEdit))}).Tight();
    };
    static const TDialogDecl d {.Caption = QStringLiteral("Редактирование адреса"),
        .Body = {
            Label(ORMEL_MEMBER(InfoLabel),
                QStringLiteral("В данном окне Вы можете сформировать адрес используя базу данных ФИАС, в которой "
                               "присутствуют адресные объекты всей страны, а также локальную базу. ")),
            Button(ORMEL_MEMBER(UseLocalCB), QStringLiteral("Использовать локальные справочники")),
            Row(QStringLiteral("Тип адреса:"),
                {
                    Custom(ORMEL_MEMBER(edSpAdrType)).WithStretch(1),
                    Custom(ORMEL_MEMBER(edSequenceCorner)).WithHint(QStringLiteral("Порядок следования")).Hidden(),
                    Button(ORMEL_MEMBER(SpAdrTypeBtn), QStringLiteral("...")).WithHint(pick),
                }),
            level("Регион", ORMEL_MEMBER(edRegion), alRegion, "RegionBtn"),
            level("Район", ORMEL_MEMBER(edRaion), alRaion, "RaionBtn"),
            level("Поселение", ORMEL_MEMBER(edSelsovet), alSelsovet, "SelsovetBtn"),
            level("Город (н. пункт)", ORMEL_MEMBER(edGorod), alGorod, "GorodBtn"),
            level("Р-н города", ORMEL_MEMBER(edRai), alRai, "RaiBtn"),
            level("Н. пункт города", ORMEL_MEMBER(edNP), alNP, "NPBtn"),
            level("Элемент план. структ.", ORMEL_MEMBER(edPlan), alPlan, nullptr),
            level("Улица", ORMEL_MEMBER(edStreet), alStreet, "StreetBtn"),
            level("Дом", ORMEL_MEMBER(edDom), alDom, nullptr),
            Panel(TLayout::Horizontal,
                {
                    house(QStringLiteral("№ дома"), ORMEL_MEMBER(edDomNum)),
                    house(QStringLiteral("№ строения (лит.)"), ORMEL_MEMBER(edStroen)),
                    house(QStringLiteral("№ корпуса"), ORMEL_MEMBER(edKorpus)),
                    house(QStringLiteral("Квартира"), ORMEL_MEMBER(edKv)),
                    house(QStringLiteral("Комната"), ORMEL_MEMBER(edRoom)),
                    house(QStringLiteral("Почтовый индекс"), ORMEL_MEMBER(edPostIndex)),
                })
                .Tight(),
            Panel(ORMEL_MEMBER(DopFieldsPanel), TLayout::Horizontal,
                {
                    Label(ORMEL_MEMBER(lbDopField1), QStringLiteral("№ участка")),
                    Custom(ORMEL_MEMBER(edDopField1)).WithStretch(1),
                    Label(ORMEL_MEMBER(lbDopField2), QStringLiteral("Массив")),
                    Custom(ORMEL_MEMBER(edDopField2)).WithStretch(1),
                })
                .Tight(),
            Label(QStringLiteral("Адр. ориентир")),
            Custom(ORMEL_MEMBER(edAdrOther)),
        },
        .OkCaption = QStringLiteral("Сохранить"),
        .CancelCaption = QStringLiteral("Отмена"),
        .MinWidth = 620};
    return d;
}

// Builds the widgets, wires each level's combo to its list and then chooses the source. BuildForm
// has to come before any use of the widgets, and the choice of the source after the loop, because
// SetSourceMode works through FEditors, which the loop fills.
T_AdrFIASFrmEditor::T_AdrFIASFrmEditor(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FLists(FSource)
{
    setObjectName(QStringLiteral("_AdrFIASFrmEditor"));
    BuildForm();
    InfoLabel->setWordWrap(true);
    edSequenceCorner->setRange(0, 255);
    // The position in this array becomes the level number in FEditors, so the combos have to stand
    // in the order of TAdrLevel.
    const std::array<TAdrLevelCombo*, alCount> levels {
        edRegion, edRaion, edSelsovet, edGorod, edRai, edNP, edPlan, edStreet, edDom};
    for (int i = 0; i < alCount; ++i) {
        const TAdrLevel level = TAdrLevel(i);
        TAdrLevelCombo* c = levels[i];
        c->setMinimumWidth(380);
        if (level == alGorod || level == alNP || level == alPlan || level == alStreet)
            c->DisplayFields = {QStringLiteral("Prefix"), QStringLiteral("Name")};
        FEditors[i] = c;
        if (LevelButtons[i])
            connect(LevelButtons[i], &QToolButton::clicked, this, [this, level] { LevelPickerClick(level); });
        c->BeforeDropDown = [this, level] { LoadLevel(level); };
        connect(c, &QComboBox::currentIndexChanged, this, [this, level] { LevelChanged(level); });
    }
    // The expression accepts fewer than six digits as well, so editingFinished still fires for an
    // index such as "190" and CheckPostIndex can warn about it. Letters and a seventh digit cannot
    // be typed.
    edPostIndex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edPostIndex));
    edAdrOther->setMaximumHeight(60);
    // Setting the shortened text raises textChanged again; the second pass finds exactly 8000
    // characters and changes nothing, so the recursion ends there.
    connect(edAdrOther, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = edAdrOther->toPlainText();
        if (t.size() > 8000)
            edAdrOther->setPlainText(t.left(8000));
    });

    db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpAdrTypeCDS"));
    services::OpenDataSetIfClosed(&types);
    edSpAdrType->SetListSource(&types, QStringLiteral("ID"), QStringLiteral("Name"));
    connect(edSpAdrType, &QComboBox::currentIndexChanged, this, [this] { AdrTypeChanged(); });
    connect(SpAdrTypeBtn, &QToolButton::clicked, this, [this] { AdrTypePickerClick(); });
    connect(UseLocalCB, &QCheckBox::clicked, this, [this] { UseLocalClick(); });
    connect(edPostIndex, &QLineEdit::editingFinished, this, [this] { CheckPostIndex(); });

    // Creation: the register when the server has one and it answers, else the local books only.
    InClearing = false;
    ManualSelectRai = false;
    // Stays on until showEvent, so that the address filled in by Init neither derives a town
    // district nor counts as a district chosen by the user.
    BlockRaiDataChange = true;
    int type = 0;
    // FIASProbe answers in place of the server and sets the type through its argument. With
    // neither a probe nor a permitted register, FIASDBAvailable is not touched here and the type
    // stays 0.
    if (FIASProbe)
        FIASDBAvailable = FIASProbe(type);
    else if (GlobalInfo().CanUseFIAS) {
        auto& server = services::Services().AppServer();
        FIASDBAvailable = server.Call(QStringLiteral("CheckFIASConnection")).AsInteger() == 1;
        if (FIASDBAvailable)
            type = server.Call(QStringLiteral("GetFIASDBType")).AsInteger();
    }
    FIASDBType = type;
    FLists.FIASDBType = type;
    // FLists works over FSource, so the actual source is plugged in there. ValueOf gives the lists
    // the current value of any level, which is how a list can follow the levels above it.
    FSource.Inner = ListSourceFactory ? ListSourceFactory(type) : std::make_unique<TServerAdrListSource>(type);
    FLists.ValueOf = [this](TAdrLevel ALevel) { return LevelValue(ALevel); };
    // the lists start in the other mode so that the first setting applies everything
    FLists.Mode = FIASDBAvailable ? TDBSourceMode::dbLocal : TDBSourceMode::dbFIAS;
    SetSourceMode(FIASDBAvailable ? TDBSourceMode::dbFIAS : TDBSourceMode::dbLocal);
    UseLocalCB->setEnabled(FIASDBAvailable);
}

T_AdrFIASFrmEditor::~T_AdrFIASFrmEditor() = default;

bool T_AdrFIASFrmEditor::Init(int AReestr, bool AMainAddress, bool AAddMode, db::TDataSet* AAddress, db::TDataSet* ADataSet)
{
    // Both datasets are kept as plain pointers and have to live as long as the editor uses them.
    // The owner's dataset is required only for a new address, whose KEY_ID is taken from its ID
    // when saving.
    CDS = ADataSet;
    CDS_ = AAddress;
    if (!CDS_ || (AAddMode && !CDS))
        throw EOrmelError(QStringLiteral("Не указан набор данных адресов"));
    // The registry number is set before SetupExtraFields, which reads it back from the properties.
    // AddMode likewise has to be known before an address is shown, since ShowAddressInFias decides
    // by it whether to warn.
    OrmelProperties().SetReestr(AReestr);
    SysQueryID = services::GetReestrQueryNameID(AReestr);
    AddMode = AAddMode;
    OwnerHasMainAddress = AMainAddress;
    setWindowTitle(AddMode ? QStringLiteral("Добавление адреса") : QStringLiteral("Редактирование адреса"));
    SetupExtraFields();
    if (AddMode) {
        SetDefaultAddress();
    } else {
        std::array<Variant, alCount> levels;
        std::array<Variant, 11> plain;
        // A field the dataset lacks reads the same as a null one, so a dataset with fewer address
        // fields can still be edited.
        auto v = [&](const char* AName) {
            const db::TField* f = CDS_->FindField(QString::fromLatin1(AName));
            return f && !f->IsNull() ? f->Value() : Variant::Null();
        };
        for (int i = 0; i < alCount; ++i)
            levels[i] = v(kIDFields[i]);
        for (int i = 0; i < 11; ++i)
            plain[i] = v(kPlainFields[i]);
        ApplyAddressValues(levels, plain, true);
    }
    return true;
}

void T_AdrFIASFrmEditor::showEvent(QShowEvent* e)
{
    TDialogForm::showEvent(e);
    // From here on changes come from the user: a chosen street or house may derive the town
    // district, and a district picked by hand is remembered as such.
    BlockRaiDataChange = false;
}

// With FIASProbe set, the constructor asked the server nothing about the register, so there is no
// connection to close either.
void T_AdrFIASFrmEditor::closeEvent(QCloseEvent* e)
{
    // a dBase register is opened for the editor only
    if (FIASDBAvailable && FIASDBType == 2 && !FIASProbe)
        services::Services().AppServer().Call(QStringLiteral("CloseFIASConnection"));
    TDialogForm::closeEvent(e);
}

// -- levels --------------------------------------------------------------------------------------------

Variant T_AdrFIASFrmEditor::LevelValue(TAdrLevel ALevel) const
{
    // Blank keys come out as Null, so the result can be passed on directly as a missing parent or
    // a cleared field.
    const Variant v = FEditors[ALevel]->Key();
    return Empty(v) ? Variant::Null() : v;
}

// LevelChanged is called directly, so the lower levels are cleared whether or not SetKey raises
// the combo's own signal.
void T_AdrFIASFrmEditor::SetLevelValue(TAdrLevel ALevel, const Variant& AValue)
{
    FEditors[ALevel]->SetKey(Empty(AValue) ? Variant::Null() : AValue);
    LevelChanged(ALevel);
}

void T_AdrFIASFrmEditor::ResetEditor(TAdrLevel ALevel)
{
    // the combo reads the list again when it drops down
    TAdrLevelCombo* c = FEditors[ALevel];
    // The key field depends on the mode, so the combo has to be bound again after each change of
    // the mode, and also after its list was closed or read anew.
    c->SetListSource(&FLists.List(ALevel), FLists.KeyField(ALevel), TAdrLevelLists::ShowField(ALevel));
    // a local value whose list cannot be read yet (a stored address without its upper levels) is still
    // shown by its book's name
    c->DirectText = [this, ALevel, c]() -> std::optional<QString> {
        // An empty optional leaves the text to the combo. While the list is closed the query runs
        // each time the text is asked for; once the list is open, its rows supply the name. The
        // table name comes from the fixed kBooks array, and the ID goes in as a parameter.
        const Variant key = c->Key();
        if (FLists.Mode != TDBSourceMode::dbLocal || Empty(key) || FLists.List(ALevel).Active() || ALevel == alDom)
            return std::nullopt;
        const Variant name
            = services::GetSQLValue(QStringLiteral("SELECT Name FROM %1 WHERE ID = :ID").arg(QString::fromLatin1(kBooks[ALevel])),
                {{QStringLiteral("ID"), key}});
        return Empty(name) ? std::nullopt : std::optional<QString>(name.AsString());
    };
}

void T_AdrFIASFrmEditor::LoadLevel(TAdrLevel ALevel)
{
    // An open list is taken as current. Whoever changes something it depends on has to close it
    // first, as ClearLevel and LevelPickerClick do; otherwise the old rows stay.
    if (FLists.List(ALevel).Active())
        return;
    // The key is remembered because ResetEditor gives the combo a new list source. It is put back
    // afterwards, when the rows that can show it have been read.
    const Variant keep = FEditors[ALevel]->Key();
    FLists.LoadLevelList(ALevel);
    ResetEditor(ALevel);
    FEditors[ALevel]->SetKey(keep);
}

void T_AdrFIASFrmEditor::ClearLevel(TAdrLevel ALevel)
{
    // With signals blocked, emptying one level does not start another round of LevelChanged.
    // Closing the list makes the next LoadLevel read it again for the new upper levels.
    const QSignalBlocker block(FEditors[ALevel]);
    FEditors[ALevel]->SetKey(Variant::Null());
    FLists.CloseList(ALevel);
    ResetEditor(ALevel);
}

void T_AdrFIASFrmEditor::SetSourceMode(TDBSourceMode AMode)
{
    // In the mode already set nothing happens and the values stay. A real switch empties every
    // level, because a register key means nothing in the local books and a local ID nothing in the
    // register. Callers that want to keep the address read it with LevelValues first.
    if (FLists.Mode == AMode)
        return;
    // The mode changes before the loop, because ResetEditor asks FLists for the key field of the
    // current mode.
    FLists.Mode = AMode;
    for (int i = 0; i < alCount; ++i) {
        const QSignalBlocker block(FEditors[i]);
        FEditors[i]->SetKey(Variant::Null());
        // The two sources have different fields, for a house HOUSENUM against NUM, so the fields
        // of the old source are dropped before the combo is bound to the new one.
        FLists.DropListFields(TAdrLevel(i));
        ResetEditor(TAdrLevel(i));
    }
    {
        const QSignalBlocker block(UseLocalCB);
        UseLocalCB->setChecked(AMode == TDBSourceMode::dbLocal);
    }
    const bool local = AMode == TDBSourceMode::dbLocal;
    // The pick buttons show in local mode only, so LevelPickerClick can take the editors' keys as
    // local IDs.
    for (QToolButton* b : LevelButtons)
        if (b)
            b->setVisible(local);
    SpAdrTypeBtn->setVisible(local);
}

void T_AdrFIASFrmEditor::ClearLowerLevels(int ACode)
{
    // HouseChanged and other handlers may run while levels are being cleared; the flag keeps them
    // from starting a second pass, and tells LevelChanged that a district change was not made by
    // the user.
    if (InClearing)
        return;
    InClearing = true;
    // The flag is reset on every way out, an exception included. Left set, it would stop all later
    // clearing.
    struct TGuard {
        bool& B;
        ~TGuard() { B = false; }
    } guard {InClearing};
    auto clear = [&](TAdrLevel ALevel) {
        ClearLevel(ALevel);
        // ClearLevel blocks the combo's signal, so the number, index, flat and room that belonged
        // to the house have to be emptied by this direct call.
        if (ALevel == alDom)
            HouseChanged();
    };
    if (ACode < 2)
        clear(alRaion);
    if (ACode < 3)
        clear(alSelsovet);
    if (ACode < 4)
        clear(alGorod);
    // The town district has no place of its own in the chain: it goes together with the locality
    // when the town or a level above it changes. Code 4 clears both; code 5, the locality itself,
    // leaves the district alone and starts at the plan element.
    if (ACode <= 4) {
        clear(alRai);
        clear(alNP);
    }
    if (ACode < 6)
        clear(alPlan);
    if (ACode < 7)
        clear(alStreet);
    if (ACode < 8)
        clear(alDom);
}

void T_AdrFIASFrmEditor::LevelChanged(TAdrLevel ALevel)
{
    // While a whole address is being shown its levels are set one after another, and clearing or
    // deriving in between would interfere with values being restored. House details are not filled
    // from the list then either; SetPlainValues writes them afterwards.
    if (FShowing)
        return;
    // No other level is linked through the town district, so its change clears nothing. Only a
    // choice made by the user is noted, which later silences the warning in DeriveRai.
    if (ALevel == alRai) {
        if (!BlockRaiDataChange && !InClearing)
            ManualSelectRai = true;
        return;
    }
    if (ALevel == alDom) {
        HouseChanged();
        return;
    }
    ClearLowerLevels(LevelCode(ALevel));
    if (ALevel == alPlan || ALevel == alStreet)
        DeriveRai(ALevel);
}

void T_AdrFIASFrmEditor::ClearHouseFields()
{
    // The flat, room and index are emptied here too, since they described the previous house.
    // Unlocking covers just the three fields that HouseChanged may have locked.
    for (QLineEdit* e : {edDomNum, edStroen, edKorpus, edKv, edRoom, edPostIndex})
        e->clear();
    for (QLineEdit* e : {edDomNum, edStroen, edKorpus})
        e->setReadOnly(false);
}

void T_AdrFIASFrmEditor::HouseChanged()
{
    // The old data goes first, also when no house is chosen any more, so a number cannot outlive
    // the house it came from. The early returns below then leave blank, writable fields for typing
    // by hand.
    ClearHouseFields();
    const Variant house = LevelValue(alDom);
    if (Empty(house) || !FLists.List(alDom).Active())
        return;
    const bool fias = FLists.Mode == TDBSourceMode::dbFIAS;
    // These names and the editors in the array below match by position: BUILDNUM or Korpus fills
    // edKorpus, STRUCNUM or Stroen fills edStroen. A change of order in one list has to be made in
    // the others.
    const QStringList fields = fias ? QStringList {"HOUSENUM", "BUILDNUM", "STRUCNUM", "POSTINDEX"}
                                    : QStringList {"NUM", "Korpus", "Stroen", "POSTINDEX"};
    db::TDataSet& l = FLists.List(alDom);
    if (!l.Locate(FLists.KeyField(alDom), house))
        return;
    QLineEdit* into[] = {edDomNum, edKorpus, edStroen, edPostIndex};
    for (int i = 0; i < 4; ++i)
        if (const db::TField* f = l.FindField(fields[i]); f && !f->IsNull() && !f->AsString().trimmed().isEmpty())
            into[i]->setText(f->AsString().trimmed());
    // The number, structure and building now come from the list's row and are locked, even those
    // the row left blank. The flat, room and index stay open for typing.
    for (QLineEdit* e : {edDomNum, edStroen, edKorpus})
        e->setReadOnly(true);
    // A house only fills a gap: a district that is already set, by hand or from the street, is
    // kept.
    if (!BlockRaiDataChange && Empty(LevelValue(alRai)))
        DeriveRai(alDom);
}

void T_AdrFIASFrmEditor::DeriveRai(TAdrLevel AFrom)
{
    const Variant value = LevelValue(AFrom);
    if (Empty(value) || BlockRaiDataChange)
        return;
    // The district is found through the OKATO code: if the chosen street's row carries the same
    // code as a row of the district list, that district is selected. The district list has to be
    // open for this, hence LoadLevel.
    const Variant okato = FLists.RowValue(AFrom, value, QStringLiteral("OKATO"));
    LoadLevel(alRai);
    db::TDataSet& rai = FLists.List(alRai);
    if (!Empty(okato) && rai.Active() && rai.Locate(QStringLiteral("OKATO"), okato)) {
        // The signal is blocked so that LevelChanged does not take the derived district for the
        // user's own choice; the flag from an earlier manual choice is dropped as well.
        const QSignalBlocker block(edRai);
        edRai->SetKey(rai.FieldByName(FLists.KeyField(alRai)).Value());
        ManualSelectRai = false;
        return;
    }
    // Without a match the district stays as it is. The warning concerns a district left over from
    // an earlier street or plan element, so it is skipped when no district is shown, when the user
    // picked it, and when a house was the starting point.
    if (AFrom == alDom || edRai->currentText().isEmpty() || ManualSelectRai)
        return;
    ui::ShowMessageOK(AFrom == alPlan
            ? QStringLiteral("У выбранного элемента планировочной структуры нет принадлежности к району "
                             "города, убедитесь в правильности выбранного района города!")
            : QStringLiteral("У выбранной улицы нет принадлежности к району города, убедитесь в "
                             "правильности выбранного района города!"),
        ui::miShieldWarning);
}

// -- type, extra fields, defaults ------------------------------------------------------------------------

void T_AdrFIASFrmEditor::AdrTypeChanged()
{
    const Variant t = edSpAdrType->Key();
    // Zero means that no corner type is set. It has to be tested separately, because 0 can also be
    // the chosen type, and the two zeros would otherwise match and show the sequence number.
    const int corner = services::SystemConsts().CornerAdrTypeID;
    edSequenceCorner->setVisible(!Empty(t) && corner != 0 && t.AsInteger() == corner);
}

void T_AdrFIASFrmEditor::SetupExtraFields()
{
    const int reestr = OrmelProperties().Reestr();
    auto setup = [&](const char* AConst, QLabel* ALabel, QLineEdit* AEdit) {
        QStringList parts;
        services::GetConstStrings(parts, QString::fromLatin1(AConst));
        bool shown = false;
        // The constant has to give exactly two strings, the caption and the registry numbers
        // separated by commas; anything else hides the field. With "1, 12" the field shows for
        // registries 1 and 12 but not for 2, as whole numbers are compared after the blanks are
        // removed.
        if (parts.size() == 2) {
            ALabel->setText(parts[0]);
            QString list = parts[1];
            list.remove(QLatin1Char(' '));
            shown = list.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QString::number(reestr));
        }
        ALabel->setVisible(shown);
        AEdit->setVisible(shown);
        return shown;
    };
    const bool one = setup("AdrDopField1Show", lbDopField1, edDopField1);
    const bool two = setup("AdrDopField2Show", lbDopField2, edDopField2);
    DopFieldsPanel->setVisible(one || two);
}

void T_AdrFIASFrmEditor::SetDefaultAddress()
{
    std::array<Variant, alCount> levels;
    std::array<Variant, 11> plain;
    // Fills the given area's level and its parents. An area 40 of level 2 with Main_ID 5 gives
    // district 40 and region 5; for level 3 the region comes from the parent's own Main_ID. No
    // row, or another level, fills nothing.
    auto decompose = [&](const Variant& AArea) {
        // the area's level says which of region, district and rural settlement it is
        auto ds = services::CreateTempDataSet(QStringLiteral("SELECT A.AREALEVEL, A.Main_ID, M.Main_ID as Main2_ID FROM SpArea A"
                                                             " LEFT JOIN SpArea M ON M.ID = A.Main_ID WHERE A.ID = :ID"),
            true);
        ds->Params().Add(QStringLiteral("ID")).SetValue(AArea);
        ds->Open();
        if (!ds->IsEmpty()) {
            const int level = ds->FieldByName(QStringLiteral("AREALEVEL")).AsInteger();
            const Variant m = ds->FieldByName(QStringLiteral("Main_ID")).Value();
            const Variant m2 = ds->FieldByName(QStringLiteral("Main2_ID")).Value();
            if (level == 1) {
                levels[alRegion] = AArea;
            } else if (level == 2) {
                levels[alRaion] = AArea;
                levels[alRegion] = m;
            } else if (level == 3) {
                levels[alSelsovet] = AArea;
                levels[alRaion] = m;
                levels[alRegion] = m2;
            }
        }
        services::FreeCDS(ds);
    };
    // For these two queries a new address starts with the areas and the town of the current
    // record. Levels below the town and the plain values are not taken over.
    if ((SysQueryID == 2 || SysQueryID == 3) && CDS_->Active() && !CDS_->IsEmpty()) {
        for (TAdrLevel l : {alRegion, alRaion, alSelsovet, alGorod}) {
            const db::TField* f = CDS_->FindField(QString::fromLatin1(kIDFields[l]));
            levels[l] = f && !f->IsNull() ? f->Value() : Variant::Null();
        }
    } else {
        bool ok = false;
        // Zero and negative numbers, the -1 of a missing constant included, lead on to the default
        // area. Only text that is not a whole number is refused, and then no default is applied at
        // all.
        const int town = services::ReadConstValue(QStringLiteral("DefGorod_ID"), QStringLiteral("-1")).trimmed().toInt(&ok);
        if (!ok) {
            ui::ShowMessageOK(QStringLiteral("Идентификатор города по умолчанию указан некорректно!"), ui::miWarning);
            return;
        }
        // 0 names no town: the demo and new departments keep it so
        if (town > 0) {
            levels[alGorod] = Variant(int32_t(town));
            // The town's areas come from its own SpArea_ID, so DefArea_ID is not read when a town
            // is given. A town without an area leaves the region empty, which ShowAddressInFias
            // cannot show.
            const Variant area = services::GetSQLValue(
                QStringLiteral("SELECT SpArea_ID FROM SpGorod WHERE ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(town))}});
            if (!Empty(area))
                decompose(area);
        } else {
            const int area = services::ReadConstValue(QStringLiteral("DefArea_ID"), QStringLiteral("-1")).trimmed().toInt(&ok);
            if (!ok) {
                ui::ShowMessageOK(
                    QStringLiteral("Идентификатор региона (района) по умолчанию указан некорректно!"), ui::miWarning);
                return;
            }
            if (area > 0)
                decompose(Variant(int32_t(area)));
        }
    }
    // Type 0 is preselected while the owner has no main address. Otherwise the type stays blank
    // and CheckAddress makes the user choose one.
    if (!OwnerHasMainAddress)
        plain[0] = Variant(int32_t(0));
    ApplyAddressValues(levels, plain, true);
}

// -- showing an address ----------------------------------------------------------------------------------

std::array<Variant, alCount> T_AdrFIASFrmEditor::LevelValues() const
{
    std::array<Variant, alCount> v;
    for (int i = 0; i < alCount; ++i)
        v[i] = LevelValue(TAdrLevel(i));
    return v;
}

std::array<Variant, 11> T_AdrFIASFrmEditor::PlainValues() const
{
    // The order is that of kPlainFields; SetPlainValues and SaveAddress address the values by
    // these positions. A hidden sequence number is still returned when it is not 0, so it survives
    // a switch of the source, while SaveAddress stores it only if it is visible.
    const Variant type = edSpAdrType->Key();
    return {Empty(type) ? Variant::Null() : type,
        edSequenceCorner->isVisible() || edSequenceCorner->value() ? Variant(int32_t(edSequenceCorner->value()))
                                                                   : Variant::Null(),
        Text(edDomNum->text()), Text(edStroen->text()), Text(edKorpus->text()), Text(edKv->text()), Text(edRoom->text()),
        Text(edPostIndex->text()), Text(edDopField1->text()), Text(edDopField2->text()), Text(edAdrOther->toPlainText())};
}

void T_AdrFIASFrmEditor::SetPlainValues(const std::array<Variant, 11>& P)
{
    auto s = [](const Variant& v) { return Empty(v) ? QString() : v.AsString(); };
    edSpAdrType->SetKey(Empty(P[0]) ? Variant::Null() : P[0]);
    edSequenceCorner->setValue(Empty(P[1]) ? 0 : P[1].AsInteger());
    edDomNum->setText(s(P[2]));
    edStroen->setText(s(P[3]));
    edKorpus->setText(s(P[4]));
    edKv->setText(s(P[5]));
    edRoom->setText(s(P[6]));
    edPostIndex->setText(s(P[7]));
    edDopField1->setText(s(P[8]));
    edDopField2->setText(s(P[9]));
    edAdrOther->setPlainText(s(P[10]));
    // Called directly so that the sequence number is shown or hidden for the new type even if
    // setting the key raised no signal.
    AdrTypeChanged();
}

void T_AdrFIASFrmEditor::ApplyAddressValues(
    const std::array<Variant, alCount>& ALevels, const std::array<Variant, 11>& APlain, bool ASilent)
{
    // The levels are local IDs on both paths; ShowAddressInFias translates them itself. When it
    // gives up, it may already have emptied the editors or filled some of them, and the local
    // display starts over from the same IDs.
    if (UseLocalCB->isChecked() || !FIASDBAvailable)
        ShowAddressInLocal(ALevels, true, ASilent);
    else if (!ShowAddressInFias(ALevels, ASilent))
        ShowAddressInLocal(ALevels, true, ASilent);
    SetPlainValues(APlain);
}

bool T_AdrFIASFrmEditor::ShowAddressInFias(const std::array<Variant, alCount>& ALevels, bool ASilent)
{
    // Keeps LevelChanged quiet until the address is complete; the guard lifts it on each of the
    // many returns below. False tells the caller to show the address from the local books instead,
    // while true can also stand for a partly filled address.
    FShowing = true;
    struct TGuard {
        bool& B;
        ~TGuard() { B = false; }
    } guard {FShowing};
    for (int i = 0; i < alCount; ++i)
        ClearLevel(TAdrLevel(i));
    SetSourceMode(TDBSourceMode::dbFIAS);
    bool any = false;
    for (const Variant& v : ALevels)
        any = any || !Empty(v);
    // An address without any level has nothing to translate, so the emptied form in register mode
    // is already its correct display.
    if (!any)
        return true;
    // The region heads the chain, so without it nothing is translated. A silent call fails, with a
    // warning only for a stored address, since a new one may lack a region merely because its
    // default town has no area. Otherwise the user decides between an emptied form and going back.
    if (Empty(ALevels[alRegion])) {
        if (ASilent) {
            if (!AddMode)
                ui::ShowMessageOK(
                    QStringLiteral("Указанный адрес заполнен некорректно! Вам необходимо внести адрес заново."), ui::miWarning);
            return false;
        }
        return ui::MessageDlgButtons(
                   QStringLiteral("Переключение на базу данных ФИАС приведет к полной очистке выбранных адресных "
                                  "объектов, т.к. не указан регион. Продолжить?"),
                   ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")})
            == 1;
    }
    static const TAdrLevel order[] = {alRegion, alRaion, alSelsovet, alGorod, alRai, alNP, alPlan, alStreet, alDom};
    std::array<Variant, alCount> keys;
    bool warned = false;
    // All keys are looked up before any is selected. If the street has no counterpart, a silent
    // call fails as a whole; otherwise the levels above the street keep their keys and the street
    // and house are left empty.
    for (TAdrLevel l : order) {
        if (Empty(ALevels[l]))
            continue;
        const Variant key
            = GetLocalFiasKey(ALevels[l], QString::fromLatin1(kBooks[l]), TAdrLevelLists::KeyField(l, TDBSourceMode::dbFIAS));
        if (Empty(key)) {
            if (ASilent)
                return false;
            ui::ShowMessageOK(
                QStringLiteral("Для некоторых выбранных записей не удалось найти соответсвия в базе данных ФИАС! Часть "
                               "полей будет очищена. Вам потребуется повтороно выбрать неужные значения."),
                ui::miWarning, QString::fromUtf8(kWarnTitle));
            warned = true;
            break;
        }
        keys[l] = key;
    }
    // Parents are selected before their children, because a level's list depends on the values
    // above it. A key that exists but is not in its list therefore points to different parents in
    // the register than in the local books.
    for (TAdrLevel l : order) {
        if (Empty(keys[l]))
            continue;
        LoadLevel(l);
        db::TDataSet& list = FLists.List(l);
        if (list.Active() && list.Locate(FLists.KeyField(l), keys[l])) {
            FEditors[l]->SetKey(list.FieldByName(FLists.KeyField(l)).Value());
            continue;
        }
        if (ASilent)
            return false;
        // The user has already been told that some fields will be emptied if a key was missing
        // above, so the second message is left out then.
        if (!warned)
            ui::ShowMessageOK(
                QStringLiteral("Для некоторых выбранных значений обнаружены нарушения целостности связей с родительскими "
                               "записями! Часть полей будет очищена. Вам потребуется повтороно выбрать неужные значения."),
                ui::miWarning, QString::fromUtf8(kWarnTitle));
        break;
    }
    return true;
}

void T_AdrFIASFrmEditor::ShowAddressInLocal(const std::array<Variant, alCount>& ALevels, bool AAreLocalIDs, bool ASilent)
{
    std::array<Variant, alCount> ids = ALevels;
    // The translation has to come before the clearing below: Linked takes the register key from
    // the editor and its row from the open list, and ClearLevel removes both. The values passed in
    // ALevels are replaced altogether in this case.
    if (!AAreLocalIDs) {
        // the register's objects linked first, each with the local rows of its parents
        auto link = [&](TAdrLevel l, const VariantArray& AArgs) { ids[l] = Linked(l, AArgs); };
        link(alRegion, {Variant::Null(), Variant(int32_t(1))});
        link(alRaion, {ids[alRegion], Variant(int32_t(2))});
        link(alSelsovet, {Empty(ids[alRaion]) ? ids[alRegion] : ids[alRaion], Variant(int32_t(3))});
        // The lowest area given wins. With region 5, district 40 and no settlement, the town is
        // linked under 40; with the region alone, under 5.
        Variant area;
        for (TAdrLevel a : {alRegion, alRaion, alSelsovet})
            if (!Empty(ids[a]))
                area = ids[a];
        link(alGorod, {area});
        link(alRai, {ids[alGorod]});
        link(alNP, {ids[alGorod]});
        link(alPlan, {area, ids[alGorod], ids[alNP]});
        link(alStreet, {ids[alGorod], ids[alNP], ids[alPlan]});
        link(alDom, {ids[alGorod], ids[alNP], ids[alPlan], ids[alStreet]});
    }
    FShowing = true;
    struct TGuard {
        bool& B;
        ~TGuard() { B = false; }
    } guard {FShowing};
    for (int i = 0; i < alCount; ++i)
        ClearLevel(TAdrLevel(i));
    SetSourceMode(TDBSourceMode::dbLocal);
    for (int i = 0; i < alCount; ++i) {
        const TAdrLevel l = TAdrLevel(i);
        if (Empty(ids[l]))
            continue;
        LoadLevel(l);
        db::TDataSet& list = FLists.List(l);
        // A list that could not be opened is no failure here: the ID is set all the same, and
        // DirectText shows its name. An ID missing from an open list is left out with a warning,
        // and the levels below it are still tried.
        if (list.Active() && !list.Locate(QStringLiteral("ID"), ids[l])) {
            ui::ShowWarningMsg(
                QStringLiteral("Не удалось восстановить цепочку адреса. Возможно адрес внесен не корректно. Необходимо "
                               "внести адрес повторно!"));
            continue;
        }
        FEditors[l]->SetKey(ids[l]);
    }
    (void)ASilent;
}

void T_AdrFIASFrmEditor::UseLocalClick()
{
    // Read before anything else, since both displays empty the editors. The keys belong to the
    // mode being left: register keys if the box was just checked, local IDs if it was just
    // unchecked. The second argument of the ShowAddressInLocal calls below follows from that.
    const std::array<Variant, alCount> levels = LevelValues();
    const std::array<Variant, 11> plain = PlainValues();
    if (UseLocalCB->isChecked()) {
        ShowAddressInLocal(levels, false, false);
    } else if (!ShowAddressInFias(levels, false)) {
        // The local IDs read at the start are still at hand, so a refused switch to the register
        // brings the former address back, with the box checked again.
        ShowAddressInLocal(levels, true, false);
        const QSignalBlocker block(UseLocalCB);
        UseLocalCB->setChecked(true);
    }
    SetPlainValues(plain);
    SetSourceMode(UseLocalCB->isChecked() ? TDBSourceMode::dbLocal : TDBSourceMode::dbFIAS);
}

// -- checking and saving ---------------------------------------------------------------------------------

bool T_AdrFIASFrmEditor::CheckPostIndex()
{
    const QString t = edPostIndex->text();
    // An empty index is allowed. The validator admits digits only in typed input, so the length is
    // all that is left to test.
    if (t.isEmpty() || t.size() == 6)
        return true;
    ui::ShowMessageOK(QStringLiteral("Индекс должен состоять из 6-ти цифр!"), ui::miWarning);
    return false;
}

bool T_AdrFIASFrmEditor::CheckAddress()
{
    // Returns false in every case, so a check can hand its result straight back. A hidden editor
    // gets no focus.
    auto refuse = [](const QString& AText, QWidget* AFocus) {
        ui::ShowMessageOK(AText, ui::miWarning);
        if (AFocus->isVisible())
            AFocus->setFocus();
        return false;
    };
    if (Empty(edSpAdrType->Key()))
        return refuse(QStringLiteral("Необходимо указать тип адреса!"), edSpAdrType);
    // A landmark text alone is enough. The town district, street and house are not counted, as
    // they do not make an address without a level from this list.
    bool any = !edAdrOther->toPlainText().trimmed().isEmpty();
    for (TAdrLevel l : {alRegion, alRaion, alSelsovet, alGorod, alNP, alPlan})
        any = any || !Empty(LevelValue(l));
    if (!any)
        return refuse(QStringLiteral("Укажите адрес или адресный ориентир!"), edAdrOther);
    // A typed number with neither a street, a plan element nor a locality above it hangs directly
    // on the town or area. That is accepted only if the list has houses at that place. A house
    // chosen from the list has passed this already.
    if (Empty(LevelValue(alDom)) && !edDomNum->text().trimmed().isEmpty() && Empty(LevelValue(alStreet))
        && Empty(LevelValue(alPlan)) && Empty(LevelValue(alNP))) {
        db::TDataSet& houses = FLists.List(alDom);
        if (!houses.Active() || houses.IsEmpty()) {
            // LoadLevel leaves an open list alone, even an empty one, so it is closed first to
            // force a new read for the present levels.
            FLists.CloseList(alDom);
            LoadLevel(alDom);
        }
        if (!houses.Active() || houses.IsEmpty())
            return refuse(
                QStringLiteral("Если указан номер дома, то необходимо указать населенный пункт города, элемент планировочной "
                               "структуры или улицу!"),
                edStreet);
    }
    return CheckPostIndex();
}

Variant T_AdrFIASFrmEditor::Linked(TAdrLevel ALevel, const VariantArray& AArgs)
{
    // The three area levels share code 0 and are told apart by the level number 1, 2 or 3 that
    // callers put last in AArgs. The remaining levels have codes 1 to 6 and pass just the IDs of
    // their parents.
    static const int codes[] = {0, 0, 0, 1, 2, 3, 4, 5, 6};
    const Variant key = LevelValue(ALevel);
    if (Empty(key))
        return Variant::Null();
    // The open list goes to the mapping along with the key, so it has to be read first. This makes
    // sense in register mode only, where the editor holds a register key.
    LoadLevel(ALevel);
    return MapFiasToLocal(codes[ALevel], key, AArgs, FLists.List(ALevel), TAdrLevelLists::KeyField(ALevel, TDBSourceMode::dbFIAS),
        LinkCall ? LinkCall : ProgramLinkCall());
}

Variant T_AdrFIASFrmEditor::ListPrefix(TAdrLevel ALevel)
{
    const Variant p = FLists.RowValue(ALevel, LevelValue(ALevel), QStringLiteral("Prefix"));
    return Empty(p) ? Variant::Null() : Variant(p.AsString().trimmed());
}

QString T_AdrFIASFrmEditor::AreaText(const Variant& ALocalID, TAdrLevel ALevel)
{
    if (Empty(ALocalID))
        return QString();
    auto ds
        = services::CreateTempDataSet(QStringLiteral("SELECT Name, OffName, SpAdrPrefix_ID FROM SpArea WHERE ID = :ID"), true);
    ds->Params().Add(QStringLiteral("ID")).SetValue(ALocalID);
    ds->Open();
    QString text;
    if (!ds->IsEmpty()) {
        const db::TField& off = ds->FieldByName(QStringLiteral("OffName"));
        // The official name is followed by the prefix, so "Выборгский" with "р-н" gives
        // "Выборгский р-н". Without an official name or a prefix ID the plain Name is used as it
        // stands.
        if (ds->FieldByName(QStringLiteral("SpAdrPrefix_ID")).IsNull() || off.IsNull() || off.AsString().isEmpty())
            text = ds->FieldByName(QStringLiteral("Name")).AsString();
        else
            text = off.AsString() + QLatin1Char(' ') + ListPrefix(ALevel).AsString();
    }
    services::FreeCDS(ds);
    return text.trimmed();
}

QString T_AdrFIASFrmEditor::LevelText(TAdrLevel ALevel)
{
    if (Empty(LevelValue(ALevel)))
        return QString();
    // Here the prefix stands before the name, unlike in AreaText: "ул" and "Садовая" give "ул
    // Садовая".
    const Variant prefix = ListPrefix(ALevel);
    const QString name = FLists.RowValue(ALevel, LevelValue(ALevel), QStringLiteral("Name")).AsString();
    return Empty(prefix) ? name : prefix.AsString() + QLatin1Char(' ') + name;
}

// Writes the address as one record, either completely or not at all. Each level is stored as a
// local ID with its text and, for most levels, its prefix; later levels are linked through the IDs
// stored before them.
void T_AdrFIASFrmEditor::SaveAddress()
{
    auto* client = dynamic_cast<db::TClientDataSet*>(CDS_);
    // A dataset of another kind has no save point; -1 marks that, and after a failure it is left
    // with the Cancel alone.
    const int point = client ? client->SavePoint() : -1;
    // Fields the dataset lacks are passed over. An empty value clears the field, so that editing
    // an address does not leave an old street or prefix behind.
    auto set = [&](const char* AName, const Variant& AValue) {
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(AName))) {
            if (Empty(AValue))
                f->Clear();
            else
                f->SetValue(AValue);
        }
    };
    auto get = [&](const char* AName) {
        const db::TField* f = CDS_->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->Value() : Variant::Null();
    };
    const bool fias = FLists.Mode == TDBSourceMode::dbFIAS;
    try {
        if (AddMode) {
            CDS_->Append();
            // A zero counts as failure. The exception is thrown inside the try block, so the
            // record just appended is cancelled as well.
            const int id = services::GetGenValue(QStringLiteral("Adr"));
            if (id == 0)
                throw EOrmelError(QStringLiteral("Не удалось получить идентификатор для записи."));
            set("ID", Variant(int32_t(id)));
            set("KEY_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
        } else {
            CDS_->Edit();
        }
        const std::array<Variant, 11> plain = PlainValues();
        set("SpAdrType_ID", plain[0]);
        set("SequenceCorner", edSequenceCorner->isVisible() ? plain[1] : Variant::Null());
        // In local mode the editor's key already is the ID and the parents are not needed. In
        // register mode they are read back from the record through get, so the levels have to be
        // written from the region down.
        auto local = [&](TAdrLevel l, const VariantArray& AArgs) { return fias ? Linked(l, AArgs) : LevelValue(l); };

        const Variant region = local(alRegion, {Variant::Null(), Variant(int32_t(1))});
        set("SpAreaRegion_ID", region);
        set("SpArea_ID", region);
        set("Region", Text(AreaText(region, alRegion)));
        set("RegionPrefix", ListPrefix(alRegion));
        const Variant raion = local(alRaion, {get("SpAreaRegion_ID"), Variant(int32_t(2))});
        set("SpAreaRaion_ID", raion);
        // SpArea_ID ends as the lowest area given: the region is written first, and the district
        // and then the settlement replace it only if present. The town and the plan element are
        // linked through this value.
        if (!Empty(raion))
            set("SpArea_ID", raion);
        set("Raion", Text(AreaText(raion, alRaion)));
        set("RaionPrefix", ListPrefix(alRaion));
        // A settlement hangs on the district if there is one and directly on the region otherwise.
        const Variant selsovet
            = local(alSelsovet, {Empty(raion) ? get("SpAreaRegion_ID") : get("SpAreaRaion_ID"), Variant(int32_t(3))});
        set("SpAreaSelsovet_ID", selsovet);
        if (!Empty(selsovet))
            set("SpArea_ID", selsovet);
        set("Selsovet", Text(AreaText(selsovet, alSelsovet)));
        set("SelsovetPrefix", ListPrefix(alSelsovet));
        set("SpGorod_ID", local(alGorod, {get("SpArea_ID")}));
        set("Gorod", Text(LevelText(alGorod)));
        set("GorodPrefix", ListPrefix(alGorod));
        set("SpRai_ID", local(alRai, {get("SpGorod_ID")}));
        set("Rai", Text(LevelText(alRai)));
        set("SpNP_ID", local(alNP, {get("SpGorod_ID")}));
        set("NP", Text(LevelText(alNP)));
        set("NPPrefix", ListPrefix(alNP));
        set("SpPlanStruct_ID", local(alPlan, {get("SpArea_ID"), get("SpGorod_ID"), get("SpNP_ID")}));
        set("PlanStruct", Text(LevelText(alPlan)));
        set("PlanStructPrefix", ListPrefix(alPlan));
        set("SpStreet_ID", local(alStreet, {get("SpGorod_ID"), get("SpNP_ID"), get("SpPlanStruct_ID")}));
        set("Street", Text(LevelText(alStreet)));
        set("StreetPrefix", ListPrefix(alStreet));
        set("SpDom_ID", local(alDom, {get("SpGorod_ID"), get("SpNP_ID"), get("SpPlanStruct_ID"), get("SpStreet_ID")}));
        static const char* const free[]
            = {"Dom", "Litera", "Korpus", "Kv", "Room", "PostIndex", "DopField1", "DopField2", "AdrOther"};
        // The first two plain values, type and sequence number, were stored above, hence the
        // offset: "Dom" takes plain[2] and "AdrOther" takes plain[10].
        for (int i = 0; i < 9; ++i)
            set(free[i], plain[i + 2]);
        CDS_->Post();
    } catch (...) {
        // The failure may come before the record was opened or after it was posted, and in neither
        // case is there an edit to cancel.
        if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
            CDS_->Cancel();
        // Going back to the save point drops the changes logged since the start. The exception
        // then goes on to OkBtnClick, which reports it.
        if (client && point >= 0)
            client->SetSavePoint(point);
        throw;
    }
}

bool T_AdrFIASFrmEditor::OkBtnClick()
{
    if (!CheckAddress())
        return false;
    // An abort ends the attempt without a message, other exceptions show their text. Both give
    // false, and SaveAddress has already undone its changes by then.
    try {
        SaveAddress();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// -- pickers ---------------------------------------------------------------------------------------------

void T_AdrFIASFrmEditor::AdrTypePickerClick()
{
    db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpAdrTypeCDS"));
    if (!services::ShowSpr(&types, QStringLiteral("SpAdrType"), QStringLiteral("Справочник типов адресов"), true, this, nullptr))
        return;
    const int id = services::SprChoice().ID;
    // The right is checked for the type just chosen; without it the editor keeps its former type.
    bool perRecord = false;
    if (!services::CheckUserRights(CDS, OrmelProperties().Reestr(), 2, QStringLiteral("Adr"), id, false, perRecord, true))
        return;
    edSpAdrType->SetKey(Variant(int32_t(id)));
    AdrTypeChanged();
}

void T_AdrFIASFrmEditor::LevelPickerClick(TAdrLevel ALevel)
{
    // -1 stands for a level that is not chosen, both in the checks below and as the parent passed
    // to the books.
    auto idOf = [&](TAdrLevel l) { return Empty(LevelValue(l)) ? -1 : LevelValue(l).AsInteger(); };
    auto bookValue = [](const QString& ATable, const char* AField, int AID) {
        return services::GetSQLValue(QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(QString::fromLatin1(AField), ATable),
            {{QStringLiteral("ID"), Variant(int32_t(AID))}});
    };
    // Used as a return value: the choice is dropped after the message, and the editor and the
    // levels below it stay as they were.
    auto refuse = [](const char* AText) { ui::ShowMessageOK(QString::fromUtf8(AText), ui::miError); };
    bool chosen = false;
    switch (ALevel) {
    case alRegion:
    case alRaion:
    case alSelsovet: {
        // A district is looked for under the chosen region and a settlement under the chosen
        // district. A region has no parent, and the number passed just before the parent is the
        // area level, 1 to 3.
        const int parent = ALevel == alRaion ? idOf(alRegion) : ALevel == alSelsovet ? idOf(alRaion) : -1;
        chosen = services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpAreaCDS")), QStringLiteral("SpArea"),
            QStringLiteral("Классификатор районов области"), true, this, nullptr, int(ALevel) + 1, parent);
        if (!chosen)
            return;
        const int id = services::SprChoice().ID;
        const Variant main = bookValue(QStringLiteral("SpArea"), "Main_ID", id);
        // With a parent chosen, the row's Main_ID has to be that parent: under region 5 a district
        // with Main_ID 7 is refused. With none chosen, only a row at the top passes, one without a
        // Main_ID or naming itself.
        const bool ok = parent != -1 ? !Empty(main) && main.AsInteger() == parent : Empty(main) || main.AsInteger() == id;
        if (!ok)
            return refuse("Выбранный регион, район или поселение не пренадлежит указанным вышестояшим адресным объектам.");
        break;
    }
    case alGorod: {
        // The last area set in the loop is the lowest one, and the town has to belong to exactly
        // that. With region 5 and district 40 chosen, a town whose SpArea_ID is 5 is refused.
        int parent = -1;
        for (TAdrLevel a : {alRegion, alRaion, alSelsovet})
            if (idOf(a) != -1)
                parent = idOf(a);
        chosen = services::ShowSprKLookup(&services::RefBookDataSet(QStringLiteral("SpGorodCDS")),
            &services::RefBookDataSet(QStringLiteral("SpGorodKCDS")), QStringLiteral("SpGorod"),
            QStringLiteral("Справочник городов"), true, nullptr, parent);
        if (!chosen)
            return;
        const Variant area = bookValue(QStringLiteral("SpGorod"), "SpArea_ID", services::SprChoice().ID);
        if (parent != -1 && (Empty(area) || area.AsInteger() != parent))
            return refuse("Выбранный город не принадлежит выбранному региону, району или поселению.");
        break;
    }
    case alNP:
    case alRai: {
        // Both books are read for one town, so nothing can be picked before a town is set, and the
        // row's SpGorod_ID has to equal it.
        const int town = idOf(alGorod);
        if (town == -1) {
            ui::ShowMessageOK(
                ALevel == alNP ? QStringLiteral("Сначала укажите город!") : QStringLiteral("Сначала необходимо указать город."),
                ui::miWarning);
            return;
        }
        if (ALevel == alNP)
            chosen = services::ShowSprKLookup(&services::RefBookDataSet(QStringLiteral("SpNPCDS")),
                &services::RefBookDataSet(QStringLiteral("SpNPKCDS")), QStringLiteral("SpNp"),
                QStringLiteral("Справочник населенных пунктов"), true, nullptr, town);
        else
            chosen = services::ShowSprKC3Lookup(&services::RefBookDataSet(QStringLiteral("SpRaiCDS")),
                &services::RefBookDataSet(QStringLiteral("SpRaiKCDS")), QStringLiteral("Sprai"),
                QStringLiteral("Классификатор районов города"),
                {QStringLiteral("OKTMO"), QStringLiteral("ftString"), QStringLiteral("ОКТМО"), QStringLiteral("ОКТМО")}, -1, true,
                nullptr, town);
        if (!chosen)
            return;
        const Variant g = bookValue(
            ALevel == alNP ? QStringLiteral("SpNP") : QStringLiteral("SpRai"), "SpGorod_ID", services::SprChoice().ID);
        if (Empty(g) || g.AsInteger() != town)
            return refuse(ALevel == alNP ? "Выбранный населенный пункт города не принадлежит выбранному городу."
                                         : "Выбранный район города не принадлежит выбранному городу.");
        break;
    }
    case alStreet: {
        // Any one of the three parents is enough to look for a street.
        const int town = idOf(alGorod), np = idOf(alNP), plan = idOf(alPlan);
        if (town == -1 && np == -1 && plan == -1) {
            ui::ShowWarningMsg(
                QStringLiteral("Сначала укажите город, населенный пункт города или элемент планировочной структуры!"));
            return;
        }
        chosen = services::ShowSprPlan(&services::RefBookDataSet(QStringLiteral("SpStreetCDS")), QStringLiteral("SpStreet"),
            QStringLiteral("Справочник улиц"), true, nullptr, -1, town, np, plan);
        if (!chosen)
            return;
        const int id = services::SprChoice().ID;
        const Variant g = bookValue(QStringLiteral("SpStreet"), "SpGorod_ID", id);
        const Variant n = bookValue(QStringLiteral("SpStreet"), "SpNP_ID", id);
        const Variant p = bookValue(QStringLiteral("SpStreet"), "SpPlanStruct_ID", id);
        // A parent that is not chosen is not checked. A street without a town or plan element of
        // its own still passes, but a chosen locality has to match exactly: with locality 8 set, a
        // street with an empty SpNP_ID is refused.
        const bool ok = (town == -1 || Empty(g) || g.AsInteger() == town) && (np == -1 || (!Empty(n) && n.AsInteger() == np))
            && (plan == -1 || Empty(p) || p.AsInteger() == plan);
        if (!ok)
            return refuse("Выбранная улица не принадлежит выбранным вышестоящим адресным объектам.");
        break;
    }
    default: return;
    }
    // the book may have new rows
    FLists.CloseList(ALevel);
    // Reads the list afresh, since it was closed just above; the new key then finds its row.
    LoadLevel(ALevel);
    // Going through SetLevelValue also empties the levels below, which belonged to the former
    // choice.
    SetLevelValue(ALevel, Variant(int32_t(services::SprChoice().ID)));
}

} // namespace ormel::client::integrations
